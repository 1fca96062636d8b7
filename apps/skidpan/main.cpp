// skidpan: the game's executable. Parses the command line, builds the app with
// its engine systems and starts the chosen scene.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Systems.h"
#include "content/catalog/Catalog.h"
#include "engine/app/App.h"
#include "engine/ads/AdOptions.h"
#include "engine/app/OutputFile.h"
#include "engine/core/Log.h"

// An installed game reads its data beside itself (<prefix>/share/skidpan/assets);
// one run from its build folder reads the source tree's assets/.
static std::string AssetsDir() {
  // The error_code overloads report failure through ec instead of throwing, so an unreadable link
  // just leads to the build-time folder.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two levels up from the executable is the prefix: /opt/game/bin/skidpan gives /opt/game.
    const std::filesystem::path installed = exe.parent_path().parent_path() / SKIDPAN_INSTALLED_ASSETS;
    // Looks for the levels folder inside, so an unrelated or empty directory of that name is not
    // taken for game data.
    if (std::filesystem::is_directory(installed / "levels", ec)) return installed.string();
  }
  return SKIDPAN_ASSETS_DIR;
}

int main(int argc, char** argv) {
  engine::SceneCatalog catalog;
  content::RegisterScenes(catalog);
  auto options = catalog.AllOptions();
  // The ad network's options hold in every scene.
  auto parseOptions = options;
  // Only the parser gets the merged list. The usage text keeps options apart so that it can print
  // the ad options under their own heading.
  parseOptions.insert(parseOptions.end(), engine::ads::AdOptionDefs().begin(), engine::ads::AdOptionDefs().end());

  auto usage = [&] {
    std::string text = engine::UsageText("skidpan", options);
    text += "\nad options (every scene):\n";
    for (auto& o : engine::ads::AdOptionDefs()) {
      std::string left = "  --" + o.name + " " + o.argument;
      // Pads the left part to 29 columns, and still leaves one space when it is longer.
      text += left + std::string(left.size() < 29 ? 29 - left.size() : 1, ' ') + o.help + "\n";
    }
    text += "\nscenes (--scene NAME):\n";
    // Names are padded to 14 characters: race gets 10 spaces, a name of 14 or more gets one.
    for (auto& e : catalog.Entries()) text += "  " + e.name + std::string(e.name.size() < 14 ? 14 - e.name.size() : 1, ' ') + e.help + "\n";
    return text;
  };

  engine::AppOptions appOptions;
  std::string error;
  switch (engine::ParseCommandLine(argc, argv, parseOptions, appOptions, error)) {
    case engine::ParseOutcome::Help:
      std::fputs(usage().c_str(), stdout);
      return 0;
    case engine::ParseOutcome::Version:
      std::printf("skidpan %s\n", SKIDPAN_VERSION);
      return 0;
    case engine::ParseOutcome::Error:
      // Mistakes on the command line go to stderr and exit with 2; requested help goes to stdout
      // and exits with 0.
      std::fprintf(stderr, "skidpan: %s\n\n%s", error.c_str(), usage().c_str());
      return 2;
    case engine::ParseOutcome::Run:
      break;
  }

  std::string sceneName = appOptions.scene.empty() ? content::DefaultSceneName(catalog) : appOptions.scene;
  // --race LEVEL goes straight into that race.
  if (appOptions.scene.empty() && appOptions.Has("race")) sceneName = "race";
  const engine::SceneEntry* entry = catalog.Find(sceneName);
  if (!entry) {
    std::fprintf(stderr, "skidpan: there is no scene named \"%s\"\n\n%s", sceneName.c_str(), usage().c_str());
    return 2;
  }

  // A scene option only means something to its own scene.
  for (auto& [name, value] : appOptions.extra) {
    // The parser accepted the options of all scenes, so this is where one belonging to another
    // scene is refused. Ad options pass for every scene.
    bool ours = engine::ads::IsAdOption(name);
    for (auto& o : entry->options) ours = ours || o.name == name;
    if (!ours) {
      std::fprintf(stderr, "skidpan: option --%s is not one the scene \"%s\" reads\n\n%s", name.c_str(),
                   sceneName.c_str(), usage().c_str());
      return 2;
    }
  }

  engine::ads::AdChoice adChoice;
  // Reading the ad options here turns a bad value into exit code 2 before the app is built.
  if (!engine::ads::ReadAdOptions(appOptions, adChoice, error)) {
    std::fprintf(stderr, "skidpan: %s\n", error.c_str());
    return 2;
  }

  // Files written at the end are checked now, not after a long run.
  std::vector<std::pair<std::string, std::string>> outputs;  // option, path
  // The option name travels with the path so that the error can say which option was wrong.
  if (!appOptions.report.empty()) outputs.emplace_back("report", appOptions.report);
  if (!appOptions.screenshot.empty()) outputs.emplace_back("screenshot", appOptions.screenshot);
  for (auto& o : entry->options)
    if (o.writesFile && appOptions.Has(o.name)) outputs.emplace_back(o.name, appOptions.Get(o.name));
  for (auto& [option, path] : outputs)
    if (!engine::CheckOutputFile(path, error)) {
      std::fprintf(stderr, "skidpan: --%s: %s\n", option.c_str(), error.c_str());
      return 2;
    }
  if (!appOptions.screenshot.empty() && appOptions.headless) {
    std::fprintf(stderr, "skidpan: --screenshot: a headless run draws nothing; run without --headless\n");
    return 2;
  }

  // Must be set before the app is built: AddEngineSystems reads it back through app.Options() to
  // find the fonts.
  appOptions.assetsDir = AssetsDir();
  engine::LogInfo("app", "game data: " + appOptions.assetsDir);
  engine::App app(appOptions);
  // Fails only when the window platform cannot be loaded. If the window itself fails to open, this
  // still succeeds with a null renderer and an exit request of 1, so the scene setup below runs
  // even then.
  if (!AddEngineSystems(app, error)) {
    std::fprintf(stderr, "skidpan: %s\n", error.c_str());
    return 2;
  }
  if (!entry->setup(app, error)) {
    std::fprintf(stderr, "skidpan: %s: %s\n", sceneName.c_str(), error.c_str());
    return 2;
  }
  return app.Run();
}

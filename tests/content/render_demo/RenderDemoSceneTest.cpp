// Runs `skidpan --scene render-demo` under a (virtual) display and checks the picture it saves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/render_demo/RenderDemo.h"
#include "engine/render/Png.h"
#include "tests/engine/render/VirtualDisplay.h"

using namespace engine;
namespace demo = content::render_demo;

namespace {

struct Rgb {
  int r, g, b;
  // Brightness in whole numbers, weighing red, green and blue 3 to 6 to 1. For example (100, 200,
  // 50) gives (300 + 1200 + 50) / 10 = 155.
  int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

// Creating a folder that already exists is no error, so every caller in this process gets the same
// one.
std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("skidpan_render_demo_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs the game with the arguments; returns its exit code.
int RunGame(const std::string& args, std::string* output = nullptr) {
  auto dir = TempDir();
  std::string log = (dir / "log.txt").string();
  std::string cmd = std::string(SKIDPAN_BINARY_DIR) + "/apps/skidpan/skidpan --data-dir " +
                    (dir / "data").string() + " " + args + " > " + log + " 2>&1";
  // The shell sends both output streams to the log, so error messages can be checked as well. The
  // call waits until the game has ended.
  int status = std::system(cmd.c_str());
  if (output) {
    FILE* f = std::fopen(log.c_str(), "r");
    char buf[4096];
    // At most 4095 bytes of the log are kept. If it cannot be opened, n is 0 and the output is
    // empty.
    size_t n = f ? std::fread(buf, 1, sizeof buf - 1, f) : 0;
    if (f) std::fclose(f);
    *output = std::string(buf, n);
  }
  // The status packs more than the exit code, so it has to be unpacked; -1 stands for a shell that
  // did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game runs once for the whole suite, and the tests read different places of the one picture
// it saved.
class RenderDemoScene : public ::testing::Test {
 protected:
  // Static, because the suite's set-up has no object and each test gets a new fixture.
  static Bitmap shot;
  static std::string failure;

  static void SetUpTestSuite() {
    std::string error;
    if (!testing_display::EnsureDisplay(error)) {
      failure = error;
      return;
    }
    std::string path = (TempDir() / "demo.png").string();
    std::string out;
    int code = RunGame("--scene render-demo --frames 40 --screenshot " + path, &out);
    if (code != 0) {
      failure = "skidpan exited with " + std::to_string(code) + ":\n" + out;
      return;
    }
    if (!ReadPng(path, shot, error)) failure = error;
  }
  // A fatal failure here keeps the test's body from running, so no test reads pixels of a picture
  // that was never loaded. Every test repeats the reason.
  void SetUp() override { ASSERT_TRUE(failure.empty()) << failure; }

  // The point is cut to whole pixels and must lie inside the picture; Patch reads two pixels
  // further on each side.
  Rgb At(Vector2 p) const {
    const uint8_t* px = shot.Pixel(int(p.x), int(p.y));
    return {px[0], px[1], px[2]};
  }
  // Mean colour of a 5x5 patch, steadier than one pixel.
  Rgb Patch(Vector2 p) const {
    int r = 0, g = 0, b = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        Rgb c = At({p.x + float(dx), p.y + float(dy)});
        r += c.r, g += c.g, b += c.b;
      }
    return {r / 25, g / 25, b / 25};
  }
  Vector2 Screen() const { return {float(shot.width), float(shot.height)}; }
};
Bitmap RenderDemoScene::shot;
std::string RenderDemoScene::failure;

TEST_F(RenderDemoScene, PictureHasTheWindowSize) {
  EXPECT_EQ(shot.width, 1280);
  EXPECT_EQ(shot.height, 720);
}

TEST_F(RenderDemoScene, SkyAtTheTop) {
  Rgb sky = Patch({400, 20});
  EXPECT_GT(sky.b, sky.r + 40);
  EXPECT_GT(sky.b, 150);
}

TEST_F(RenderDemoScene, LitGroundIsGrassAndTheShadowIsDarker) {
  // The shadow's place follows from the look's light, so this look has to match the one the
  // picture was drawn with.
  Environment noon = Environment::Look(EnvironmentLook::Noon);
  Rgb lit = Patch(demo::ProjectToScreen(demo::kLitGround, Screen()));
  Rgb shade = Patch(demo::ProjectToScreen(demo::PillarShadowPoint(noon), Screen()));
  EXPECT_GT(lit.g, lit.r + 30);
  EXPECT_GT(lit.g, lit.b + 30);
  EXPECT_GT(shade.g, shade.b);  // still grass, only darker
  // Compares in whole numbers that the shadow has less than 80 percent of the lit brightness: with
  // 100 in the light it must stay below 80.
  EXPECT_LT(shade.Luma() * 10, lit.Luma() * 8) << "shadow " << shade.Luma() << " lit " << lit.Luma();
}

TEST_F(RenderDemoScene, CornerPictureShowsTheMapCamera) {
  Rect box = demo::MinimapRect(Screen());
  // The frame is white; inside is ground seen from above, where the main view shows sky.
  Rgb frame = At({box.x + 2, box.y + box.h / 2});
  EXPECT_GT(frame.r, 230);
  EXPECT_GT(frame.g, 230);
  EXPECT_GT(frame.b, 230);
  Rgb inside = Patch({box.x + 30, box.y + 40});
  EXPECT_GT(inside.g, inside.b + 20);
  // The marker sits at the middle of the corner picture and is clearly red.
  Rgb marker = Patch({box.x + box.w / 2, box.y + box.h / 2});
  EXPECT_GT(marker.r, marker.g + 100);
}

TEST(RenderDemoCommandLine, UnknownLookIsRefusedClearly) {
  std::string out;
  // Headless, so these command line tests need no display. Exit code 2 goes with a refused
  // argument.
  EXPECT_EQ(RunGame("--headless --scene render-demo --look dusk --frames 1", &out), 2);
  EXPECT_NE(out.find("unknown look"), std::string::npos) << out;
}

TEST(RenderDemoCommandLine, HeadlessRunsAndRefusesAScreenshot) {
  std::string out;
  EXPECT_EQ(RunGame("--headless --scene render-demo --look night --frames 30", &out), 0) << out;
  // The same scene ran headless just above, so it is the screenshot that is refused, and the
  // message must say why.
  EXPECT_EQ(RunGame("--headless --scene render-demo --frames 2 --screenshot /tmp/never.png", &out), 2);
  EXPECT_NE(out.find("headless"), std::string::npos) << out;
}

}  // namespace

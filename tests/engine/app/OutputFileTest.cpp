/*
 * Runs CheckOutputFile against a scratch folder named after the process id and compares both its
 * verdict and the words of its error text. A table covers paths that can and cannot take a file,
 * then a folder without write permission is tried.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app/OutputFile.h"

namespace fs = std::filesystem;

TEST(OutputFile, UnwritablePlacesAreFoundBeforeTheRun) {
  fs::path dir = fs::temp_directory_path() / ("skidpan-outfile-" + std::to_string(::getpid()));
  // Clears anything an earlier process with the same id left behind; a leftover new.json would
  // fail the check below that nothing was created.
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "existing.json") << "{}";
  struct Case {
    std::string path;
    bool ok;
    const char* mentions;
  } cases[] = {
      {(dir / "new.json").string(), true, ""},
      {(dir / "existing.json").string(), true, ""},
      {"", false, "empty"},
      {(dir / "missing" / "r.json").string(), false, "does not exist"},
      {(dir / "sub").string(), false, "folder"},
      {(dir / "existing.json" / "r.json").string(), false, "does not exist"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(engine::CheckOutputFile(c.path, error), c.ok) << c.path;
    if (!c.ok) {
      EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "new.json"));  // the check creates nothing
  if (::geteuid() != 0) {                       // permissions do not stop root
    // Read and execute stay on, so the folder can still be entered and listed, but no file can be
    // created in it.
    fs::permissions(dir / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(engine::CheckOutputFile((dir / "sub" / "r.json").string(), error));
    EXPECT_NE(error.find("not writable"), std::string::npos) << error;
    fs::permissions(dir / "sub", fs::perms::owner_all);
  }
  fs::remove_all(dir);
}

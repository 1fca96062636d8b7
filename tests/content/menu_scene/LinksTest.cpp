// The addresses of Rate and More games come from assets/config/links.json and
// only http and https addresses are kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/menu_scene/MenuScene.h"

namespace {

// Returns the folder that holds config, which is the form of path LoadMenuLinks takes. Empty text
// writes no file at all, so a case with "" tests an absent links.json, not an empty one.
std::filesystem::path WriteLinks(const std::string& name, const std::string& text) {
  auto dir = std::filesystem::path(SKIDPAN_BINARY_DIR) / "menu-links" / name;
  std::filesystem::create_directories(dir / "config");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // path is returned.
  if (!text.empty()) std::ofstream(dir / "config" / "links.json") << text;
  return dir;
}

// The two addresses are judged separately: in "file-scheme" the rate address is dropped while
// moreGames beside it is kept. A refused, mistyped, unparsable or absent address comes back as an
// empty string.
TEST(MenuLinks, OnlyWebAddressesAreKept) {
  struct Case {
    const char* name;
    const char* text;
    const char* rate;
    const char* more;
  } cases[] = {
      {"good", R"j({"rate": "https://a.example/r", "moreGames": "http://b.example/g"})j", "https://a.example/r",
       "http://b.example/g"},
      {"file-scheme", R"j({"rate": "file:///etc/passwd", "moreGames": "https://b.example/g"})j", "",
       "https://b.example/g"},
      {"shell", R"j({"rate": "https://a.example/; rm -rf ~", "moreGames": "javascript:alert(1)"})j", "", ""},
      {"not-text", R"j({"rate": 5})j", "", ""},
      {"broken", R"j({"rate": )j", "", ""},
      {"missing", "", "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    content::menu::MenuLinks links = content::menu::LoadMenuLinks(WriteLinks(c.name, c.text));
    EXPECT_EQ(links.rate, c.rate);
    EXPECT_EQ(links.moreGames, c.more);
  }
  // The game's own file holds two usable addresses.
  content::menu::MenuLinks shipped = content::menu::LoadMenuLinks(std::filesystem::path(SKIDPAN_SOURCE_DIR) / "assets");
  EXPECT_FALSE(shipped.rate.empty());
  EXPECT_FALSE(shipped.moreGames.empty());
}

}  // namespace

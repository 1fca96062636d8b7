/*
 * Turns the car catalogue and the level files into plain records for the menu panels, cars first
 * and then levels. Problems from both are gathered in one list and logged together at the end, so
 * a bad file does not stop the load.
 */
#include "content/menu_scene/MenuData.h"

#include "content/cars/CarCatalog.h"
#include "content/levels/LevelPicture.h"
#include "content/levels/Levels.h"
#include "engine/core/Log.h"

namespace content::menu {

MenuData LoadMenuData(const std::filesystem::path& assetsRoot, int pictureWidth, int pictureHeight) {
  MenuData d;
  cars::CarCatalog catalog = cars::LoadCarCatalog(assetsRoot);
  for (auto& e : catalog.errors) d.problems.push_back(e);
  for (const cars::CarRecord& r : catalog.cars) {
    MenuCar c;
    c.name = r.name;
    c.blurb = r.blurb;
    c.price = r.price;
    c.power = r.stats.power;
    c.speed = r.stats.speed;
    c.handling = r.stats.handling;
    c.model = cars::BuildCarModel(r.look);
    c.body = r.look.colors.body;
    c.accent = r.look.colors.accent;
    d.cars.push_back(std::move(c));
  }
  // With no levels counted, level 0 is still described, so the list is never empty.
  int levelCount = std::max(1, levels::CountLevels(assetsRoot));
  for (int i = 0; i < levelCount; ++i) {
    MenuLevel l;
    levels::LevelSummary s = levels::DescribeLevel(assetsRoot, i);
    l.name = s.name;
    if (!s.ok) d.problems.push_back(s.error);
    std::string why;
    // The picture is tried even for a level that failed above, but its error is added only if none
    // was listed for that level yet.
    if (!levels::LevelPicture(assetsRoot, i, pictureWidth, pictureHeight, l.picture, why) && s.ok)
      d.problems.push_back(why);
    d.levels.push_back(std::move(l));
  }
  for (auto& p : d.problems) engine::LogWarning("menu", p);
  return d;
}

}  // namespace content::menu

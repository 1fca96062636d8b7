#include "content/menu_scene/MenuData.h"

#include "engine/core/Log.h"

namespace content::menu {

MenuData LoadMenuData(const std::filesystem::path& assetsRoot, int pictureWidth, int pictureHeight) {
  (void)assetsRoot;
  (void)pictureWidth;
  (void)pictureHeight;
  MenuData d;
  const struct {
    const char* name;
    int price;
    float p, s, h;
    uint32_t body, accent;
  } stub[] = {{"Pebble", 0, 0.3f, 0.35f, 0.7f, 0xe8322b, 0xffd23f},
              {"Comet", 600, 0.5f, 0.55f, 0.6f, 0x3a86ff, 0xf4f4f0},
              {"Viper", 1500, 0.7f, 0.7f, 0.45f, 0x2ec4b6, 0x1d2233},
              {"Thunder", 3000, 0.9f, 0.85f, 0.5f, 0xff8c2a, 0x111111}};
  for (auto& s : stub) {
    MenuCar c;
    c.name = s.name;
    c.price = s.price;
    c.power = s.p;
    c.speed = s.s;
    c.handling = s.h;
    KartModelColors colors;
    colors.body = engine::Color::Hex(s.body);
    colors.accent = engine::Color::Hex(s.accent);
    c.body = colors.body;
    c.accent = colors.accent;
    c.model = BuildKartModel(colors);
    d.cars.push_back(std::move(c));
  }
  for (int i = 0; i < 12; ++i) d.levels.push_back({"Track " + std::to_string(i + 1), {}});
  return d;
}

}  // namespace content::menu

#pragma once
// What the menus show of the game's cars and levels: names, prices, stats,
// looks and track pictures, read from assets/ once per scene build.
#include <filesystem>
#include <string>
#include <vector>

#include "content/kart_model/KartModel.h"
#include "engine/render/Texture.h"

namespace content::menu {

struct MenuCar {
  std::string name;
  std::string blurb;
  int price = 0;  // coins
  float power = 0.5f, speed = 0.5f, handling = 0.5f;  // 0..1, the garage's bars
  KartModel model;
  engine::Color body = engine::Color::Hex(0xe8322b);  // thumbnail colours
  engine::Color accent = engine::Color::Hex(0xffd23f);
};

struct MenuLevel {
  std::string name;
  engine::Bitmap picture;  // the track seen from above; empty when there is none
};

struct MenuData {
  std::vector<MenuCar> cars;      // garage order; at least one
  std::vector<MenuLevel> levels;  // level order; at least one
  std::vector<std::string> problems;  // broken files: file, field, what is wrong
};

// Reads the cars and levels under `assetsRoot`; pictures are drawn at
// pictureWidth x pictureHeight. A broken file still gives an entry, with its
// problem listed (and logged).
MenuData LoadMenuData(const std::filesystem::path& assetsRoot, int pictureWidth, int pictureHeight);

}  // namespace content::menu

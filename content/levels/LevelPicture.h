#pragma once
// A picture of a level for the level selection, drawn from its centre line:
// the ground in the environment's colour, the road as a band of its real
// width with a light edge and a soft shadow, higher stretches a little
// lighter, and the start line chequered. North (+z) is up; the track is
// fitted inside the picture with a margin.
//
//   engine::Bitmap picture;
//   std::string why;
//   if (LevelPicture(assetsRoot, 3, 320, 200, picture, why))
//     image.texture = ui.AddTexture(picture.width, picture.height, picture.rgba.data());
#include <filesystem>
#include <string>

#include "content/environment/Environment.h"
#include "content/track/CentreLine.h"
#include "engine/render/Texture.h"

namespace content::levels {

// width and height are clamped to 16..1024 pixels.
engine::Bitmap DrawLevelPicture(const track::CentreLine& line, const environment::EnvironmentVariant& env, int width,
                                int height);

// Reads the level's file and draws it in its environment's colours; false
// with `error` (file, field, reason) when the file is broken. `out` then holds
// a plain placeholder picture of the requested size, so a menu can still show it.
bool LevelPicture(const std::filesystem::path& assetsRoot, int level, int width, int height, engine::Bitmap& out,
                  std::string& error);

}  // namespace content::levels

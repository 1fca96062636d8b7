#pragma once
// PNG files of RGBA8 pictures (libpng).
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Writes image as an 8-bit RGBA PNG; false with `error` saying why.
bool WritePng(const std::string& path, const Bitmap& image, std::string& error);
// Reads any PNG into 8-bit RGBA; false with `error` saying why.
bool ReadPng(const std::string& path, Bitmap& out, std::string& error);

}  // namespace engine

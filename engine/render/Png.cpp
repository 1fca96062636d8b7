/*
 * Moves RGBA8 bitmaps to and from PNG files through libpng's simplified png_image interface,
 * turning its failures into error texts.
 */
#include "engine/render/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

bool WritePng(const std::string& path, const Bitmap& image, std::string& error) {
  // libpng reads width * height * 4 bytes from a bare pointer, so a shorter buffer has to be
  // turned away here.
  if (image.Empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
    error = "the picture is empty";
    return false;
  }
  png_image img;
  // libpng needs the struct zeroed and its version set before the first call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(image.width);
  img.height = png_uint_32(image.height);
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&img, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
    error = std::string("cannot write ") + path + ": " + img.message +
            (errno ? std::string(" (") + std::strerror(errno) + ")" : "") +
            "; check the folder exists and is writable";
    png_image_free(&img);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Bitmap& out, std::string& error) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    error = std::string("cannot read ") + path + ": " + img.message;
    return false;
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it. libpng then converts to RGBA while decoding.
  img.format = PNG_FORMAT_RGBA;
  out.width = int(img.width);
  out.height = int(img.height);
  out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    error = std::string("cannot decode ") + path + ": " + img.message;
    png_image_free(&img);
    // Drops the partly decoded pixels; a failure to open, above, leaves out untouched.
    out = {};
    return false;
  }
  return true;
}

}  // namespace engine

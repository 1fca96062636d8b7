/*
 * Writes a small picture to disk, reads it back and compares every byte, then checks that failures
 * return false with a message naming the cause.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Png.h"

using namespace engine;

TEST(RenderPng, WritesAndReadsBackTheSamePixels) {
  Bitmap img;
  img.width = 3;
  img.height = 2;
  // Red rises and green falls from pixel to pixel, so swapped rows or columns would show up.
  for (int i = 0; i < 6; ++i) img.rgba.insert(img.rgba.end(), {uint8_t(i * 40), uint8_t(255 - i), 7, 255});
  // The process id keeps test runs at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("skidpan_png_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(WritePng(path.string(), img, error)) << error;
  Bitmap back;
  ASSERT_TRUE(ReadPng(path.string(), back, error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, img.rgba);
  std::filesystem::remove(path);
}

TEST(RenderPng, FailuresSayWhat) {
  std::string error;
  Bitmap img;
  EXPECT_FALSE(WritePng("/tmp/x.png", img, error));
  EXPECT_NE(error.find("empty"), std::string::npos);
  img.width = img.height = 1;
  // The picture is now complete, which leaves the folder as the one reason to fail.
  img.rgba = {1, 2, 3, 4};
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", img, error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
  Bitmap out;
  EXPECT_FALSE(ReadPng("/nonexistent-folder/x.png", out, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

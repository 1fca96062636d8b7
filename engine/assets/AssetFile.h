#pragma once
// engine/assets: the one way the game reads its data files (levels, cars,
// presets, fonts, config). On desktop reads are plain file reads; on Android
// they go through SDL_RWFromFile, which opens the files packaged in the APK,
// so the loaders above need no change between the two. Works without SDL_Init.
//
// Depends on engine/core; on Android on SDL2 too (inside the .cpp only).
// It does not write files (saves and reports use plain file access), list
// folders (packaged assets cannot be listed portably) or cache anything.
//
// Where the files are: the executable sets AppOptions::assetsDir.
//  - Desktop: assetsDir is the absolute path of the source tree's assets/
//    folder (SKIDPAN_ASSETS_DIR), e.g. "/home/me/skidpan/assets", and paths
//    read are "<assetsDir>/levels/level01.json".
//  - Android: the contents of assets/ are packaged as the APK's assets folder,
//    and SDL opens relative paths from there. An Android build sets assetsDir
//    to "" so paths read are relative: "levels/level01.json". Join folder and
//    name with AssetPath(), which adds no leading '/' for an empty folder (a
//    leading '/' or "./" would send SDL to the device's file system instead).
#include <cstddef>
#include <string>

namespace engine {

// Largest file ReadAssetFile accepts; the biggest real asset is a font of a few hundred KiB.
inline constexpr std::size_t kAssetSizeLimit = std::size_t{64} << 20;

// Reads the whole file into bytes (binary, no newline translation). On failure
// returns false, leaves bytes empty and sets error to what and where, e.g.
// "cannot open assets/levels/level09.json: Couldn't open ... (No such file or directory)",
// or says the file is larger than limit bytes. A zero-length file reads as empty.
bool ReadAssetFile(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t limit = kAssetSizeLimit);

// True when path names a file (not a folder) that is present, even if it
// cannot be read, so callers can tell "absent" from "broken".
bool AssetExists(const std::string& path);

// "dir/name", or just "name" when dir is empty (the Android layout above).
std::string AssetPath(const std::string& dir, const std::string& name);

}  // namespace engine

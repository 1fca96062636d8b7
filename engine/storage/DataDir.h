#pragma once
// Where the game keeps its saved data on this machine.
#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/skidpan when XDG_DATA_HOME is set to an absolute path, else
// ~/.local/share/skidpan. The folder is not created here. The app's
// --data-dir DIR replaces this folder.
std::filesystem::path DefaultDataDir();

}  // namespace engine

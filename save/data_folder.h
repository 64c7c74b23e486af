#pragma once
// Where the save store lives: $ORROWEN_DATA_DIR, else $XDG_DATA_HOME/orrowen, else
// HOME/.local/share/orrowen, HOME being $HOME or, when that is unset, the home folder the
// password database gives the user. Never a folder relative to where the game was started from:
// each working folder would get its own saves.
#include <functional>
#include <string>

namespace game {

// The environment and the password database, as the game reads them (a seam for tests).
struct DataFolderSources {
    std::function<const char*(const char*)> env;  // nullptr for an unset variable
    std::function<std::string()> passwdHome;      // "" when the user has no usable home
};
DataFolderSources systemDataFolderSources();

// The data folder, or "" when there is no home to put it in.
std::string dataFolder(const DataFolderSources& from);

// Where what the game can make again is kept between runs (the rasterised pictures):
// $ORROWEN_CACHE_DIR, else $ORROWEN_DATA_DIR/cache (a run given its own data folder keeps
// everything there), else $XDG_CACHE_HOME/orrowen, else HOME/.cache/orrowen; "" with no home.
std::string cacheFolder(const DataFolderSources& from);

}  // namespace game

/*
 * Picks the saves and cache folders by trying a list of places in order and returning the first
 * that qualifies. All lookups go through the DataFolderSources passed in, so the choosing can run
 * without the real environment. The game's own variables are taken as they stand unless empty,
 * while XDG and HOME values count only when absolute. Both pickers fall back on inHome.
 */
#include "save/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace game {

namespace {

bool absolute(const char* p) { return p && p[0] == '/'; }

// The user's home from the password database: an absolute folder that exists ("/nonexistent"
// and the like are no home).
std::string homeFromPasswd() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to tell; 16384 bytes are then set aside for the
    // strings entry points into.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{}, *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buf.data(), buf.size(), &found) != 0 || !found) return "";
    if (!absolute(found->pw_dir)) return "";
    std::error_code ec;
    return std::filesystem::is_directory(found->pw_dir, ec) ? found->pw_dir : "";
}

}  // namespace

DataFolderSources systemDataFolderSources() { return {[](const char* name) { return std::getenv(name); }, homeFromPasswd}; }

namespace {

// HOME/under, HOME being $HOME or the password database's; "" with no home.
std::string inHome(const DataFolderSources& from, const char* under) {
    std::string home;
    if (const char* h = from.env("HOME"); absolute(h)) home = h;
    else home = from.passwdHome();
    if (home.empty()) return "";
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // A home of "/" adds nothing, which gives "/.cache/orrowen" and not "//.cache/orrowen".
    return (home == "/" ? "" : home) + under;
}

}  // namespace

std::string dataFolder(const DataFolderSources& from) {
    if (const char* d = from.env("ORROWEN_DATA_DIR"); d && *d) return d;
    if (const char* xdg = from.env("XDG_DATA_HOME"); absolute(xdg)) return std::string(xdg) + "/orrowen";
    return inHome(from, "/.local/share/orrowen");
}

std::string cacheFolder(const DataFolderSources& from) {
    if (const char* d = from.env("ORROWEN_CACHE_DIR"); d && *d) return d;
    if (const char* d = from.env("ORROWEN_DATA_DIR"); d && *d) return std::string(d) + "/cache";
    if (const char* xdg = from.env("XDG_CACHE_HOME"); absolute(xdg)) return std::string(xdg) + "/orrowen";
    return inHome(from, "/.cache/orrowen");
}

}  // namespace game

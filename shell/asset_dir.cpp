#include "shell/asset_dir.h"

#include <filesystem>

namespace game {

std::string findAssetDir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0 ? argv0 : ".", ec);
    fs::path dir = exe.parent_path();
    for (fs::path candidate : {dir / "assets", dir.parent_path() / "assets", dir.parent_path() / "share/orrowen/assets"})
        if (fs::is_directory(candidate / "story", ec)) return candidate.string();
#ifdef ORROWEN_SOURCE_ASSETS
    return ORROWEN_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

}  // namespace game

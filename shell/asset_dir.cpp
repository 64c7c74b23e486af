#include "shell/asset_dir.h"

#include <filesystem>

namespace game {

std::vector<std::string> assetDirCandidates(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0 ? argv0 : ".", ec);
    fs::path dir = exe.parent_path();
    std::vector<std::string> out;
    auto add = [&](const fs::path& p) {
        std::string s = p.lexically_normal().string();
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        for (const auto& o : out)
            if (o == s) return;
        out.push_back(s);
    };
    add(dir / "assets");
    add(dir.parent_path() / "assets");
#ifdef ORROWEN_ASSETS_FROM_BIN
    add(dir / ORROWEN_ASSETS_FROM_BIN);
#endif
    add(dir.parent_path() / "share/orrowen/assets");
#ifdef ORROWEN_SOURCE_ASSETS
#ifdef ORROWEN_BUILD_DIR
    // Only a program still in its build folder falls back on the source tree, so that an installed
    // or copied game never quietly reads the assets of the machine it was built on.
    if (fs::equivalent(dir, ORROWEN_BUILD_DIR, ec))
#endif
        add(ORROWEN_SOURCE_ASSETS);
#endif
    return out;
}

std::string findAssetDir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto candidates = assetDirCandidates(argv0);
    for (const auto& c : candidates)
        if (fs::is_directory(fs::path(c) / "story", ec)) return c;
    return candidates.empty() ? std::string("assets") : candidates.front();
}

}  // namespace game

/*
 * Lists the files under a folder with their sizes, then reads them through in slices and throws
 * the bytes away; the gain is that the system's file cache may hold them for later readers.
 */
#include "shell/content_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace game {

ContentLoader::ContentLoader(const std::string& assetDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assetDir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        uint64_t size = it->file_size(ec);
        if (ec) continue;
        files_.push_back({it->path().string(), size});
        total_ += size;
    }
    // Story and interface first: they are what the first screens need.
    std::stable_sort(files_.begin(), files_.end(), [](const File& a, const File& b) {
        auto rank = [](const std::string& p) { return p.find("/sound/") != std::string::npos ? 1 : 0; };
        return rank(a.path) < rank(b.path);
    });
}

// Works in whole files, so one call can overshoot: asked for 100 bytes, it may read a 300-byte
// file.
bool ContentLoader::step(uint64_t bytes) {
    static char buf[1 << 16];
    uint64_t goal = loaded_ + bytes;
    while (next_ < files_.size() && loaded_ < goal) {
        std::ifstream in(files_[next_].path, std::ios::binary);
        // A short last block makes read() fail; gcount() shows that it still held bytes.
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        }
        loaded_ += files_[next_].size;
        ++next_;
    }
    return next_ >= files_.size();
}

}  // namespace game

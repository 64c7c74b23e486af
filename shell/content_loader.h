#pragma once
// Reads the game's own content (story, texts, pictures, sounds) from disk in slices, so that the
// preloader can show real progress and the first screens do not wait on a cold disk.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class ContentLoader {
public:
    explicit ContentLoader(const std::string& assetDir);
    // Reads files until at least `bytes` more have been read or everything is in. Returns whether
    // everything is in.
    bool step(uint64_t bytes);
    uint64_t loaded() const { return loaded_; }
    uint64_t total() const { return total_; }

private:
    struct File {
        std::string path;
        uint64_t size;
    };
    std::vector<File> files_;
    size_t next_ = 0;
    uint64_t loaded_ = 0, total_ = 0;
};

}  // namespace game

#pragma once
// Rasterised pictures kept on disk between runs: a picture shown before is read back in a few
// milliseconds instead of rasterised again from its SVG (about 100 ms of a core for a background
// at 1920 x 1080). A file is found by what decides its pixels, the SVG's bytes and the size it is
// rasterised at, so an edited picture or another window size is simply another file. It holds the
// picture cut to its ink, compressed with zstd (with its checksum). A file that is not whole or
// not one of ours is never trusted: the picture is rasterised afresh and written over it.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <memory>
#include <string>

#include "pixel_memory.h"

namespace sdl {

struct CachedPicture {
    SDL_Surface* surface = nullptr;  // the inked part, owned by the caller, made over `memory`
    SDL_Rect ink{};                  // where it lies in the whole rasterisation
    bool opaque = false;
    std::shared_ptr<Pixels> memory;  // the surface's pixels: to be held while the surface lives
};

// The picture rasterised from `svg` at W x H, if `dir` holds it whole.
std::optional<CachedPicture> readCachedPicture(const std::string& dir, const std::string& svg, int W, int H);

// Keeps a rasterisation in `dir` (made if need be), written under another name and renamed, so
// that a reader never sees half a file; then, past `mostBytes` in all, the files least recently
// used go. Failures only cost the next run the rasterising.
void writeCachedPicture(const std::string& dir, const std::string& svg, int W, int H, SDL_Surface* inked, const SDL_Rect& ink,
                        bool opaque, uint64_t mostBytes = uint64_t{256} << 20);

}  // namespace sdl

// In the browser the game's files live in memory for the visit only: no picture is kept between
// runs, so every picture is rasterised as it is first needed.
#include "picture_cache.h"

namespace sdl {

std::optional<CachedPicture> readCachedPicture(const std::string&, const std::string&, int, int) { return std::nullopt; }

void writeCachedPicture(const std::string&, const std::string&, int, int, SDL_Surface*, const SDL_Rect&, bool, uint64_t) {}

}  // namespace sdl

// Renders one SVG through SDL2_image's loader (the same one the game uses) into a PNG, so art
// can be checked exactly as the game will draw it.
// usage: svgshot IN.svg OUT.png [scale]
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IN.svg OUT.png [scale]\n", argv[0]);
        return 2;
    }
    double scale = argc > 3 ? std::atof(argv[3]) : 1.0;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) { std::fprintf(stderr, "cannot read %s\n", argv[1]); return 1; }
    std::stringstream ss; ss << in.rdbuf();
    std::string data = ss.str();
    SDL_RWops* probe = SDL_RWFromConstMem(data.data(), (int)data.size());
    SDL_Surface* natural = IMG_LoadSVG_RW(probe);
    SDL_RWclose(probe);
    if (!natural) { std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError()); return 1; }
    int w = (int)(natural->w * scale + 0.5), h = (int)(natural->h * scale + 0.5);
    SDL_FreeSurface(natural);
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), (int)data.size());
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) { std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError()); return 1; }
    // Put it on a mid-grey ground so transparent areas are visible in the preview.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 128, 128, 128, 255));
    SDL_BlitSurface(s, nullptr, out, nullptr);
    if (IMG_SavePNG(out, argv[2]) != 0) { std::fprintf(stderr, "%s\n", IMG_GetError()); return 1; }
    std::printf("%s: %dx%d\n", argv[2], s->w, s->h);
    SDL_FreeSurface(s);
    SDL_FreeSurface(out);
    return 0;
}

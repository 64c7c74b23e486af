/* Preloaded into the peer (an SDL 1.2 program): tells on stderr the wall clock of each of its
 * first frames put on screen, as ORROWEN_TIMING tells ours, so that both start-ups are read the
 * same way. Built by tools/bench/peer.py:  cc -shared -fPIC -O2 frame_clock.c -o frame_clock.so -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <sys/time.h>

static int told;

static void tell(const char *how)
{
    if (told >= 50)
        return;
    struct timeval tv;
    gettimeofday(&tv, 0);
    fprintf(stderr, "peer-timing: frame n=%d via=%s epoch_ms=%.1f\n", told++, how, tv.tv_sec * 1000.0 + tv.tv_usec / 1000.0);
}

typedef struct SDL_Surface SDL_Surface;
typedef struct SDL_Rect SDL_Rect;

int SDL_Flip(SDL_Surface *s)
{
    static int (*real)(SDL_Surface *);
    if (!real)
        real = (int (*)(SDL_Surface *))dlsym(RTLD_NEXT, "SDL_Flip");
    int r = real(s);
    tell("flip");
    return r;
}

void SDL_UpdateRect(SDL_Surface *s, int x, int y, unsigned w, unsigned h)
{
    static void (*real)(SDL_Surface *, int, int, unsigned, unsigned);
    if (!real)
        real = (void (*)(SDL_Surface *, int, int, unsigned, unsigned))dlsym(RTLD_NEXT, "SDL_UpdateRect");
    real(s, x, y, w, h);
    tell("rect");
}

void SDL_UpdateRects(SDL_Surface *s, int n, SDL_Rect *rects)
{
    static void (*real)(SDL_Surface *, int, SDL_Rect *);
    if (!real)
        real = (void (*)(SDL_Surface *, int, SDL_Rect *))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    real(s, n, rects);
    tell("rects");
}

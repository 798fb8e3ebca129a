// The yardstick for the game's start-up: the least an SDL2 program can do to
// show a frame. Opens a window, creates a renderer, clears, presents once,
// prints the time since start-up and exits (or, given a third argument,
// idles that many seconds first, for memory and idle-CPU comparisons).
//
//   bare_sdl [WxH] [software|accelerated] [idle-seconds]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const auto kStart = std::chrono::steady_clock::now();
}

int main(int argc, char** argv) {
    int w = 518, h = 922;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &w, &h);
    bool accelerated = argc > 2 && std::strcmp(argv[2], "accelerated") == 0;
    double idleSeconds = argc > 3 ? std::atof(argv[3]) : 0;

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    if (!accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          accelerated ? SDL_WINDOW_OPENGL : 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 13, 77, 43, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStart);
    std::fprintf(stderr, "first frame presented after %lld ms\n", static_cast<long long>(ms.count()));

    for (Uint64 end = SDL_GetTicks64() + Uint64(idleSeconds * 1000); SDL_GetTicks64() < end;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100) && e.type == SDL_QUIT) break;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

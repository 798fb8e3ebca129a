// Drawing and presenting changed frames in a real window: the dealt table
// with one lifted card crossing it, at phone, tall-phone and 4K sizes,
// beside the floor of what any frame costs there, one full-window texture
// copy and a present, measured in the same run with the same renderer; and
// the first changed frame after a rest, once the drawer has let go of its
// rasters and must make again those of what the change repaints.
//
// Needs a display large enough for 3840 x 2160; `make bench` starts one:
//   xvfb-run -a -s "-screen 0 3840x2160x24" build/release/bench/draw_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "FrameTiming.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/Screens.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace {

// The game's log lines (a feed that cannot be fetched here) stay out of the figures.
const engine::LogSink kQuiet = engine::setLogSink([](const std::string&) {});

constexpr int kFlightFrames = 240;
constexpr int kRestedMoves = 40;

bool haveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 3840x2160x24\"");
    return false;
}

std::unique_ptr<engine::Engine> tableInWindow(int w, int h, double letGoAfterRest = 2.0) {
    engine::SdlOptions window;
    window.width = w;
    window.height = h;
    window.letGoAfterRestSeconds = letGoAfterRest;
    window.fontDir = std::string(QUANDEL_ASSET_DIR) + "/fonts";
    auto platform = engine::makeSdlPlatform(window);
    if (!platform) return nullptr;
    engine::EngineServices s;
    s.platform = std::move(platform);
    s.store = std::make_unique<engine::KeyValueStore>("");
    s.seed = 42;
    s.seeded = true;
    auto eng = std::make_unique<engine::Engine>(std::move(s));
    screens::addScreens(*eng, {QUANDEL_ASSET_DIR, {}, {}, {}});
    eng->loadScene("gameScene");
    for (int i = 0; i < 180; ++i) eng->frame();  // the deal, on the virtual clock
    return eng;
}

void setSize(benchmark::State& state, engine::Vec2 real) {
    state.counters["width"] = real.x;
    state.counters["height"] = real.y;
}

// Where the flying card is at t in [0, 1): a wave from the table's top to its
// bottom, side to side, always on the canvas (portrait or landscape), so
// that every frame draws the card over the table.
engine::Vec2 flightPoint(engine::Vec2 canvas, float t) {
    return {0.4f * canvas.x * std::sin(6.2832f * t), 0.4f * canvas.y * (1 - 2 * t)};
}

// One card of the first player's reserve, lifted, sweeps across the whole
// table: each frame differs from the last by that card alone.
void BM_TableCardFlight(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    auto eng = tableInWindow(int(state.range(0)), int(state.range(1)));
    auto* gm = table::GameManager::instance;
    table::Card* card = gm ? table::topCard(*gm->reserve1) : nullptr;
    if (!eng || !card) return state.SkipWithError("cannot open the table in a window");
    setSize(state, eng->platform().windowSize());
    engine::Node& node = *card->node();
    node.setParent(&eng->canvas());  // above every pile, as a dragged card
    card->setLifted(true);
    const engine::Vec2 canvas = eng->canvas().size();
    FrameTimer timer;
    int step = 0;
    for (auto _ : state) {
        float t = float(step++ % kFlightFrames) / kFlightFrames;
        node.setWorldPosition(flightPoint(canvas, t));
        timer.time([&] { eng->frame(); });
    }
    timer.report(state);
}

// The card moves one step after each rest long enough for the drawer to
// let go of its rasters (shortened here to a millisecond).
void BM_TableCardMoveAfterRest(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    auto eng = tableInWindow(int(state.range(0)), int(state.range(1)), 0.001);
    auto* gm = table::GameManager::instance;
    table::Card* card = gm ? table::topCard(*gm->reserve1) : nullptr;
    if (!eng || !card) return state.SkipWithError("cannot open the table in a window");
    setSize(state, eng->platform().windowSize());
    engine::Node& node = *card->node();
    node.setParent(&eng->canvas());
    card->setLifted(true);
    const engine::Vec2 canvas = eng->canvas().size();
    FrameTimer timer;
    int step = 0;
    for (auto _ : state) {
        eng->platform().waitForNextFrame(0.003);
        float t = float(step++ % kRestedMoves) / kRestedMoves;
        node.setWorldPosition(flightPoint(canvas, t));
        timer.time([&] { eng->frame(); });
    }
    timer.report(state);
}

// The least a changed frame costs: one texture as large as the window copied
// into it and presented, nothing drawn.
void BM_FloorCopyAndPresent(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const int w = int(state.range(0)), h = int(state.range(1));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, w, h, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* full =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h) : nullptr;
    if (full) {
        std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h), 0xff0d4d2bu);
        SDL_UpdateTexture(full, nullptr, pixels.data(), w * 4);
        setSize(state, {float(w), float(h)});
        FrameTimer timer;
        for (auto _ : state) {
            timer.time([&] {
                SDL_RenderCopy(renderer, full, nullptr, nullptr);
                SDL_RenderPresent(renderer);
            });
            SDL_PumpEvents();
        }
        timer.report(state);
    } else {
        state.SkipWithError(SDL_GetError());
    }
    if (full) SDL_DestroyTexture(full);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({720, 1280})->Args({1080, 1920})->Args({3840, 2160});
    b->ArgNames({"w", "h"})->Iterations(kFlightFrames)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TableCardFlight)->Apply(sizes);
BENCHMARK(BM_FloorCopyAndPresent)->Apply(sizes);
BENCHMARK(BM_TableCardMoveAfterRest)
    ->Args({720, 1280})->Args({1080, 1920})->Args({3840, 2160})
    ->ArgNames({"w", "h"})->Iterations(kRestedMoves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

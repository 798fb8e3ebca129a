// Web toolchain smoke test: an SDL2 renderer, SDL_ttf text, SQLite on an
// IndexedDB-backed folder that outlives the browser, and a C++20 coroutine.
// Publishes what it did as window.smokeResult for scripts/web/smoke/shot.js.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "coro.h"

// The coroutine frame belongs to this object. Stopping at the start means that no value is
// computed before the first next(). Stopping at the end keeps the frame alive, so that done() can
// still be asked and the destructor has something to destroy. An exception in the body is thrown
// on out of next().
struct Squares {  // generator: each next() resumes to the following co_yield
  struct promise_type {
    int value = 0;
    Squares get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(int v) noexcept { value = v; return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { throw; }
  };
  std::coroutine_handle<promise_type> handle;
  ~Squares() { handle.destroy(); }
  bool next() { handle.resume(); return !handle.done(); }
};

// For n = 4 next() is true four times, with 1, 4, 9 and 16 in the promise; the fifth call runs off
// the end of the loop and returns false.
Squares squares(int n) { for (int i = 1; i <= n; ++i) co_yield i * i; }

static int recordRun() {  // appends this run to the persistent database, returns the count
  sqlite3* db = nullptr;
  // Stays -1 when the database cannot be opened or written.
  int runs = -1;
  // The insert comes before the count, so this run is included: a fresh database gives 1.
  if (sqlite3_open("/data/smoke.db", &db) == SQLITE_OK &&
      sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS runs(at TEXT); INSERT INTO runs VALUES(datetime('now'));",
                   nullptr, nullptr, nullptr) == SQLITE_OK)
    sqlite3_exec(db, "SELECT count(*) FROM runs", [](void* out, int, char** v, char**) {
      *static_cast<int*>(out) = std::stoi(v[0]); return 0; }, &runs, nullptr);
  // Also needed after a failed open, since SQLite usually hands out a handle even then.
  sqlite3_close(db);
  return runs;
}

static SDL_Renderer* renderer;
static SDL_Texture* label;
static std::string text;
static const char* rendererName = "none";
static int runs, frames;

static void frame() {
  // Empties the event queue; no event is acted on.
  for (SDL_Event e; SDL_PollEvent(&e);) {}
  int w = 0, h = 0, lw = 0, lh = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_QueryTexture(label, nullptr, nullptr, &lw, &lh);
  SDL_SetRenderDrawColor(renderer, 20, 110, 60, 255);
  SDL_RenderClear(renderer);
  SDL_Rect at{(w - lw) / 2, (h - lh) / 2, lw, lh};
  SDL_RenderCopy(renderer, label, nullptr, &at);
  SDL_RenderPresent(renderer);
  // syncfs is asynchronous and its callback reads the strings after this function has returned, so
  // text has to outlive the call, as a static does.
  if (++frames == 2)  // the first frame is on screen: flush /data, then report
    EM_ASM({ FS.syncfs(false, function (err) {
      window.smokeResult = { runs: $0, text: UTF8ToString($1), width: $2, height: $3,
                             renderer: UTF8ToString($4), syncError: err ? String(err) : null }; }); },
           runs, text.c_str(), w, h, rendererName);
}

// Exported so that the callback in main can call it by name, once /data is loaded; recordRun
// before that would count on an empty folder.
extern "C" EMSCRIPTEN_KEEPALIVE void smoke_start() {
  int sum = 0;
  for (Squares s = squares(4); s.next();) sum += s.handle.promise().value;
  std::string caught;
  // Shows in the label whether C++ exceptions are really caught in this build.
  try { throw std::runtime_error("caught"); } catch (const std::exception& e) { caught = e.what(); }
  runs = recordRun();
  text = "run " + std::to_string(runs) + ", 1+4+9+16=" + std::to_string(sum) + ", " + caught;
  SDL_Init(SDL_INIT_VIDEO);
  TTF_Init();
  const int width = EM_ASM_INT(return window.innerWidth), height = EM_ASM_INT(return window.innerHeight);
  SDL_Window* window = SDL_CreateWindow("smoke", 0, 0, width, height, 0);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  TTF_Font* font = TTF_OpenFont("/fonts/DejaVuSans.ttf", 30);
  // The page gets an error in place of a result, and the main loop is not started.
  if (!renderer || !font) { EM_ASM({ window.smokeResult = { error: UTF8ToString($0) }; }, SDL_GetError()); return; }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) rendererName = info.name;
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, width - 40);
  label = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  // A rate of 0 leaves the pace to the browser's animation frames; the last 0 lets this call
  // return.
  emscripten_set_main_loop(frame, 0, 0);
}

// main returns while the load is still under way. A failed load is logged and the test starts all
// the same, with what the folder holds.
int main() {  // load the IndexedDB copy of /data first, then start
  EM_ASM({ FS.mkdir('/data'); FS.mount(IDBFS, {}, '/data');
           FS.syncfs(true, function (err) { if (err) console.error('syncfs load: ' + err); Module._smoke_start(); }); });
}

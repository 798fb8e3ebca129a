#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/BrowserServices.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/FrameDrawer.h"
#include "engine/sdl/ImageDecode.h"
#include "engine/sdl/OpenAddress.h"
#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/SdlEvents.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/WindowFit.h"

namespace engine {

namespace {

// Taken while the program starts (static initialisation), for the
// QUANDEL_TIMING report of how long the first frame took.
const auto kProgramStart = std::chrono::steady_clock::now();

constexpr Resolution kHeadlessWindow{720, 1280};
constexpr Resolution kHeadlessDisplay{1920, 1080};
constexpr double kFrameMs = 1000.0 / 60.0;
// A rest this long after a draw hands freed memory back to the system.
constexpr double kTrimAfterRestMs = 500;
constexpr const char* kNoDisplay = "quandel: no display found (set DISPLAY, or run with --headless)";

using Renderer = SdlOptions::Renderer;

double nowMs() { return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

std::string sizeText(Resolution r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

std::optional<Resolution> parseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0)
        return std::nullopt;
    return Resolution{w, h};
}

Resolution headlessDisplay() {
    const char* env = std::getenv("QUANDEL_DISPLAY");
    if (!env || !*env) return kHeadlessDisplay;
    if (auto r = parseSize(env)) return *r;
    logWarning(std::string("QUANDEL_DISPLAY must look like 1920x1080, not '") + env + "'; using " + sizeText(kHeadlessDisplay));
    return kHeadlessDisplay;
}

// What was asked for, by the options or else QUANDEL_RENDERER; Auto when neither.
Renderer askedRenderer(Renderer asked) {
    if (asked != Renderer::Auto) return asked;
    const char* env = std::getenv("QUANDEL_RENDERER");
    if (env && std::strcmp(env, "software") == 0) return Renderer::Software;
    if (env && std::strcmp(env, "accelerated") == 0) return Renderer::Accelerated;
    if (env && *env) logWarning(std::string("QUANDEL_RENDERER must be software or accelerated, not '") + env + "'");
    return Renderer::Auto;
}

// The GL_RENDERER of the context an OpenGL renderer just made current, or
// "" for renderers that are not OpenGL.
std::string openGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool displayVariablesSet() {
#ifdef __linux__
    // An explicit SDL video driver (offscreen, kmsdrm...) needs no X or Wayland.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
#else
    return true;
#endif
}

}  // namespace

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(const SdlOptions& options)
        : options_(options), fonts_(std::make_unique<FontCache>(options.fontDir)) {}
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool start();

    bool pollEvents(Input& input) override;
    Vec2 windowSize() const override;
    void present(const DrawList& frame, const Pictures& pictures) override;
    bool screenshot(const std::string& file, const DrawList& frame, const Pictures& pictures) override;
    void waitForNextFrame(double restSeconds) override;

    std::string rendererName() const override;

    void setResolution(Resolution r, bool fullscreen) override;
    Resolution displayResolution() const override;
    bool isFullscreen() const override { return fullscreen_; }

    bool openAddress(const std::string& url) override;
    bool setClipboardText(const std::string& text) override;
    std::vector<std::string> preferredLanguages() const override;
    std::optional<PictureSize> probeImage(const std::string& bytes) const override;
    Vec2 measureText(const std::string& text, float pixelSize, bool bold, float wrapWidth) const override;

private:
    bool startWindow();
    bool openWindow(bool openGl);
    bool openRenderer(Renderer kind);
    bool startHeadless();
    void setWindowIcon();
    bool makeHeadlessTarget(Resolution size);
    void setWindowedSize(Resolution requested);
    void feed(const SDL_Event& e, const PointerSpace& space, Input& input, bool& keepRunning);
    PointerSpace pointerSpace() const;
    Resolution usableArea() const;
    void remember(const DrawList& frame, const Pictures& pictures);
    void reportFirstFrame();
    void presentDrawn();
    void letGoAfterRest();

    SdlOptions options_;
    Uint32 subsystems_ = 0;
    bool ttfStarted_ = false;
    std::unique_ptr<FontCache> fonts_;
    WindowPtr window_;
    SurfacePtr target_;  // headless: what the renderer draws into
    RendererPtr renderer_;
    std::unique_ptr<FrameDrawer> drawer_;

    std::vector<SDL_Event> pending_;  // taken off the queue while waiting for the next frame
    double nextFrameMs_ = 0;
    bool presented_ = false;
    double lastDrawMs_ = 0;
    bool rastersHeld_ = false;    // drawn since the drawer last let go of its rasters
    bool heapUntrimmed_ = false;  // drawn or let go since freed memory last went back
    bool dirty_ = true;  // the window needs a redraw whatever the frame
    bool wholeDue_ = true;  // the window system lost what it showed: send it all
    uint64_t lastHash_ = 0;
    uint64_t lastPictures_ = 0;
    bool fullscreen_ = false;
    Resolution headlessDisplay_{kHeadlessDisplay};
    std::string clipboard_;
};

SdlPlatform::~SdlPlatform() {
    // Textures before their renderer, the renderer before its window or surface.
    drawer_.reset();
    renderer_.reset();
    target_.reset();
    window_.reset();
    fonts_.reset();
    if (ttfStarted_) TTF_Quit();
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

bool SdlPlatform::start() {
    SDL_SetMainReady();
    // The platform turns mouse and touch into fingers itself; SDL's copies
    // of one as the other would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (TTF_Init() == 0)
        ttfStarted_ = true;
    else
        logError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    return options_.headless ? startHeadless() : startWindow();
}

bool SdlPlatform::startHeadless() {
    headlessDisplay_ = headlessDisplay();
    // Scripted runs keep the default signal behaviour: an interrupt stops
    // them at once instead of waiting as a quit event for the next frame.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        logError(std::string("cannot start SDL events: ") + SDL_GetError());
        return false;
    }
    subsystems_ = SDL_INIT_EVENTS;
    Resolution size = options_.width > 0 && options_.height > 0 ? Resolution{options_.width, options_.height}
                                                                : kHeadlessWindow;
    return makeHeadlessTarget(size);
}

bool SdlPlatform::makeHeadlessTarget(Resolution size) {
    drawer_.reset();
    renderer_.reset();
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (target_) renderer_.reset(SDL_CreateSoftwareRenderer(target_.get()));
    if (!renderer_) {
        logError("cannot make a " + sizeText(size) + " offscreen surface: " + SDL_GetError());
        return false;
    }
    drawer_ = std::make_unique<FrameDrawer>(renderer_.get(), *fonts_);
    dirty_ = true;
    return true;
}

bool SdlPlatform::startWindow() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");  // closing by a signal asks the game to quit
    if (!displayVariablesSet() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", kNoDisplay);
        return false;
    }
    subsystems_ = SDL_INIT_VIDEO;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    return openRenderer(askedRenderer(options_.renderer));
}

// Auto: in the browser WebGL; elsewhere the software renderer unless a GPU
// device is there and the accelerated renderer's OpenGL turns out real.
bool SdlPlatform::openRenderer(Renderer kind) {
#ifdef __EMSCRIPTEN__
    if (kind == Renderer::Auto) kind = Renderer::Accelerated;
#endif
    bool probe = false;
    if (kind == Renderer::Auto) {
        probe = guessRenderer(options_.gpuDeviceDir, std::getenv("LIBGL_ALWAYS_SOFTWARE")) == RendererGuess::TryOpenGl;
        kind = probe ? Renderer::Accelerated : Renderer::Software;
        if (!probe) logTrace("renderer: software (no GPU device in " + options_.gpuDeviceDir + ")");
    }
    const bool accelerated = kind == Renderer::Accelerated;
    // The software renderer draws into the window's own framebuffer; keep
    // SDL from backing that framebuffer with a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
    if (!openWindow(accelerated)) return false;

    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE));
    if (renderer_ && probe) {
        std::string gl = openGlRendererName(renderer_.get());
        if (!gl.empty() && isSoftwareOpenGl(gl)) {
            logTrace("renderer: software (OpenGL is " + gl + ")");
            // A window of its own, so the GL driver is let go with the old one.
            renderer_.reset();
            window_.reset();
            return openRenderer(Renderer::Software);
        }
        logTrace("renderer: accelerated (" + (gl.empty() ? rendererName() : gl) + ")");
    }
    if (!renderer_ && accelerated) {
        logWarning(std::string("no accelerated renderer (") + SDL_GetError() + "); using the software one");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        std::fprintf(stderr, "quandel: cannot draw in the window: %s\n", SDL_GetError());
        return false;
    }
    drawer_ = std::make_unique<FrameDrawer>(renderer_.get(), *fonts_);
    return true;
}

bool SdlPlatform::openWindow(bool openGl) {
    WindowFit fit = fitWindow({options_.width, options_.height}, usableArea());
    if (!fit.fits)
        logWarning("window " + sizeText({options_.width, options_.height}) + " does not fit the display; using " +
            sizeText(fit.size));
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (openGl ? SDL_WINDOW_OPENGL : 0);
    window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   fit.size.width, fit.size.height, flags));
    if (!window_) {
        std::fprintf(stderr, "quandel: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), 135, 240);
    return true;
}

std::string SdlPlatform::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "none";
    return info.name;
}

// Set once the first frame is shown: decoding it is not worth the wait.
void SdlPlatform::setWindowIcon() {
    if (options_.iconFile.empty() || !window_) return;
    SurfacePtr icon = loadImageFile(options_.iconFile);
    if (!icon) {
        logWarning("no window icon from " + options_.iconFile + ": " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_.get(), icon.get());
}

Resolution SdlPlatform::usableArea() const {
    if (!window_ && options_.headless) return headlessDisplay_;
    int index = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_.get())) : 0;
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(index, &r) != 0) return {};
    return {r.w, r.h};
}

// ---- input -----------------------------------------------------------------

PointerSpace SdlPlatform::pointerSpace() const {
    Vec2 pixels = windowSize();
    if (!window_) return {pixels, pixels};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {{float(w), float(h)}, pixels};
}

bool SdlPlatform::pollEvents(Input& input) {
    bool keepRunning = true;
    PointerSpace space = pointerSpace();
    for (const SDL_Event& e : pending_) feed(e, space, input, keepRunning);
    pending_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) feed(e, space, input, keepRunning);
    return keepRunning;
}

void SdlPlatform::feed(const SDL_Event& e, const PointerSpace& space, Input& input, bool& keepRunning) {
    if (e.type == SDL_TEXTINPUT) input.typeText(e.text.text);
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) input.typeText("\b");
    if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) input.typeText("\n");
    GameEvent g = translateEvent(e, space);
    switch (g.kind) {
        case GameEvent::Kind::Quit: keepRunning = false; break;
        case GameEvent::Kind::Down: input.pointerDown(g.finger, g.px); break;
        case GameEvent::Kind::Move: input.pointerMove(g.finger, g.px); break;
        case GameEvent::Kind::Up: input.pointerUp(g.finger, g.px); break;
        case GameEvent::Kind::Wheel: input.wheel(g.px, g.wheelUnits); break;
        case GameEvent::Kind::Key: input.keyDown(g.key); break;
        case GameEvent::Kind::Redraw: dirty_ = wholeDue_ = true; break;
        case GameEvent::Kind::Resized:
            if (drawer_) drawer_->redrawAll();
            dirty_ = true;
            break;
        case GameEvent::Kind::DeviceLost:
            if (drawer_) drawer_->forgetTextures();
            dirty_ = true;
            break;
        case GameEvent::Kind::None: break;
    }
}

void SdlPlatform::waitForNextFrame(double restSeconds) {
    if (options_.headless) return;
    double now = nowMs();
    nextFrameMs_ += kFrameMs;
    // Running late: start the cadence afresh rather than rush to catch up.
    if (nextFrameMs_ < now) nextFrameMs_ = now;
    bool resting = restSeconds > 0;
    double until = resting ? std::max(nextFrameMs_, now + restSeconds * 1000) : nextFrameMs_;
    // Sleep in SDL's event wait, keeping whatever arrives for pollEvents;
    // an event ends a rest, and the frame that answers it comes on time.
    for (double left = until - now; left > 0; left = until - nowMs()) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, int(std::ceil(left)))) continue;
        pending_.push_back(e);
        if (resting) until = nextFrameMs_, resting = false;
    }
    if (restSeconds > 0) {
        nextFrameMs_ = std::max(nextFrameMs_, nowMs() - kFrameMs);
        letGoAfterRest();
    }
}

// A still screen needs none of its rasters: at a 4K window they weigh as
// much as the window's own framebuffer. Memory freed since the last rest
// goes back to the system: the large rasters and surfaces a frame makes and
// drops leave free pages inside the heap, which would otherwise stay resident.
void SdlPlatform::letGoAfterRest() {
    if (!drawer_) return;
    const double rested = nowMs() - lastDrawMs_;
    const double after = options_.letGoAfterRestSeconds;
    if (rastersHeld_ && after > 0 && rested >= after * 1000) {
        drawer_->letGoOfRasters();
        rastersHeld_ = false;
        heapUntrimmed_ = true;
    }
    if (heapUntrimmed_ && rested >= kTrimAfterRestMs) {
#if defined(__GLIBC__)
        malloc_trim(0);  // 0.1 to 4 ms, taken from the rest
#endif
        heapUntrimmed_ = false;
    }
}

// ---- drawing ---------------------------------------------------------------

Vec2 SdlPlatform::windowSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return {float(w), float(h)};
}

void SdlPlatform::remember(const DrawList& frame, const Pictures& pictures) {
    lastHash_ = frame.hash;
    lastPictures_ = pictures.generation();
    presented_ = true;
    dirty_ = false;
}

void SdlPlatform::present(const DrawList& frame, const Pictures& pictures) {
    // A picture registered under a name the frame already shows changes the
    // pixels but not the frame's hash; the pictures' generation catches that.
    bool unchanged = presented_ && !dirty_ && frame.hash == lastHash_ && pictures.generation() == lastPictures_;
    if (unchanged || !drawer_) return;
    drawer_->draw(frame, pictures);
    presentDrawn();
    lastDrawMs_ = nowMs();
    rastersHeld_ = heapUntrimmed_ = true;
#ifdef __EMSCRIPTEN__
    browserShowEdgeColor(drawer_->edgeColor());
#endif
    if (!presented_) {
        reportFirstFrame();
        setWindowIcon();
    }
    remember(frame, pictures);
}

// The software renderer draws into the window's framebuffer, which keeps its
// pixels: the window system is handed only the rectangles the drawer
// painted, not the whole window (at 4K a whole one costs about 3 ms).
void SdlPlatform::presentDrawn() {
    const auto& painted = drawer_->lastRegions();
    SDL_RendererInfo info{};
    const bool software = window_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software && painted && !wholeDue_) {
        SDL_RenderFlush(renderer_.get());
        if (painted->empty() ||
            SDL_UpdateWindowSurfaceRects(window_.get(), painted->data(), int(painted->size())) == 0)
            return;
    }
    SDL_RenderPresent(renderer_.get());
    wholeDue_ = false;
}

void SdlPlatform::reportFirstFrame() {
    const char* timing = std::getenv("QUANDEL_TIMING");
    if (!timing || std::strcmp(timing, "1") != 0) return;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart);
    std::fprintf(stderr, "first frame presented after %lld ms\n", static_cast<long long>(ms.count()));
}

bool SdlPlatform::screenshot(const std::string& file, const DrawList& frame, const Pictures& pictures) {
    if (!drawer_) return false;
    drawer_->draw(frame, pictures);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    bool ok = shot && SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              savePngFile(shot.get(), file);
    if (!ok) logWarning("cannot write screenshot " + file + ": " + SDL_GetError());
#ifdef __EMSCRIPTEN__
    if (ok) browserKeepShot(file);
#endif
    // Offscreen, the surface now holds this frame; a window shows it only
    // after a present, so redraw there next time.
    if (options_.headless)
        remember(frame, pictures);
    else
        dirty_ = true;
    return ok;
}

// ---- the screen ------------------------------------------------------------

void SdlPlatform::setResolution(Resolution r, bool fullscreen) {
    if (options_.headless) {
        WindowFit fit = fitWindow(r, headlessDisplay_);
        if (!fullscreen && !fit.fits) logWarning("window " + sizeText(r) + " does not fit the display; using " + sizeText(fit.size));
        Resolution size = fullscreen ? headlessDisplay_ : fit.size;
        fullscreen_ = fullscreen;
        if (size != Resolution{int(windowSize().x), int(windowSize().y)}) makeHeadlessTarget(size);
        return;
    }
    if (fullscreen) {
        if (SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            logWarning(std::string("cannot go full screen: ") + SDL_GetError());
        else
            fullscreen_ = true;
    } else {
        if (fullscreen_ && SDL_SetWindowFullscreen(window_.get(), 0) != 0)
            logWarning(std::string("cannot leave full screen: ") + SDL_GetError());
        fullscreen_ = false;
#ifndef __EMSCRIPTEN__  // in the browser the page sizes the canvas to the window
        setWindowedSize(r);
#endif
    }
    dirty_ = true;
}

// Called after any change of mode: X11 window managers apply a size given
// during the switch to the full-screen geometry, not to the window.
void SdlPlatform::setWindowedSize(Resolution requested) {
    WindowFit fit = fitWindow(requested, usableArea());
    if (!fit.fits) logWarning("window " + sizeText(requested) + " does not fit the display; using " + sizeText(fit.size));
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
    SDL_SetWindowSize(window_.get(), fit.size.width, fit.size.height);
    SDL_SetWindowPosition(window_.get(), int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                          int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
}

Resolution SdlPlatform::displayResolution() const {
    if (options_.headless) return headlessDisplay_;
    SDL_DisplayMode mode{};
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return {};
    return {mode.w, mode.h};
}

// ---- services --------------------------------------------------------------

bool SdlPlatform::openAddress(const std::string& url) {
    if (options_.headless) {
        logTrace("open address (headless): " + url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    return browserOpenAddress(url);
#else
    return launchAddressOpener(url);
#endif
}

bool SdlPlatform::setClipboardText(const std::string& text) {
    if (options_.headless) {
        clipboard_ = text;
        return true;
    }
#ifdef __EMSCRIPTEN__
    return browserCopyOrShare(text);
#endif
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    logWarning(std::string("cannot set the clipboard: ") + SDL_GetError());
    return false;
}

std::vector<std::string> SdlPlatform::preferredLanguages() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    for (SDL_Locale* l = locales; l && l->language; ++l)
        out.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
    SDL_free(locales);
    return out;
}

std::optional<PictureSize> SdlPlatform::probeImage(const std::string& bytes) const {
    SurfacePtr s = decodeImageBytes(bytes);
    if (!s) return std::nullopt;
    return PictureSize{s->w, s->h};
}

Vec2 SdlPlatform::measureText(const std::string& text, float pixelSize, bool bold, float wrapWidth) const {
    int wrap = wrapWidth > 0 ? std::max(1, int(std::lround(wrapWidth))) : 0;
    return fonts_->measure(text, FontCache::clampPixelSize(pixelSize), bold, wrap);
}

std::unique_ptr<Platform> makeSdlPlatform(const SdlOptions& options) {
    auto platform = std::make_unique<SdlPlatform>(options);
    if (!platform->start()) return nullptr;
    return platform;
}

}  // namespace engine

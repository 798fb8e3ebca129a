#pragma once
// What the engine needs from the machine: a window (or an offscreen surface),
// input events, drawing, the screen's modes, address opening, the clipboard,
// the system's preferred languages and an image decoder. The SDL front end in
// engine/sdl/ implements it; NullPlatform serves tests that draw nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/Pictures.h"

namespace engine {

struct Resolution {
    int width = 0, height = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Feeds pending input events to `input`; returns false when the user
    // asked to close the window.
    virtual bool pollEvents(Input& input) = 0;
    virtual Vec2 windowSize() const = 0;  // pixels
    // Draws the frame if it differs from the last one presented.
    virtual void present(const DrawList& frame, const Pictures& pictures) = 0;
    // Writes the last built frame as PNG; false with a log line on failure.
    virtual bool screenshot(const std::string& file, const DrawList& frame, const Pictures& pictures) = 0;
    // Which renderer draws: "software", "opengl", ... ("none" without one).
    virtual std::string rendererName() const { return "none"; }
    // Sleeps until the next frame is due (real clock only); with
    // `restSeconds` > 0 nothing needs a frame before then, and only input
    // or another event wakes the loop sooner.
    virtual void waitForNextFrame(double restSeconds = 0) { (void)restSeconds; }

    // The screen.
    virtual void setResolution(Resolution r, bool fullscreen) = 0;
    virtual Resolution displayResolution() const = 0;
    virtual bool isFullscreen() const = 0;

    // Services.
    virtual bool openAddress(const std::string& url) = 0;  // already validated by the caller
    virtual bool setClipboardText(const std::string& text) = 0;
    virtual std::vector<std::string> preferredLanguages() const = 0;
    virtual std::optional<PictureSize> probeImage(const std::string& bytes) const = 0;
    // Text metrics for layout checks: width and height in pixels of `text`
    // at `pixelSize`, wrapped at `wrapWidth` (0 = no wrapping).
    virtual Vec2 measureText(const std::string& text, float pixelSize, bool bold, float wrapWidth) const = 0;
};

// Draws nothing, opens nothing; the screen is a fixed 720 x 1280 window.
class NullPlatform : public Platform {
public:
    bool pollEvents(Input&) override { return true; }
    Vec2 windowSize() const override { return {float(window_.width), float(window_.height)}; }
    void present(const DrawList&, const Pictures&) override {}
    bool screenshot(const std::string&, const DrawList&, const Pictures&) override { return false; }
    void setResolution(Resolution r, bool fullscreen) override {
        window_ = fullscreen ? display_ : r;
        fullscreen_ = fullscreen;
    }
    Resolution displayResolution() const override { return display_; }
    bool isFullscreen() const override { return fullscreen_; }
    bool openAddress(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    bool setClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    std::vector<std::string> preferredLanguages() const override { return languages; }
    std::optional<PictureSize> probeImage(const std::string& bytes) const override;
    Vec2 measureText(const std::string& text, float pixelSize, bool, float) const override {
        return {pixelSize * 0.55f * float(text.size()), pixelSize * 1.2f};
    }

    std::vector<std::string> opened;
    std::string clipboard;
    std::vector<std::string> languages;
    Resolution display_{1920, 1080};

private:
    Resolution window_{720, 1280};
    bool fullscreen_ = false;
};

}  // namespace engine

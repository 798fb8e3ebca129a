#include "engine/sdl/BrowserServices.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/Log.h"

namespace engine {

namespace {

// How long a screenshot waits for its text: both come from one frame.
constexpr Uint32 kShotPairingMs = 1000;

struct KeptShot {
    std::string name;   // the file name the download offers
    std::string bytes;  // the PNG
    Uint32 takenAt = 0;
};
std::optional<KeptShot> kept;

EM_JS(void, openInNewTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// The asynchronous Clipboard API where the page may use it (https or
// loopback), the old copy command otherwise.
EM_JS(int, copyToClipboard, (const char* utf8), {
    var text = UTF8ToString(utf8);
    var viaCommand = function () {
        var area = document.createElement("textarea");
        area.value = text;
        area.setAttribute("readonly", "");
        area.style.position = "fixed";
        area.style.opacity = "0";
        document.body.appendChild(area);
        area.select();
        var copied = false;
        try { copied = document.execCommand("copy"); } catch (e) {}
        area.remove();
        return copied;
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function (e) {
            if (!viaCommand()) console.error("share text could not be copied: " + e);
        });
        return 1;
    }
    return viaCommand() ? 1 : 0;
});

// Shares the PNG and the text through the share sheet when the browser can
// share files; otherwise downloads the PNG and copies the text. Announces
// what it did as a 'quandel-share' event on window.
EM_JS(void, shareShot, (const char* data, int size, const char* fileName, const char* utf8), {
    var bytes = HEAPU8.slice(data, data + size);
    var name = UTF8ToString(fileName);
    var text = UTF8ToString(utf8);
    var announce = function (via) {
        window.dispatchEvent(new CustomEvent("quandel-share", { detail: { via: via, name: name, text: text, bytes: size } }));
    };
    var download = function () {
        var link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([bytes], { type: "image/png" }));
        link.download = name;
        link.style.display = "none";
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
        announce("download");
    };
    var file = null;
    try { file = new File([bytes], name, { type: "image/png" }); } catch (e) {}
    if (file && navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
        navigator.share({ files: [file], text: text }).then(function () { announce("share"); }, function (e) {
            if (e && e.name === "AbortError") announce("cancelled");  // the user closed the sheet
            else download();
        });
        return;
    }
    download();
});

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

bool browserOpenAddress(const std::string& url) {
    openInNewTab(url.c_str());
    return true;
}

void browserKeepShot(const std::filesystem::path& png) {
    std::optional<std::string> bytes = readFile(png);
    if (!bytes) {
        logWarning("share: cannot read back the screenshot " + png.string());
        kept.reset();
        return;
    }
    kept = KeptShot{png.filename().string(), std::move(*bytes), SDL_GetTicks()};
}

bool browserCopyOrShare(const std::string& text) {
    // The clipboard gets the text in either case: a share sheet may drop it.
    bool copied = copyToClipboard(text.c_str()) != 0;
    if (!copied) logWarning("cannot copy text: the browser has no clipboard access");
    if (kept && SDL_GetTicks() - kept->takenAt <= kShotPairingMs)
        shareShot(kept->bytes.data(), int(kept->bytes.size()), kept->name.c_str(), text.c_str());
    kept.reset();
    return copied;
}

namespace {
EM_JS(void, setPageBackground, (int r, int g, int b), {
    document.documentElement.style.background = "rgb(" + r + "," + g + "," + b + ")";
});
}  // namespace

void browserShowEdgeColor(const Color& c) {
    static int shown = -1;  // 0xRRGGBB last given to the page
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    int r = byte(c.r), g = byte(c.g), b = byte(c.b);
    int rgb = (r << 16) | (g << 8) | b;
    if (rgb == shown) return;
    shown = rgb;
    setPageBackground(r, g, b);
}

}  // namespace engine

#endif

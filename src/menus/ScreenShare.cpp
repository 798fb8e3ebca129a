/*
 * Finds a folder and an unused name for a screenshot, has the engine write it, puts the share text
 * on the clipboard and words the result for the player. A caller gets the folder from
 * picturesFolder, passes it to shareScreenshot, and hands the returned ShareOutcome to
 * shareNotice. Saving and copying succeed or fail separately, so the notice reports each on its
 * own line. Nothing is remembered between calls.
 */
#include "menus/ScreenShare.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace menus {

namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& p) {
    // With the error_code overload, a path that cannot be examined counts as no folder instead of
    // throwing.
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// The answer of `xdg-user-dir PICTURES`: a fixed command, no outside text.
std::string xdgPicturesAnswer() {
    std::string out;
    // If the command is missing, its error text is discarded and the answer stays empty, which
    // picturesFolder rejects as not absolute.
    FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (!pipe) return out;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe)) out += buf.data();
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

fs::path homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path();
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Compares the folders on disk, not their spelling, so a symbolic link to the home folder
    // still counts as home.
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

}  // namespace

fs::path picturesFolder(const fs::path& fallback) {
    fs::path home = homeFolder();
    // xdg-user-dir answers the home folder when no pictures folder is set.
    fs::path xdg = xdgPicturesAnswer();
    if (xdg.is_absolute() && isFolder(xdg) && !sameFolder(xdg, home)) return xdg;
    if (!home.empty() && isFolder(home / "Pictures")) return home / "Pictures";
    return fallback;
}

std::string screenshotFileName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "Quandel-%Y-%m-%d-%H%M%S.png", &local);
    return buf;
}

fs::path freeScreenshotPath(const fs::path& folder, std::time_t when) {
    fs::path first = folder / screenshotFileName(when);
    std::error_code ec;
    if (!fs::exists(first, ec)) return first;
    std::string stem = first.stem().string();
    // Reached when a second share falls within the same second: with "X.png" and "X-2.png"
    // present, it returns "X-3.png". A failed existence check also reads as free, which ends the
    // search and leaves the failure to the capture.
    for (int n = 2;; ++n) {
        fs::path p = folder / (stem + "-" + std::to_string(n) + ".png");
        if (!fs::exists(p, ec)) return p;
    }
}

ShareOutcome shareScreenshot(engine::Engine& eng, const fs::path& folder, const std::string& text) {
    ShareOutcome out;
    out.file = freeScreenshotPath(folder, std::time(nullptr));
    out.saved = eng.captureFrame(out.file.string());
    if (out.saved)
        engine::logTrace("Screenshot saved: " + out.file.string());
    else
        engine::logWarning("Screenshot could not be written: " + out.file.string());
    // Attempted even when the capture failed, so the player can still paste the text.
    out.copied = eng.platform().setClipboardText(text);
    if (!out.copied) engine::logWarning("Share text could not be put on the clipboard");
    return out;
}

std::string shareNotice(const ShareOutcome& o, bool french) {
    std::string name = o.file.filename().string();
    std::string folder = o.file.parent_path().string();
    std::string saved = french ? (o.saved ? "Capture enregistrée : " + name + "\ndans " + folder
                                          : "Impossible d'enregistrer la capture " + name + "\ndans " + folder)
                               : (o.saved ? "Screenshot saved as " + name + "\nin " + folder
                                          : "Could not save the screenshot " + name + "\nin " + folder);
    std::string copied = french ? (o.copied ? "Texte de partage copié dans le presse-papiers."
                                            : "Impossible de copier le texte de partage.")
                                : (o.copied ? "Share text copied to the clipboard." : "Could not copy the share text.");
    return saved + "\n" + copied;
}

}  // namespace menus

#pragma once
// Sharing on a desktop, which has no share sheet: the frame is saved as a
// PNG named after the date and time in the user's pictures folder, and the
// share text goes on the clipboard.
#include <ctime>
#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace menus {

struct ShareOutcome {
    std::filesystem::path file;  // where the screenshot was to be written
    bool saved = false;
    bool copied = false;         // the share text is on the clipboard
};

// `xdg-user-dir PICTURES` when it names a folder other than the home folder,
// else ~/Pictures when it exists, else `fallback` (the data folder).
std::filesystem::path picturesFolder(const std::filesystem::path& fallback);

// "Quandel-2025-03-07-142205.png" in local time.
std::string screenshotFileName(std::time_t when);

// A file of that name in `folder` that does not exist yet ("-2", "-3" ...).
std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder, std::time_t when);

// Captures the whole current frame to a new file in `folder` and puts
// `text` on the clipboard; failures are logged and reported in the outcome.
ShareOutcome shareScreenshot(engine::Engine& eng, const std::filesystem::path& folder, const std::string& text);

// The short notice shown on screen after a share.
std::string shareNotice(const ShareOutcome& outcome, bool french);

}  // namespace menus

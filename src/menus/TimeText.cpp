/*
 * Turns a count of seconds into padded clock text.
 */
#include "menus/TimeText.h"

#include "engine/Log.h"

namespace menus {

namespace {
// Pads only below ten, so 100 hours keep their three digits.
std::string twoDigits(int64_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); }
}  // namespace

std::string hoursMinutesSecondsText(int64_t seconds) {
    if (seconds < 0) {
        engine::logWarning("time text of a negative number of seconds (" + std::to_string(seconds) + "), shown as 00:00:00");
        seconds = 0;
    }
    // For 3725: 1 hour, 125 seconds left, hence 2 minutes and 5 seconds, "01:02:05".
    int64_t h = seconds / 3600;
    int64_t m = (seconds % 3600) / 60;
    int64_t s = (seconds % 3600) % 60;
    return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(s);
}

}  // namespace menus

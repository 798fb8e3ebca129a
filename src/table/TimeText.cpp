#include "table/TimeText.h"

#include "engine/Log.h"

namespace table {

std::string minutesSecondsText(int32_t seconds) {
    if (seconds < 0) {
        engine::logWarning("win panel time of a negative number of seconds (" + std::to_string(seconds) + "), shown as 00:00");
        seconds = 0;
    }
    int32_t m = seconds / 60, s = seconds % 60;
    // Below ten minutes the minutes get a leading zero; from 600 s on they
    // have two digits or more of their own.
    std::string minutes = seconds < 600 ? "0" + std::to_string(m) : std::to_string(m);
    std::string secs = s < 10 ? "0" + std::to_string(s) : std::to_string(s);
    return minutes + ":" + secs;
}

}  // namespace table

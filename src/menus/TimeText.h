#pragma once
// The statistics' time text: hours, minutes and seconds, each of them at
// least two digits ("01:02:05"); hours are not limited to two digits.
#include <cstdint>
#include <string>

namespace menus {

// A negative count (a damaged store) is logged and shown as 00:00:00.
std::string hoursMinutesSecondsText(int64_t seconds);

}  // namespace menus

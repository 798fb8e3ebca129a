#pragma once
// The playing time as the win panel shows it: minutes and seconds, each at
// least two digits (59 s "00:59", 600 s "10:00", 3725 s "62:05").
#include <cstdint>
#include <string>

namespace table {

std::string minutesSecondsText(int32_t seconds);

}  // namespace table

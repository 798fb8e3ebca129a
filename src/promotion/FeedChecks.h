#pragma once
// Checks on feed text before it reaches an address, a number or the log.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace promotion {

// At least two dot-separated parts of letters, digits and underscores, such
// as "com.orvenne.quandel": safe to put into a store address as it is.
bool isPackageIdentifier(std::string_view text);

// A file name with no folder, scheme, query or escape in it ("klondike.png"):
// letters, digits, '.', '_' and '-', not starting with '.' and without "..".
bool isPlainFileName(std::string_view text);

// A decimal integer with an optional sign that fits 32 bits ("7", "-3").
std::optional<int32_t> parseDecimalInt32(std::string_view text);

// Feed text for a log line: quoted, control characters escaped, cut short.
std::string quotedForLog(std::string_view text);

}  // namespace promotion

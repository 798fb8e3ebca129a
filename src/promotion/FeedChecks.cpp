/*
 * Each check is one pass over the text and keeps no state between calls. Letters and digits are
 * tested by ASCII range, so the locale has no influence and the bytes of a multi-byte UTF-8
 * character fail both name checks. The log helper accepts any text, so it can quote what the other
 * checks refused.
 */
#include "promotion/FeedChecks.h"

#include <charconv>
#include <cstdio>

namespace promotion {

namespace {

constexpr std::size_t kMaxIdentifierLength = 255;
constexpr std::size_t kMaxLoggedLength = 60;

bool isAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool isPackageIdentifier(std::string_view text) {
    if (text.empty() || text.size() > kMaxIdentifierLength) return false;
    std::size_t parts = 1, partLength = 0;
    for (char c : text) {
        if (c == '.') {
            if (partLength == 0) return false;
            ++parts;
            partLength = 0;
        } else if (isAsciiLetterOrDigit(c) || c == '_') {
            ++partLength;
        } else {
            return false;
        }
    }
    // "com" fails with one part and "com." fails with an empty last part; empty parts further left
    // were refused at their dot.
    return partLength > 0 && parts >= 2;
}

bool isPlainFileName(std::string_view text) {
    if (text.empty() || text.size() > kMaxIdentifierLength || text.front() == '.') return false;
    if (text.find("..") != std::string_view::npos) return false;
    for (char c : text)
        if (!isAsciiLetterOrDigit(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

std::optional<int32_t> parseDecimalInt32(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars reads a minus but no plus, so the plus is stripped by hand; without this test
        // "+-3" would pass as -3.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // "7x" stops before the end, "2147483648" is out of range and an empty text has no digits: all
    // give nullopt.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string quotedForLog(std::string_view text) {
    std::string out = "\"";
    std::size_t shown = 0;
    for (unsigned char c : text) {
        bool startsCharacter = (c & 0xC0) != 0x80;  // never cut a UTF-8 sequence
        // Counts characters, not bytes: the 61st one triggers the cut.
        if (startsCharacter && shown++ == kMaxLoggedLength) {
            out += "...";
            break;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

}  // namespace promotion

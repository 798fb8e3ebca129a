/*
 * Reduces a typed name to a short, plain one in three steps: the bytes are decoded to code points,
 * each code point is kept, dropped or treated as a space, and the kept ones are encoded again. One
 * malformed sequence makes the whole name empty.
 */
#include "match/DisplayName.h"

#include <cstdint>
#include <vector>

namespace match {

namespace {

// Decodes UTF-8; false on any malformed or overlong sequence.
bool decode(const std::string& s, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the sequence length. A stray continuation byte or a
        // byte from 0xF8 up gives 0, and the size test below keeps the inner loop within the
        // string.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) return false;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by sequence length, the smallest value that needs that many bytes. The bytes C0
        // AF decode to 0x2F, below 0x80, and are refused as overlong. Surrogates and values above
        // 0x10FFFF are refused too.
        static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return true;
}

// Expects a code point that decode accepted. For 0xE9 the two-byte branch writes C3 A9.
void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x3000; }

// Latin, Greek, Cyrillic and the like, plus a few marks a name may have.
// Everything else (controls, markup, format and bidirectional characters,
// symbols and pictographs) is dropped.
bool isKept(char32_t cp) {
    if ((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) return true;
    for (char32_t p : {U'-', U'_', U'.', U'\'', U'’'})
        if (cp == p) return true;
    if (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) return true;  // Latin letters with accents
    if (cp >= 0x370 && cp <= 0x52F) return true;                            // Greek, Cyrillic
    return false;
}

}  // namespace

std::string filterDisplayName(const std::string& typed) {
    std::vector<char32_t> cps;
    if (!decode(typed, cps)) return "";
    std::string out;
    std::size_t kept = 0;
    bool pendingSpace = false;
    for (char32_t cp : cps) {
        if (isSpace(cp)) {
            // A space is only remembered here and written before the next kept character, so
            // leading and trailing spaces vanish.
            pendingSpace = kept > 0;
            continue;
        }
        if (!isKept(cp)) continue;
        if (pendingSpace) {
            // A space needs room for a character after it. With 19 kept, the space would be the
            // 20th and end the name, so the loop stops.
            if (kept + 1 >= kMostNameChars) break;
            out += ' ';
            ++kept;
            pendingSpace = false;
        }
        // The limit counts code points, not bytes.
        if (kept == kMostNameChars) break;
        encode(cp, out);
        ++kept;
    }
    return out;
}

}  // namespace match

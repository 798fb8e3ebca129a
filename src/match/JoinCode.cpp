/*
 * Draws, reads and maps join codes; "abc-23d" is read as "ABC23D", whose room ends in "abc23d".
 */
#include "match/JoinCode.h"

#include <cctype>
#include <cstring>
#include <random>

namespace match {

std::string newJoinCode() {
    std::random_device source;
    const std::size_t n = std::strlen(kJoinCodeAlphabet);
    // Both bounds are included, so the 31 characters give indexes 0 to 30.
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    std::string code;
    for (std::size_t i = 0; i < kJoinCodeLength; ++i) code += kJoinCodeAlphabet[pick(source)];
    return code;
}

std::optional<std::string> readJoinCode(const std::string& typed) {
    std::string code;
    for (unsigned char ch : typed) {
        if (ch == ' ' || ch == '-') continue;
        char up = static_cast<char>(std::toupper(ch));
        // std::strchr also finds the terminating zero of the alphabet, so a zero character has to
        // be refused separately.
        if (ch >= 0x80 || !std::strchr(kJoinCodeAlphabet, up) || up == '\0') return std::nullopt;
        code += up;
        if (code.size() > kJoinCodeLength) return std::nullopt;
    }
    if (code.size() != kJoinCodeLength) return std::nullopt;
    return code;
}

std::string roomOf(const std::string& code) {
    std::string room = "quandel-";
    for (unsigned char ch : code) room += static_cast<char>(std::tolower(ch));
    return room;
}

}  // namespace match

#pragma once
// Small valid PNG files for tests: a solid colour, stored without
// compression (a zlib stream of stored blocks), so no zlib is needed.
#include <algorithm>
#include <cstdint>
#include <string>

namespace testpng {

inline uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

inline void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, uint32_t(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    put32(out, crc32(typed));
}

inline std::string zlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    std::size_t at = 0;
    do {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        out += char(last ? 1 : 0);
        out += char(n & 0xFF), out += char(n >> 8);
        out += char(~n & 0xFF), out += char((~n >> 8) & 0xFF);
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    put32(out, (b << 16) | a);
    return out;
}

// A width x height RGB picture of one colour.
inline std::string solid(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    chunk(png, "IHDR", header);
    std::string row(1, '\0');  // filter: none
    for (uint32_t x = 0; x < width; ++x) row += char(r), row += char(g), row += char(b);
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) raw += row;
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", "");
    return png;
}

}  // namespace testpng

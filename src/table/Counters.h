#pragma once
// The counters the store keeps for a game and for the statistics: moves,
// turns, seconds and games. Each has a bound far beyond any real play and far
// below the end of int32, so that adding to one never overflows. A stored
// value outside 0 .. bound (a damaged or edited store) is read as the nearest
// end of that range, with a log line, and a sum stops at the bound.
#include <cstdint>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace table {

inline constexpr int32_t kMostMoves = 100'000'000;      // moves or turns in one game
inline constexpr int32_t kMostGames = 100'000'000;      // games played or won
inline constexpr int32_t kMostSeconds = 1'000'000'000;  // about 31 years of play

// `value` held to 0 .. most.
int32_t withinCount(int64_t value, int32_t most);

// The counter at `key` (0 when missing), held to 0 .. most.
int32_t readCount(const engine::KeyValueStore& store, const std::string& key, int32_t most);

// Adds `amount` (which may be negative) to the counter at `key`, the result
// held to 0 .. most.
void addToCount(engine::KeyValueStore& store, const std::string& key, int64_t amount, int32_t most);

}  // namespace table

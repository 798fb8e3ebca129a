#pragma once
// Suits and values; their numbers are stored in saved games.
#include <string>

namespace table {

enum class Suit { Diamond = 0, Hearts = 1, Clubs = 2, Spades = 3 };

enum class Value { A = 0, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, J, Q, K };

inline bool isRed(Suit s) { return static_cast<int>(s) < 2; }
inline bool sameColour(Suit a, Suit b) { return isRed(a) == isRed(b); }

const char* suitName(Suit s);    // "Diamond", "Hearts", "Clubs", "Spades"
const char* valueName(Value v);  // "A", "Two", ... "K"

}  // namespace table

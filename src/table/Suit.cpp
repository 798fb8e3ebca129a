/*
 * Gives the fixed English word for a suit or value by using its enum number as an array index; a
 * number outside the array gives "?".
 */
#include "table/Suit.h"

namespace table {

const char* suitName(Suit s) {
    static const char* const names[] = {"Diamond", "Hearts", "Clubs", "Spades"};
    int i = static_cast<int>(s);
    return i >= 0 && i < 4 ? names[i] : "?";
}

const char* valueName(Value v) {
    static const char* const names[] = {"A",     "Two",  "Three", "Four", "Five", "Six", "Seven",
                                        "Eight", "Nine", "Ten",   "J",    "Q",    "K"};
    int i = static_cast<int>(v);
    return i >= 0 && i < 13 ? names[i] : "?";
}

}  // namespace table

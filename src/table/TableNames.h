#pragma once
// Object names of the table's piles in the layout. Foundations carry
// "slotLeftS" or "slotRightS" (the ace rule looks for them); no middle pile
// name holds the digit 1 or 2, since the rules read ownership from digits.
namespace table {

inline constexpr const char* kFoundationNames[8] = {"slotLeftSA", "slotRightSA", "slotLeftSB", "slotRightSB",
                                                    "slotLeftSC", "slotRightSC", "slotLeftSD", "slotRightSD"};
inline constexpr const char* kExtraSlotNames[8] = {"extraLeftA", "extraRightA", "extraLeftB", "extraRightB",
                                                   "extraLeftC", "extraRightC", "extraLeftD", "extraRightD"};
inline constexpr const char* kLayoutFile = "game.json";

}  // namespace table

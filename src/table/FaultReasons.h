#pragma once
// The texts of the fault panel: why a move was taken back, by fault number.
namespace table {

inline constexpr int kFirstFaultReason = 1;
inline constexpr int kLastFaultReason = 5;

// The text of fault `reason` (1 to 5) in French or English; nullptr for any
// other number.
const char* faultReasonText(int reason, bool french);

// The same fault as the other device's player made it, for the device that
// called it in a match: that player, not this one, missed the move.
const char* opponentFaultReasonText(int reason, bool french);

// What the panel says before any fault has set its reason: a panel restored
// with a saved game shows this, as the reason itself is not saved.
const char* faultPanelFirstText(bool french);

}  // namespace table

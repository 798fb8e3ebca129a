#pragma once
// The texts of the fault panel: why a move was taken back, by fault number.
namespace table {

inline constexpr int kFirstFaultReason = 1;
inline constexpr int kLastFaultReason = 5;

// The text of fault `reason` (1 to 5) in French or English; nullptr for any
// other number.
const char* faultReasonText(int reason, bool french);

}  // namespace table

#pragma once
// Durations the table, the opponent and the menus rely on, in seconds.
namespace timing {
inline constexpr double kCardFlight = 0.1;
inline constexpr double kDealPerCard = 0.01;
inline constexpr double kTurnChangeDelay = 0.11;  // after a hand card reaches the own waste
inline constexpr double kExtraSlotLayoutPass = 0.1;
inline constexpr double kIndicatorSlide = 0.1;
inline constexpr double kOpponentPause = 1.0;     // after each card the computer moves
inline constexpr double kOpponentPauseFast = 0.3; // the same with the computer set to fast
inline constexpr double kMissedCardHighlight = 3.0;
inline constexpr double kPopup = 0.1;
inline constexpr double kCardRise = 0.08;        // a card held under a finger rises over this time
inline constexpr double kCarouselRefresh = 180.0;
}  // namespace timing

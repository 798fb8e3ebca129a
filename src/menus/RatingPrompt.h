#pragma once
// When the menu asks for a rating: at every positive multiple of five games
// played, until the player has answered yes or never ("NeverRate" 1).
namespace menus {

inline bool ratingPromptDue(int playedGames, int neverRate) {
    return playedGames >= 1 && playedGames % 5 == 0 && neverRate == 0;
}

}  // namespace menus

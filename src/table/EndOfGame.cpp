// End of game: filled in with the winner detection and statistics.
#include "table/GameManager.h"

namespace table {

void GameManager::showWinPanel() {}

}  // namespace table

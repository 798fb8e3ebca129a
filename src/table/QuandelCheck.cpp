// Fault calls: filled in with the fault rules.
#include "table/Card.h"
#include "table/GameManager.h"

namespace table {

void GameManager::_checkQuandel(Card*, engine::Node*, engine::Node*, int) {}
void GameManager::_checkQuandelButton(int) {}
void GameManager::_setReason(int) {}
void GameManager::_showQuandel(bool show) {
    if (panel_quandel) panel_quandel->setActive(show);
}
void GameManager::makeCardRed(Card*) {}

}  // namespace table

// The hint shown on the table: asked for with the hint button or its key, it
// stays until the next move (any card flight counts), the next turn, or a
// panel over the table.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "table/Card.h"
#include "table/DuelHints.h"
#include "table/GameManager.h"

namespace table {

namespace {

int32_t movesSoFar() { return engine::Engine::get().store().getInt("FewestMovesTemp", 0); }

}  // namespace

// A person on turn, with the board at rest and nothing over it.
bool GameManager::hintAllowed() const {
    if (winner != 0 || ((isSolo || remote) && playerNo != 1)) return false;
    if (!isSolo && !duelHints(engine::Engine::get().store())) return false;
    if (panelShown(panel_quandel) || panelShown(panel_winner) || paused()) return false;
    return !dealing() && !anyCardFlying() && !turnChangePending() && !cardToMove;
}

void GameManager::_showHint() {
    if (!hintAllowed()) {
        engine::logTrace("No hint now");
        return;
    }
    Hint h = hintFor(*this, playerNo);
    if (h.reason == 0) return;
    shownHint_ = h;
    hintMoves_ = movesSoFar();
    hintTurn_ = turnNo;
    engine::logTrace("Hint " + std::to_string(h.reason) + ": " + (h.source ? h.source->name() : "") + " -> " +
                     (h.destination ? h.destination->name() : ""));
}

void GameManager::forgetHintAfterAMove() {
    if (!shownHint_) return;
    bool cardLeft = shownHint_->card && shownHint_->card->actualParent != shownHint_->source;
    if (movesSoFar() != hintMoves_ || turnNo != hintTurn_ || cardLeft || panelShown(panel_quandel) ||
        panelShown(panel_winner))
        shownHint_.reset();
}

}  // namespace table

// End of game: a player who has emptied their own hand, waste and reserve has
// won; the table then stops taking input, shows the win panel with the winner
// and the playing time, discards the mode's saved game and counts the game in
// the statistics.
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/GameStatistics.h"
#include "table/Piles.h"
#include "table/FeedbackTexts.h"
#include "table/TimeText.h"
#include "table/Timing.h"

namespace table {

namespace {

constexpr const char* kWinnerTextPath = "img_back/txt_wellDone/txt_winner";
constexpr const char* kTimeTextPath = "img_back/img_time/txt_time";
constexpr const char* kBoxName = "img_back";
constexpr const char* kGreetingPath = "img_back/txt_wellDone";
constexpr const char* kSoloTitlePath = "img_back/txt_winTitle";
constexpr const char* kMovesPath = "img_back/txt_moves";
constexpr const char* kMovesRecordPath = "img_back/img_recordMoves";
constexpr const char* kTimeRecordPath = "img_back/img_recordTime";
constexpr const char* kReplayPath = "img_back/btn_replay";
constexpr const char* kNewMatchPath = "img_back/btn_newMatch";
// The table's own blocking layer, used while no side menu supplies one.
constexpr const char* kOwnBlockingLayer = "img_winBlock";

bool ownPilesEmpty(const GameManager& gm, int player) {
    return isEmpty(*gm.handOf(player)) && isEmpty(*gm.wasteOf(player)) && isEmpty(*gm.reserveOf(player));
}

// The held card is on its way out of the mover's own piles: it did not fly
// back into the own hand, waste or reserve.
bool heldCardLeftOwnPiles(const GameManager& gm) {
    const Card* held = gm.cardToMove;
    if (!held || !held->actualParent) return false;
    const std::string own = digitOf(gm.playerNo);
    const std::string& to = held->actualParent->name();
    for (const std::string& kept : {"waste" + own, "hand" + own, "reserve" + own, std::string("img_background")})
        if (contains(to, kept)) return false;
    return true;
}

int winnerNow(const GameManager& gm) {
    if (ownPilesEmpty(gm, 1) && heldCardLeftOwnPiles(gm)) return 1;
    // The computer, and the other device of a match, move no held card here:
    // their emptied piles are enough.
    if (ownPilesEmpty(gm, 2) && (gm.isSolo || gm.remote || heldCardLeftOwnPiles(gm))) return 2;
    return 0;
}

void setText(engine::Node* panel, const char* path, const std::string& text) {
    engine::Node* n = panel ? panel->find(path) : nullptr;
    if (auto* t = n ? n->get<engine::Text>() : nullptr)
        t->text = text;
    else
        engine::logWarning(std::string("Win panel lacks the text ") + path);
}

std::string winnerText(int winner) {
    const std::string n = std::to_string(winner);
    return engine::Engine::get().device().isFrench() ? "Joueur " + n + " a gagné." : "Player " + n + " has won.";
}

// The side menu's blocking layer when it offers one, else the table's own:
// a full-screen layer under the win panel that takes every press.
void blockTable(GameManager& gm) {
    if (gm.blockInput) {
        gm.blockInput();
        return;
    }
    if (engine::Node* layer = gm.canvas ? gm.canvas->findChild(kOwnBlockingLayer) : nullptr)
        layer->setActive(true);
    else
        engine::logWarning(std::string("No blocking layer '") + kOwnBlockingLayer + "' on the table");
}

engine::Node* panelPart(engine::Node* panel, const char* path) { return panel ? panel->find(path) : nullptr; }

void setLabel(engine::Node* n, const std::string& text) {
    if (auto* t = n ? n->get<engine::Text>() : nullptr) t->text = text;
}

// The title in place of the greeting: a solo game names the winner from the
// person's side, a match lost to the other device says it is over.
const char* winTitle(const GameManager& gm, bool french) {
    if (gm.isSolo) return soloWinTitle(gm.winner == 1, french);
    if (gm.remote && gm.winner != 1) return matchLostTitle(french);
    return nullptr;
}

// Who won, above the time; in a match each screen speaks to its own player.
std::string winnerLine(const GameManager& gm, bool french) {
    if (gm.remote) return matchWinnerText(gm.winner == 1, french);
    return winnerText(gm.winner);
}

// A match is not dealt again at this table: its panel offers a new match
// with a friend in place of the replay.
void showLeavingButtons(GameManager& gm) {
    if (engine::Node* replay = panelPart(gm.panel_winner, kReplayPath)) replay->setActive(!gm.remote);
    if (engine::Node* newMatch = panelPart(gm.panel_winner, kNewMatchPath)) newMatch->setActive(gm.remote != nullptr);
}

// The title, when there is one, stands in place of the greeting; the moves
// sit under the time, and each record just beaten says so beside its figure.
void showGameSummary(GameManager& gm, int moves, RecordsBeaten records) {
    bool french = engine::Engine::get().device().isFrench();
    engine::Node* panel = gm.panel_winner;
    engine::Node* title = panelPart(panel, kSoloTitlePath);
    engine::Node* greeting = panelPart(panel, kGreetingPath);
    const char* titleText = winTitle(gm, french);
    setLabel(title, titleText ? titleText : "");
    if (auto* t = greeting ? greeting->get<engine::Text>() : nullptr) t->color.a = titleText ? 0.0f : 1.0f;
    setLabel(panelPart(panel, kMovesPath), movesText(moves, french));
    for (auto [path, beaten] : {std::pair{kMovesRecordPath, records.fewestMoves}, std::pair{kTimeRecordPath, records.shortestTime}}) {
        engine::Node* badge = panelPart(panel, path);
        if (!badge) continue;
        badge->setActive(beaten);
        for (auto& ch : badge->children()) setLabel(ch.get(), newRecordText(french));
    }
}

// The box grows from nothing, as every popup of the game opens.
void openWinPanel(engine::Node& panel) {
    auto& eng = engine::Engine::get();
    if (engine::Node* box = panel.findChild(kBoxName)) {
        eng.tweens().cancelAll(*box, engine::TweenProperty::Scale);
        box->setScale(0);
        eng.tween(*box, engine::TweenProperty::Scale, {1, 1}, timing::kPopup);
    }
    panel.setActive(true);
}

}  // namespace

void GameManager::showWinPanel() {
    // A finished game is counted once, whoever calls again.
    if (panelShown(panel_winner)) return;
    if (int w = winnerNow(*this)) winner = w;
    if (winner == 0) return;
    engine::logTrace("Player " + std::to_string(winner) + " has won");
    auto& store = engine::Engine::get().store();

    blockTable(*this);
    setText(panel_winner, kWinnerTextPath, winnerLine(*this, engine::Engine::get().device().isFrench()));
    const std::string time = minutesSecondsText(timeSpentIngame);

    // The game's own playing time is the clock the panel shows, which runs
    // across restores of this game alone; the statistics read it here.
    if (remote) {
        // A match between two devices counts in none of the local games'
        // statistics and leaves their saves alone: only its own slot closes.
        showGameSummary(*this, store.getInt("FewestMovesTemp", 0), {});
        store.setInt("hasSaveNew2", 0);
    } else {
        store.setInt("TimePlayedTemp", timeSpentIngame);
        RecordsBeaten records = recordsBeatenBy(store, isSolo, winner);
        showGameSummary(*this, store.getInt("FewestMovesTemp", 0), records);
        countFinishedGame(store, isSolo, winner);
        store.setInt(isSolo ? "hasSaveNew1" : "hasSaveNew0", 0);
    }

    setText(panel_winner, kTimeTextPath, time);
    showLeavingButtons(*this);
    if (panel_winner) openWinPanel(*panel_winner);
    notify(TableEvent::GameWon);
}

}  // namespace table

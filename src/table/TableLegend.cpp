/*
 * Fills in the table's labels in the device's language, then keeps the turn label and the clock
 * current. Both showTurn and update run setUp first if it has not run yet, since either may be the
 * first to find a GameManager. setUp writes the fixed words and keeps pointers to the turn and
 * clock objects, which the later calls use without searching again.
 */
#include "table/TableLegend.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "table/GameManager.h"
#include "table/TimeText.h"

namespace table {

namespace {

engine::Node* rootOf(engine::Node* n) {
    while (n && n->parent()) n = n->parent();
    return n;
}

}  // namespace

// Solo addresses the person as "you"; otherwise the players are numbered, and one phrase serves as
// both turn text and column heading.
TableLegend::Words TableLegend::wordsFor(bool solo, bool french) {
    Words w;
    if (solo) {
        w.turn1 = french ? "Votre tour" : "Your turn";
        w.turn2 = french ? "Tour de l'ordinateur" : "Computer's turn";
        w.column1 = french ? "Vous" : "You";
        w.column2 = french ? "Ordinateur" : "Computer";
    } else {
        w.turn1 = w.column1 = french ? "Joueur 1" : "Player 1";
        w.turn2 = w.column2 = french ? "Joueur 2" : "Player 2";
    }
    w.hand = french ? "Main" : "Hand";
    w.waste = french ? "Défausse" : "Waste";
    w.reserve = french ? "Réserve" : "Reserve";
    return w;
}

// Starts from the two-player words to get the pile names, then replaces all four turn and column
// words. An opponent called "Max" gives the column "Max" and "Max's turn"; an empty name falls
// back to the general word for an opponent.
TableLegend::Words TableLegend::matchWords(const std::string& opponent, bool french) {
    Words w = wordsFor(false, french);
    w.turn1 = french ? "Votre tour" : "Your turn";
    w.column1 = french ? "Vous" : "You";
    w.column2 = opponent.empty() ? (french ? "Adversaire" : "Opponent") : opponent;
    w.turn2 = opponent.empty() ? (french ? "Tour de l'adversaire" : "Opponent's turn")
                               : (french ? "Tour de " + opponent : opponent + "'s turn");
    return w;
}

// For example, 65 seconds and one move give "01:05 · 1 move"; two moves give "2 moves".
std::string TableLegend::clockText(int seconds, int moves, bool french) {
    std::string unit = french ? (moves == 1 ? " coup" : " coups") : (moves == 1 ? " move" : " moves");
    return minutesSecondsText(seconds) + " \u00b7 " + std::to_string(moves) + unit;
}

// setUp turns each of these objects by itself, so a new control on the top player's side must be
// added here to face that player. Names the layout lacks are skipped.
const std::vector<std::string>& TableLegend::topPlayerObjects() {
    static const std::vector<std::string> names = {
        "txt_turn2",       "skipBtnP2",       "callArea2",          "noQuandel2",       "txt_hand2",
        "txt_waste2",      "txt_reserve2",    "txt_name_hand2",     "txt_name_waste2",  "txt_name_reserve2",
        "img_column1_top", "img_column2_top", "hintArea2",         "hintNotice2",       "refusalNotice2",
    };
    return names;
}

// Null both when no object has the name and when the object carries no Text, so callers need one
// check only.
engine::Text* TableLegend::text(const std::string& name) const {
    engine::Node* n = node()->findInTree(name);
    return n ? n->get<engine::Text>() : nullptr;
}

// Runs once, so objects added to the layout later are not picked up. A remote match is tested
// before isSolo and decides the words. For a local duel the search starts at the root, to reach
// objects outside the legend's own branch; a scale of -1 on both axes is a half turn, not a mirror
// image.
void TableLegend::setUp(GameManager& gm) {
    setUp_ = true;
    french_ = engine::Engine::get().device().isFrench();
    const Words w = gm.remote ? matchWords(gm.remote->opponentName(), french_) : wordsFor(gm.isSolo, french_);
    auto say = [&](const std::string& name, const std::string& words) {
        if (engine::Text* t = text(name)) t->text = words;
    };
    say("txt_turn1", w.turn1);
    say("txt_turn2", w.turn2);
    for (const char* where : {"bottom", "top"}) {
        say(std::string("txt_column1_") + where, w.column1);
        say(std::string("txt_column2_") + where, w.column2);
    }
    for (const char* player : {"1", "2"}) {
        say(std::string("txt_name_hand") + player, w.hand);
        say(std::string("txt_name_waste") + player, w.waste);
        say(std::string("txt_name_reserve") + player, w.reserve);
    }
    turn1_ = node()->findInTree("txt_turn1");
    turn2_ = node()->findInTree("txt_turn2");
    clock_ = text("txt_clock");
    // Two people across the device: the top half reads from the far side
    // (a match's opponent has a screen of its own).
    if (!gm.isSolo && !gm.remote)
        if (engine::Node* root = rootOf(node()))
            for (const std::string& name : topPlayerObjects())
                if (engine::Node* n = root->findInTree(name)) n->setScale({-1, -1});
}

// Any number but 1 shows player 2's label, so the two labels are not lit together.
void TableLegend::showTurn(int playerNo) {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (!setUp_) setUp(*gm);
    if (turn1_) turn1_->setActive(playerNo == 1);
    if (turn2_) turn2_->setActive(playerNo != 1);
}

void TableLegend::update() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // This must come before the test of clock_, which setUp fills in.
    if (!setUp_) setUp(*gm);
    if (!clock_) return;
    int moves = engine::Engine::get().store().getInt("FewestMovesTemp", 0);
    std::string shown = clockText(gm->timeSpentIngame, moves, french_);
    // The text is touched only when it differs from the last one written; lastClock_ starts empty,
    // so the first pass writes it.
    if (shown != lastClock_) clock_->text = lastClock_ = shown;
}

}  // namespace table

/*
 * Sets up the table and deals two decks, or leaves the restoring of a saved game to loadHook. bind
 * has to fill the node and component pointers before start uses them; start then goes through
 * _resetGame to a restore or to newGame. A new game prepares both decks at once, then lets one
 * distributeCards routine per player lay out the cards over time. The ids kept in deals_ let
 * dealing tell whether either routine still runs.
 */
#include "table/GameManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "table/Card.h"
#include "table/FaultReasons.h"
#include "table/Piles.h"
#include "table/TableNames.h"
#include "table/Timing.h"

namespace table {

GameManager* GameManager::instance = nullptr;

namespace {

engine::Node& need(engine::Node& root, const std::string& name, const std::string& file) {
    return engine::LayoutLoader::require(root, name, file);
}

template <class T>
T* needComponent(engine::Node& root, const std::string& name, const std::string& file) {
    T* c = need(root, name, file).get<T>();
    // Failing here names the layout file and the object, so the pointers bind stores from this
    // helper are never null.
    if (!c) throw engine::LayoutError(file + ": object '" + name + "' lacks the expected component");
    return c;
}

}  // namespace

void GameManager::awake() { instance = this; }

void GameManager::onDestroy() {
    // Should another manager have awoken in the meantime, instance already points to it and must
    // stay.
    if (instance == this) instance = nullptr;
}

// The piles stand elsewhere in the other layout: an open fault panel finds
// again where it leaves the fault's cards in view.
void GameManager::layoutChanged() {
    if (panelShown(panel_quandel)) keepFaultInView();
}

void GameManager::bind(engine::Node& root, const std::string& file) {
    canvas = &root;
    hand1 = &need(root, "hand1", file);
    waste1 = &need(root, "waste1", file);
    reserve1 = &need(root, "reserve1", file);
    hand2 = &need(root, "hand2", file);
    waste2 = &need(root, "waste2", file);
    reserve2 = &need(root, "reserve2", file);
    for (int i = 0; i < 8; ++i) {
        // The order of the names fixes the slot indices. FoundationAssignment.h ties suits and
        // owners to the same indices of slotsAces, so the two lists have to agree.
        slotsAces[static_cast<std::size_t>(i)] = &need(root, kFoundationNames[i], file);
        slotsExtra[static_cast<std::size_t>(i)] = &need(root, kExtraSlotNames[i], file);
    }
    deckPlayer1 = needComponent<Deck>(root, "deckPlayer1", file);
    deckPlayer2 = needComponent<Deck>(root, "deckPlayer2", file);
    quandelPlayer1 = needComponent<engine::Button>(root, "quandelPlayer1", file);
    quandelPlayer2 = needComponent<engine::Button>(root, "quandelPlayer2", file);
    passPlayer1 = needComponent<engine::Button>(root, "passPlayer1", file);
    passPlayer2 = needComponent<engine::Button>(root, "passPlayer2", file);
    skipBtnP2 = &need(root, "skipBtnP2", file);
    yourTurn1 = &need(root, "yourTurn1", file);
    yourTurn2 = &need(root, "yourTurn2", file);
    txt_hand1 = needComponent<engine::Text>(root, "txt_hand1", file);
    txt_waste1 = needComponent<engine::Text>(root, "txt_waste1", file);
    txt_reserve1 = needComponent<engine::Text>(root, "txt_reserve1", file);
    txt_hand2 = needComponent<engine::Text>(root, "txt_hand2", file);
    txt_waste2 = needComponent<engine::Text>(root, "txt_waste2", file);
    txt_reserve2 = needComponent<engine::Text>(root, "txt_reserve2", file);
    panel_quandel = &need(root, "panel_quandel", file);
    // The result is dropped on purpose: the lookup only proves that the text exists, because start
    // uses the node it finds without a null check.
    need(*panel_quandel, "txt_reason", file);
    noQuandel1 = &need(root, "noQuandel1", file);
    noQuandel2 = &need(root, "noQuandel2", file);
    panel_winner = &need(root, "panel_winner", file);
    if (!panel_winner->find("img_back/txt_wellDone/txt_winner") || !panel_winner->find("img_back/img_time/txt_time"))
        throw engine::LayoutError(file + ": panel_winner lacks img_back/txt_wellDone/txt_winner or img_back/img_time/txt_time");
    engine::Node& tmpl = need(root, "cardTemp", file);
    if (!cardOf(&tmpl) || !tmpl.findChild("img_card"))
        throw engine::LayoutError(file + ": object 'cardTemp' must be a card with a child 'img_card'");
    deckPlayer1->cardTemp = deckPlayer2->cardTemp = &tmpl;
}

void GameManager::start() {
    // This only switches solo on; a stored 0 leaves isSolo as it was. A match ignores the stored
    // flag.
    if (!remote && engine::Engine::get().store().getInt("isSolo", 0) == 1) isSolo = true;
    if (auto* reason = panel_quandel->findInTree("txt_reason")->get<engine::Text>())
        reason->text = faultPanelFirstText(engine::Engine::get().device().isFrench());
    _resetGame();
}

// LoadSolo names the wanted kind of game, and only a save of that kind is restored. With LoadSolo
// 1, hasSaveNew1 0 and hasSaveNew0 1, the duel save is passed over and the result is NewDeal.
TableStart chooseSetUp(const engine::KeyValueStore& store) {
    int loadSolo = store.getInt("LoadSolo", 0);
    if (store.getInt("hasSaveNew1", 0) == 1 && loadSolo == 1) return TableStart::RestoreSolo;
    if (store.getInt("hasSaveNew0", 0) != 1 || loadSolo != 0) return TableStart::NewDeal;
    return TableStart::RestoreDuel;
}

void GameManager::_resetGame() {
    auto& eng = engine::Engine::get();
    auto& store = eng.store();
    if (remote) {
        // A match keeps its own save slot; the solo and duel keys stay as they are.
        theTimeTheGameStarted = static_cast<float>(eng.time());
        pausedSeconds_ = 0;
        if (store.getInt("hasSaveNew2", 0) == 1 && loadHook) {
            loadHook(2);
        } else {
            newGame();
            // Has to follow newGame, which sets playerNo to 1 itself.
            playerNo = firstPlayer;
        }
        showCallButtons();
        return;
    }
    store.setInt("LastTimeWhenSaved1", 0);
    store.setInt("LastTimeWhenSaved0", 0);
    TableStart setUp = chooseSetUp(store);
    if (setUp == TableStart::NewDeal) {
        newGame();
    } else {
        // The slot number is the digit that ends the matching hasSaveNew key: 1 for solo, 0 for a
        // duel.
        int slot = setUp == TableStart::RestoreSolo ? 1 : 0;
        theTimeTheGameStarted = static_cast<float>(eng.time());
        pausedSeconds_ = 0;
        if (loadHook)
            loadHook(slot);
        else
            engine::logTrace("Would restore save slot " + std::to_string(slot));
    }
    showCallButtons();
}

void GameManager::showCallButtons() {
    for (engine::Button* b : {quandelPlayer1, quandelPlayer2})
        if (b && b->node()->parent()) b->node()->parent()->setActive(!isSolo);
    if (skipBtnP2) skipBtnP2->setActive(!isSolo && !remote);
    // The other device's call button is on its own screen.
    if (remote && quandelPlayer2->node()->parent()) quandelPlayer2->node()->parent()->setActive(false);
}

void GameManager::newGame() {
    auto& eng = engine::Engine::get();
    auto& store = eng.store();
    store.setInt("FewestMovesTempSaved", 0);
    store.setInt("FewestMovesTemp", 0);
    canSayQuandel1 = canSayQuandel2 = true;
    timeSpentIngame = 0;
    theTimeTheGameStarted = static_cast<float>(eng.time());
    pausedSeconds_ = 0;
    deckPlayer1->Init(1);
    deckPlayer2->Init(2);
    // An arranged deck replaces the shuffle altogether, so dealSeeds has no effect in that case.
    if (arrangeDeck) {
        arrangeDeck(*deckPlayer1, 1);
        arrangeDeck(*deckPlayer2, 2);
    } else {
        // A deal two devices repeat draws in the same way on every platform.
        const bool portable = dealSeeds.has_value();
        if (dealSeeds) eng.random().seed((*dealSeeds)[0]);
        deckPlayer1->Shuffle(portable);
        // Seeding again gives the second deck its own seed, so its order does not depend on how
        // many numbers the first shuffle drew.
        if (dealSeeds) eng.random().seed((*dealSeeds)[1]);
        deckPlayer2->Shuffle(portable);
    }
    // The decks must have their final order by now, as each routine deals from a copy of its
    // deck's list.
    deals_ = {node()->startRoutine(distributeCards(1)), node()->startRoutine(distributeCards(2))};
    playerNo = 1;
    turnNo = 1;
    winner = 0;
}

namespace {
// Deal layout: deck positions 13..16 go to these extra slots.
constexpr int kDealSlotsPlayer1[4] = {1, 3, 5, 7};
// Position 13 of this deck goes to slot 6 and position 16 to slot 0. Together the two lists name
// each of the eight extra slots once, so the dealt cards never share one.
constexpr int kDealSlotsPlayer2[4] = {6, 4, 2, 0};
}  // namespace

engine::Routine GameManager::distributeCards(int player) {
    Deck* deck = player == 1 ? deckPlayer1 : deckPlayer2;
    const int* dealSlots = player == 1 ? kDealSlotsPlayer1 : kDealSlotsPlayer2;
    auto& eng = engine::Engine::get();
    // The routine pauses after each card; with its own copy, later changes to the deck's list
    // cannot disturb the loop.
    std::vector<Card*> cards = deck->cards;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        Card* card = cards[i];
        engine::Node* pile = nullptr;
        // Positions 0 to 12 make a reserve of 13 open cards, 13 to 16 fill four extra slots, and
        // the rest go face down to the hand.
        if (i <= 12) {
            pile = reserveOf(player);
            card->SetFront();
        } else if (i <= 16) {
            pile = slotsExtra[static_cast<std::size_t>(dealSlots[i - 13])];
            card->SetFront();
        } else {
            card->SetBack();
            pile = handOf(player);
        }
        card->actualParent = pile;
        card->node()->setParent(pile, true);
        // The target is relative to the parent, so the card must already belong to the pile for
        // {0, 0} to mean the pile's own origin.
        eng.tween(*card->node(), engine::TweenProperty::LocalPosition, {0, 0}, timing::kDealPerCard);
        // The pause lasts as long as the tween, so a player's cards travel one after another.
        co_await engine::seconds(timing::kDealPerCard);
    }
    // Runs at the end of each player's routine, so twice in a full deal.
    _blockCards();
}

void GameManager::saveGame() {
    if (saveHook) saveHook();
}

engine::Node* GameManager::pileNamed(const std::string& name) const {
    for (engine::Node* p : {hand1, waste1, reserve1, hand2, waste2, reserve2})
        if (p && p->name() == name) return p;
    for (engine::Node* p : slotsAces)
        if (p && p->name() == name) return p;
    for (engine::Node* p : slotsExtra)
        if (p && p->name() == name) return p;
    return nullptr;
}

// A panel that is itself active but sits under an inactive parent does not count as shown, nor
// does a null one.
bool GameManager::panelShown(const engine::Node* panel) const { return panel && panel->activeInHierarchy(); }

bool GameManager::dealing() const {
    auto& routines = engine::Engine::get().routines();
    // An id of 0 stands for no routine. One running deal out of the two is enough for true.
    return std::any_of(deals_.begin(), deals_.end(), [&](engine::RoutineId id) { return id != 0 && routines.running(id); });
}

bool GameManager::anyCardFlying() const {
    bool flying = false;
    // The lambda receives itself as self in order to recurse. It walks the whole canvas instead of
    // the piles, so a flying card that lies on no pile is found too.
    auto visit = [&](auto&& self, const engine::Node& n) -> void {
        if (flying) return;
        if (Card* c = cardOf(&n); c && c->flying()) flying = true;
        for (auto& ch : n.children()) self(self, *ch);
    };
    // Before bind there is no canvas, and the answer is false.
    if (canvas) visit(visit, *canvas);
    return flying;
}

}  // namespace table

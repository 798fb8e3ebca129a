#pragma once
// The controller of the card table, reached as GameManager::instance. It is
// a facade: the deal lives in GameManager.cpp, the per-frame move handler and
// the placement rules in MoveHandler.cpp, turns in Turns.cpp, the fault check
// in QuandelCheck.cpp, the hint in ShownHint.cpp and the end of game in
// EndOfGame.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "engine/store/KeyValueStore.h"
#include "table/Deck.h"
#include "table/Hint.h"
#include "table/TableEvent.h"

namespace table {

class Card;
class TableLegend;
struct Acceptance;

// A match against another device: what the table asks of it and tells it.
// The other player is always player 2 (the top of the screen) and plays only
// through the match; this device's person is player 1.
class RemotePlay {
public:
    virtual ~RemotePlay() = default;
    // A card was placed (by the person or from the match): card, source, landing pile.
    virtual void placed(Card& c, engine::Node& source, engine::Node& destination) = 0;
    // Whether the table itself ends the turn after a hand card laid on the
    // own waste (not for the other player's: its device says when).
    virtual bool endsTurnHere() const = 0;
    // The turn ended after such a card.
    virtual void turnEndedByCard() = 0;
    // The person's buttons: pass, a fault call (the button's argument) and
    // closing the fault panel go through the match.
    virtual void passPressed() = 0;
    virtual void callPressed(int btn) = 0;
    virtual void panelClosePressed() = 0;
    // The other player's display name; empty when it chose none.
    virtual std::string opponentName() const = 0;
};

// What the table does when it opens: deal, or restore the solo (slot 1) or
// duel (slot 0) save, as the store's flags say.
enum class TableStart { NewDeal, RestoreSolo, RestoreDuel };
TableStart chooseSetUp(const engine::KeyValueStore& store);

class GameManager : public engine::Component {
public:
    static GameManager* instance;

    // Set-up and state
    bool isSolo = false;
    Deck* deckPlayer1 = nullptr;
    Deck* deckPlayer2 = nullptr;
    engine::Node* hand1 = nullptr;
    engine::Node* waste1 = nullptr;
    engine::Node* reserve1 = nullptr;
    engine::Node* hand2 = nullptr;
    engine::Node* waste2 = nullptr;
    engine::Node* reserve2 = nullptr;
    std::array<engine::Node*, 8> slotsAces{};
    std::array<engine::Node*, 8> slotsExtra{};
    int32_t playerNo = 1;
    int32_t turnNo = 1;
    int32_t winner = 0;
    int32_t timeSpentIngame = 0;
    float theTimeTheGameStarted = 0;
    int32_t timeCarriedOver = 0;  // whole seconds a restored game had been played before its save
    bool canSayQuandel1 = true;
    bool canSayQuandel2 = true;
    float movementTime = 0.1f;
    engine::Button* quandelPlayer1 = nullptr;
    engine::Button* quandelPlayer2 = nullptr;
    engine::Node* skipBtnP2 = nullptr;

    // Moving a card
    engine::Node* canvas = nullptr;
    Card* cardToMove = nullptr;
    engine::Node* lastPos = nullptr;
    engine::Node* pDuo = nullptr;
    Card* cardToMoveDuo = nullptr;

    // Turns
    engine::Button* passPlayer1 = nullptr;
    engine::Button* passPlayer2 = nullptr;
    engine::Node* yourTurn1 = nullptr;
    engine::Node* yourTurn2 = nullptr;
    engine::Text* txt_hand1 = nullptr;
    engine::Text* txt_waste1 = nullptr;
    engine::Text* txt_reserve1 = nullptr;
    engine::Text* txt_hand2 = nullptr;
    engine::Text* txt_waste2 = nullptr;
    engine::Text* txt_reserve2 = nullptr;
    TableLegend* legend = nullptr;  // turn label, pile names, clock; optional

    // Calls
    engine::Node* panel_quandel = nullptr;
    Card* cardToMakeRed = nullptr;
    // The card a fault took back and the pile it went back to: the fault
    // panel keeps both and the missed card in view, in either layout.
    engine::Node::Handle faultCard, faultSource;
    void keepFaultInView();
    engine::Node* noQuandel1 = nullptr;
    engine::Node* noQuandel2 = nullptr;

    // End of game
    engine::Node* panel_winner = nullptr;

    // Seams filled by the other subsystems of the table.
    std::function<void()> saveHook;          // writes the saved game
    std::function<void(int slot)> loadHook;  // restores a saved game
    std::function<void()> playHook;          // starts the computer's turn
    std::function<void()> blockInput;        // shows the blocking layer
    std::function<bool()> pausedHook;        // true while a menu, question or the rules lie over the table

    // Set before the table starts when it plays a match against another device.
    RemotePlay* remote = nullptr;
    std::optional<std::array<uint64_t, 2>> dealSeeds;  // each deck's shuffle, when the deal must be repeatable
    int32_t firstPlayer = 1;
    void cancelPendingTurnChange();

    // A guided game: which of the person's moves the game takes (unset: every
    // move the rules allow) and the order each deck is dealt in instead of a
    // shuffle (deck index 0 first, as the deal reads it).
    std::function<bool(const Card& c)> mayPickUp;
    std::function<bool(const Card& c, const engine::Node& source, const engine::Node& destination)> mayPlace;
    std::function<bool()> mayPass;
    std::function<void(Deck& deck, int player)> arrangeDeck;

    // While paused the computer waits and the game clock stands still.
    bool paused() const { return pausedHook && pausedHook(); }

    // Finds every field's object by name below `root`; a missing one is a
    // layout error naming `layoutFile` and the object.
    void bind(engine::Node& root, const std::string& layoutFile);

    void awake() override;
    void start() override;
    void update() override;  // the per-frame handler
    void onDestroy() override;
    void layoutChanged() override;

    void _resetGame();
    void newGame();
    void saveGame();

    // Move handler
    void placeCard(Card& c, engine::Node* source);
    // Where the held card is drawn for this pointer: the pointer plus the
    // offset at which the card was grabbed (and, under a finger, a rise).
    engine::Vec2 heldCardPoint(const engine::Touch& t) const;
    // How far a card held under a finger rises above it, canvas units.
    static constexpr float kFingerRise = 44;
    // Called when a person's drop is refused (the card flies back).
    std::function<void(Card& c, engine::Node& source, engine::Node* touched)> onRefusedDrop;
    // Called when a tapped card has nowhere to go (it stays on `source`).
    std::function<void(Card& c, engine::Node& source)> onTapGoesNowhere;
    // A press that moves less than this (canvas units) before its release
    // is a tap, not a drag.
    static constexpr float kTapSlop = 12;
    // Called when the computer sends a card from the place `from` (world
    // units) to its actualParent.
    std::function<void(Card& c, const engine::Rect& from)> onComputerMove;
    // Everyone who follows what happens on the table (the sounds, ...).
    std::vector<std::function<void(TableEvent)>> eventListeners;
    void notify(TableEvent e) const;

    // Turns
    void _skipTurn(bool fromCard);
    void _skipTurnFromCard();
    void returnHeldCard();
    void _blockCards();
    void _resetHandWhenEmpty(int player);
    bool turnChangePending() const { return pendingTurnChange_ != 0; }
    // Cards still going to their piles at the start of a new game.
    bool dealing() const;

    // Calls
    void _checkQuandel(Card* c, engine::Node* source, engine::Node* destination, int p);
    void _checkQuandelButton(int btn);
    void _setReason(int reason);
    void _showQuandel(bool show);
    void makeCardRed(Card* cardRed);

    // End of game
    void showWinPanel();

    // Hint: the hint button's (and key's) handler shows the hint for the
    // player on turn; it stays until the next move or turn change.
    void _showHint();
    bool hintAllowed() const;
    const std::optional<Hint>& shownHint() const { return shownHint_; }
    void forgetHint() { shownHint_.reset(); }

    // Piles of a player.
    engine::Node* handOf(int player) const { return player == 1 ? hand1 : hand2; }
    engine::Node* wasteOf(int player) const { return player == 1 ? waste1 : waste2; }
    engine::Node* reserveOf(int player) const { return player == 1 ? reserve1 : reserve2; }
    engine::Node* pileNamed(const std::string& name) const;
    bool panelShown(const engine::Node* panel) const;
    bool anyCardFlying() const;

private:
    engine::Routine distributeCards(int player);
    engine::Routine skipTurnLater();
    engine::Routine redHighlight(engine::Node::Handle card);
    void updateTurnIndicator();
    void updateGameClock();
    void refreshCountLabels();
    void refreshTurnPassesLine();
    void unlockOwnWaste();
    void showCallButtons();
    void setTop(engine::Node* pile, bool interactable);
    void grab(Card& c, const engine::Touch& t);
    void noteDragDistance(const engine::Touch& t);
    bool isTapToMove(const engine::Node* source) const;
    void release(Card& c, engine::Node* source);
    void tapCard(Card& c, engine::Node* source);
    std::optional<Acceptance> hintedDestination(const Card& c, engine::Node* source) const;
    void fixSourceTops(engine::Node& source, engine::Node* touchedPile, bool touchedCard);

    void forgetHintAfterAMove();

    std::optional<Hint> shownHint_;
    int32_t hintMoves_ = 0;  // the move count when the hint was shown
    int32_t hintTurn_ = 0;
    engine::RoutineId pendingTurnChange_ = 0;
    double pausedSeconds_ = 0;      // paused time since the clock started, left out of the game time
    double lastClockFrame_ = -1;
    std::array<engine::RoutineId, 2> deals_{};
    engine::Vec2 grabOffset_{};
    bool grabbedByFinger_ = false;
    double grabTime_ = 0;
    engine::Vec2 pressPoint_{};
    bool draggedAway_ = false;
    bool grabbedFaceUp_ = false;
};

}  // namespace table

#pragma once
// The card table without a pointer. The piles join the keyboard's focus
// (engine/Keyboard.h) beside the table's buttons; Enter or Space on a pile
// takes up its top card when a press could take it, and on the next pile
// drops it there: the very drop of a drag, counted, checked and saved.
// Escape puts a card taken up back untouched, as does a pointer press, a
// turn change or anything that covers the table. P passes, Q calls
// "Quandel!" for the player who may call, H asks for the hint: each presses
// the table's own button, so a key does only what a click could do then.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Keyboard.h"
#include "engine/Node.h"

namespace table {

class Card;
class GameManager;

// Which button each letter presses, by the handler the layout binds it to.
struct LetterKey {
    char letter;
    const char* handler;
};
inline constexpr LetterKey kLetterKeys[] = {{'P', "_skipTurn"}, {'Q', "_checkQuandelButton"}, {'H', "hint"}};

// The ring's colour while a card is taken up.
inline constexpr engine::Color kHoldingRingColor{0.55f, 0.9f, 1.0f, 1};

class KeyboardPlay : public engine::Component {
public:
    void awake() override;
    void update() override;

    // The card taken up by a key, or nullptr.
    Card* held() const;
    // Where the held card would go if dropped on the focused pile now.
    engine::Node* focusedPile() const;
    // Nothing lies over the table: no menu, question, rules or panel.
    static bool tableOpen(const GameManager& gm);

private:
    void addPiles(std::vector<engine::FocusTarget>& out) const;
    void activate(engine::Node& pile);
    void takeUp(Card& c);
    void dropOn(engine::Node& pile);
    void putBack();
    bool onKey(const engine::KeyPress& k);
    bool mayTakeUp(const Card& c) const;

    engine::Node::Handle held_;
    engine::Node* heldFrom_ = nullptr;
    int heldTurn_ = 0;
    bool heldFaceDown_ = false;
};

// Presses the first button bound to `handler` (below `within`, or anywhere)
// that a click could press now; false when there is none.
bool pressBoundButton(engine::Node& root, const char* handler, engine::Node* within = nullptr);

}  // namespace table

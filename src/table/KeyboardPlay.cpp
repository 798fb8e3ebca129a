#include "table/KeyboardPlay.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/OverlayFrame.h"
#include "table/Piles.h"
#include "table/PlacementRules.h"

namespace table {

namespace {

GameManager* gm() { return GameManager::instance; }

bool boundTo(const engine::Node& n, const char* handler) {
    auto* b = n.get<engine::Button>();
    if (!b) return false;
    for (const std::string& name : b->handlerNames())
        if (name == handler) return true;
    return false;
}

engine::Button* findPressable(engine::Node& root, engine::Node& n, const char* handler) {
    if (!n.activeSelf()) return nullptr;
    if (boundTo(n, handler)) {
        auto* b = n.get<engine::Button>();
        engine::Selectable* hit = engine::Input::pressTarget(root, n.worldRect().center);
        if (b->interactable && hit == b) return b;
    }
    for (auto& c : n.children())
        if (engine::Button* b = findPressable(root, *c, handler)) return b;
    return nullptr;
}

std::vector<engine::Node*> piles(const GameManager& g) {
    std::vector<engine::Node*> out = {g.hand1, g.waste1, g.reserve1, g.hand2, g.waste2, g.reserve2};
    out.insert(out.end(), g.slotsAces.begin(), g.slotsAces.end());
    out.insert(out.end(), g.slotsExtra.begin(), g.slotsExtra.end());
    return out;
}

}  // namespace

bool pressBoundButton(engine::Node& root, const char* handler, engine::Node* within) {
    engine::Button* b = findPressable(root, within ? *within : root, handler);
    if (!b) return false;
    b->click();
    return true;
}

bool KeyboardPlay::tableOpen(const GameManager& g) {
    if (g.paused() || g.panelShown(g.panel_quandel) || g.panelShown(g.panel_winner)) return false;
    engine::Node* root = g.canvas;
    for (const char* layer : {"img_block", "img_winBlock"})
        if (engine::Node* n = root ? root->findChild(layer) : nullptr; n && n->activeInHierarchy()) return false;
    return true;
}

void KeyboardPlay::awake() {
    auto& keyboard = engine::Engine::get().keyboard();
    keyboard.addTargets([this](std::vector<engine::FocusTarget>& out) { addPiles(out); });
    keyboard.addHandler([this](const engine::KeyPress& k) { return onKey(k); });
    // A pointer takes over: the card taken up by a key goes back, so that
    // only one card is ever held.
    keyboard.addPointerListener([this] { putBack(); });
}

Card* KeyboardPlay::held() const { return cardOf(held_.lock().get()); }

engine::Node* KeyboardPlay::focusedPile() const {
    engine::Node* f = engine::Engine::get().keyboard().focused();
    const GameManager* g = gm();
    if (!f || !g) return nullptr;
    for (engine::Node* p : piles(*g))
        if (p == f) return p;
    return nullptr;
}

void KeyboardPlay::addPiles(std::vector<engine::FocusTarget>& out) const {
    const GameManager* g = gm();
    if (!g || !g->canvas || !tableOpen(*g)) return;
    engine::Node* own = g->handOf(g->isSolo ? 1 : g->playerNo);
    for (engine::Node* pile : piles(*g)) {
        if (!pile || !pile->activeInHierarchy()) continue;
        engine::FocusTarget t{pile->handle(), restingRect(*pile), {}, pile == own};
        t.activate = [this, pile] { const_cast<KeyboardPlay*>(this)->activate(*pile); };
        out.push_back(std::move(t));
    }
}

void KeyboardPlay::activate(engine::Node& pile) {
    GameManager* g = gm();
    if (!g || !tableOpen(*g) || g->cardToMove) return;
    if (held()) return dropOn(pile);
    if (Card* top = topCard(pile); top && mayTakeUp(*top)) takeUp(*top);
}

// What a press could take up: a playable card, not the reserve's while the
// hand's top card lies face up (the reserve lock of the move handler).
bool KeyboardPlay::mayTakeUp(const Card& c) const {
    const GameManager& g = *gm();
    if (!c.interactable() || !c.actualParent || c.flying()) return false;
    Card* handTop = topCard(*g.handOf(g.playerNo));
    return !(contains(c.actualParent->tag(), "Reserve") && handTop && handTop->isFaceUp());
}

// Taken up, the card stays on its pile, drawn lifted; a hand card shows its
// face, as under a finger.
void KeyboardPlay::takeUp(Card& c) {
    GameManager& g = *gm();
    held_ = c.node()->handle();
    heldFrom_ = c.actualParent;
    heldTurn_ = g.turnNo;
    heldFaceDown_ = !c.isFaceUp();
    c.SetFront();
    c.setLifted(true);
    engine::Engine::get().keyboard().setRingColor(kHoldingRingColor);
    g.notify(TableEvent::CardPickedUp);
}

// The drop of a drag: the card leaves its pile for the table's surface, and
// the placement runs as if it touched the target pile's top card (or the
// pile itself when empty).
void KeyboardPlay::dropOn(engine::Node& pile) {
    GameManager& g = *gm();
    Card* c = held();
    engine::Node* source = heldFrom_;
    held_.reset();
    heldFrom_ = nullptr;
    engine::Engine::get().keyboard().setRingColor(engine::kFocusRingColor);
    if (!c || !source) return;
    c->node()->setParent(g.canvas, true);
    c->colliders = dropArea(pile)->handle();
    g.cardToMove = c;  // the end-of-game check reads the card that was held
    g.placeCard(*c, source);
    g.cardToMove = nullptr;
}

void KeyboardPlay::putBack() {
    Card* c = held();
    held_.reset();
    heldFrom_ = nullptr;
    engine::Engine::get().keyboard().setRingColor(engine::kFocusRingColor);
    if (!c) return;
    c->setLifted(false);
    if (heldFaceDown_) c->SetBack();
}

// A card taken up that can no longer be played from where it lies goes back.
void KeyboardPlay::update() {
    Card* c = held();
    const GameManager* g = gm();
    if (!c || !g) return;
    const bool stillPlayable = c->actualParent == heldFrom_ && heldFrom_ && topCard(*heldFrom_) == c &&
                               c->interactable() && g->turnNo == heldTurn_ && !g->cardToMove && tableOpen(*g);
    if (!stillPlayable) putBack();
}

bool KeyboardPlay::onKey(const engine::KeyPress& k) {
    if (k.is(engine::Key::Escape) && held()) {
        putBack();
        return true;
    }
    if (k.key != engine::Key::Letter || k.ctrl || k.repeat) return false;
    GameManager* g = gm();
    if (!g || !g->canvas) return false;
    for (const LetterKey& lk : kLetterKeys) {
        if (!k.isLetter(lk.letter)) continue;
        // The card taken up goes back before the turn passes or a call is checked.
        if (!findPressable(*g->canvas->root(), *g->canvas->root(), lk.handler)) return false;
        putBack();
        return pressBoundButton(*g->canvas->root(), lk.handler);
    }
    return false;
}

}  // namespace table

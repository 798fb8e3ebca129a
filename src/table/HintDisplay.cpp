/*
 * Redraws the hint from scratch on each update: it reads the current GameManager, sets the state
 * of the hint buttons, then shows whatever shownHint() holds or hides everything. No copy of the
 * hint is kept here. What lasts between frames is the three overlay frames made in start() and a
 * handle to the card now lifted, which liftOnly() alone changes.
 */
#include "table/HintDisplay.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/DuelHints.h"
#include "table/GameManager.h"
#include "table/Hint.h"
#include "table/OverlayFrame.h"

namespace table {

namespace {

const FrameStyle kCardFrame{withAlpha(kHighlightGold, 0.0f), withAlpha(kHighlightGold, 1.0f), 5, 5, 13};

}  // namespace

// show() dereferences all three frames, so they must exist before the first hint is drawn.
void HintDisplay::start() {
    halo_ = addOverlayFrame(*node(), "img_hintHalo");
    glow_ = addOverlayFrame(*node(), "img_hintGlow");
    cardFrame_ = addOverlayFrame(*node(), "img_hintCard");
}

void HintDisplay::onDestroy() { liftOnly(nullptr); }

// The search begins at the root, not at this node, so the buttons and notices may sit anywhere in
// the scene. The result is null when the name is not found, and callers test for it.
engine::Node* HintDisplay::find(const std::string& name) const {
    engine::Node* root = node()->root();
    return root ? root->findInTree(name) : nullptr;
}

engine::Node* HintDisplay::notice(int player) const { return find("hintNotice" + std::to_string(player)); }

void HintDisplay::switchButtons(const GameManager& gm) {
    const bool offered = gm.isSolo || duelHints(engine::Engine::get().store());
    // A press while a card flies or a panel is up asks for nothing; the
    // button still takes it, as the board may be at rest by the release.
    const bool personOnTurn = gm.winner == 0 && !((gm.isSolo || gm.remote) && gm.playerNo != 1);
    // Against the computer or another device only player 1 counts as a person, so with playerNo 2
    // both buttons go dead. In a duel on one device the button whose number equals playerNo works.
    if (engine::Node* b = find("hintPlayer1")) {
        b->setActive(offered);
        if (auto* btn = b->get<engine::Button>()) btn->interactable = personOnTurn && gm.playerNo == 1;
    }
    if (engine::Node* area = find("hintArea2")) area->setActive(offered && !gm.isSolo && !gm.remote);
    if (engine::Node* b = find("hintPlayer2"))
        if (auto* btn = b->get<engine::Button>()) btn->interactable = personOnTurn && gm.playerNo == 2;
}

// The hinted card is drawn lifted; the one lifted before comes down, unless
// a finger holds it.
void HintDisplay::liftOnly(engine::Node* card) {
    auto before = lifted_.lock();
    GameManager* gm = GameManager::instance;
    if (before && before.get() != card)
        if (Card* c = cardOf(before.get()); c && !(gm && gm->cardToMove == c)) c->setLifted(false);
    // A null card stores an empty handle, so the next call finds nothing to lower.
    lifted_ = card ? card->handle() : engine::Node::Handle{};
    if (Card* c = cardOf(card)) c->setLifted(true);
}

void HintDisplay::hide() {
    liftOnly(nullptr);
    for (engine::Node* f : {cardFrame_, halo_, glow_})
        if (f) f->setActive(false);
    for (int p : {1, 2})
        if (engine::Node* n = notice(p)) n->setActive(false);
}

void HintDisplay::show(const GameManager& gm, const Hint& h) {
    engine::Node* card = h.card ? h.card->node() : nullptr;
    if (gm.cardToMove && gm.cardToMove != h.card) card = nullptr;  // another card is in the hand
    liftOnly(card);
    if (card) showOverlayFrame(*cardFrame_, (h.card->image() ? h.card->image() : card)->worldRect(), kCardFrame);

    engine::Node* target = h.destination ? h.destination : nullptr;
    engine::Rect r{};
    // A pass hint names the own waste as destination, but the glow belongs on the pass button of
    // the player on turn. Without such a button there is no target and the glow goes off.
    if (h.reason == kHintPass) {
        engine::Button* pass = gm.playerNo == 1 ? gm.passPlayer1 : gm.passPlayer2;
        target = pass ? pass->node() : nullptr;
        if (target) r = target->worldRect();
    } else if (target) {
        r = restingRect(*target);
    }
    if (target) {
        showOverlayFrame(*halo_, r, kLandingHalo);
        showOverlayFrame(*glow_, r, kLandingGlow);
    } else {
        halo_->setActive(false);
        glow_->setActive(false);
    }

    const int player = gm.playerNo;
    // The turn may have changed since the last frame, so the other player's line is switched off
    // before this one is filled.
    if (engine::Node* other = notice(player == 1 ? 2 : 1)) other->setActive(false);
    engine::Node* n = notice(player);
    const char* text = hintText(h, engine::Engine::get().device().isFrench());
    if (!n || !text) return;
    for (auto& ch : n->children())
        if (auto* t = ch->get<engine::Text>()) t->text = text;
    n->setActive(true);
}

void HintDisplay::update() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    switchButtons(*gm);
    if (gm->shownHint())
        show(*gm, *gm->shownHint());
    else
        hide();
}

}  // namespace table

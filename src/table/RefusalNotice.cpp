/*
 * Shakes and outlines in red the pile that refused a drop, and shows the reason in a notice that
 * fades. Callbacks set on the GameManager record what to shake and when it began; update then
 * moves it each frame. The shake and the notice run on separate clocks, so either can end first.
 */
#include "table/RefusalNotice.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/FeedbackTexts.h"
#include "table/GameManager.h"
#include "table/OverlayFrame.h"
#include "table/Piles.h"
#include "table/PlacementRules.h"

namespace table {

namespace {

constexpr engine::Color kRefusedRed{0.90f, 0.22f, 0.20f, 1};
constexpr float kShakeAmplitude = 7;  // canvas units
constexpr float kShakeSwings = 3;     // back-and-forth moves over the shake
constexpr double kNoticeFade = 0.3;   // the last part of the notice's time

void setAlpha(engine::Node& n, float a) {
    // The background stays slightly see-through at full strength: a of 1 gives it 0.92 and the
    // text 1.
    if (auto* img = n.get<engine::Image>()) img->color.a = a * 0.92f;
    for (auto& ch : n.children())
        if (auto* t = ch->get<engine::Text>()) t->color.a = a;
}

}  // namespace

void RefusalNotice::start() {
    outline_ = addOverlayFrame(*node(), "img_refusedTarget");
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // The callbacks are set after the outline is made, since update draws through it as soon as a
    // shake runs.
    gm->onRefusedDrop = [this](Card& c, engine::Node& source, engine::Node* touched) { refused(c, source, touched); };
    gm->onTapGoesNowhere = [this](Card& c, engine::Node& source) { shakeInPlace(c, source); };
}

// The shaken parts belong to a card, not to this component, so they are put back before it goes.
void RefusalNotice::onDestroy() { endShake(); }

engine::Node* RefusalNotice::notice(int player) const {
    engine::Node* root = node()->root();
    return root ? root->findInTree("refusalNotice" + std::to_string(player)) : nullptr;
}

void RefusalNotice::refused(Card& c, engine::Node& source, engine::Node* touched) {
    GameManager* gm = GameManager::instance;
    engine::Node* target = pileOfArea(touched);
    // Released over nothing, or back over its own pile: nothing was refused.
    if (!gm || !target || target == &source || cardOf(touched) == &c) return;
    Refusal why = refusalFor(*gm, c, &source, touched);

    // A running shake must be undone before positions are read: otherwise a part caught 6 units
    // off would take that as its resting place.
    endShake();
    shakenPile_ = target->handle();
    // An empty pile has no parts to move, so only its outline shakes.
    if (Card* top = topCard(*target))
        for (auto& part : top->node()->children()) shakenParts_.push_back({part->handle(), part->position()});
    shakeStart_ = engine::Engine::get().time();
    if (const char* text = refusalText(why, engine::Engine::get().device().isFrench())) showNotice(gm->playerNo, text);
}

void RefusalNotice::shakeInPlace(Card& c, engine::Node& source) {
    endShake();
    shakenPile_ = source.handle();
    for (auto& part : c.node()->children()) shakenParts_.push_back({part->handle(), part->position()});
    shakeStart_ = engine::Engine::get().time();
}

void RefusalNotice::showNotice(int player, const std::string& text) {
    for (int p : {1, 2})
        if (engine::Node* n = notice(p)) n->setActive(false);
    engine::Node* n = notice(player);
    if (!n) return;
    for (auto& ch : n->children())
        if (auto* t = ch->get<engine::Text>()) t->text = text;
    // The last fade may have left the notice almost invisible, so its alpha is restored before it
    // shows again.
    setAlpha(*n, 1);
    n->setActive(true);
    shownNotice_ = n;
    noticeStart_ = engine::Engine::get().time();
}

// The shake moves what the top card draws, not the card: the rules and the
// layouts never see it.
void RefusalNotice::offsetShakenCard(float dx) {
    // The offset is added to the recorded position, not the current one, so frames don't add up
    // and an offset of 0 restores it exactly. Parts that no longer exist are skipped.
    for (auto& [part, at] : shakenParts_)
        if (auto n = part.lock()) n->setPosition(at + engine::Vec2{dx, 0});
}

void RefusalNotice::endShake() {
    offsetShakenCard(0);
    shakenParts_.clear();
    shakenPile_.reset();
    // A negative start means no shake is running; update stops on it.
    shakeStart_ = -1;
    if (outline_) outline_->setActive(false);
}

void RefusalNotice::fadeNotices(double now) {
    if (!shownNotice_) return;
    double t = now - noticeStart_;
    if (t >= kNoticeSeconds) {
        shownNotice_->setActive(false);
        shownNotice_ = nullptr;
        return;
    }
    double fadeFrom = kNoticeSeconds - kNoticeFade;
    // Full strength until the last 0.3 seconds, then a straight fade: 0.15 seconds before the end
    // the alpha is 0.5.
    setAlpha(*shownNotice_, t < fadeFrom ? 1.0f : static_cast<float>(1 - (t - fadeFrom) / kNoticeFade));
}

void RefusalNotice::update() {
    double now = engine::Engine::get().time();
    // This comes before the early return so that a notice goes on fading when no shake runs.
    fadeNotices(now);
    if (shakeStart_ < 0) return;
    double t = (now - shakeStart_) / kShakeSeconds;
    auto pile = shakenPile_.lock();
    if (t >= 1 || !pile) return endShake();
    float k = static_cast<float>(t);
    // The swing shrinks to nothing at k = 1. Its first peak, at k = 1/12, is 7 * 11/12, about 6.4
    // units.
    float dx = kShakeAmplitude * (1 - k) * std::sin(k * kShakeSwings * 2 * 3.14159265f);
    offsetShakenCard(dx);
    engine::Rect r = restingRect(*pile);
    r.center.x += dx;  // the outline shakes with the card's picture
    // The fill fades out fully but the border only to 0.4; endShake then hides the frame.
    FrameStyle style{withAlpha(kRefusedRed, 0.18f * (1 - k)), withAlpha(kRefusedRed, 1 - 0.6f * k), 4, 4, 13};
    showOverlayFrame(*outline_, r, style);
}

}  // namespace table

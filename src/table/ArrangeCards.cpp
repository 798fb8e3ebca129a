#include "table/ArrangeCards.h"

#include <algorithm>
#include <cmath>

#include "engine/Contact.h"
#include "engine/Engine.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/Timing.h"

namespace table {

namespace {

constexpr float kRightStart = -40;
constexpr float kLeftStart = 50;

const engine::Node& rootOf(const engine::Node& n) {
    const engine::Node* r = &n;
    while (r->parent()) r = r->parent();
    return *r;
}

}  // namespace

engine::Vec2 ArrangeCards::fanPosition(const std::string& tag, int i, float* z) {
    if (contains(tag, "SlotRight")) {
        if (z) *z = float(i);
        return {kRightStart + kFanStep * float(i), 0};
    }
    if (z) *z = 100.0f - float(i);
    return {kLeftStart - kFanStep * float(i), 0};
}

// The full step while the outermost card stays inside the canvas (its half
// width from the edge, less a margin). Past that the fan first starts a
// little further in, into the gap the layout leaves towards the
// foundations, then shares the room left evenly between the cards.
ArrangeCards::Fan ArrangeCards::fanFor(const engine::Node& slot, int count, float cardWidth) {
    const bool right = contains(slot.tag(), "SlotRight");
    Fan fan{right ? kRightStart : kLeftStart, right ? kFanStep : -kFanStep};
    if (count < 2) return fan;
    const engine::Node& canvas = rootOf(slot);
    const float scale = std::fabs(slot.worldScale().x) > 0 ? std::fabs(slot.worldScale().x) : 1;
    const float halfCanvas = canvas.size().x / 2;
    const float x = slot.worldPosition().x - canvas.worldPosition().x;
    const float first = x + fan.start * scale;
    const float edge = halfCanvas - kEdgeMargin - cardWidth / 2;
    const float room = (right ? edge - first : first + edge) / scale;
    const float gaps = float(count - 1);
    if (room >= kFanStep * gaps) return fan;
    const float shift = std::clamp(kFanStep * gaps - room, 0.0f, kMaxInwardShift);
    const float step = std::clamp((room + shift) / gaps, kMinFanStep, kFanStep);
    fan.start += right ? -shift : shift;
    fan.step = right ? step : -step;
    return fan;
}

engine::Vec2 ArrangeCards::fanPosition(const engine::Node& slot, int i, int count, float cardWidth, float* z) {
    engine::Vec2 full = fanPosition(slot.tag(), i, z);
    const Fan fan = fanFor(slot, count, cardWidth);
    return {fan.start + fan.step * float(i), full.y};
}

void ArrangeCards::start() { startPasses(); }

// A slot whose cards already stand as a pass would leave them keeps no timer,
// so a table where nothing moves lets the process sleep. The check is a walk
// over the slot's cards, cheap enough for every frame; the first frame that
// finds a card out of place starts the passes again.
void ArrangeCards::update() {
    if (auto* area = node()->get<engine::ContactArea>()) area->enabled = node()->childCount() == 0;
    if (!engine::Engine::get().routines().running(passes_) && arrange(Pass::Check)) startPasses();
}

void ArrangeCards::startPasses() { passes_ = node()->startRoutine(layoutLoop()); }

// A slide still on its way to the same place is left alone: restarted at
// every pass it would begin again from where it stands, and on a device
// whose frames take as long as a pass the card would never move.
bool ArrangeCards::needsSlide(engine::Engine& eng, const engine::Node& card, engine::Vec2 to) {
    const engine::Vec2 at = card.localPosition();
    if (std::fabs(at.x - to.x) < 1e-3f && std::fabs(at.y - to.y) < 1e-3f) return false;
    return !eng.tweens().heading(card, engine::TweenProperty::LocalPosition, to);
}

void ArrangeCards::slideTo(engine::Engine& eng, engine::Node& card, engine::Vec2 to) {
    eng.tweens().cancelAll(card, engine::TweenProperty::LocalPosition);
    eng.tween(card, engine::TweenProperty::LocalPosition, to, timing::kExtraSlotLayoutPass);
}

void ArrangeCards::arrangeOnce() { arrange(Pass::Apply); }

bool ArrangeCards::arrange(Pass pass) {
    engine::Node& slot = *node();
    const std::string& tag = slot.tag();
    if (!contains(tag, "SlotRight") && !contains(tag, "SlotLeft")) return false;
    GameManager* gm = GameManager::instance;
    bool topPlayable = gm && (!gm->isSolo || gm->playerNo == 1);
    auto& eng = engine::Engine::get();
    std::size_t n = slot.childCount();
    const float cardWidth = n > 0 ? slot.child(0)->worldRect().size.x : 0;
    bool changed = false;
    for (std::size_t i = 0; i < n; ++i) {
        engine::Node* child = slot.child(i);
        float z = 0;
        engine::Vec2 to = fanPosition(slot, static_cast<int>(i), static_cast<int>(n), cardWidth, &z);
        const bool slide = needsSlide(eng, *child, to);
        Card* card = cardOf(child);
        const bool top = i + 1 == n;
        const bool touch = top && topPlayable;
        changed = changed || slide || child->z() != z ||
                  (card && (card->contactOn() != top || card->interactable() != touch));
        if (pass == Pass::Check) {
            if (changed) return true;
            continue;
        }
        child->setZ(z);
        if (slide) slideTo(eng, *child, to);
        if (!card) continue;
        card->setContact(top);
        card->setInteractable(touch);
    }
    return changed;
}

// Passes every 0.1 s for as long as a pass still has something to set right.
engine::Routine ArrangeCards::layoutLoop() {
    do {
        arrangeOnce();
        co_await engine::seconds(timing::kExtraSlotLayoutPass);
    } while (arrange(Pass::Check));
}

}  // namespace table

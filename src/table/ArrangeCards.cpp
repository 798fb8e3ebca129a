#include "table/ArrangeCards.h"

#include "engine/Contact.h"
#include "engine/Engine.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/Timing.h"

namespace table {

engine::Vec2 ArrangeCards::fanPosition(const std::string& tag, int i, float* z) {
    if (contains(tag, "SlotRight")) {
        if (z) *z = float(i);
        return {-40.0f + 20.0f * float(i), 0};
    }
    if (z) *z = 100.0f - float(i);
    return {50.0f - 20.0f * float(i), 0};
}

void ArrangeCards::start() { node()->startRoutine(layoutLoop()); }

void ArrangeCards::update() {
    if (auto* area = node()->get<engine::ContactArea>()) area->enabled = node()->childCount() == 0;
}

void ArrangeCards::arrangeOnce() {
    engine::Node& slot = *node();
    const std::string& tag = slot.tag();
    if (!contains(tag, "SlotRight") && !contains(tag, "SlotLeft")) return;
    GameManager* gm = GameManager::instance;
    bool topPlayable = gm && (!gm->isSolo || gm->playerNo == 1);
    auto& eng = engine::Engine::get();
    std::size_t n = slot.childCount();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Node* child = slot.child(i);
        float z = 0;
        engine::Vec2 to = fanPosition(tag, static_cast<int>(i), &z);
        child->setZ(z);
        eng.tween(*child, engine::TweenProperty::LocalPosition, to, timing::kExtraSlotLayoutPass);
        Card* card = cardOf(child);
        if (!card) continue;
        bool top = i + 1 == n;
        card->setContact(top);
        card->setInteractable(top && topPlayable);
    }
}

engine::Routine ArrangeCards::layoutLoop() {
    for (;;) {
        arrangeOnce();
        co_await engine::seconds(timing::kExtraSlotLayoutPass);
    }
}

}  // namespace table

/*
 * Animates popups by scaling the box inside the panel, while the panel itself is just shown or
 * hidden.
 */
#include "menus/PopUp.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "table/Timing.h"

namespace menus {

namespace {
engine::Node* boxOf(engine::Node& panel) {
    engine::Node* box = panel.child(0);
    if (!box) engine::logWarning("popup '" + panel.name() + "' has no box to animate");
    return box;
}
}  // namespace

void openPopUp(engine::Node& panel) {
    auto& eng = engine::Engine::get();
    panel.setScale(1);
    engine::Node* box = boxOf(panel);
    if (box) {
        // A closing tween still under way would pull the box back to 0.
        eng.tweens().cancelAll(*box, engine::TweenProperty::Scale);
        // Set before the panel is shown, so the box does not flash at full size.
        box->setScale(0);
    }
    panel.setActive(true);
    if (box) eng.tween(*box, engine::TweenProperty::Scale, {1, 1}, timing::kPopup);
}

engine::Routine closePopUpRoutine(engine::Node::Handle panel) {
    auto& eng = engine::Engine::get();
    if (auto p = panel.lock())
        if (engine::Node* box = boxOf(*p)) {
            eng.tweens().cancelAll(*box, engine::TweenProperty::Scale);
            eng.tween(*box, engine::TweenProperty::Scale, {0, 0}, timing::kPopup);
        }
    co_await engine::seconds(timing::kPopup);
    // The panel may have gone during the wait, so the handle is locked anew. A panel without a box
    // is hidden after the same delay.
    if (auto p = panel.lock()) p->setActive(false);
}

}  // namespace menus

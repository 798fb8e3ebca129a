/*
 * Turns the stored duel hints on or off and keeps the button's label in step with the store.
 */
#include "menus/DuelHintsSetting.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "table/DuelHints.h"

namespace menus {

void DuelHintsSetting::start() {
    // The last direct child with a text is used, and a missing one costs only the display.
    for (auto& ch : node()->children())
        if (auto* t = ch->get<engine::Text>()) label_ = t;
    if (!label_) engine::logWarning("Duel hints setting: the button has no label");
    refresh();
}

void DuelHintsSetting::update() { refresh(); }

void DuelHintsSetting::toggle() {
    auto& store = engine::Engine::get().store();
    bool on = !table::duelHints(store);
    table::setDuelHints(store, on);
    engine::logTrace(on ? "Hints in a duel: on." : "Hints in a duel: off.");
    // Shows the new state at once instead of at the next update.
    refresh();
}

void DuelHintsSetting::refresh() {
    if (!label_) return;
    auto& eng = engine::Engine::get();
    label_->text = table::duelHintsText(table::duelHints(eng.store()), eng.device().isFrench());
}

}  // namespace menus

/*
 * Flips the stored fast flag of the computer on each press and redraws the label from the store.
 */
#include "menus/ComputerSpeedSetting.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "opponent/ComputerSpeed.h"

namespace menus {

void ComputerSpeedSetting::start() {
    // Takes the last direct child with a text; if there is none, refresh does nothing but toggle
    // still works.
    for (auto& ch : node()->children())
        if (auto* t = ch->get<engine::Text>()) label_ = t;
    if (!label_) engine::logWarning("Computer speed setting: the button has no label");
    refresh();
}

void ComputerSpeedSetting::update() { refresh(); }

void ComputerSpeedSetting::toggle() {
    auto& store = engine::Engine::get().store();
    // The flag is not cached here, so the press inverts what is stored now.
    bool fast = !opponent::computerFast(store);
    opponent::setComputerFast(store, fast);
    engine::logTrace(fast ? "Computer speed: fast." : "Computer speed: normal.");
    refresh();
}

void ComputerSpeedSetting::refresh() {
    if (!label_) return;
    auto& eng = engine::Engine::get();
    label_->text = opponent::computerSpeedText(opponent::computerFast(eng.store()), eng.device().isFrench());
}

}  // namespace menus

/*
 * Switches the computer's stored level between normal and expert, with the store as the only state
 * and the label redrawn from it.
 */
#include "menus/ComputerLevelSetting.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "opponent/ComputerLevel.h"

namespace menus {

using opponent::ComputerLevel;

void ComputerLevelSetting::start() {
    // Only direct children are searched, and the last one with a text wins. Without a label the
    // button still switches the level.
    for (auto& ch : node()->children())
        if (auto* t = ch->get<engine::Text>()) label_ = t;
    if (!label_) engine::logWarning("Computer level setting: the button has no label");
    refresh();
}

void ComputerLevelSetting::update() { refresh(); }

void ComputerLevelSetting::toggle() {
    auto& store = engine::Engine::get().store();
    // Any level other than Expert switches to Expert; Expert goes back to Normal.
    bool expert = opponent::computerLevel(store) != ComputerLevel::Expert;
    opponent::setComputerLevel(store, expert ? ComputerLevel::Expert : ComputerLevel::Normal);
    engine::logTrace(expert ? "Computer level: expert." : "Computer level: normal.");
    refresh();
}

void ComputerLevelSetting::refresh() {
    if (!label_) return;
    auto& eng = engine::Engine::get();
    label_->text = opponent::computerLevelText(opponent::computerLevel(eng.store()), eng.device().isFrench());
}

}  // namespace menus

/*
 * Runs any two-way settings button from a Choice record of functions and words. start finds the
 * label, toggle flips the stored value, and refresh rereads the store for the text. The component
 * keeps a reference, so its Choice must outlive it; the constants here do.
 */
#include "menus/ChoiceSetting.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "opponent/ComputerLevel.h"
#include "opponent/ComputerSpeed.h"
#include "table/DuelHints.h"

namespace menus {

using opponent::ComputerLevel;

const Choice kComputerSpeedChoice{"Computer speed", opponent::computerFast, opponent::setComputerFast,
                                  opponent::computerSpeedText, "fast", "normal"};

// The level is an enum, so these lambdas map it to on for Expert and off for Normal. They capture
// nothing, which lets them convert to the plain function pointers of Choice.
const Choice kComputerLevelChoice{
    "Computer level",
    [](const engine::KeyValueStore& s) { return opponent::computerLevel(s) == ComputerLevel::Expert; },
    [](engine::KeyValueStore& s, bool expert) {
        opponent::setComputerLevel(s, expert ? ComputerLevel::Expert : ComputerLevel::Normal);
    },
    [](bool expert, bool french) {
        return opponent::computerLevelText(expert ? ComputerLevel::Expert : ComputerLevel::Normal, french);
    },
    "expert", "normal"};

const Choice kDuelHintsChoice{"Hints in a duel", table::duelHints, table::setDuelHints, table::duelHintsText, "on",
                              "off"};

void ChoiceSetting::start() {
    for (auto& ch : node()->children())
        if (auto* t = ch->get<engine::Text>()) label_ = t;
    if (!label_) engine::logWarning(std::string(choice_.name) + " setting: the button has no label");
    refresh();
}

void ChoiceSetting::toggle() {
    auto& store = engine::Engine::get().store();
    // Read afresh from the store, so a change made elsewhere is flipped correctly.
    bool on = !choice_.isOn(store);
    choice_.setOn(store, on);
    engine::logTrace(std::string(choice_.name) + ": " + (on ? choice_.onWord : choice_.offWord) + ".");
    refresh();
}

void ChoiceSetting::refresh() {
    if (!label_) return;
    auto& eng = engine::Engine::get();
    label_->text = choice_.label(choice_.isOn(eng.store()), eng.device().isFrench());
}

}  // namespace menus

#pragma once
// A two-way button of the settings popup ("Computer: normal / fast", "Level:
// normal / expert", "Hints in a duel: on / off"): each press switches the
// stored choice, and the button's label always names the choice in force, in
// the device's language. The store may change under it (a script, another
// screen), so the label is refreshed every frame.
#include <string>

#include "engine/Component.h"

namespace engine {
class KeyValueStore;
class Text;
}  // namespace engine

namespace menus {

struct Choice {
    const char* name;  // for log lines: "Computer speed"
    bool (*isOn)(const engine::KeyValueStore&);
    void (*setOn)(engine::KeyValueStore&, bool);
    std::string (*label)(bool on, bool french);
    const char* onWord;   // in the trace line: "fast"
    const char* offWord;  // "normal"
};

extern const Choice kComputerSpeedChoice;
extern const Choice kComputerLevelChoice;
extern const Choice kDuelHintsChoice;

class ChoiceSetting : public engine::Component {
public:
    explicit ChoiceSetting(const Choice& choice) : choice_(choice) {}
    void start() override;
    void update() override { refresh(); }
    void toggle();
    const Choice& choice() const { return choice_; }

private:
    void refresh();
    const Choice& choice_;
    engine::Text* label_ = nullptr;
};

}  // namespace menus

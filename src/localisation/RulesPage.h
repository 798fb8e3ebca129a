#pragma once
// Puts the rules page of the device's language, and the keyboard's keys after
// it, into the rules panel's text
// as soon as the label is created, so the panel measures and scrolls the
// text it will show from its very first opening.
#include "engine/Component.h"

namespace localisation {

class RulesPage : public engine::CopyableComponent<RulesPage> {
public:
    void awake() override;
};

}  // namespace localisation

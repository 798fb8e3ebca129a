#pragma once
// A popup panel is a full-screen panel whose first child, the box, grows
// from scale 0 to 1 to open and shrinks back to 0 to close.
#include "engine/Node.h"
#include "engine/Routine.h"

namespace menus {

// Scale 1 on the panel, 0 on the box, the panel shown, the box tweened to 1.
void openPopUp(engine::Node& panel);

// Tweens the box to 0, waits for it, then hides the panel. The box stays at
// 0 until the next opening sets it back.
engine::Routine closePopUpRoutine(engine::Node::Handle panel);

}  // namespace menus

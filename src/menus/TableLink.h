#pragma once
// What the menus read from the card table.
namespace menus {

// Whether the game on the table is solo: the table controller's own flag, or
// the stored mode when no table is open.
bool currentGameIsSolo();

}  // namespace menus

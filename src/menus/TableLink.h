#pragma once
// What the menus read from the card table.
namespace menus {

// Whether the game on the table is solo: the table controller's own flag, or
// the stored mode when no table is open.
bool currentGameIsSolo();

// Whether the table shows its fault or win panel: the menu stays shut then.
bool tablePanelShown();

// Whether the table plays a match against another device, which this device
// alone cannot deal again.
bool tablePlaysAMatch();

}  // namespace menus

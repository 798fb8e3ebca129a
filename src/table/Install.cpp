#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace table {

void install(screens::ScreenKit& kit) { kit.addLayout("gameScene", "game.json"); }

}  // namespace table

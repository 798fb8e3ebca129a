#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace savegame {

void install(screens::ScreenKit&) {}

}  // namespace savegame

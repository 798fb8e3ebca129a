#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace promotion {

void install(screens::ScreenKit&) {}

}  // namespace promotion

#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace opponent {

void install(screens::ScreenKit&) {}

}  // namespace opponent

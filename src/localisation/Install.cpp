#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace localisation {

void install(screens::ScreenKit&) {}

}  // namespace localisation

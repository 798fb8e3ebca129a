#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace table {

void install(screens::ScreenKit&) {}

}  // namespace table

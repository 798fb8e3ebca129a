#pragma once
// Each subsystem adds its handlers, component types, layouts and controllers
// to the screens through its install function.
namespace screens {
class ScreenKit;
}

namespace table { void install(screens::ScreenKit& kit); }
namespace opponent { void install(screens::ScreenKit& kit); }
namespace savegame { void install(screens::ScreenKit& kit); }
namespace menus { void install(screens::ScreenKit& kit); }
namespace localisation { void install(screens::ScreenKit& kit); }
namespace promotion { void install(screens::ScreenKit& kit); }
namespace match { void install(screens::ScreenKit& kit); }

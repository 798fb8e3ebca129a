#pragma once
// Pictures of the display settings, painted in code: "display/fullscreen",
// four corners pointing outwards, for the full-screen switch.
namespace engine {
class Pictures;
}

namespace localisation {

void registerDisplayIcons(engine::Pictures& pictures);

}  // namespace localisation

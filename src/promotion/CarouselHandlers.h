#pragma once
// The carousel's click handlers by name, for layouts and the driver. Each
// reaches the carousel of the open menu screen; with none open it does nothing.
namespace engine {
class HandlerRegistry;
}

namespace promotion {

void addCarouselHandlers(engine::HandlerRegistry& handlers);

}  // namespace promotion

#pragma once
// The one language test of the game: French when the device's system
// language is French, English for every other and for an undetermined one.
#include <string_view>

#include "engine/Engine.h"

namespace localisation {

inline bool deviceIsFrench() { return engine::Engine::get().device().isFrench(); }

// `french` on a French device, `english` everywhere else.
inline std::string_view inDeviceLanguage(std::string_view english, std::string_view french) {
    return deviceIsFrench() ? french : english;
}

}  // namespace localisation

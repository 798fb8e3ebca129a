#include "localisation/Translation.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "localisation/FrenchTexts.h"
#include "localisation/Language.h"

namespace localisation {

void Translation::awake() { text = node()->get<engine::Text>(); }

void Translation::start() {
    if (!text || !deviceIsFrench()) return;
    if (const std::string_view* french = frenchTextFor(keyworkd))
        frenchText = std::string(*french);
    else
        engine::logWarning("label '" + node()->path() + "': no French text for keyword '" + keyworkd + "'; shown blank");
    text->text = frenchText;
}

// A copy is a new translation of its own object: it finds that object's text
// when it is attached and chooses its French text at its own first frame.
std::unique_ptr<engine::Component> Translation::clone() const {
    auto copy = std::make_unique<Translation>();
    copy->keyworkd = keyworkd;
    return copy;
}

}  // namespace localisation

/*
 * Writes the rules and keys into the Text component on its own node when it awakes, or logs a
 * warning if the node has none.
 */
#include "localisation/RulesPage.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "localisation/Language.h"
#include "localisation/KeysText.h"

namespace localisation {

void RulesPage::awake() {
    auto* text = node()->get<engine::Text>();
    if (!text) {
        engine::logWarning("rules page on '" + node()->name() + "', which has no text; nothing shown");
        return;
    }
    text->text = rulesPageWithKeys(deviceIsFrench());
}

}  // namespace localisation

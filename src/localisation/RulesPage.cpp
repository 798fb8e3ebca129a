#include "localisation/RulesPage.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "localisation/Language.h"
#include "localisation/RulesText.h"

namespace localisation {

void RulesPage::awake() {
    auto* text = node()->get<engine::Text>();
    if (!text) {
        engine::logWarning("rules page on '" + node()->name() + "', which has no text; nothing shown");
        return;
    }
    text->text = std::string(inDeviceLanguage(englishRulesPage(), frenchRulesText()));
}

}  // namespace localisation

/*
 * Rewrites the table's level line from the stored level at each update, so a changed choice shows
 * without any notification.
 */
#include "opponent/ComputerLevelLabel.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "opponent/ComputerLevel.h"
#include "table/GameManager.h"

namespace opponent {

void ComputerLevelLabel::update() {
    auto* label = node()->get<engine::Text>();
    const table::GameManager* gm = table::GameManager::instance;
    if (!label || !gm) return;
    auto& eng = engine::Engine::get();
    std::string shown = gm->isSolo ? computerLevelTableText(computerLevel(eng.store()), eng.device().isFrench()) : "";
    // Assigned only when the words differ, so an unchanged line is left alone.
    if (label->text != shown) label->text = shown;
}

}  // namespace opponent

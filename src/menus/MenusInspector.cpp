/*
 * Adds the side menu's state to the inspector's JSON dump by wrapping the dump function already
 * there.
 */
#include "menus/MenusInspector.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "menus/RulesPanel.h"
#include "menus/SideMenu.h"

namespace menus {

void addSideMenuToDump(engine::Engine& eng, SideMenu& menu) {
    auto& in = eng.inspector();
    // The previous function is copied and called first, so sections added earlier are kept. The
    // new one holds a plain pointer to the menu and must not run after the menu is gone.
    auto before = in.dump;
    SideMenu* m = &menu;
    in.dump = [before, m](nlohmann::json& out) {
        if (before) before(out);
        nlohmann::json s;
        s["open"] = m->isOpen();
        s["x"] = m->img_background->position().x;
        // Holds indices: with the first and third highlights shown it is [0, 2].
        nlohmann::json shown = nlohmann::json::array();
        for (std::size_t i = 0; i < m->selected.size(); ++i)
            if (m->selected[i]->activeSelf()) shown.push_back(i);
        s["selected"] = std::move(shown);
        engine::ScrollView* view = rulesScroll(*m->panel_help);
        // -1 stands for rules without a scroll view.
        s["rulesScroll"] = view ? view->verticalNormalizedPosition() : -1.0f;
        out["sideMenu"] = std::move(s);
    };
}

}  // namespace menus

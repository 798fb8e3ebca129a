// Every control on every screen takes a finger: on a 390 x 844 phone, upright
// or held sideways, a press anywhere in the 44 x 44 CSS-pixel square around a
// control's centre reaches that control (or the tile it sits on), whatever
// size it is drawn. The presses go through the same hit test as a real touch.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/Input.h"

namespace {

struct Phone {
    const char* name;
    engine::Resolution window;
    engine::Viewport viewport;
};

const Phone kUpright{"upright", {390, 844}, {{390, 844}, {720, 1280}}};
const Phone kSideways{"sideways", {844, 390}, {{844, 390}, {1280, 720}}};

struct Screen {
    const char* name;
    bool onTable;
    std::function<void()> open;
};

void each(engine::Node& n, const std::function<void(engine::Node&)>& fn) {
    fn(n);
    for (const auto& c : n.children()) each(*c, fn);
}

bool related(const engine::Node* a, const engine::Node* b) {
    for (const engine::Node* x = a; x; x = x->parent())
        if (x == b) return true;
    for (const engine::Node* x = b; x; x = x->parent())
        if (x == a) return true;
    return false;
}

}  // namespace

class TouchTargetsTest : public MenusFixture, public ::testing::WithParamInterface<Phone> {
protected:
    const engine::Viewport& phone() const { return GetParam().viewport; }
    void openMenu(bool withCarousel) {
        open("menuScene");
        seconds(0.5);
        // Offline the carousel hides; its apps and social buttons are measured as shown.
        if (withCarousel)
            for (const char* name : {"carousel", "socialButtons"}) node(name).setActive(true);
    }
    void openTable() {
        store().setInt("isSolo", 1);
        store().setInt("LoadSolo", 1);
        open("gameScene");
        seconds(1.5);  // the deal
    }

    // The controls a press at their centre reaches: those not under a popup.
    std::vector<engine::Node*> reachableControls() {
        std::vector<engine::Node*> out;
        float side = engine::Input::minTargetSide(phone());
        each(eng->canvas(), [&](engine::Node& n) {
            auto* s = n.get<engine::Selectable>();
            if (!s || !s->interactable || !n.activeInHierarchy() || n.tag() == "Card") return;
            if (engine::Input::pressTarget(eng->canvas(), n.worldRect().center, side) == s) out.push_back(&n);
        });
        return out;
    }

    // Presses at the edges and corners of the square; what each one missed.
    std::vector<std::string> misses(engine::Node& control) {
        std::vector<std::string> out;
        float side = engine::Input::minTargetSide(phone());
        float reach = (engine::Input::kMinTargetPx / 2 - 0.5f) / phone().scale();  // canvas units
        engine::Vec2 c = control.worldRect().center;
        for (float dx : {-1.0f, 0.0f, 1.0f})
            for (float dy : {-1.0f, 0.0f, 1.0f}) {
                engine::Vec2 p{c.x + dx * reach, c.y + dy * reach};
                engine::Selectable* got = engine::Input::pressTarget(eng->canvas(), p, side);
                if (got && related(got->node(), &control)) continue;
                char where[64];
                std::snprintf(where, sizeof where, "(%+.0f, %+.0f) px", dx * 21.5, -dy * 21.5);
                out.push_back(std::string(where) + " -> " + (got ? got->node()->path() : "nothing"));
            }
        return out;
    }
};

TEST_P(TouchTargetsTest, EveryControlTakesA44PixelFinger) {
    nullPlatform->setResolution(GetParam().window, false);
    const std::vector<Screen> screens = {
        {"menu", false, [] {}},
        {"new game", false, [this] { call("_playButton"); }},
        {"statistics", false, [this] { call("_showStats"); }},
        {"settings", false, [this] { call("_showSettings"); }},
        {"rating prompt", false, [this] { node("ratePanel").setActive(true); }},
        {"rules from the menu", false, [this] { call("_showHideHelp", {true}); }},
        {"table", true, [] {}},
        {"side menu", true, [this] { call("_showSideMenu"); }},
        {"restart question", true, [this] { call("_showSideMenu"); seconds(0.3); call("_replayTheGame"); }},
        {"rules from the table", true, [this] { call("_showSideMenu"); seconds(0.3); call("_rules"); }},
        {"fault panel", true, [this] { node("panel_quandel").setActive(true); }},
        {"win panel", true, [this] { node("panel_winner").setActive(true); }},
    };
    int measured = 0;
    for (const Screen& screen : screens) {
        if (screen.onTable)
            openTable();
        else
            openMenu(std::string(screen.name) == "menu");
        screen.open();
        seconds(0.3);  // popups and slides open in 0.1 s
        std::vector<engine::Node*> controls = reachableControls();
        EXPECT_FALSE(controls.empty()) << screen.name;
        for (engine::Node* control : controls) {
            ++measured;
            engine::Vec2 drawn = control->worldRect().size * phone().scale();
            for (const std::string& miss : misses(*control))
                ADD_FAILURE() << GetParam().name << ", " << screen.name << ": " << control->path() << " (drawn " << drawn.x << " x " << drawn.y
                              << " px) misses a press at " << miss;
        }
    }
    EXPECT_GT(measured, 40) << "the screens' controls were found";
}

INSTANTIATE_TEST_SUITE_P(Phones, TouchTargetsTest, ::testing::Values(kUpright, kSideways),
                         [](const ::testing::TestParamInfo<Phone>& info) { return std::string(info.param.name); });

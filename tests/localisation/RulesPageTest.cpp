// The rules panel shows the rules page of the device language on both
// screens, and its first opening scrolls through the whole page.
#include <gtest/gtest.h>

#include <string>

#include "ScreensFixture.h"
#include "engine/sdl/SdlPlatform.h"
#include "localisation/RulesText.h"

namespace {

std::unique_ptr<engine::Platform> realFont() {
    engine::SdlOptions o;
    o.headless = true;
    o.fontDir = QUANDEL_TEST_DIR "/../assets/fonts";
    return engine::makeSdlPlatform(o);
}

TEST(RulesPage, EachScreenShowsThePageOfTheDeviceLanguageInFull) {
    for (const char* language : {"fr", "en", "de"}) {
        const std::string page(std::string(language) == "fr" ? localisation::frenchRulesText()
                                                              : localisation::englishRulesPage());
        for (const char* scene : {"menuScene", "gameScene"}) {
            ScreensFixture screens(language, realFont());
            screens.open(scene);
            screens.call("_showHideHelp", {true});
            screens.frames(2);
            engine::Node& rules = screens.node("txt_rules");
            auto* text = rules.get<engine::Text>();
            EXPECT_EQ(text->text, page) << language << " " << scene;

            engine::Vec2 need = screens.eng->platform().measureText(page, text->fontSize, text->bold, rules.size().x);
            EXPECT_GE(rules.parent()->size().y, need.y) << language << " " << scene << ": the page is cut short";
        }
    }
}

}  // namespace

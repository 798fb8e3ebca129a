// Every line of the guided game fits its banner in both languages, at the
// font the banner draws with: a line cut short would leave a newcomer with
// half an instruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "table/GuidedSteps.h"

namespace {

TEST(GuidedBanner, EveryStepLineAndTheRefusalFitTheBannerInBothLanguages) {
    for (bool french : {false, true}) {
        ScreensFixture screens(french ? "fr" : "en", realFontPlatform());
        screens.open("guidedScene");
        engine::Node& label = screens.node("txt_guideStep");
        const engine::Text& style = *label.get<engine::Text>();
        std::vector<std::string> lines{table::guidedRefusalText(french)};
        for (const table::GuidedStep& s : table::guidedSteps()) lines.push_back(s.line(french));
        for (const std::string& line : lines) {
            engine::Vec2 need = screens.eng->platform().measureText(line, style.fontSize, style.bold, label.size().x);
            EXPECT_LE(need.y, label.size().y) << (french ? "fr" : "en") << ": \"" << line << "\" needs " << need.y;
        }
    }
}

}  // namespace

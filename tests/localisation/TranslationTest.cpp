// Translated labels on a screen of their own, built from a layout through
// the game's screen kit, on French and other devices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScreensFixture.h"
#include "engine/Layout.h"
#include "localisation/Translation.h"

namespace {

using nlohmann::json;

// The tests describe a small screen as JSON, load it through the screen kit and compare the
// labels' texts around their first frame. The helpers here assemble single labels, labelsLayout
// gathers the cases, and open starts an engine in the wanted language, loads the scene and runs
// one frame. After that frame the active labels have been handled, while those under an inactive
// parent still hold the layout's text. A test therefore has to run another frame after it shows a
// panel, adds a copy or loads the scene again.
json label(const std::string& name, const std::string& english, const json& components) {
    return {{"name", name}, {"text", {{"text", english}}}, {"components", components}};
}
// The outer json::array makes a list of components; the inner pairs, each headed by a string, are
// read by the library as one object.
json keyword(const std::string& k) { return json::array({{{"type", "Translation"}, {"keyworkd", k}}}); }

// One label per case, plus a label without a text element, a hidden panel
// and an inactive template.
json labelsLayout() {
    json objects = json::array({
        label("known", "Play", keyword("play")),
        label("otherCase", "Play", keyword("Play")),
        label("empty", "Play", keyword("")),
        label("noKeywordField", "Play", json::array({{{"type", "Translation"}}})),
        label("unknown", "Play", keyword("playNow")),
        label("englishRow", "No Quandel", keyword("noQuandel")),
        {{"name", "noText"}, {"image", {{"color", "#FFFFFF"}}}, {"components", keyword("play")}},
        {{"name", "panel"}, {"active", false}, {"children", json::array({label("inPanel", "Rules", keyword("rules"))})}},
        {{"name", "templates"}, {"active", false},
         {"children", json::array({label("template", "Share", keyword("share"))})}},
    });
    return {{"objects", objects}};
}

class TranslatedLabels : public ::testing::Test {
protected:
    void open(const std::string& language) {
        screens = std::make_unique<ScreensFixture>(language, std::make_unique<engine::NullPlatform>());
        // The builder runs at each loadScene, so loading "labels" again makes new nodes from the
        // layout.
        screens->eng->addScene("labels", [](engine::Node& canvas) {
            // The document is passed in memory; the file name only labels it, as the error test at
            // the end shows.
            screens::ScreenKit::get().loader().loadJson(labelsLayout(), "labels.json", canvas);
        });
        screens->eng->loadScene("labels");
        screens->eng->frame();
    }
    std::string text(const std::string& name) { return screens->text(name); }

    std::unique_ptr<ScreensFixture> screens;
};

TEST_F(TranslatedLabels, FrenchDeviceUsesTheTableAndBlanksWhatItLacks) {
    open("fr");
    // The lookup minds case: "play" finds "Jouer", "Play" finds nothing and is blanked. The
    // noQuandel row holds English words and is shown as it stands.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"known", "Jouer"},
        {"otherCase", ""},
        {"empty", ""},
        {"noKeywordField", ""},
        {"unknown", ""},
        {"englishRow", "There's no Quandel.\nYou cannot say Quandel on your next turn."},
    };
    for (auto& [name, shown] : cases) EXPECT_EQ(text(name), shown) << name;
    EXPECT_TRUE(screens->logged("label 'unknown': no French text for keyword 'playNow'; shown blank"));
}

TEST_F(TranslatedLabels, OtherDevicesKeepTheLayoutTextWhateverTheKeyword) {
    // An empty language counts as not French, so even unknown or empty keywords leave "Play" in
    // place.
    for (const char* language : {"en", "de", ""}) {
        open(language);
        for (const char* name : {"known", "otherCase", "empty", "unknown"}) EXPECT_EQ(text(name), "Play") << name;
        EXPECT_EQ(text("englishRow"), "No Quandel");
        // The table's text is not even kept in the component, although "play" has a row.
        EXPECT_EQ(screens->node("known").get<localisation::Translation>()->frenchText, "");
    }
}

TEST_F(TranslatedLabels, LabelWithoutTextIsLeftAlone) {
    open("fr");
    engine::Node& n = screens->node("noText");
    auto* translation = n.get<localisation::Translation>();
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation->text, nullptr);
    // The keyword "play" has a French text, yet without a text element it is not fetched.
    EXPECT_EQ(translation->frenchText, "");
    EXPECT_EQ(n.get<engine::Text>(), nullptr);
}

// The label changes at its first frame, once: a panel's label when the
// panel first shows, and a text set later by the program stays.
TEST_F(TranslatedLabels, ActsOnceAtTheLabelsFirstFrame) {
    open("fr");
    // One frame has already run, but not for this label, since its panel is inactive.
    EXPECT_EQ(text("inPanel"), "Rules");
    screens->node("panel").setActive(true);
    screens->frames(1);
    EXPECT_EQ(text("inPanel"), "Règles");

    screens->node("known").get<engine::Text>()->text = "Jouer encore";
    // Neither the changed text nor the changed language may set off a second translation in the
    // next three frames.
    screens->eng->device().language = "en";
    screens->frames(3);
    EXPECT_EQ(text("known"), "Jouer encore");
}

TEST_F(TranslatedLabels, CopiesAndReloadedScreensAreTranslatedAgain) {
    open("fr");
    // The original sits under an inactive parent and was never translated; its clone hangs
    // directly on the canvas, so the next frame is its first.
    engine::Node* copy = screens->eng->canvas().addChild(screens->node("template").clone());
    copy->setName("copy");
    EXPECT_EQ(text("copy"), "Share");
    screens->frames(1);
    EXPECT_EQ(text("copy"), "Partager");

    // Replaces the canvas contents, so copy must not be used after this.
    screens->eng->loadScene("labels");
    screens->frames(1);
    EXPECT_EQ(text("known"), "Jouer");
}

TEST(TranslationLayout, KeywordThatIsNotAStringIsALayoutError) {
    ScreensFixture screens("fr", std::make_unique<engine::NullPlatform>());
    engine::Node& canvas = screens.eng->canvas();
    json doc = {{"objects", json::array({label("bad", "Play", json::array({{{"type", "Translation"}, {"keyworkd", 3}}}))})}};
    // Caught by hand rather than with EXPECT_THROW, because the message must name the file and the
    // object.
    try {
        screens::ScreenKit::get().loader().loadJson(doc, "bad.json", canvas);
        FAIL() << "loaded";
    } catch (const engine::LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json: object 'bad'"), std::string::npos) << e.what();
    }
}

}  // namespace

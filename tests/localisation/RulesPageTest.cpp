// The rules panel shows the rules page of the device language on both
// screens, with its pictures between the paragraphs, and its first opening
// scrolls through the whole page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "localisation/KeysText.h"
#include "localisation/RulesText.h"

namespace {

// Every part of a picture is painted from a registered picture (or is a
// plain box or a label), lies inside the picture, and lets a scroll drag
// through.
void expectSketchSound(const engine::Node& sketch, engine::Pictures& pictures, const std::string& where) {
    for (const auto& part : sketch.children()) {
        const std::string what = where + " " + sketch.name() + "/" + part->name();
        // Parts without an image skip the picture and press checks but still have to pass the
        // bounds check below.
        if (auto* img = part->get<engine::Image>()) {
            EXPECT_TRUE(img->picture.empty() || pictures.has(img->picture)) << what << " names " << img->picture;
            EXPECT_FALSE(img->raycastTarget) << what << " takes presses";
        }
        // Positions are measured from the sketch's centre to the part's centre, so half sizes give
        // the edges. In a sketch 200 wide, a part 40 wide at x = 80 spans 60 to 100 and just fits;
        // at x = 81 it reaches out.
        engine::Vec2 half = sketch.size() * 0.5f, p = part->position(), s = part->size() * 0.5f;
        EXPECT_TRUE(p.x - s.x >= -half.x && p.x + s.x <= half.x && p.y - s.y >= -half.y && p.y + s.y <= half.y)
            << what << " reaches out of its picture";
    }
}

TEST(RulesPage, EachScreenShowsThePageOfTheDeviceLanguageInFullWithItsPictures) {
    // "de" stands for the languages that are not French and has to get the English page.
    for (const char* language : {"fr", "en", "de"}) {
        const std::string page = localisation::rulesPageWithKeys(std::string(language) == "fr");
        for (const char* scene : {"menuScene", "gameScene"}) {
            ScreensFixture screens(language, realFontPlatform());
            screens.open(scene);
            for (int opening = 0; opening < 2; ++opening) {  // a second opening adds nothing
                screens.call("_showHideHelp", {true});
                screens.frames(2);
                // The text blocks and the pictures are siblings under one parent, so the parent's
                // child order is the reading order that the loop below collects.
                engine::Node& content = *screens.node("txt_rules").parent();
                std::string shown;
                std::vector<std::string> pictures;
                // Starts at the content's top edge, with y growing upwards from the centre, and
                // sinks to the lowest block bottom found.
                float lowestBottom = content.size().y / 2;
                for (const auto& block : content.children()) {
                    if (auto* text = block->get<engine::Text>()) {
                        shown += (shown.empty() ? "" : "\n\n") + text->text;
                        // Measures the height the text needs when wrapped at the block's own
                        // width; a lower block would hide its last lines.
                        engine::Vec2 need = screens.eng->platform().measureText(text->text, text->fontSize, text->bold,
                                                                                block->size().x);
                        EXPECT_GE(block->size().y, need.y) << language << " " << scene << ": a text is cut short";
                    } else {
                        pictures.push_back(block->name());
                        expectSketchSound(*block, screens.eng->pictures(), std::string(language) + " " + scene);
                    }
                    // A block's bottom is its centre less half its height: at y = -300 with height
                    // 100 it is -350, which still fits in a content 700 high.
                    lowestBottom = std::min(lowestBottom, block->position().y - block->size().y / 2);
                }
                // Rejoining the blocks with empty lines has to give back the page exactly, so a
                // lost, repeated or reordered paragraph fails, and so do blocks left over from the
                // first opening.
                EXPECT_EQ(shown, page) << language << " " << scene;
                std::vector<std::string> expected;
                for (const std::string& id : localisation::rulesPictureIds()) expected.push_back("img_rulesPicture_" + id);
                EXPECT_EQ(pictures, expected) << language << " " << scene;
                EXPECT_GE(lowestBottom, -content.size().y / 2) << language << " " << scene << ": the page's end is cut off";
                // Closes the panel so that the second pass goes through a real opening again.
                screens.call("_showHideHelp", {false});
            }
        }
    }
}

// A piece is either text or a picture, told apart by whether its picture is empty. Putting the
// text pieces back together has to reproduce the page, and the pictures have to come in the order
// of rulesPictureIds.
TEST(RulesPage, PicturesFollowTheParagraphOfTheirRuleAndTheCutLosesNoText) {
    for (std::string_view page : {localisation::englishRulesPage(), localisation::frenchRulesText()}) {
        std::vector<localisation::RulesPiece> pieces = localisation::illustratedRulesPage(page);
        std::string joined;
        std::vector<std::string> pictures;
        for (const auto& p : pieces) {
            if (p.picture.empty()) joined += (joined.empty() ? "" : "\n\n") + p.text;
            else pictures.push_back(p.picture);
        }
        EXPECT_EQ(joined, page);
        EXPECT_EQ(pictures, localisation::rulesPictureIds());
        EXPECT_TRUE(pieces.front().picture.empty()) << "the page opens with its heading";
    }
    // A page without the illustrated paragraphs stays one piece.
    auto plain = localisation::illustratedRulesPage("One.\n\nTwo.");
    // Has to be an ASSERT, as the next line reads the first piece.
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "One.\n\nTwo.");
}

}  // namespace

// Every label and every composed text of the three screens, in English and
// in French, measured with the game's own font at the layout's sizes: a text
// that does not fit its label's box fails, naming the label.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "ScreensFixture.h"
#include "localisation/FrenchTexts.h"
#include "localisation/Translation.h"
#include "menus/ScreenShare.h"
#include "menus/SideMenu.h"
#include "table/FaultReasons.h"
#include "table/FeedbackTexts.h"
#include "table/GameManager.h"

namespace {

// The tests open a screen, fill it with long figures or composed texts where it has them, and
// measure labels against their boxes. expectAllLabelsFit walks the node tree and asks shownText
// what a label will show, while expectLabelFits takes the text a label holds at that moment, which
// suits texts the program has just written. Both end in expectFits, which records a misfit without
// stopping the test, so one run can list several. The suite runs once per language, and that
// parameter sets the device language as well as the wording asked of the text functions.
constexpr float kSlack = 0.5f;  // canvas units of rounding allowed

class TextFit : public ::testing::TestWithParam<const char*> {
protected:
    TextFit() : screens(GetParam(), realFontPlatform()) {}

    bool french() const { return std::string(GetParam()) == "fr"; }

    // What the label shows once its first frame has passed, even for labels
    // of panels that have not been opened yet.
    std::string shownText(engine::Node& n) {
        auto* text = n.get<engine::Text>();
        auto* translation = n.get<localisation::Translation>();
        // In English, or without a Translation component, the label keeps the text it holds now,
        // which includes figures already filled in by the program.
        if (!french() || !translation) return text->text;
        const std::string_view* fr = localisation::frenchTextFor(translation->keyworkd);
        // A keyword missing from the table gives a blank label, and expectFits skips blanks.
        return fr ? std::string(*fr) : std::string();
    }

    void expectFits(engine::Node& n, const std::string& shown, const std::string& what) {
        auto* text = n.get<engine::Text>();
        if (shown.empty()) return;
        engine::Vec2 box = n.size();
        const engine::Platform& font = screens.eng->platform();
        // A wrapping label is measured at its box's width, so too much text shows up as height;
        // width 0 measures without wrapping, so it shows up as width.
        engine::Vec2 need = font.measureText(shown, text->fontSize, text->bold, text->wrap ? box.x : 0);
        // A line is a little taller than its glyphs: the gap under the last
        // line may hang below the box.
        float leading = font.measureText("Ag", text->fontSize, text->bold, 0).y - text->fontSize;
        if (need.x <= box.x + kSlack && need.y <= box.y + leading + kSlack) return;
        std::ostringstream out;
        out << GetParam() << " " << screens.eng->sceneName() << ": label '" << n.path() << "'" << what << " \""
            << shown << "\" needs " << std::ceil(need.x) << " x " << std::ceil(need.y) << " at size "
            << text->fontSize << ", its box is " << box.x << " x " << box.y;
        // Unlike an ASSERT, this lets the remaining labels be measured.
        ADD_FAILURE() << out.str();
    }

    // Every label of the open screen, shown or not.
    void expectAllLabelsFit(engine::Node& root) {
        // Children are visited whether active or not, which covers closed panels; the root's own
        // text is not measured.
        for (auto& child : root.children()) {
            if (child->get<engine::Text>()) expectFits(*child, shownText(*child), "");
            expectAllLabelsFit(*child);
        }
    }

    void expectLabelFits(const std::string& name, const std::string& what) {
        engine::Node& n = screens.node(name);
        // Goes past shownText on purpose: for a label with a keyword that would return the table's
        // French row instead of the composed text.
        expectFits(n, n.get<engine::Text>()->text, " (" + what + ")");
    }

    ScreensFixture screens;
};

TEST_P(TextFit, SplashLabels) {
    screens.open("splashScene");
    expectAllLabelsFit(screens.eng->canvas());
}

TEST_P(TextFit, MenuLabelsAndStatistics) {
    // The longest figures the statistics can show in practice.
    auto& store = screens.eng->store();
    for (const char* key : {"PlayedGames", "WonGames", "FewestMoves"}) store.setInt(key, 99999);
    // 359999 seconds, which is 99 h 59 min 59 s, the longest time with two-digit hours.
    for (const char* key : {"TimePlayed", "ShortestWinTime"}) store.setInt(key, 99 * 3600 + 59 * 60 + 59);
    store.setInt("NeverRate", 1);
    // Opened only after the figures are in the store, so the menu starts with them.
    screens.open("menuScene");
    screens.call("_showStats");
    screens.frames(10);
    screens.call("_showHideHelp", {true});
    expectAllLabelsFit(screens.eng->canvas());
}

TEST_P(TextFit, TableLabelsAndComposedTexts) {
    // Stored before the scene opens, so the table starts with this value.
    screens.eng->store().setInt("isSolo", 0);
    screens.open("gameScene");
    screens.frames(60);
    screens.call("_showHideHelp", {true});
    expectAllLabelsFit(screens.eng->canvas());

    auto* gm = table::GameManager::instance;
    // An ASSERT, because the rest of the test works through this pointer.
    ASSERT_NE(gm, nullptr);
    for (int reason = 1; reason <= 5; ++reason) {
        gm->_setReason(reason);
        expectLabelFits("txt_reason", "fault reason " + std::to_string(reason));
        // The other device's wording goes into the same label, so one box has to hold both
        // versions of each reason.
        screens.node("txt_reason").get<engine::Text>()->text = table::opponentFaultReasonText(reason, french());
        expectLabelFits("txt_reason", "the other device's fault " + std::to_string(reason));
    }
    auto* side = menus::SideMenu::instance;
    ASSERT_NE(side, nullptr);
    for (int task : {1, 2}) {
        side->setAreYouSure(task);
        expectLabelFits("txt_2", "confirm question " + std::to_string(task));
    }
    for (bool saved : {true, false})
        for (bool copied : {true, false}) {
            // A path of realistic length, for any notice that includes it; the two loops try all
            // four pairs of outcomes.
            menus::ShareOutcome outcome{"/home/player/Pictures/Quandel-2025-03-07-142205.png", saved, copied};
            screens.node("txt_notice").get<engine::Text>()->text = menus::shareNotice(outcome, french());
            expectLabelFits("txt_notice", std::string("share notice, saved ") + (saved ? "yes" : "no") +
                                              ", copied " + (copied ? "yes" : "no"));
        }
    using table::Refusal;
    for (Refusal why : {Refusal::FoundationNeedsNextOfSuit, Refusal::FoundationNeedsAce,
                        Refusal::SlotNeedsLowerOtherColour, Refusal::OpponentNeedsNeighbour})
        for (const char* label : {"txt_refusal1", "txt_refusal2"}) {
            // Either label may have to carry any of the four texts, so all eight pairs are
            // measured.
            screens.node(label).get<engine::Text>()->text = table::refusalText(why, french());
            expectLabelFits(label, "refused drop " + std::to_string(int(why)));
        }
    for (bool solo : {true, false})
        for (int offender : {1, 2}) {
            screens.node("txt_turnPasses").get<engine::Text>()->text = table::turnPassesText(solo, offender, french());
            expectLabelFits("txt_turnPasses", "turn passes");
            // The match wording shares the label with the one above and overwrites it, so each is
            // measured before the next is written.
            screens.node("txt_turnPasses").get<engine::Text>()->text = table::matchTurnPassesText(offender, french());
            expectLabelFits("txt_turnPasses", "turn passes in a match");
        }
    for (bool personWon : {true, false}) {
        screens.node("txt_winTitle").get<engine::Text>()->text = table::soloWinTitle(personWon, french());
        expectLabelFits("txt_winTitle", "solo win title");
        screens.node("txt_winner").get<engine::Text>()->text = table::matchWinnerText(personWon, french());
        expectLabelFits("txt_winner", "match winner");
    }
    screens.node("txt_winTitle").get<engine::Text>()->text = table::matchLostTitle(french());
    expectLabelFits("txt_winTitle", "match lost title");
    // These values and the winner and time below must be in place before showWinPanel, which fills
    // the three labels measured after it.
    screens.eng->store().setInt("FewestMovesTemp", 99999);
    gm->winner = 2;
    gm->timeSpentIngame = 99 * 3600 + 59 * 60 + 59;
    gm->showWinPanel();
    expectLabelFits("txt_winner", "winner");
    expectLabelFits("txt_time", "game time");
    expectLabelFits("txt_moves", "moves");
    for (const char* badge : {"txt_img_recordMoves", "txt_img_recordTime"}) {
        // Both badges get the same text, but each has a box of its own to fit.
        screens.node(badge).get<engine::Text>()->text = table::newRecordText(french());
        expectLabelFits(badge, "new record");
    }
}

// The generator ends each test's name with its language, as in
// BothLanguages/TextFit.SplashLabels/en.
INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFit, ::testing::Values("en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

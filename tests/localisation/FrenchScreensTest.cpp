// A walk through every screen, popup and panel, once in English and once in
// French: at each step no text a player can see is the same in both
// languages, apart from names, numbers and a few words that are.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "table/GameManager.h"

namespace {

// Texts that are rightly the same in both languages.
const std::set<std::string> kSameWords = {"OK", "Menu", "Quandel"};
// Labels that show names: the promoted apps'.
const std::set<std::string> kNameLabels = {"txt_appName"};

// ASCII letters and the accented Latin ones (U+00C0 to U+024F, but × and ÷).
bool isLetter(char32_t c) {
    return (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// A word is two letters in a row: digits, times, sizes such as "576 × 1024",
// suit signs, arrows and one-letter icons read the same in any language.
bool hasWords(const std::string& text) {
    bool previousWasLetter = false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        char32_t c = lead;
        std::size_t length = 1;
        if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
            c = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            length = 2;
        } else if (lead >= 0x80) {  // three or four bytes: signs and symbols here
            c = 0x2000;
            length = (lead & 0xF0) == 0xE0 ? 3 : 4;
        }
        const bool letter = isLetter(c);
        if (letter && previousWasLetter) return true;
        previousWasLetter = letter;
        i += length;
    }
    return false;
}

using Texts = std::map<std::string, std::string>;  // label path -> text shown

void collectVisible(const engine::Node& n, const std::string& path, Texts& out) {
    int unnamed = 0;
    for (auto& child : n.children()) {
        if (!child->activeSelf()) continue;
        const std::string name = child->name().empty() ? "#" + std::to_string(unnamed++) : child->name();
        const std::string p = path.empty() ? name : path + "/" + name;
        if (auto* t = child->get<engine::Text>(); t && !t->text.empty()) out[p] = t->text;
        collectVisible(*child, p, out);
    }
}

struct Step {
    std::string name;
    std::function<void(ScreensFixture&)> act;
};

table::GameManager& table() { return *table::GameManager::instance; }

void openTable(ScreensFixture& s, bool solo) {
    s.eng->store().setInt("isSolo", solo ? 1 : 0);
    s.eng->store().setInt("LoadSolo", solo ? 1 : 0);
    s.open("gameScene");
    s.frames(70);
}

// Each step leaves what it opened on screen; popups close where a later step
// needs the screen under them.
const std::vector<Step>& walk() {
    static const std::vector<Step> steps = {
        {"splash", [](ScreensFixture& s) { s.open("splashScene"); }},
        {"menu with the rating prompt",
         [](ScreensFixture& s) {
             auto& store = s.eng->store();
             store.setInt("PlayedGames", 5);
             store.setInt("WonGames", 2);
             store.setInt("FewestMoves", 41);
             store.setInt("TimePlayed", 3725);
             store.setInt("ShortestWinTime", 300);
             s.open("menuScene");
             s.frames(10);
         }},
        {"menu", [](ScreensFixture& s) { s.call("_rateNo"), s.frames(10); }},
        {"play choice", [](ScreensFixture& s) { s.call("_playButton"), s.frames(10); }},
        {"statistics", [](ScreensFixture& s) { s.call("_closePlay"), s.call("_showStats"), s.frames(10); }},
        {"settings", [](ScreensFixture& s) { s.call("_hideStats"), s.call("_showSettings"), s.frames(10); }},
        {"rules from the menu", [](ScreensFixture& s) { s.call("_hideSettings"), s.call("_showHideHelp", {true}), s.frames(10); }},
        {"solo table", [](ScreensFixture& s) { openTable(s, true); }},
        {"fault panel before a reason", [](ScreensFixture& s) { table()._showQuandel(true), s.frames(10); }},
        {"fault panel", [](ScreensFixture& s) { table()._setReason(3), s.frames(2); }},
        {"no-call notices",
         [](ScreensFixture& s) {
             table()._showQuandel(false);
             table().noQuandel1->setActive(true);
             table().noQuandel2->setActive(true);
             s.frames(10);
         }},
        {"side menu", [](ScreensFixture& s) { s.call("_showSideMenu"), s.frames(10); }},
        {"restart question", [](ScreensFixture& s) { s.call("_replayTheGame"), s.frames(10); }},
        {"quit question", [](ScreensFixture& s) { s.call("_mainMenu"), s.frames(10); }},
        {"rules from the table", [](ScreensFixture& s) { s.call("_rules"), s.frames(10); }},
        {"win panel",
         [](ScreensFixture& s) {
             openTable(s, true);
             table().winner = 1;
             table().showWinPanel();
             s.frames(10);
         }},
        {"duel table", [](ScreensFixture& s) { openTable(s, false); }},
    };
    return steps;
}

std::vector<Texts> textsOfTheWalk(const std::string& language) {
    ScreensFixture screens(language, std::make_unique<engine::NullPlatform>());
    std::vector<Texts> seen;
    for (const Step& step : walk()) {
        step.act(screens);
        Texts texts;
        collectVisible(screens.eng->canvas(), "", texts);
        seen.push_back(std::move(texts));
    }
    return seen;
}

std::string labelName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(FrenchScreens, NoVisibleTextStaysEnglish) {
    const std::vector<Texts> english = textsOfTheWalk("en");
    const std::vector<Texts> french = textsOfTheWalk("fr");
    ASSERT_EQ(english.size(), french.size());
    std::size_t compared = 0;
    for (std::size_t i = 0; i < english.size(); ++i) {
        EXPECT_FALSE(french[i].empty()) << walk()[i].name;
        for (const auto& [path, text] : french[i]) {
            auto it = english[i].find(path);
            if (it == english[i].end()) continue;
            ++compared;
            if (it->second != text || !hasWords(text) || kSameWords.count(text) || kNameLabels.count(labelName(path)))
                continue;
            ADD_FAILURE() << walk()[i].name << ": '" << path << "' shows \"" << text << "\" in both languages";
        }
    }
    EXPECT_GT(compared, 150u) << "the walk saw too few texts to mean anything";
}

}  // namespace

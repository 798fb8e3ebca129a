// The labels of the game's layouts: every keyword they carry has a French
// text, and every label with words on it is translated unless it is known
// to stay as laid out.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "localisation/FrenchTexts.h"

namespace {

using nlohmann::json;

const std::filesystem::path kScreens = QUANDEL_TEST_DIR "/../assets/screens";

// Labels that rightly show the same text in both languages, or whose text
// the program composes in the device language.
const std::set<std::string> kSameInBothLanguages = {
    "txt_titleShadow", "txt_title", "txt_splashTitle",      // the game's name
    "txt_btn_closeQuandel",                                 // "OK"
    "txt_tRes1", "txt_tRes2", "txt_tRes3",                  // window sizes
    "txt_reason",                                           // fault reason, set by the table
    "txt_turnPasses", "txt_refusal1", "txt_refusal2",       // set by the table in the device language
    "txt_hint1", "txt_hint2",                               // set by the hint in the device language
    "txt_winTitle", "txt_moves", "txt_img_recordMoves", "txt_img_recordTime",
    "txt_btn_computerSpeed",                                // set by its setting in the device language
    "txt_btn_computerLevel",                                // set by its setting in the device language
    "txt_computerLevel",                                    // the computer's level on the table, set each frame
    "txt_btn_duelHints",                                    // set by its setting in the device language
    "txt_appName", "txt_otherApps", "txt_free",             // carousel, set from the feed and by language
    "txt_like", "txt_tweet",                                // social icons
};

// ASCII letters or accented Latin ones (UTF-8 lead bytes of U+00C0..U+027F);
// glyphs such as suit signs and arrows are no words.
bool hasLetters(const std::string& text) {
    for (unsigned char c : text)
        if (std::isalpha(c) || (c >= 0xC3 && c <= 0xC9)) return true;
    return false;
}

struct Label {
    std::string file;
    std::string english;
    std::optional<std::string> keyword;
};

void collect(const json& object, const std::string& file, std::multimap<std::string, Label>& labels) {
    if (object.contains("text")) {
        Label l{file, object["text"].value("text", ""), std::nullopt};
        for (const json& c : object.value("components", json::array()))
            if (c.value("type", "") == "Translation") l.keyword = c.value("keyworkd", "");
        labels.emplace(object.value("name", ""), l);
    }
    for (const json& child : object.value("children", json::array())) collect(child, file, labels);
}

std::multimap<std::string, Label> allLabels() {
    std::multimap<std::string, Label> labels;
    for (const auto& entry : std::filesystem::directory_iterator(kScreens)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        json doc = json::parse(in, nullptr, true, true);
        for (const json& object : doc["objects"]) collect(object, entry.path().filename().string(), labels);
    }
    return labels;
}

TEST(LayoutLabels, EveryKeywordHasAFrenchText) {
    auto labels = allLabels();
    ASSERT_GT(labels.size(), 50u);
    for (const auto& [name, label] : labels) {
        if (!label.keyword) continue;
        EXPECT_NE(localisation::frenchTextFor(*label.keyword), nullptr)
            << label.file << ": label '" << name << "' would be blank in French (keyword '" << *label.keyword << "')";
    }
}

TEST(LayoutLabels, EveryWordedLabelIsTranslatedOrKnownToStay) {
    for (const auto& [name, label] : allLabels()) {
        if (label.keyword || !hasLetters(label.english) || kSameInBothLanguages.count(name)) continue;
        ADD_FAILURE()
            << label.file << ": label '" << name << "' (\"" << label.english << "\") has no Translation keyword";
    }
}

}  // namespace

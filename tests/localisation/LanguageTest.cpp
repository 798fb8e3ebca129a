// The language test: French when the system language is French whatever
// the region, English for every other language and an undetermined one.
// The system language comes from --lang, else the platform's preferred
// locales, else LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Locale.h"

namespace {

// One row holds the inputs of a single language decision. An override of nullopt means no --lang
// was given, and a variable missing from env is unset, which is not the same as one present with
// an empty value.
struct Case {
    const char* what;
    std::optional<std::string> override;
    std::vector<std::string> preferred;
    std::map<std::string, std::string> env;
    bool french;
};

// Runs the decision on the row's data alone. The lambda stands in for the real getenv, so the
// result doesn't depend on the machine's own locale. It returns null for an unset variable, as
// getenv does, and its pointers refer to strings inside c, which outlives the call.
bool frenchFor(const Case& c) {
    auto getenv = [&](const char* name) -> const char* {
        auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    engine::Device device;
    device.language = engine::systemLanguage(c.override, c.preferred, getenv);
    return device.isFrench();
}

TEST(LanguageTest, FrenchWhateverTheRegionAndEnglishOtherwise) {
    // Most rows set two sources against each other, so that swapping their order changes the
    // answer. With LC_ALL en_GB and LC_MESSAGES fr_FR, for example, the answer is English only if
    // LC_ALL is read first.
    const std::vector<Case> cases = {
        {"--lang fr over an English system", "fr", {"en_US"}, {{"LANG", "en_US.UTF-8"}}, true},
        {"--lang en over a French system", "en", {"fr_FR"}, {{"LANG", "fr_FR.UTF-8"}}, false},
        {"preferred fr_CA", std::nullopt, {"fr_CA", "en"}, {}, true},
        {"preferred fr_BE", std::nullopt, {"fr_BE"}, {}, true},
        {"preferred fr-CH, dash form", std::nullopt, {"fr-CH"}, {}, true},
        {"preferred bare fr", std::nullopt, {"fr"}, {}, true},
        {"first preferred language wins", std::nullopt, {"de_DE", "fr_FR"}, {}, false},
        {"English in France is English", std::nullopt, {"en_FR"}, {}, false},
        {"Frisian is not French", std::nullopt, {"frr_DE"}, {}, false},
        {"LANG fr_CA with charset", std::nullopt, {}, {{"LANG", "fr_CA.UTF-8"}}, true},
        {"LANG fr_BE with modifier", std::nullopt, {}, {{"LANG", "fr_BE@euro"}}, true},
        {"LC_MESSAGES before LANG", std::nullopt, {}, {{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, true},
        {"LC_ALL before LC_MESSAGES", std::nullopt, {}, {{"LC_ALL", "en_GB.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, false},
        {"LANGUAGE list, first entry", std::nullopt, {}, {{"LANGUAGE", "fr_CA:en"}, {"LANG", "en_US.UTF-8"}}, true},
        {"empty LANGUAGE is skipped", std::nullopt, {}, {{"LANGUAGE", ""}, {"LANG", "fr_FR.UTF-8"}}, true},
        {"preferred locales before the environment", std::nullopt, {"en_US"}, {{"LANG", "fr_FR.UTF-8"}}, false},
        {"undetermined: nothing at all", std::nullopt, {}, {}, false},
        {"undetermined: C locale", std::nullopt, {"C"}, {{"LANG", "C.UTF-8"}}, false},
        {"undetermined: POSIX", std::nullopt, {}, {{"LC_ALL", "POSIX"}}, false},
        {"undetermined: garbage", std::nullopt, {"12_34"}, {{"LANG", "?"}}, false},
    };
    // EXPECT lets the remaining rows run after a failure, and the row's description tells which
    // rule broke.
    for (const Case& c : cases) EXPECT_EQ(frenchFor(c), c.french) << c.what;
}

// The code is the part before the region or charset, in lower case: "FR_be" gives "fr". A single
// letter or a part with a digit gives an empty string, so "C" and "fr1" name no language.
// Three-letter codes stay whole, which keeps "frr" from being cut down to "fr".
TEST(LanguageTest, LanguageCodeOfALocaleName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fr_CA.UTF-8", "fr"}, {"FR_be", "fr"}, {"fr", "fr"},  {"en_US", "en"}, {"C", ""},
        {"POSIX", ""},         {"", ""},        {"f", ""},     {"fr1", ""},     {"frr_DE", "frr"},
    };
    for (auto& [locale, language] : cases) EXPECT_EQ(engine::languageOf(locale), language) << locale;
}

}  // namespace

/*
 * Checks two plain functions against tables of inputs: one writes a count of seconds as hours,
 * minutes and seconds, the other decides when the rating prompt is due. No scene or store is
 * opened; the log sink is the one piece of shared state touched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "menus/RatingPrompt.h"
#include "menus/TimeText.h"

using menus::ratingPromptDue;
using menus::hoursMinutesSecondsText;

TEST(TimeText, HoursMinutesSecondsWithTwoDigitsEachAndUnlimitedHours) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // 3725 is 1 x 3600 + 2 x 60 + 5, hence 01:02:05. From 360000 on the hours simply grow a third
    // digit instead of wrapping.
    for (const Case& c : std::vector<Case>{{0, "00:00:00"},
                                           {9, "00:00:09"},
                                           {10, "00:00:10"},
                                           {59, "00:00:59"},
                                           {60, "00:01:00"},
                                           {3599, "00:59:59"},
                                           {3725, "01:02:05"},
                                           {36000, "10:00:00"},
                                           {359999, "99:59:59"},
                                           {360000, "100:00:00"},
                                           {2147483647, "596523:14:07"}})
        EXPECT_EQ(hoursMinutesSecondsText(c.seconds), c.text) << c.seconds << " s";
}

TEST(TimeText, NegativeCountFromADamagedStoreIsLoggedAndShownAsZero) {
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(hoursMinutesSecondsText(-5), "00:00:00");
    // The sink writes into a local vector by reference, so the previous one must be back before
    // that vector goes out of scope.
    engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("-5"), std::string::npos) << lines[0];
}

TEST(RatingPrompt, AtPositiveMultiplesOfFiveUntilAnsweredYesOrNever) {
    struct Case {
        int playedGames, neverRate;
        bool due;
    };
    // 0 and -5 divide by five too but are not positive, and a NeverRate of 2 silences the prompt
    // just as 1 does.
    for (const Case& c : std::vector<Case>{{0, 0, false},
                                           {1, 0, false},
                                           {4, 0, false},
                                           {5, 0, true},
                                           {6, 0, false},
                                           {10, 0, true},
                                           {15, 0, true},
                                           {5, 1, false},
                                           {10, 1, false},
                                           {-5, 0, false},
                                           {5, 2, false}})
        EXPECT_EQ(ratingPromptDue(c.playedGames, c.neverRate), c.due)
            << "PlayedGames " << c.playedGames << ", NeverRate " << c.neverRate;
}

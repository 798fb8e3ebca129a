/*
 * Sends messages through the log and reads what arrives at a sink put in for the test. The first
 * test covers which levels pass with the trace on and off, the second how long, broken or
 * non-ASCII text is turned into one line. Trace setting and sink belong to the whole process, so a
 * small guard object changes them and puts them back when its scope ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

using engine::LogLevel;

// Captures what the log lets through, with the trace set as asked.
struct Captured {
    // The sink holds a pointer to this object, so it must stay where it was made: a copied or
    // moved one would leave the sink writing to the old place.
    explicit Captured(bool trace) : previousTrace(engine::setTraceEnabled(trace)) {
        previousSink = engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    // Runs before the members are destroyed, so the sink is gone from the log before the list it
    // writes to. The next test finds the settings as they were.
    ~Captured() {
        engine::setLogSink(std::move(previousSink));
        engine::setTraceEnabled(previousTrace);
    }
    std::vector<std::string> lines;
    bool previousTrace;
    engine::LogSink previousSink;
};

TEST(Log, TheTraceIsOffUnlessAskedForWarningsAndErrorsAlwaysPass) {
    EXPECT_FALSE(engine::traceEnabled()) << "the trace starts off";
    for (bool trace : {false, true}) {
        Captured log(trace);
        engine::logTrace("Getting the card on touch.");
        engine::logWarning("store: cannot write");
        engine::logError("cannot start SDL events");
        std::vector<std::string> expected = {"store: cannot write", "cannot start SDL events"};
        // The trace message was logged first, so it belongs at the front.
        if (trace) expected.insert(expected.begin(), "Getting the card on touch.");
        EXPECT_EQ(log.lines, expected) << "trace " << trace;
    }
}

TEST(Log, EveryMessageIsOneLineOfBoundedLength) {
    const std::string huge(100000, 'v');
    std::string accents;
    while (accents.size() < 1000) accents += "é";  // two bytes each: a cut must not split one
    struct Case {
        std::string text;
        std::string expectedStart;
    };
    // In the third case each control character becomes one space: the line feed gives one, "\r\t"
    // gives two. The length therefore stays the same, which is checked below.
    const Case cases[] = {
        {"short line", "short line"},
        {"key '" + huge + "'", "key 'vvvv"},
        {"integrity check failed: *** in database main ***\nOn tree page 9\r\tcell", "integrity check failed: *** in database main *** On tree page 9  cell"},
        {accents, "éé"},
    };
    Captured log(false);
    for (const Case& c : cases) engine::logWarning(c.text);
    ASSERT_EQ(log.lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string& line = log.lines[i];
        EXPECT_LE(line.size(), engine::kMostLogLineChars) << i;
        EXPECT_EQ(line.rfind(cases[i].expectedStart, 0), 0u) << line;
        // Plain char may be signed, and the bytes of an accented letter would then count as
        // negative and fail.
        for (char ch : line) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << i;
        if (cases[i].text.size() > engine::kMostLogLineChars) {
            // The note gives the full length in bytes. The key case has 5 + 100000 + 1, so it must
            // say "100006 characters, cut".
            EXPECT_NE(line.find(std::to_string(cases[i].text.size()) + " characters, cut"), std::string::npos) << line;
            const std::string kept = line.substr(0, line.find(" ... ("));
            EXPECT_EQ(cases[i].text.compare(0, kept.size(), kept), 0) << "a cut keeps whole UTF-8 characters: " << line;
            // A lead byte has its two top bits set: é is C3 A9, and C3 & C0 gives C0 while A9 & C0
            // gives 80. A line ending in C3 has lost half a letter.
            EXPECT_NE(static_cast<unsigned char>(kept.back()) & 0xC0, 0xC0u) << "no lead byte left without its tail";
        } else {
            EXPECT_EQ(line.size(), cases[i].text.size()) << "a short line keeps its length";
        }
    }
}

}  // namespace

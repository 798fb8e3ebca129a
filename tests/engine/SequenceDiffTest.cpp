// The shortest edit between two key sequences, as the drawing uses it.
#include <gtest/gtest.h>

#include "engine/SequenceDiff.h"

namespace {

using engine::diffSequences;
using Keys = std::vector<uint64_t>;
using Indices = std::vector<std::size_t>;

TEST(SequenceDiff, FindsTheShortestEdit) {
    struct Case {
        const char* what;
        // Removed holds indices into before, added holds indices into after, both ascending.
        Keys before, after;
        Indices removed, added;
    };
    // A move counts as one removal and one addition: key 2 leaves index 1 and comes back at index
    // 4. With repeated keys several edits are equally short; the table expects index 1 to go,
    // leaving {1, 2, 1}, and a 1 to be added at index 3.
    const Case cases[] = {
        {"same", {1, 2, 3}, {1, 2, 3}, {}, {}},
        {"both empty", {}, {}, {}, {}},
        {"from nothing", {}, {4, 5}, {}, {0, 1}},
        {"to nothing", {4, 5}, {}, {0, 1}, {}},
        {"one changed in the middle", {1, 2, 3, 4}, {1, 2, 9, 4}, {2}, {2}},
        {"moved to the end", {1, 2, 3, 4, 5}, {1, 3, 4, 5, 2}, {1}, {4}},
        {"two apart", {1, 2, 3, 4, 5, 6}, {7, 2, 3, 4, 5, 8}, {0, 5}, {0, 5}},
        {"inserted", {1, 2, 3}, {1, 2, 7, 3}, {}, {2}},
        {"repeated keys", {1, 1, 2, 1}, {1, 2, 1, 1}, {1}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = diffSequences(c.before, c.after, 64);
        ASSERT_FALSE(d.tooLong);
        EXPECT_EQ(d.removed, c.removed);
        EXPECT_EQ(d.added, c.added);
    }
}

TEST(SequenceDiff, LongEditIsReportedAsTooLong) {
    Keys before, after;
    // The sequences share no key, so the edit needs 100 removals and 100 additions: far over a
    // limit of 50, within one of 200.
    for (uint64_t i = 0; i < 100; ++i) before.push_back(i), after.push_back(1000 + i);
    EXPECT_TRUE(diffSequences(before, after, 50).tooLong);
    auto d = diffSequences(before, after, 200);
    EXPECT_FALSE(d.tooLong);
    EXPECT_EQ(d.removed.size(), 100u);
    EXPECT_EQ(d.added.size(), 100u);
}

}  // namespace

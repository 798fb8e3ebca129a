/*
 * Covers the everyday behaviour of KeyValueStore: typed reads with fallbacks, and what reaches the
 * file and comes back from it. The first tests use an empty path and stay in memory. The others
 * run once with a background writer and once with writes on the calling thread, and both must give
 * the same results. Values are set, endFrame closes a frame, and flush or the destructor waits
 * until it is written; then the tests count rows or open the file again.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using Mode = KeyValueStore::WriterMode;
using store_test::LogCapture;
using store_test::TempDir;

TEST(KeyValueStore, ReadsGiveTheFallbackForMissingKeysAndOtherTypes) {
    KeyValueStore store("");  // memory only
    store.setInt("lives", 3);
    store.setFloat("volume", 0.5f);
    store.setString("name", "Ada");

    EXPECT_EQ(store.getInt("lives", -1), 3);
    EXPECT_EQ(store.getFloat("volume", -1), 0.5f);
    EXPECT_EQ(store.getString("name", "?"), "Ada");

    // A read does not convert: an int asked for as a float, or a text as an int, gives the
    // fallback just like a missing key.
    EXPECT_EQ(store.getInt("volume", -1), -1);
    EXPECT_EQ(store.getInt("name", -1), -1);
    EXPECT_EQ(store.getFloat("lives", -1), -1);
    EXPECT_EQ(store.getString("lives", "?"), "?");
    EXPECT_EQ(store.getInt("missing", 42), 42);
    EXPECT_FALSE(store.hasKey("missing"));

    store.setString("lives", "three");  // a set replaces the type too
    EXPECT_EQ(store.getInt("lives", -1), -1);
    EXPECT_EQ(store.getString("lives"), "three");
    store.deleteKey("lives");
    EXPECT_FALSE(store.hasKey("lives"));
    store.setInt("lives", 4);
    EXPECT_EQ(store.getInt("lives"), 4);
    // "lives", "volume" and "name"; the deleted key counts again because it was set once more.
    EXPECT_EQ(store.all().size(), 3u);
}

TEST(KeyValueStore, NaNIsRefusedWithALogLine) {
    LogCapture log;
    KeyValueStore store("");
    store.setFloat("speed", 2.0f);
    // The refused value must leave the earlier 2.0 in place rather than clear the key.
    store.setFloat("speed", std::nanf(""));
    EXPECT_EQ(store.getFloat("speed"), 2.0f);
    EXPECT_EQ(log.count("NaN"), 1);
}

class KeyValueStoreOnDisk : public ::testing::TestWithParam<Mode> {
protected:
    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path file = dir / "settings.db";
};

TEST_P(KeyValueStoreOnDisk, ValuesTypesAndDeletesSurviveARestart) {
    // The length is given because the text has a zero byte inside: 3 letters, 2 bytes for the
    // accented one, the zero and 4 letters make 10. Without it the string would end at the zero.
    const std::string awkward("caf\xc3\xa9\0tail", 10);
    {
        KeyValueStore store(file, GetParam());
        store.setInt("min", std::numeric_limits<int32_t>::min());
        store.setInt("max", std::numeric_limits<int32_t>::max());
        store.setFloat("tenth", 0.1f);
        store.setFloat("negzero", -0.0f);
        store.setFloat("inf", std::numeric_limits<float>::infinity());
        store.setString("awkward", awkward);
        store.setString("empty", "");
        store.setInt("doomed", 1);
        store.setInt("shifty", 5);
        store.endFrame();
    }
    {
        KeyValueStore store(file, GetParam());
        ASSERT_EQ(store.all().size(), 9u);
        store.deleteKey("doomed");
        store.setString("shifty", "five");
        // No endFrame: the destructor must save what is pending.
    }
    KeyValueStore store(file, GetParam());
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getFloat("tenth"), 0.1f);
    // Negative zero compares equal to zero, so only the sign bit shows that it survived; the
    // fallback of 1 makes a missing key fail.
    EXPECT_TRUE(std::signbit(store.getFloat("negzero", 1.0f)));
    EXPECT_EQ(store.getFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.getString("awkward"), awkward);
    EXPECT_TRUE(store.hasKey("empty"));
    // The "?" tells a stored empty text from a key that was lost.
    EXPECT_EQ(store.getString("empty", "?"), "");
    EXPECT_FALSE(store.hasKey("doomed"));
    EXPECT_EQ(store.getInt("shifty", -1), -1);
    EXPECT_EQ(store.getString("shifty"), "five");
    // Nine were saved and "doomed" is gone; "shifty" changed its type but is still one key.
    EXPECT_EQ(store.all().size(), 8u);
}

TEST_P(KeyValueStoreOnDisk, WritesOnlyTheKeysWhoseValueChanged) {
    KeyValueStore store(file, GetParam());
    // Gives the first `changed` keys 100 + i and the rest i: with 2, k0 is 100, k1 is 101 and k2
    // stays 2.
    auto setTen = [](KeyValueStore& s, int changed) {
        for (int i = 0; i < 10; ++i) s.setInt("k" + std::to_string(i), i < changed ? 100 + i : i);
    };
    setTen(store, 0);
    store.endFrame();
    store.flush();
    ASSERT_EQ(store.rowsWritten(), 10u);

    struct Frame {
        const char* what;
        std::function<void(KeyValueStore&)> change;
        uint64_t rows;
    };
    // The frames build on one another, so their order matters. What counts is the difference
    // between the start and the end of a frame: k5 going to 7 and back to 5 writes nothing, 50
    // sets of k4 write one row, and k8 deleted and set to 80 is one row, not two. Deleting a
    // stored key counts as a row, and so does k3 turning from int 3 to float 3.
    const Frame frames[] = {
        {"same values again", [&](KeyValueStore& s) { setTen(s, 0); }, 0},
        {"two of ten changed", [&](KeyValueStore& s) { setTen(s, 2); }, 2},
        {"changed and set back in one frame", [](KeyValueStore& s) { s.setInt("k5", 7); s.setInt("k5", 5); }, 0},
        {"added and deleted in one frame", [](KeyValueStore& s) { s.setInt("new", 1); s.deleteKey("new"); }, 0},
        {"delete of a missing key", [](KeyValueStore& s) { s.deleteKey("never"); }, 0},
        {"delete of a stored key", [](KeyValueStore& s) { s.deleteKey("k9"); }, 1},
        {"deleted and set again in one frame", [](KeyValueStore& s) { s.deleteKey("k8"); s.setInt("k8", 80); }, 1},
        {"same number, other type", [](KeyValueStore& s) { s.setFloat("k3", 3.0f); }, 1},
        {"many sets of one key", [](KeyValueStore& s) { for (int v = 0; v < 50; ++v) s.setInt("k4", v); }, 1},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        // The counter runs on over the store's life, so each frame is measured as a difference.
        const uint64_t before = store.rowsWritten();
        frame.change(store);
        store.endFrame();
        store.flush();
        EXPECT_EQ(store.rowsWritten() - before, frame.rows);
    }

    // The first store is still open here; the last flush has already put its changes where a
    // second one can read them.
    KeyValueStore reopened(file, GetParam());
    EXPECT_EQ(reopened.getInt("k0"), 100);
    EXPECT_EQ(reopened.getInt("k5"), 5);
    EXPECT_EQ(reopened.getFloat("k3"), 3.0f);
    EXPECT_EQ(reopened.getInt("k4"), 49);
    EXPECT_FALSE(reopened.hasKey("k9"));
    EXPECT_EQ(reopened.getInt("k8"), 80);
    EXPECT_FALSE(reopened.hasKey("new"));
}

// Frames far faster than the disk queue up and get merged; the file must
// still end with the last frame.
TEST_P(KeyValueStoreOnDisk, BurstOfFramesEndsWithTheLastFrameOnDisk) {
    {
        KeyValueStore store(file, GetParam());
        for (int frame = 1; frame <= 200; ++frame) {
            // The value holds both frame and key, so an old frame left in the file shows: frame
            // 200 gives key 7 the value 200007.
            for (int key = 0; key < 50; ++key) store.setInt("key" + std::to_string(key), frame * 1000 + key);
            // Mixes deletes into the queue. The last one is in frame 196, for key 46, and frame
            // 197 sets it again; so all 50 keys exist at the end, and a delete applied out of
            // order would show.
            if (frame % 7 == 0) store.deleteKey("key" + std::to_string(frame % 50));
            store.endFrame();
        }
    }
    // The first store's destructor has to write out what was still queued, as no flush was called.
    KeyValueStore store(file, GetParam());
    for (int key = 0; key < 50; ++key) EXPECT_EQ(store.getInt("key" + std::to_string(key)), 200000 + key);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyValueStoreOnDisk, ::testing::Values(Mode::BackgroundThread, Mode::SameThread),
                         [](const auto& info) {
                             return std::string(info.param == Mode::BackgroundThread ? "Background" : "SameThread");
                         });

}  // namespace

/*
 * Feeds KeyValueStore files it cannot use and checks that it moves them aside unchanged, says so
 * in one log line and carries on with an empty store. A table of damages makes the bad files, and
 * one parameterised test opens each of them, writes a value and opens the new file again. Two more
 * tests cover the wording for a failed integrity check and a file of zero length, which is not
 * damage. Each test has its own folder, so the copies found there come from that test alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/store/KeyValueStore.h"
#include "store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using namespace store_test;

// The same seed gives the same bytes on each run, so a failing case can be repeated.
std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(rng());
    return bytes;
}

// Relies on the destructor to save, so the file is complete and closed when this returns and the
// caller can cut or overwrite it.
void writeRealStore(const fs::path& file, int keys) {
    KeyValueStore store(file, KeyValueStore::WriterMode::SameThread);
    for (int i = 0; i < keys; ++i) store.setString("player.record." + std::to_string(i), "some saved text " + std::to_string(i));
}

// The table as the store expects it, so that in the cases using it the inserted row is the only
// thing wrong.
const char* kGoodSchema = "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value);";

struct Damage {
    const char* name;
    // Called with a path where no file exists yet; it must leave the damaged file there.
    std::function<void(const fs::path&)> make;
};

// From files that are no database at all, through cut ones and foreign tables, to a right table
// with one bad row. In those rows type 0 goes with an int and 1 with a float; 5000000000 does not
// fit, as a 32-bit int ends at 2147483647.
const Damage kDamages[] = {
    {"GarbageBytesWithGarbageWal",
     [](const fs::path& f) {
         writeBytes(f, randomBytes(8192, 1));
         writeBytes(f.string() + "-wal", randomBytes(4096, 2));
     }},
    {"TruncatedToHalf",
     [](const fs::path& f) {
         writeRealStore(f, 700);
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"TruncatedInsideTheHeader",
     [](const fs::path& f) {
         writeRealStore(f, 10);
         // SQLite's file header is 100 bytes long, so 60 bytes end in the middle of it.
         fs::resize_file(f, 60);
     }},
    {"TextFile", [](const fs::path& f) { writeBytes(f, "these are my notes, not a database\n"); }},
    {"WrongColumns", [](const fs::path& f) { execSql(f, "CREATE TABLE kv(k, v); INSERT INTO kv VALUES('a', 1);"); }},
    {"SomeoneElsesDatabase", [](const fs::path& f) { execSql(f, "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
    {"TextWhereAnIntBelongs",
     [](const fs::path& f) { execSql(f, std::string(kGoodSchema) + "INSERT INTO kv VALUES('lives', 0, 'three');"); }},
    {"UnknownTypeCode", [](const fs::path& f) { execSql(f, std::string(kGoodSchema) + "INSERT INTO kv VALUES('x', 7, 1);"); }},
    {"IntOutOfRange",
     [](const fs::path& f) { execSql(f, std::string(kGoodSchema) + "INSERT INTO kv VALUES('x', 0, 5000000000);"); }},
    {"NullFloat", [](const fs::path& f) { execSql(f, std::string(kGoodSchema) + "INSERT INTO kv VALUES('x', 1, NULL);"); }},
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsSetAsideLoggedAndTheStoreStartsEmptyAndWorks) {
    TempDir dir;
    const fs::path file = dir / "kv.db";
    GetParam().make(file);
    // Read before the store opens the file, as the copy set aside must match these bytes.
    const std::string original = readBytes(file);
    const bool hadWal = fs::exists(file.string() + "-wal");

    {
        LogCapture log;
        KeyValueStore store(file);
        EXPECT_TRUE(store.all().empty());

        const std::vector<fs::path> aside = damagedCopies(dir.path(), "kv.db");
        // Asserted, because the lines below use the first entry.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readBytes(aside[0]) == original) << "the file set aside differs from the damaged one";
        // Checked both ways: a WAL must move along with its database, and none may appear where
        // there was none.
        EXPECT_EQ(fs::exists(aside[0].string() + "-wal"), hadWal);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("moved it to " + aside[0].string()), std::string::npos) << log.lines()[0];

        // Saved by the destructor at the end of this block, into the new file that took the
        // damaged one's place.
        store.setInt("after", 5);
    }

    LogCapture log;
    KeyValueStore store(file);
    EXPECT_EQ(store.getInt("after"), 5);
    // Only the new key is there and nothing is logged, so the replacement opens as a healthy file
    // and nothing of the old one came back.
    EXPECT_EQ(store.all().size(), 1u);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite reports each fault of a scrambled page on a line of its own, under
// a heading; the log line names the first fault, on one line.
TEST(DamagedFile, AFailedIntegrityCheckIsQuotedByItsFirstFault) {
    TempDir dir;
    const fs::path file = dir / "kv.db";
    writeRealStore(file, 2000);
    std::string bytes = readBytes(file);
    // The noise goes into pages 5 to 9 counted from 0, so the file must be longer than 10 pages of
    // 4096 bytes, or 40960 bytes.
    ASSERT_GT(bytes.size(), 10u * 4096);
    const std::string noise = randomBytes(32, 3);
    // Page 5 starts at byte 20480 and is overwritten from 20488. Skipping 8 bytes leaves the
    // header of a leaf page whole while its cell pointers turn to noise. The length does not
    // change, so the file is not seen as cut.
    for (size_t page = 5; page < 10; ++page) bytes.replace(page * 4096 + 8, noise.size(), noise);
    writeBytes(file, bytes);

    LogCapture log;
    KeyValueStore store(file);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    // The line must quote the first fault, leave out SQLite's heading and be short enough not to
    // be cut.
    EXPECT_NE(line.find("integrity check failed: On tree page "), std::string::npos) << line;
    EXPECT_EQ(line.find("*** in database"), std::string::npos) << line;
    EXPECT_EQ(line.find(" characters, cut"), std::string::npos) << line;
}

TEST(DamagedFile, AnEmptyFileIsJustAnEmptyStore) {
    TempDir dir;
    writeBytes(dir / "kv.db", "");
    LogCapture log;
    KeyValueStore store(dir / "kv.db");
    store.setInt("a", 1);
    store.endFrame();
    store.flush();
    // The value must reach the disk: a store that had quietly stayed in memory would also log
    // nothing and set nothing aside.
    EXPECT_EQ(store.rowsWritten(), 1u);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(damagedCopies(dir.path(), "kv.db").empty());
}

}  // namespace

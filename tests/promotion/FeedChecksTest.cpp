// Feed text at the border: identifiers, file names, ranks, log quoting and
// the mapping of feed keys to Link fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "promotion/FeedChecks.h"
#include "promotion/LinkReader.h"

namespace {

using namespace promotion;

// An identifier needs at least two non-empty parts joined by single dots, made of ASCII letters,
// digits and underscores. A part may start with a digit, as in com.2048.app, but a hyphen is
// refused.
TEST(FeedChecks, PackageIdentifiers) {
    for (const char* good : {"com.orvenne.quandel", "a.b", "com.Orvenne_2.x9", "com.2048.app"})
        EXPECT_TRUE(isPackageIdentifier(good)) << good;
    for (const char* bad : {"", "null", "orvenne", "com..x", ".com.x", "com.x.", "com/x.y", "com.x?y=1", "https://x.y",
                            "com.x y", "com.x\n", "com.x-y", "c\xc3\xb6m.x", "com.x%2F"})
        EXPECT_FALSE(isPackageIdentifier(bad)) << bad;
    // Well formed but 256 characters long, so only its length can get it refused.
    EXPECT_FALSE(isPackageIdentifier("a." + std::string(254, 'b')));
}

// The name is joined to a base address, so separators, colons, queries, fragments and percent
// signs are refused, as are a leading dot and a double dot. An extension is not required.
TEST(FeedChecks, PlainFileNames) {
    for (const char* good : {"klondike.png", "icon_2-x.PNG", "a"}) EXPECT_TRUE(isPlainFileName(good)) << good;
    for (const char* bad : {"", ".png", "..", "../a.png", "a..png", "a/b.png", "a\\b.png", "https:x.png",
                            "//evil/x.png", "x.png?y", "x.png#y", "%2e%2e%2fx.png", "a b.png", "x.png\r\n"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

TEST(FeedChecks, DecimalRanks) {
    // One sign and leading zeros are allowed. The lowest value is a case of its own, because its
    // digits without the sign exceed the int32_t range.
    const std::pair<const char*, int32_t> good[] = {
        {"0", 0}, {"5", 5}, {"-5", -5}, {"+7", 7}, {"007", 7}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}};
    // An empty optional equals no number, so a failed parse fails here as well.
    for (auto [text, value] : good) EXPECT_EQ(parseDecimalInt32(text), value) << text;
    // Numbers one past either end are refused, not wrapped or clamped.
    for (const char* bad : {"", "-", "+", "++1", "+-1", "1.0", "1e3", " 1", "1 ", "0x10", "2147483648", "-2147483649",
                            "one", "\xd9\xa3"})
        EXPECT_FALSE(parseDecimalInt32(bad).has_value()) << bad;
}

TEST(FeedChecks, LoggedTextIsQuotedEscapedAndShort) {
    // The expected text is a raw string, so its backslashes are literal: the newline must come out
    // as the four characters \x0a.
    EXPECT_EQ(quotedForLog("a\"b\\c\n\x1b"), R"("a\"b\\c\x0a\x1b")");
    const std::string longText(100, 'x');
    EXPECT_EQ(quotedForLog(longText), "\"" + std::string(60, 'x') + "...\"");
    // Cut between characters, never inside one: 59 'x' then a two-byte letter.
    const std::string accented = std::string(59, 'x') + "\xc3\xa9" + "tail";
    // The letter takes bytes 60 and 61; it is kept whole and only "tail" gives way to the dots.
    EXPECT_EQ(quotedForLog(accented), "\"" + std::string(59, 'x') + "\xc3\xa9...\"");
}

TEST(FeedChecks, EveryKeyFillsItsOwnField) {
    // The values all differ, so two swapped fields cannot go unnoticed.
    const nlohmann::json element = {
        {"name", "Name"},   {"rank", "-4"},   {"description", "Description"}, {"bundleIdA", "com.a.b"},
        {"bundleIdI", "I"}, {"productId", "P"}, {"iconiOS", "ios.png"},      {"iconAndroid", "android.png"},
        {"downloadiOS", "D"}, {"mac", "M"},   {"windows", "W"},              {"steam", "S"},
        {"playonline", "O"}, {"gamesroom", "G"}, {"points", 12}};
    std::string error;
    std::optional<Link> link = readLink(element, error);
    // Stops the test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(link) << error;
    EXPECT_EQ(link->Name(), "Name");
    EXPECT_EQ(link->Rank(), -4);
    EXPECT_EQ(link->Description(), "Description");
    EXPECT_EQ(link->BundelIdA(), "com.a.b");
    EXPECT_EQ(link->BundleIdI(), "I");
    EXPECT_EQ(link->ProductId(), "P");
    EXPECT_EQ(link->IconiOS(), "ios.png");
    EXPECT_EQ(link->IconAndroid(), "android.png");
    EXPECT_EQ(link->DownloadiOS(), "D");
    EXPECT_EQ(link->DownloadAndroid(), "");  // no feed key
    EXPECT_EQ(link->DownloadMac(), "M");
    EXPECT_EQ(link->DownloadWindows(), "W");
    EXPECT_EQ(link->DownloadSteam(), "S");
    EXPECT_EQ(link->DownloadGamesroom(), "G");
    EXPECT_EQ(link->DownloadPlayOnline(), "O");
    EXPECT_EQ(link->Points(), "12");  // a number in its text form

    nlohmann::json numericRank = element;
    // Rank may also be a JSON number; the copy leaves the text form "-4" in element untouched.
    numericRank["rank"] = 3;
    ASSERT_TRUE(readLink(numericRank, error)) << error;
    EXPECT_EQ(readLink(numericRank, error)->Rank(), 3);
}

}  // namespace

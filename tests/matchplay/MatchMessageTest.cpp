// The match's messages: what is written reads back, and every kind of bad
// body is refused with its reason before anything uses it.
#include <gtest/gtest.h>

#include "match/DisplayName.h"
#include "match/JoinCode.h"
#include "match/MatchMessage.h"

namespace {

using match::Kind;
using match::MatchMessage;

// Writes a move with its fields set, reads it back and compares, then checks that the written form
// fits the size limit that read is tested against below.
TEST(MatchMessage, WhatIsWrittenReadsBack) {
    MatchMessage m;
    m.kind = Kind::Move;
    m.from = match::Seat::Guest;
    m.seq = 17;
    // The value 12 is accepted here while 13 is refused in the table below, so the two tests hold
    // the upper bound from both sides.
    m.card = {2, 3, 12};
    m.source = "slotsExtra[5]";
    m.destination = "waste2";
    m.table = "0123456789abcdef";
    auto r = match::read(match::write(m));
    ASSERT_TRUE(r.message) << r.refusal;
    EXPECT_EQ(r.message->kind, Kind::Move);
    EXPECT_EQ(r.message->from, match::Seat::Guest);
    EXPECT_EQ(r.message->seq, 17);
    EXPECT_EQ(r.message->card.owner, 2);
    EXPECT_EQ(r.message->card.value, 12);
    EXPECT_EQ(r.message->source, "slotsExtra[5]");
    EXPECT_EQ(r.message->destination, "waste2");
    EXPECT_LE(match::write(m).size(), match::kMostMessageBytes);
}

TEST(MatchMessage, BadBodiesAreRefusedWithTheirReason) {
    // The fields of a good move without the opening ones. The "names no pile" case cuts it just
    // before hand1 and puts hand9 there, so the source pile is the only thing wrong.
    const std::string move = R"("card":{"o":1,"s":2,"v":8},"from_pile":"hand1","to_pile":"waste2","table":"x")";
    struct Case {
        std::string body;
        const char* reason;
    };
    // The reasons are matched as parts of the refusal, so its wording around them may change. The
    // "too large" body is 600 spaces and "{}", 602 bytes of otherwise readable JSON, so size alone
    // must refuse it.
    const Case cases[] = {
        {"not json at all", "not JSON"},
        {"[1,2]", "not an object"},
        {std::string(600, ' ') + "{}", "too large"},
        {R"({"v":2,"t":"pass","from":"host","s":1,"table":"x"})", "protocol version"},
        {R"({"v":1,"t":"shout","from":"host","s":1})", "unknown kind"},
        {R"({"v":1,"t":"pass","from":"judge","s":1,"table":"x"})", "no seat"},
        {R"({"v":1,"t":"pass","from":"host","table":"x"})", "no 's'"},
        {R"({"v":1,"t":"pass","from":"host","s":0,"table":"x"})", "'s' out of range"},
        {R"({"v":1,"t":"pass","from":"host","s":"1","table":"x"})", "not a whole number"},
        {R"({"v":1,"t":"pass","from":"host","s":1,"table":"x","extra":1})", "unexpected field"},
        {R"({"v":1,"t":"move","from":"host","s":1,)" + move.substr(0, move.find("hand1")) + R"(hand9","to_pile":"waste2","table":"x"})", "names no pile"},
        {R"({"v":1,"t":"move","from":"host","s":1,"card":{"o":3,"s":2,"v":8},"from_pile":"hand1","to_pile":"waste2","table":"x"})", "'o' out of range"},
        {R"({"v":1,"t":"move","from":"host","s":1,"card":{"o":1,"s":2,"v":13},"from_pile":"hand1","to_pile":"waste2","table":"x"})", "'v' out of range"},
        {R"({"v":1,"t":"deal","from":"host","s":1,"seed":-4,"rules":1,"match":"m"})", "'seed' out of range"},
        {R"({"v":1,"t":"deal","from":"host","s":1,"seed":4,"rules":1,"match":""})", "without a match id"},
        {R"({"v":1,"t":"hello","from":"guest","name":")" + std::string(100, 'a') + R"(","received":0,"match":""})", "too long"},
    };
    for (const Case& c : cases) {
        auto r = match::read(c.body);
        EXPECT_FALSE(r.message) << c.body;
        EXPECT_NE(r.refusal.find(c.reason), std::string::npos) << c.body << " -> " << r.refusal;
    }
    // The same move fields behind a proper start are accepted, which shows that the refusals above
    // come from the one changed part.
    EXPECT_TRUE(match::read(R"({"v":1,"t":"move","from":"host","s":1,)" + move + "}").message);
}

TEST(JoinCode, HasSixCharactersWithoutLookAlikesAndReadsAsTyped) {
    for (int i = 0; i < 200; ++i) {
        std::string code = match::newJoinCode();
        ASSERT_EQ(code.size(), match::kJoinCodeLength);
        // The five characters that are easily mistaken for one another may not turn up in any of
        // the 200 codes.
        for (char ch : code) EXPECT_EQ(std::string("01OIL").find(ch), std::string::npos) << code;
        EXPECT_EQ(match::readJoinCode(code), code);
    }
    // Spaces and dashes are dropped and letters raised to capitals: "ab2 c-d3" becomes AB2CD3.
    EXPECT_EQ(match::readJoinCode("ab2 c-d3"), "AB2CD3");
    // In turn: empty, five characters, seven, an O, a 1, a letter outside ASCII, and seven once
    // the spaces are gone. The accented one is six bytes long, so counting bytes would not catch
    // it; its literal is split because 23 would otherwise be read as part of the hex escape.
    for (const char* bad : {"", "ABC23", "ABC2345", "ABC2O3", "ABC213", "AB\xC3\xA9" "23", "ABC 2 3 4 5"})
        EXPECT_FALSE(match::readJoinCode(bad)) << bad;
    EXPECT_EQ(match::roomOf("AB2CD3"), "quandel-ab2cd3");
}

TEST(DisplayName, KeepsAShortPlainNameAndDropsTheRest) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Runs of blanks shrink to one space and outer ones go, while control characters and markup
    // signs vanish: after "Bob" the newline and tab give one space, and the escape and its bracket
    // disappear, leaving "31mred". A name that is not valid UTF-8 is emptied as a whole, not
    // repaired.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"  Zoé   Martin ", "Zoé Martin"},
        {"<script>alert(1)</script>", "scriptalert1script"},
        {"Bob\n\t\x1b[31mred", "Bob 31mred"},
        {"a\xE2\x80\xAE" "evil", "aevil"},                      // a right-to-left override
        {"\xF0\x9F\x98\x80 smile", "smile"},                     // a pictograph
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},  // 20 characters
        {"\xC3\x28 broken", ""},                                 // not UTF-8
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(match::filterDisplayName(c.typed), c.shown) << c.typed;
}

}  // namespace

// The carousel against a real feed server on loopback: what it shows, what
// its slots open, and how it treats feeds and icons it cannot use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "CarouselFixture.h"
#include "promotion/DefaultApps.h"
#include "promotion/SocialPages.h"

namespace {

using namespace carouseltest;
using ::testing::ElementsAre;
using ::testing::IsSubsetOf;
using nlohmann::json;

// Only bundleIdA differs from what app(name) builds, so when such an entry is left out or logged,
// that identifier is the reason.
App withId(const std::string& name, const std::string& bundleIdA) {
    App a = app(name);
    a.bundleIdA = bundleIdA;
    return a;
}

// The counterpart of withId for the icon file name; the identifier stays as app(name) made it.
App withIcon(const std::string& name, const std::string& iconAndroid) {
    App a = app(name);
    a.iconAndroid = iconAndroid;
    return a;
}

// Four eligible apps are the fewest the carousel goes on working with: one fewer and it hides
// itself for good, as the three-app test shows.
const std::vector<App> kFour = {app("alpha"), app("bravo"), app("charlie"), app("delta")};
// In the order of kFour, because some tests compare the whole list in sequence. The weighting test
// also pairs ranks with these names by index, so it can pass at most four ranks.
const std::vector<std::string> kFourNames = {"alpha", "bravo", "charlie", "delta"};

// Keeps order and duplicates, so a comparison with kFourNames also proves the order in which the
// feed was read.
std::vector<std::string> namesOf(const std::vector<promotion::Link>& links) {
    std::vector<std::string> names;
    for (const auto& link : links) names.push_back(link.Name());
    return names;
}

// Rebuilds the expected page from the name alone: "alpha" gives kStorePage + "com.orvenne.alpha".
// It therefore fits apps made by app(name), not those given another identifier by withId.
std::vector<std::string> storePagesOf(const std::vector<std::string>& names) {
    std::vector<std::string> pages;
    for (const auto& name : names) pages.push_back(kStorePage + "com.orvenne." + name);
    return pages;
}

// The tests run in two steps: openOn makes the first reading, refreshWith each later one. Both
// return only after settle(), so the checks that follow look at a finished reading and not at one
// still under way.
class CarouselTest : public CarouselFixture {
protected:
    // Opens the menu on this feed and waits for the reading and the icons.
    void openOn(const std::vector<App>& en, const std::vector<App>& fr = {}) {
        // Feed and icons must be on the server before open(), since opening the menu already makes
        // the first check.
        serveFeed(feed(en, fr));
        serveIcons(en);
        serveIcons(fr);
        open();
        ASSERT_TRUE(settle()) << logText();
    }

    // The next check reads `body`; waits for it and its icons.
    void refreshWith(const std::string& body) {
        // Replaces the feed body only. A test that brings in new apps has to serve their icons
        // itself before calling this; icons served earlier stay available.
        serveFeed(body);
        // The clock has to reach the check before settle() has a download to wait for. ASSERT_TRUE
        // returns from the function it stands in, so these helpers must be void, and a failure
        // here ends the helper and not the calling test.
        ASSERT_TRUE(advanceToNextCheck());
        ASSERT_TRUE(settle()) << logText();
    }

    // Depends on the order of the nodes in the scene: the badge is the slot's second child and the
    // text is the badge's first. Reordering them breaks this helper.
    std::string badgeText(int k) { return slotNode(k)->child(1)->child(0)->get<engine::Text>()->text; }
    std::string title() { return carousel().txtOrvenneOtherApps->text; }
    // Each slot adds 0 or 1, so the result runs from 0 to 3.
    int visibleSlots() {
        int n = 0;
        for (int k = 0; k < 3; ++k) n += slotNode(k)->activeInHierarchy();
        return n;
    }
};

// Of the seven entries, three must not be offered, which leaves exactly the four needed to keep
// the carousel visible. Which three of those get drawn is left to chance, so the test checks
// membership and distinctness and not fixed names.
TEST_F(CarouselTest, FourEligibleAppsFillTheSlotsWithThreeDifferentOnes) {
    const App self = withId("self", "com.orvenne.quandel");
    // The entries to leave out stand first, third and fifth, so the reading has to carry on past
    // each of them to find all four apps.
    openOn({withId("nothing", "null"), app("alpha"), withId("blank", ""), app("bravo"), self, app("charlie"),
            app("delta")});
    ASSERT_EQ(logged("skipped"), 0) << logText();  // intended skips are not faults

    EXPECT_EQ(namesOf(carousel().links), kFourNames);  // "null", empty and installed never offered
    std::vector<std::string> shown = shownNames();
    // A set drops duplicates, so a size of 3 means no app fills two slots.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u);
    EXPECT_THAT(shown, IsSubsetOf(kFourNames));
    std::vector<std::string> pictures = shownPictures();
    EXPECT_EQ(std::set<std::string>(pictures.begin(), pictures.end()).size(), 3u);
    for (const auto& picture : pictures) EXPECT_TRUE(eng->pictures().has(picture)) << picture;
    // One request for each shown app: its icon is not fetched a second time for the same reading.
    for (const auto& name : shown) EXPECT_EQ(server.hits(kIconPath + name + ".png"), 1) << name;

    EXPECT_THAT(handlersOf(0), ElementsAre("pressLeft"));
    EXPECT_THAT(handlersOf(1), ElementsAre("pressCenter"));
    EXPECT_THAT(handlersOf(2), ElementsAre("pressRight"));
    // Slot by slot comparison: the page opened by a slot must belong to the name shown on that
    // slot, not merely to one of the apps on offer.
    EXPECT_EQ(pressAll(), storePagesOf(shown));
    EXPECT_EQ(press(2, /*badge=*/true), storePagesOf(shown)[2]);

    EXPECT_EQ(title(), "ORVENNE'S OTHER APPS");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(badgeText(k), "FREE");
    EXPECT_EQ(carousel().language, "EN");
}

TEST_F(CarouselTest, ExactlyThreeEligibleAppsHideTheCarouselForGood) {
    // Five entries, of which the "null" identifier and the installed game do not count, so three
    // remain.
    openOn({app("alpha"), withId("nothing", "null"), app("bravo"), withId("self", "com.orvenne.quandel"),
            app("charlie")});

    EXPECT_FALSE(carouselNode()->activeSelf());
    EXPECT_EQ(logged("only 3 apps to offer; carousel hidden"), 1);
    // Three whole intervals pass, time enough for three more checks. The feed's hit count stays at
    // the 1 of the first reading, so hiding also ends the checks.
    advance(3 * carousel().timeToRefresh);
    settle();
    EXPECT_EQ(server.hits(kFeedPath), 1);
}

TEST_F(CarouselTest, FrenchDeviceReadsTheFrenchListAndTexts) {
    // Has to be set before the menu opens, because the first reading already picks its list by
    // language.
    eng->device().language = "fr";
    const std::vector<App> french = {app("as"), app("belote"), app("coinche"), app("dame")};
    // Both lists are served and share no name, so a single name from the English list would show
    // that the wrong one was read.
    openOn(kFour, french);

    EXPECT_EQ(carousel().language, "FR");
    EXPECT_THAT(shownNames(), IsSubsetOf(std::vector<std::string>{"as", "belote", "coinche", "dame"}));
    EXPECT_EQ(title(), "LES APPS ORVENNE");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(badgeText(k), "GRATUIT");
}

TEST_F(CarouselTest, AFeedThatCannotBeFetchedKeepsTheDefaults) {
    // Set before open() so that the first check already uses this link. Nothing is expected to
    // listen on that port, so the download fails without the test server taking part.
    configure = [](promotion::CrossPromotion& c) { c.myLink = "http://127.0.0.1:1/Carousel/ranking.json"; };
    open();
    ASSERT_TRUE(settle());

    EXPECT_EQ(logged("carousel: feed http://127.0.0.1:1/Carousel/ranking.json not downloaded"), 1) << logText();
    // A failed download goes on to the parser as an empty body, which is why one failure leaves
    // two log lines.
    EXPECT_EQ(logged("carousel: feed is not JSON (empty body); keeping what is shown"), 1) << logText();
    // The defaults have fixed places, unlike the drawn apps, so the exact order can be checked
    // here.
    EXPECT_THAT(shownNames(), ElementsAre("Klondike", "Spider", "FreeCell"));
    EXPECT_THAT(shownPictures(), ElementsAre("promotion/klondike", "promotion/spider", "promotion/freecell"));
    // The defaults have handlers of their own. A reading that succeeds binds pressLeft,
    // pressCenter and pressRight instead.
    EXPECT_THAT(handlersOf(0), ElementsAre("pressLeftDefault"));
    EXPECT_THAT(handlersOf(2), ElementsAre("pressRightDefault"));
    std::vector<std::string> defaults;
    // The table of identifiers has to follow the slots from left to right, since it is compared
    // with the presses in that order.
    for (const char* id : promotion::kDefaultStoreIds) defaults.push_back(kStorePage + id);
    EXPECT_EQ(pressAll(), defaults);
    EXPECT_EQ(press(1, /*badge=*/true), defaults[1]);
}

TEST_F(CarouselTest, ChecksEvery180SecondsAndOnlyWithNetwork) {
    eng->device().reachable = false;
    serveFeed(feed(kFour));
    serveIcons(kFour);
    open();
    settle();
    EXPECT_EQ(server.hits(kFeedPath), 0);  // no network at the first check: nothing fetched

    eng->device().reachable = true;
    // Stops 5 seconds short of the next check, at about 175 s. The hit count is still 0, so the
    // return of the network does not start a check by itself; the carousel waits for its interval.
    advance(carousel().timeToRefresh - 5);
    EXPECT_EQ(server.hits(kFeedPath), 0);
    ASSERT_TRUE(advanceToNextCheck());
    EXPECT_NEAR(eng->sceneTime(), 180.0, 0.05);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits(kFeedPath), 1);
    EXPECT_THAT(shownNames(), IsSubsetOf(kFourNames));

    // No name is shared with kFour, so the subset check below fails if even one slot keeps an app
    // of the first reading.
    const std::vector<App> next = {app("echo"), app("foxtrot"), app("golf"), app("hotel")};
    serveIcons(next);
    serveFeed(feed(next));
    ASSERT_TRUE(advanceToNextCheck());
    // 2 x 180 = 360: the time taken by the first reading does not push the second check back.
    EXPECT_NEAR(eng->sceneTime(), 360.0, 0.05);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits(kFeedPath), 2);
    EXPECT_THAT(shownNames(), IsSubsetOf(std::vector<std::string>{"echo", "foxtrot", "golf", "hotel"}));
}

TEST_F(CarouselTest, NetworkLostWhileTheFeedDownloadsGivesUpTheFirstSlot) {
    openOn(kFour);
    const std::vector<std::string> before = pressAll();

    // Holds the answer back long enough for the network to go while the request is still open.
    server.delay(kFeedPath, 300ms);
    ASSERT_TRUE(advanceToNextCheck());
    // Must come after the check has begun. With the network already gone, the check would fetch
    // nothing at all, which is a different case.
    eng->device().reachable = false;
    ASSERT_TRUE(settle());
    EXPECT_FALSE(slotNode(0)->activeSelf());
    // The list of links is emptied, yet the two slots checked next still open their former pages,
    // so what a slot opens does not hang on this list.
    EXPECT_TRUE(carousel().links.empty());
    EXPECT_EQ(press(1), before[1]);
    EXPECT_EQ(press(2), before[2]);

    eng->device().reachable = true;
    server.delay(kFeedPath, 0ms);
    refreshWith(feed(kFour));
    EXPECT_FALSE(slotNode(0)->activeSelf());  // for as long as this menu screen lasts
    EXPECT_TRUE(slotNode(1)->activeSelf());
}

TEST_F(CarouselTest, APressAfterAReadingThatEndedEarlyOpensAShownApp) {
    // Six apps, so that the list left by the broken reading (1 entry) and the one the slots were
    // drawn from (6 entries) are easy to tell apart by size.
    const std::vector<App> six = {app("alpha"), app("bravo"), app("charlie"), app("delta"), app("echo"), app("foxtrot")};
    openOn(six);
    const std::vector<std::string> shown = shownNames();
    const std::vector<std::string> opened = pressAll();
    ASSERT_EQ(opened, storePagesOf(shown));

    json broken = json::parse(feed(six));
    // Entry 0 stays good and entry 1 loses a key, so the reading fails after it has taken in
    // exactly one app.
    broken["EN"][1].erase("rank");
    refreshWith(broken.dump());

    EXPECT_EQ(logged("feed entry 1 of \"EN\" lacks the key \"rank\"; reading ended, keeping what is shown"), 1);
    EXPECT_EQ(carousel().links.size(), 1u);  // the reading had replaced the list before it failed
    // The apps of the last complete reading are kept apart from links. A press has to find its app
    // there; looked up in the shortened links, most slots would have no match or a wrong one.
    EXPECT_EQ(carousel().chosenFrom().size(), 6u);
    EXPECT_EQ(shownNames(), shown);
    EXPECT_EQ(pressAll(), opened);
}

// Feed bodies that end the reading: a log line each, and the slots keep
// their apps, pictures and bindings.
TEST_F(CarouselTest, FeedsThatCannotBeReadLeaveTheCarouselAsItWas) {
    // Starts from a good feed and changes its first entry only, so each body made this way has a
    // single reason to be refused.
    auto edited = [](const std::function<void(json& first)>& edit) {
        json doc = json::parse(feed(kFour));
        edit(doc["EN"][0]);
        return doc.dump();
    };
    std::string oversized = feed(kFour);
    // Pads with spaces up to 1,048,577 bytes, one more than the limit. Trailing blanks are valid
    // JSON, so nothing but the size can cause the refusal.
    oversized += std::string((1 << 20) + 1 - oversized.size(), ' ');
    // A double ends near 1.8e308, so the JSON object cannot hold 1e400. A nine-digit number marks
    // the place, and the text is replaced after the dump.
    std::string outOfRange = edited([](json& e) { e["rank"] = 123456789; });
    outOfRange.replace(outOfRange.find("123456789"), 9, "1e400");
    // Valid JSON of 200,000 bytes, well below the size limit. The parser has to get through the
    // whole depth and then report the same thing as for any other top-level list.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // logLine is a fragment to count in the log, not a whole line. Among the ranks, 4294967297 is
    // 2^32 + 1: cut down to 32 bits it would pass as rank 1, so the case proves that the range is
    // checked.
    struct Case {
        const char* what;
        std::string body;
        const char* logLine;
    } cases[] = {
        {"not JSON", "<html>maintenance</html>", "feed is not JSON (error at byte 1)"},
        {"empty", "", "feed is not JSON (empty body)"},
        {"truncated", feed(kFour).substr(0, 100), "feed is not JSON (error at byte"},
        {"a list", "[1, 2]", "feed has no list \"EN\""},
        {"no EN list", R"({"FR": []})", "feed has no list \"EN\""},
        {"EN not a list", R"({"EN": {"name": "x"}})", "feed has no list \"EN\""},
        {"deeply nested", deep, "feed has no list \"EN\""},
        {"entry not an object", R"({"EN": [7]})", "feed entry 0 of \"EN\" is a JSON number, not an object"},
        {"missing key", edited([](json& e) { e.erase("iconAndroid"); }), "lacks the key \"iconAndroid\""},
        {"null value", edited([](json& e) { e["name"] = nullptr; }), "holds null for \"name\""},
        {"nested value", edited([](json& e) { e["points"] = {{"a", {1, 2}}}; }),
         "holds a JSON object for \"points\", not a text"},
        {"fraction rank", edited([](json& e) { e["rank"] = "2.5"; }), "has the rank \"2.5\", not a decimal integer"},
        {"number rank", edited([](json& e) { e["rank"] = 2.5; }), "has the rank \"2.5\", not a decimal integer"},
        {"word rank", edited([](json& e) { e["rank"] = "first"; }), "has the rank \"first\", not a decimal integer"},
        {"rank beyond 32 bits", edited([](json& e) { e["rank"] = "4294967297"; }), "has the rank \"4294967297\""},
        {"rank beyond a double", outOfRange, "feed cannot be read (error 406"},
        {"body above 1 MiB", oversized, "not downloaded: body exceeds 1048576 bytes"},
    };

    openOn(kFour);
    const std::vector<std::string> names = shownNames(), pictures = shownPictures(), opened = pressAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four cases share the fragment about the missing "EN" list and the log keeps growing, so
        // each case checks for one more line than before and not for a total.
        const int before = logged(c.logLine);
        refreshWith(c.body);
        EXPECT_EQ(logged(c.logLine), before + 1) << logText();
        EXPECT_TRUE(carouselNode()->activeSelf());
        EXPECT_EQ(shownNames(), names);
        EXPECT_EQ(shownPictures(), pictures);
        EXPECT_THAT(handlersOf(1), ElementsAre("pressCenter"));
        EXPECT_EQ(pressAll(), opened);
    }
}

TEST_F(CarouselTest, UnsafeEntriesAreSkippedWithALogLineAndTheOthersOffered) {
    // Names starting with s carry a bad identifier, those starting with i a bad icon name. The
    // loop below picks the expected log line by that first letter, so new entries must keep to it.
    const std::vector<App> unsafe = {
        withId("s1", "com.orvenne/../evil"),   withId("s2", "https://evil.example/x"),
        withId("s3", "com.orvenne.x?ref=feed"), withId("s4", "com.orvenne.x y"),
        withId("s5", "orvenne"),              withId("s6", "com..orvenne"),
        withIcon("i1", "icons/x.png"),        withIcon("i2", "../x.png"),
        withIcon("i3", "https://evil.example/x.png"), withIcon("i4", "x.png?size=512"),
        withIcon("i5", "%2e%2e%2fx.png"),     withIcon("i6", ".x.png"),
        withIcon("i7", ""),                   withIcon("i8", "x.png#top"),
    };
    std::vector<App> apps = unsafe;
    // The good apps go in after the third bad entry, so they are found only if a refused entry
    // does not end the reading.
    apps.insert(apps.begin() + 3, kFour.begin(), kFour.end());
    openOn(apps);

    EXPECT_EQ(namesOf(carousel().links), kFourNames);
    EXPECT_THAT(shownNames(), IsSubsetOf(kFourNames));
    for (const App& a : unsafe) {
        const bool badId = a.name[0] == 's';
        const std::string line = badId ? "skipped: bundleIdA \"" + a.bundleIdA + "\" is not a package identifier"
                                       : "skipped: iconAndroid \"" + a.iconAndroid + "\" is not a plain file name";
        EXPECT_EQ(logged(line), 1) << line << "\n" << logText();
    }

    // A feed full of unsafe entries does not flood the log.
    std::vector<App> many = kFour;
    for (int i = 0; i < 50; ++i) many.push_back(withIcon("bad" + std::to_string(i), "../" + std::to_string(i)));
    // The first reading has already logged such lines, so only the increase counts.
    const int before = logged("is not a plain file name");
    refreshWith(feed(many));
    // Of 50 bad entries, 20 get a line each and the other 30 share one. The full 20 appear
    // although the first reading had logged its own skips, so the allowance starts anew with each
    // reading.
    EXPECT_EQ(logged("is not a plain file name"), before + 20);
    EXPECT_EQ(logged("and 30 more entries skipped"), 1);
    EXPECT_EQ(namesOf(carousel().links), kFourNames);
}

// Icons that cannot be shown: the slot keeps its previous app whole, its
// picture, name and link, with a log line for each slot.
TEST_F(CarouselTest, IconsThatCannotBeShownLeaveThePreviousAppWhole) {
    // A good image that two cases spoil: one appends 1 MiB, so that only the size is wrong, the
    // other takes 12 bytes off the end, the length of a PNG's closing chunk, so that the header
    // still reads but the decoding fails.
    const std::string png = testpng::solid(8, 8, 200, 10, 10);
    struct Case {
        const char* what;
        std::string bytes;
        const char* logLine;
    } cases[] = {
        {"above 1 MiB", png + std::string(1 << 20, '\0'), "not downloaded: body exceeds 1048576 bytes"},
        {"wider than 1024", testpng::solid(1025, 2, 1, 2, 3), "declares 1025x2 pixels (at most 1024x1024)"},
        {"taller than 1024", testpng::solid(2, 1500, 1, 2, 3), "declares 2x1500 pixels"},
        {"not an image", "GIF89a not really", "is not a PNG or JPEG image"},
        {"cut short", png.substr(0, png.size() - 12), "does not decode as an image"},
    };
    // Every reading after the first offers only new apps, whose icons fail.
    const std::vector<App> others = {app("echo"), app("foxtrot"), app("golf"), app("hotel")};

    openOn(kFour);
    const std::vector<std::string> names = shownNames(), pictures = shownPictures(), opened = pressAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Which three of the four get drawn is not known in advance, so all four icons have to
        // fail in the same way.
        for (const App& a : others) server.serve(kIconPath + a.iconAndroid, c.bytes, "image/png");
        const int before = logged(c.logLine);
        refreshWith(feed(others));
        // Three slots, three lines: the icon of the app that was not drawn is not reported.
        EXPECT_EQ(logged(c.logLine), before + 3) << logText();
        EXPECT_EQ(shownPictures(), pictures);
        EXPECT_EQ(shownNames(), names);
        EXPECT_EQ(pressAll(), opened);
    }

    // Two of the four icons come (three of the four apps are drawn, so at
    // least one of the two): those slots show their new apps, whole, and the
    // others keep theirs.
    for (const char* good : {"golf.png", "hotel.png"})
        server.serve(kIconPath + good, testpng::solid(8, 8, 1, 200, 1), "image/png");
    refreshWith(feed(others));
    const std::vector<std::string> now = shownNames();
    // Holds for a mixture of old and new slots too, since name and link have to change together or
    // not at all.
    EXPECT_EQ(pressAll(), storePagesOf(now));
    EXPECT_NE(now, names);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        if (now[std::size_t(k)] == "golf" || now[std::size_t(k)] == "hotel") {
            // A slot that took a new name must have taken a new picture with it; in the other
            // branch both must be the old ones.
            EXPECT_NE(shownPictures()[std::size_t(k)], pictures[std::size_t(k)]);
        } else {
            EXPECT_EQ(now[std::size_t(k)], names[std::size_t(k)]);
            EXPECT_EQ(shownPictures()[std::size_t(k)], pictures[std::size_t(k)]);
        }
    }
}

TEST_F(CarouselTest, TooFewWeightedAppsLeaveSlotsEmptyWithoutLooping) {
    // Gives ranks[i] to kFourNames[i], so {"0", "2", "6", "-3"} makes alpha 0, bravo 2, charlie 6
    // and delta -3.
    auto ranked = [](std::vector<std::string> ranks) {
        std::vector<App> apps;
        for (std::size_t i = 0; i < ranks.size(); ++i) apps.push_back(app(kFourNames[i], ranks[i]));
        return feed(apps);
    };
    // All four entries are eligible, so the carousel does not hide for good as it does with three
    // apps. The slots stay empty only because ranks 0, 6 and 9 carry no weight in the draw, and
    // later checks can still fill them.
    openOn({app("alpha", "0"), app("bravo", "6"), app("charlie", "9"), app("delta", "0")});
    EXPECT_EQ(visibleSlots(), 0);
    EXPECT_FALSE(carousel().txtOrvenneOtherApps->node()->activeSelf());
    EXPECT_EQ(press(0), "");
    EXPECT_EQ(logged("this slot has no app to open"), 1);

    refreshWith(ranked({"0", "2", "6", "-3"}));
    EXPECT_EQ(visibleSlots(), 2);
    // Ranks 2 and -3 can be drawn, 0 and 6 cannot. The order of the two is up to the draw, hence
    // the unordered match.
    EXPECT_THAT(std::vector<std::string>({shownNames()[0], shownNames()[1]}),
                ::testing::UnorderedElementsAre("bravo", "delta"));
    EXPECT_FALSE(slotNode(2)->activeSelf());
    EXPECT_TRUE(carousel().txtOrvenneOtherApps->node()->activeSelf());

    // Every app has weight now, and slots hidden for want of one come back, unlike the slot given
    // up when the network was lost.
    refreshWith(ranked({"1", "2", "3", "4"}));
    EXPECT_EQ(visibleSlots(), 3);
}

TEST_F(CarouselTest, ASlowServerTimesOutWithoutStallingAFrame) {
    // A separate object shows the built-in limits, since the one under test gets a shorter limit
    // further down.
    const promotion::CrossPromotion fresh;
    EXPECT_EQ(fresh.feedLimits.connectTimeoutMs, 5000);
    EXPECT_EQ(fresh.feedLimits.totalTimeoutMs, 15000);
    EXPECT_EQ(fresh.feedLimits.maxBodyBytes, std::size_t(1) << 20);
    EXPECT_EQ(fresh.iconLimits.totalTimeoutMs, 15000);

    // The same path as the 15 s limit, with a shorter one to keep the test quick.
    configure = [](promotion::CrossPromotion& c) { c.feedLimits.totalTimeoutMs = 1500; };
    serveFeed(feed(kFour));
    // Far beyond the 1.5 s limit, so the time limit must end the download and not a late answer.
    server.delay(kFeedPath, 5s);
    open();
    // Reset after open(), so that the cost of loading the menu does not count as a frame of the
    // download.
    longestFrame = {};
    const uint64_t firstFrame = eng->frameCount();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(settle());
    const auto waited = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(logged("carousel: feed " + server.url(kFeedPath) + " not downloaded: Operation timed out"), 1)
        << logText();
    EXPECT_THAT(shownNames(), ElementsAre("Klondike", "Spider", "FreeCell"));
    // Frames kept running while the server held its answer back.
    EXPECT_GT(eng->frameCount() - firstFrame, 200u);
    // The longest frame is only reported, not checked, since it depends on the machine. The check
    // is the frame count above: more than 200 frames in about 1.5 s means under 7.5 ms each on
    // average, which a frame blocked on the download would not allow.
    const auto longestUs = std::chrono::duration_cast<std::chrono::microseconds>(longestFrame).count();
    RecordProperty("longest_frame_us", std::to_string(longestUs));
    std::cout << "[ measured ] " << eng->frameCount() - firstFrame << " frames in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()
              << " ms of download; longest frame " << longestUs << " us" << std::endl;
}

TEST_F(CarouselTest, NamesShowOnOneLineUnderTheirTile) {
    std::vector<App> apps;
    for (const char* name : {"alpha", "bravo", "charlie", "delta"}) {
        apps.push_back(app(name));
        // Only the displayed name changes. Identifier and icon were already derived from the short
        // one, so the entry stays eligible and its icon is found.
        apps.back().name = std::string(name) + "\nSecond line " + std::string(300, 'x');
    }
    openOn(apps);
    for (const std::string& shown : shownNames()) {
        EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
        EXPECT_LT(shown.size(), 40u) << shown;
        // The ellipsis takes three bytes in UTF-8, so the last three bytes are compared, not the
        // last character.
        EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
    }
}

TEST_F(CarouselTest, SocialButtonsOpenTheMakersPages) {
    openOn(kFour);
    engine::Node* social = eng->canvas().findChild("socialButtons");
    ASSERT_NE(social, nullptr);
    // Forgets pages opened earlier, so the list below holds the results of these two clicks alone:
    // one page from the first and two from the second, in that order.
    platform->opened.clear();
    social->findChild("btn_like")->get<engine::Button>()->click();
    social->findChild("btn_tweet")->get<engine::Button>()->click();
    // No Facebook app on a desktop: its web page; the Twitter app link, then the web page.
    EXPECT_THAT(platform->opened,
                ElementsAre(promotion::kFacebookWebPage, promotion::kTwitterAppProfile, promotion::kTwitterWebPage));
}

}  // namespace

// The promoted-apps feed: the input is the body of the feed download. The
// carousel of the menu screen reads it, draws its apps and fetches their
// icons (each served as a small PNG). Whatever the body, the carousel keeps
// to its rules: only apps with a safe package identifier and icon file name
// that are not installed are eligible, the three slots show different apps
// of the list they were drawn from and never one without weight, shown
// names are single-line UTF-8, and every slot opens a store page.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "MemoryHttpClient.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Ui.h"
#include "promotion/CarouselHandlers.h"
#include "promotion/CrossPromotion.h"
#include "promotion/DefaultApps.h"
#include "promotion/FeedChecks.h"
#include "promotion/InstalledApps.h"
#include "promotion/RankedDraw.h"
#include "promotion/StoreLink.h"

namespace {

using promotion::CrossPromotion;

// The memory client finds the feed by its exact address and the icons by this prefix. The feed
// address does not start with the icon prefix, so the input bytes are never served as an icon, nor
// the icon as the feed.
const std::string kFeedUrl = "https://feed.invalid/Carousel/ranking.json";
const std::string kIconBase = "https://feed.invalid/Carousel/icons/";

// A PNG's signature and header chunk, declaring 64 x 64: what the headless
// platform needs to size a picture.
const std::string kIcon = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0", 29);

// Built once and reused for every input. The scene callback captures `this`, so the object must
// stay at one address. `http` and `platform` are plain pointers taken before ownership moves into
// the engine, and are valid only while `eng` lives.
struct Menu {
    Menu() {
        engine::EngineServices s;
        auto client = std::make_unique<fuzz::MemoryHttpClient>();
        http = client.get();
        s.http = std::move(client);
        auto nullPlatform = std::make_unique<engine::NullPlatform>();
        platform = nullPlatform.get();
        s.platform = std::move(nullPlatform);
        s.seed = 20240611;
        s.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        promotion::addCarouselHandlers(handlers);
        promotion::addDefaultIcons(eng->pictures());
        loader = std::make_unique<engine::LayoutLoader>(handlers, eng->pictures());
        // Runs when the scene is loaded. Both links must match the addresses served for the input,
        // or the requests fail as for an unresolved host.
        eng->addScene("menuScene", [this](engine::Node& canvas) {
            loader->loadFile(std::filesystem::path(fuzz::assetDir()) / "screens" / "carousel.json", canvas);
            auto* carousel = engine::LayoutLoader::require(canvas, "carousel", "carousel.json").add<CrossPromotion>();
            carousel->myLink = kFeedUrl;
            carousel->iconBaseLink = kIconBase;
        });
    }
    // Declared first, so the sink is installed before the engine exists and removed only after it
    // is destroyed.
    fuzz::LogLines log;
    fuzz::MemoryHttpClient* http = nullptr;
    engine::NullPlatform* platform = nullptr;
    std::unique_ptr<engine::Engine> eng;
    engine::HandlerRegistry handlers;
    std::unique_ptr<engine::LayoutLoader> loader;
};

// Judges form only: a lead byte followed by the right number of continuation bytes. An empty
// string passes, and E2 82 fails because the lead byte asks for three bytes and two are there.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no case and gives 0.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

void expectEligible(const CrossPromotion& carousel) {
    for (const promotion::Link& link : carousel.links) {
        fuzz::check(promotion::isPackageIdentifier(link.BundelIdA()), "an app with an unsafe package id is offered");
        fuzz::check(!promotion::hasLaunchIntent(link.BundelIdA()), "an installed app is offered");
        fuzz::check(promotion::isPlainFileName(link.IconAndroid()), "an app with an unsafe icon name is offered");
    }
}

// The app numbers index chosenFrom(), not `links`, and a negative one marks an empty slot.
void expectDraw(const CrossPromotion& carousel) {
    const auto& list = carousel.chosenFrom();
    const std::array<int, 3> apps = {carousel.app1, carousel.app2, carousel.app3};
    std::set<int> shown;
    for (int app : apps) {
        if (app < 0) continue;
        fuzz::check(std::size_t(app) < list.size(), "a slot shows an app outside its list");
        fuzz::check(promotion::rankWeight(list[std::size_t(app)].Rank()) > 0, "a slot shows an app of no weight");
        fuzz::check(shown.insert(app).second, "two slots show the same app");
    }
    // Filled slots must form an unbroken run from the first: once one is empty, those after it are
    // too.
    if (carousel.app1 < 0) fuzz::check(carousel.app2 < 0 && carousel.app3 < 0, "slots filled out of order");
    if (carousel.app2 < 0) fuzz::check(carousel.app3 < 0, "slots filled out of order");
    std::size_t weighted = 0;
    for (const promotion::Link& link : list) weighted += promotion::rankWeight(link.Rank()) > 0;
    // With two weighted apps in the list, exactly two slots must be filled; with five, all three.
    fuzz::check(shown.size() == std::min<std::size_t>(3, weighted), "a slot stays empty while a weighted app is left");
}

// The default apps' pages are allowed beside those of the drawn list; when that list is empty,
// they are the only ones.
void expectSlots(Menu& menu, const CrossPromotion& carousel) {
    std::set<std::string> pages;
    for (const char* id : promotion::kDefaultStoreIds) pages.insert(promotion::storePageFor(id));
    for (const promotion::Link& link : carousel.chosenFrom()) pages.insert(promotion::storePageFor(link.BundelIdA()));
    for (int k = 0; k < 3; ++k) {
        const promotion::CarouselSlot& slot = carousel.slot(k);
        const std::string& name = slot.name();
        fuzz::check(validUtf8(name), "a shown name is not UTF-8");
        // Without the cast, bytes of multi-byte characters would be negative where char is signed
        // and count as below 0x20.
        for (char c : name) fuzz::check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a shown name has a control character");
        for (engine::Node* target : {&slot.node(), slot.node().child(1)}) {
            // Pages opened by earlier clicks stay in the list, so only entries from this index on
            // belong to this click.
            const std::size_t before = menu.platform->opened.size();
            target->get<engine::Button>()->click();
            for (std::size_t i = before; i < menu.platform->opened.size(); ++i)
                fuzz::check(pages.count(menu.platform->opened[i]) == 1, "a slot opened " + menu.platform->opened[i]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Menu menu;
    engine::Engine& eng = *menu.eng;
    // Also drops requests the previous input left pending, so they cannot complete during this
    // one.
    menu.http->clear();
    menu.http->serve(kFeedUrl, std::string(reinterpret_cast<const char*>(data), size));
    menu.http->serveUnder(kIconBase, kIcon);
    menu.platform->opened.clear();
    menu.log.clear();

    eng.loadScene("menuScene");
    // Two frames run even with nothing pending, since an empty queue at the start may only mean
    // that the feed has not been requested yet. After that the loop follows the downloads, up to
    // 12 frames.
    for (int i = 0; i < 12 && (i < 2 || eng.http()->pending() > 0); ++i) eng.frame();
    eng.frame();
    eng.frame();
    fuzz::check(eng.http()->pending() == 0, "the carousel is still downloading after its icons");
    menu.log.expectNoRoutineThrew();

    engine::Node* node = eng.canvas().findChild("carousel");
    auto* carousel = node ? node->get<CrossPromotion>() : nullptr;
    // Aborts on a missing node as well, which makes the uses of `node` and `carousel` below valid.
    fuzz::check(carousel != nullptr, "no carousel on the menu");
    expectEligible(*carousel);
    if (!carousel->chosenFrom().empty()) expectDraw(*carousel);
    if (node->activeSelf()) expectSlots(menu, *carousel);
    return 0;
}

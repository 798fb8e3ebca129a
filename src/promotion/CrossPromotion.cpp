/*
 * Fills the carousel with apps drawn from a downloaded feed and opens their store pages. After
 * start has checked the layout, a routine fetches the feed at intervals while the network is
 * reachable. dataFromJSon turns the text into `links`, ChooseRate draws from them, and
 * downloadTextures then updates the slots one by one. `shown_` holds the feed app of each slot and
 * is empty while the slot still has the layout's app. A feed that cannot be read leaves the slots
 * as they are.
 */
#include "promotion/CrossPromotion.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "promotion/DefaultApps.h"
#include "promotion/FeedChecks.h"
#include "promotion/HttpFetch.h"
#include "promotion/IconBytes.h"
#include "promotion/InstalledApps.h"
#include "promotion/LinkReader.h"
#include "promotion/RankedDraw.h"
#include "promotion/SocialPages.h"
#include "promotion/StoreLink.h"

namespace promotion {

namespace {

constexpr std::size_t kFewestAppsToShow = 4;
// The handler tables below and app1 to app3 are written out for three slots, so this number cannot
// change alone.
constexpr int kSlots = 3;
constexpr double kTweetWebPageWindow = 1.0;  // seconds of scene time
constexpr int kMostRefusalsLogged = 20;       // per reading: a hostile feed must not flood the log
constexpr const char* kTitleName = "txt_otherApps";
constexpr const char* kHandlerOfSlot[kSlots] = {"pressLeft", "pressCenter", "pressRight"};
constexpr void (CrossPromotion::*kPressOfSlot[kSlots])() = {&CrossPromotion::pressLeft, &CrossPromotion::pressCenter,
                                                             &CrossPromotion::pressRight};
constexpr const char* kDefaultHandlerOfSlot[kSlots] = {"pressLeftDefault", "pressCenterDefault", "pressRightDefault"};

// `language` is also the key under which the feed keeps its list for that language.
struct CarouselTexts {
    const char* title;
    const char* badge;
    const char* language;
};
constexpr CarouselTexts kEnglish{"ORVENNE'S OTHER APPS", "FREE", "EN"};
constexpr CarouselTexts kFrench{"LES APPS ORVENNE", "GRATUIT", "FR"};

void say(const std::string& line) { engine::logWarning("carousel: " + line); }

engine::Engine& eng() { return engine::Engine::get(); }

std::optional<nlohmann::json> parseFeed(const std::string& body) {
    try {
        // parse_error derives from the general exception below, so its handler has to come first
        // to be reached.
        return nlohmann::json::parse(body);
    } catch (const nlohmann::json::parse_error& e) {
        say(std::string("feed is not JSON") +
            (body.empty() ? " (empty body)" : " (error at byte " + std::to_string(e.byte) + ")") +
            "; keeping what is shown");
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond what a double holds ("rank": 1e400) is well-formed
        // JSON that the reader refuses.
        say("feed cannot be read (error " + std::to_string(e.id) + ", a number out of range or the like)" +
            "; keeping what is shown");
        return std::nullopt;
    }
}

// The feed's array for `language`, or null (with a log line) when it has none.
const nlohmann::json* listIn(const nlohmann::json& feed, const std::string& language) {
    auto list = feed.is_object() ? feed.find(language) : feed.end();
    // The pointer leads into `feed`, so the caller must keep the parsed document while it reads
    // the list.
    if (feed.is_object() && list != feed.end() && list->is_array()) return &*list;
    say("feed has no list \"" + language + "\"; keeping what is shown");
    return nullptr;
}

}  // namespace

CrossPromotion* CrossPromotion::instance = nullptr;

void CrossPromotion::awake() { instance = this; }

// Gives back the downloaded pictures, which are held in the engine's store and not by this object.
void CrossPromotion::onDestroy() {
    for (auto& picture : downloadedPictures_)
        if (!picture.empty()) eng().pictures().remove(picture);
    // If another carousel has already woken and taken `instance`, this one must not clear it.
    if (instance == this) instance = nullptr;
}

// The order counts: the later steps use the slots and title that findLayout found, and a reading
// needs the `language` that applyLanguage sets.
void CrossPromotion::start() {
    if (!findLayout()) return;
    bindDefaults();
    ranks.clear();
    applyLanguage();
    refreshCycle_ = node()->startRoutine(checkForInternetEvery5Seconds());
}

bool CrossPromotion::findLayout() {
    std::string problem;
    // Stops at the first misshapen slot, so the log names that one. The slots after it stay unset,
    // which is why start goes no further on false.
    for (int k = 0; k < kSlots && problem.empty(); ++k) {
        engine::Node* slotNode = node()->child(std::size_t(k));
        if (!slotNode) problem = "needs three slots as children 0, 1 and 2";
        else slots_[std::size_t(k)] = CarouselSlot::from(*slotNode, problem);
    }
    engine::Node* title = node()->findChild(kTitleName);
    txtOrvenneOtherApps = title ? title->get<engine::Text>() : nullptr;
    if (problem.empty() && !txtOrvenneOtherApps) problem = std::string("needs a text child '") + kTitleName + "'";
    if (problem.empty()) return true;
    say("layout " + problem + "; carousel hidden");
    node()->setActive(false);
    return false;
}

// These presses hold until showApp or bindChosen binds the slot anew.
void CrossPromotion::bindDefaults() {
    for (int k = 0; k < kSlots; ++k)
        slots_[std::size_t(k)]->bind(kDefaultHandlerOfSlot[k], [this, k] { openDefault(k); });
}

void CrossPromotion::applyLanguage() {
    const CarouselTexts& texts = eng().device().isFrench() ? kFrench : kEnglish;
    txtOrvenneOtherApps->text = texts.title;
    for (auto& slot : slots_) slot->setBadgeText(texts.badge);
    language = texts.language;
}

// Presses.

void CrossPromotion::openShown(int k) {
    // Unset until showApp has put a feed app in this slot.
    const std::optional<Link>& app = shown_[std::size_t(k)];
    if (!app) {
        say("this slot has no app to open");
        return;
    }
    eng().openAddress(storePageFor(app->BundelIdA()));
}

// Falls back to the layout's own app, so that hideIfShownElsewhere can compare slots whether or
// not the feed has filled them.
std::string CrossPromotion::shownId(int k) const {
    const std::optional<Link>& app = shown_[std::size_t(k)];
    return app ? app->BundelIdA() : kDefaultStoreIds[std::size_t(k)];
}

void CrossPromotion::openDefault(int k) { eng().openAddress(storePageFor(kDefaultStoreIds[std::size_t(k)])); }

void CrossPromotion::_likeButton() {
    eng().openAddress(checkPackageAppIsPresent(kFacebookPackage) ? kFacebookAppPage : kFacebookWebPage);
}

// The scene time is the time of the current frame and does not advance
// inside a handler, so the web page is always opened too, after the app link.
void CrossPromotion::_tweetButton() {
    const double pressedAt = eng().sceneTime();
    eng().openAddress(kTwitterAppProfile);
    if (eng().sceneTime() - pressedAt <= kTweetWebPageWindow) eng().openAddress(kTwitterWebPage);
}

bool CrossPromotion::_CheckIfAppInstalled(const std::string& appId) const { return hasLaunchIntent(appId); }

// Looks for an exact match in the list of installed packages, whereas _CheckIfAppInstalled asks
// for a launch intent.
bool CrossPromotion::checkPackageAppIsPresent(const std::string& package) const {
    for (const std::string& installed : installedPackages())
        if (installed == package) return true;
    return false;
}

// The feed.

engine::Routine CrossPromotion::checkForInternetEvery5Seconds() {
    for (;;) {
        // Started and not awaited, so the interval counts from the start of a reading. While the
        // network is away the loop keeps running and tries again after the next wait.
        if (eng().device().reachable) node()->startRoutine(GetjSonData());
        co_await engine::seconds(timeToRefresh);
    }
}

engine::Routine CrossPromotion::GetjSonData() {
    HttpFetch fetch(myLink, feedLimits);
    // The reference stays valid across the wait because `fetch` lives in this routine's own frame.
    co_await engine::until([&fetch] { return fetch.done(); });
    const engine::HttpResponse& response = fetch.response();
    if (!response.ok) say("feed " + myLink + " not downloaded: " + response.error);
    values = response.body;
    dataFromJSon();
}

void CrossPromotion::dataFromJSon() {
    // Clearing the list does not disturb icons still downloading or the slots on show: these work
    // from copies in `chosenFrom_` and `shown_`.
    links = {};
    std::optional<nlohmann::json> feed = parseFeed(values);
    if (!feed) return;
    // Tested after parsing, so a body that is not JSON returns above without costing the first
    // slot.
    if (!eng().device().reachable) {
        withdrawFirstSlot();
        return;
    }
    const nlohmann::json* list = listIn(*feed, language);
    // When an entry ends the reading, `links` may be half filled; returning here keeps that part
    // from being drawn from.
    if (!list || !readEntries(*list)) return;
    // Counts the entries left after the skips: three hide the carousel, four go on to the draw.
    if (links.size() < kFewestAppsToShow) {
        say("only " + std::to_string(links.size()) + " apps to offer; carousel hidden");
        hideCarousel();
        return;
    }
    ChooseRate();
    // An older icon routine still waiting for a download would otherwise write to the same slots
    // as the new one.
    if (iconRoutine_) node()->stopRoutine(iconRoutine_);
    iconRoutine_ = node()->startRoutine(downloadTextures());
}

// Appends the eligible entries to links; false when an entry ends the reading.
bool CrossPromotion::readEntries(const nlohmann::json& list) {
    // An entry that cannot be read ends the whole reading, while one that is merely not eligible
    // is passed over. With 23 logged kinds of refusal, 20 get a line each and the closing line
    // reports 3 more.
    int refused = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string error;
        std::optional<Link> link = readLink(list[i], error);
        const std::string entry = "feed entry " + std::to_string(i) + " of \"" + language + "\" ";
        if (!link) {
            say(entry + error + "; reading ended, keeping what is shown");
            return false;
        }
        if (auto reason = skipReason(*link)) {
            if (!reason->empty() && ++refused <= kMostRefusalsLogged) say(entry + "skipped: " + *reason);
            continue;
        }
        links.push_back(std::move(*link));
    }
    if (refused > kMostRefusalsLogged)
        say("and " + std::to_string(refused - kMostRefusalsLogged) + " more entries skipped for the same kinds of fault");
    return true;
}

// Empty when the app is offered; an empty text for the skips the feed
// intends (no Android version, installed), a reason to log otherwise.
std::optional<std::string> CrossPromotion::skipReason(const Link& link) {
    const std::string& id = link.BundelIdA();
    if (id.empty() || id == "null") return "";
    if (!isPackageIdentifier(id)) return "bundleIdA " + quotedForLog(id) + " is not a package identifier";
    if (_CheckIfAppInstalled(id)) return "";
    // showIcon appends this name to iconBaseLink, so it must be a bare file name and not a path.
    if (!isPlainFileName(link.IconAndroid()))
        return "iconAndroid " + quotedForLog(link.IconAndroid()) + " is not a plain file name";
    return std::nullopt;
}

// With the refresh cycle stopped, no further reading is started, and no code here sets the
// carousel's node active again.
void CrossPromotion::hideCarousel() {
    node()->setActive(false);
    node()->stopRoutine(refreshCycle_);
    if (iconRoutine_) node()->stopRoutine(iconRoutine_);
}

// The feed arrived after the network went away: the first slot is given up
// for as long as this menu screen lasts.
void CrossPromotion::withdrawFirstSlot() {
    // Hiding the node is not enough, since showIcon would show it again; the flag makes it and
    // downloadTextures leave the slot hidden.
    firstSlotWithdrawn_ = true;
    slots_[0]->node().setActive(false);
}

// The choice.

void CrossPromotion::ChooseRate() {
    std::vector<int32_t> appRanks;
    appRanks.reserve(links.size());
    for (const Link& link : links) appRanks.push_back(link.Rank());
    ranks = cumulativeWeights(appRanks);
    std::vector<int> drawn = drawDistinct(ranks, kSlots, eng().random());
    // Stands in -1 for a slot that got no app: if two are drawn, app1 and app2 are positions in
    // `links` and app3 is -1.
    auto drawnAt = [&](std::size_t k) { return k < drawn.size() ? drawn[k] : -1; };
    app1 = drawnAt(0), app2 = drawnAt(1), app3 = drawnAt(2);
    // app1 to app3 are positions in this list, and the next reading clears `links`, so the list is
    // kept beside them.
    chosenFrom_ = links;
    if (drawn.size() < std::size_t(kSlots))
        say("only " + std::to_string(drawn.size()) + " apps have a weight; the other slots stay empty");
}

// The icons, one download at a time, then the slots open the chosen apps.

engine::Routine CrossPromotion::downloadTextures() {
    // Copies: a later reading replaces the lists while the icons download.
    const int chosen[kSlots] = {app1, app2, app3};
    std::array<std::optional<Link>, kSlots> apps;
    for (int k = 0; k < kSlots; ++k)
        if (chosen[k] >= 0) apps[std::size_t(k)] = chosenFrom_[std::size_t(chosen[k])];
    // Slots without an app are hidden before the first icon loads, so hideIfShownElsewhere does
    // not count what they showed before.
    for (int k = 0; k < kSlots; ++k)
        if (!apps[std::size_t(k)]) slots_[std::size_t(k)]->node().setActive(false);
    for (int k = 0; k < kSlots; ++k)
        if (apps[std::size_t(k)] && !(k == 0 && firstSlotWithdrawn_)) co_await showIcon(k, *apps[std::size_t(k)]);
    bindChosen();
    showTitleWhileSlotsShow();
    co_await engine::nextFrame();
}

// `app` is taken by value so that the routine owns it through the download.
engine::Routine CrossPromotion::showIcon(int k, Link app) {
    CarouselSlot& slot = *slots_[std::size_t(k)];
    const std::string url = iconBaseLink + app.IconAndroid();
    HttpFetch fetch(url, iconLimits);
    co_await engine::until([&fetch] { return fetch.done(); });
    const engine::HttpResponse& response = fetch.response();
    IconCheck icon = response.ok ? checkIcon(response.body, eng().platform()) : IconCheck{std::nullopt, "not downloaded: " + response.error};
    if (!icon.size) {
        say("icon " + url + " " + icon.problem + "; the slot keeps its app");
        // Say slot 1 still shows an app from the last reading, slot 0 has just been given that
        // app, and slot 1's new icon fails: slot 1 is then hidden.
        hideIfShownElsewhere(k);
        co_return;
    }
    // A reference to the stored entry, so the new picture's id is there for the next replacement
    // or for onDestroy to remove.
    std::string& previous = downloadedPictures_[std::size_t(k)];
    // The slot still names the removed picture until showApp runs; there must be no wait between
    // the two.
    if (!previous.empty()) eng().pictures().remove(previous);
    previous = eng().pictures().addBytes(response.body, *icon.size);
    showApp(k, app, previous);
    // Brings back a slot hidden in an earlier round. The flag is tested again because the first
    // slot may have been withdrawn while its icon was downloading.
    if (k != 0 || !firstSlotWithdrawn_) slot.node().setActive(true);
    for (int j = 0; j < kSlots; ++j)
        if (j != k) hideIfShownElsewhere(j);
}

// The picture, the name and what a press opens change together.
void CrossPromotion::showApp(int k, const Link& app, const std::string& picture) {
    CarouselSlot& slot = *slots_[std::size_t(k)];
    slot.setPicture(picture);
    slot.setName(app.Name(), eng().platform());
    shown_[std::size_t(k)] = app;
    // Replaces the default press at once, so the slot does not show one app and open another while
    // the remaining icons load.
    slot.bind(kHandlerOfSlot[k], [this, press = kPressOfSlot[k]] { (this->*press)(); });
}

// Every slot now opens the feed app it shows, or nothing while hidden; one
// that still shows the layout's app, its icon having failed, keeps opening it.
void CrossPromotion::bindChosen() {
    for (int k = 0; k < kSlots; ++k)
        if (shown_[std::size_t(k)] || !slots_[std::size_t(k)]->node().activeSelf())
            slots_[std::size_t(k)]->bind(kHandlerOfSlot[k], [this, press = kPressOfSlot[k]] { (this->*press)(); });
}

// A slot that kept its app while another slot now shows the same one steps
// aside, so that no app shows twice.
void CrossPromotion::hideIfShownElsewhere(int k) {
    CarouselSlot& slot = *slots_[std::size_t(k)];
    // A hidden slot shows nothing twice. The loop below likewise skips hidden neighbours, so of
    // two slots with the same app one stays visible.
    if (!slot.node().activeSelf()) return;
    for (int j = 0; j < kSlots; ++j)
        if (j != k && slots_[std::size_t(j)]->node().activeSelf() && shownId(j) == shownId(k)) {
            say("slot " + std::to_string(k) + " kept an app another slot now shows; it is hidden until the next reading");
            slot.node().setActive(false);
            return;
        }
}

void CrossPromotion::showTitleWhileSlotsShow() {
    // Worked out anew after each round of icons, so the title goes when all the slots are hidden
    // and returns once one of them shows again.
    bool anyShown = false;
    for (auto& slot : slots_) anyShown = anyShown || slot->node().activeSelf();
    txtOrvenneOtherApps->node()->setActive(anyShown);
}

}  // namespace promotion

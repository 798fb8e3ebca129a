#pragma once
// The carousel of the maker's other apps on the menu screen. Until a usable
// feed arrives its three slots show the layout's apps and open fixed store
// pages. Every 180 s it downloads the feed, keeps the apps that are not
// installed, draws three different ones weighted by rank, downloads their
// icons, shows icons and names and from then on opens the chosen apps'
// store pages. Two social buttons open the maker's Facebook and Twitter pages.
//
// Feed text is checked at the border: an entry with an unsafe "bundleIdA" or
// "iconAndroid" is skipped, a feed that is not the expected JSON leaves the
// carousel as it was, and icons are checked before they become pictures.
// Every refusal writes one log line.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/http/HttpClient.h"
#include "promotion/CarouselSlot.h"
#include "promotion/FeedAddress.h"
#include "promotion/Link.h"
#include "table/Timing.h"

namespace engine {
class Text;
}

namespace promotion {

class CrossPromotion : public engine::Component {
public:
    float timeToRefresh = float(timing::kCarouselRefresh);  // seconds between feed checks
    std::string myLink = kDefaultFeedUrl;                   // the feed address
    std::string language = "EN";                            // which list of the feed is read
    std::vector<int64_t> ranks;  // running totals of the apps' weights, one per entry of links
    int app1 = 0, app2 = 1, app3 = 2;  // indices of the apps shown left, centre, right; -1 for none
    engine::Text* txtOrvenneOtherApps = nullptr;
    std::string values;       // body of the last feed download
    std::vector<Link> links;  // eligible apps of the last reading, in feed order

    std::string iconBaseLink = kDefaultIconBaseUrl;  // an icon's address is this plus its "iconAndroid"
    engine::HttpLimits feedLimits;  // connect 5 s, total 15 s, 1 MiB
    engine::HttpLimits iconLimits;

    // The one carousel of the open menu screen, for the handlers that layouts bind.
    static CrossPromotion* instance;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Click handlers.
    // Each slot opens the app it shows: the one drawn for it when its icon
    // came, or the one before when it did not.
    void pressLeft() { openShown(0); }
    void pressCenter() { openShown(1); }
    void pressRight() { openShown(2); }
    void pressLeftDefault() { openDefault(0); }
    void pressCenterDefault() { openDefault(1); }
    void pressRightDefault() { openDefault(2); }
    void _likeButton();
    void _tweetButton();

    // Installed checks, through the device's package manager.
    bool _CheckIfAppInstalled(const std::string& appId) const;
    bool checkPackageAppIsPresent(const std::string& package) const;

    // The refresh cycle, the feed download, its reading, the choice and the icons.
    engine::Routine checkForInternetEvery5Seconds();
    engine::Routine GetjSonData();
    void dataFromJSon();
    void ChooseRate();
    engine::Routine downloadTextures();

    // The list the shown apps were chosen from: presses refer only to it.
    const std::vector<Link>& chosenFrom() const { return chosenFrom_; }
    const CarouselSlot& slot(int k) const { return *slots_[std::size_t(k)]; }

private:
    bool findLayout();
    void bindDefaults();
    void applyLanguage();
    void openShown(int k);
    std::string shownId(int k) const;
    void showApp(int k, const Link& app, const std::string& picture);
    void hideIfShownElsewhere(int k);
    void bindChosen();
    void openDefault(int k);
    bool readEntries(const nlohmann::json& list);
    std::optional<std::string> skipReason(const Link& link);
    void hideCarousel();
    void withdrawFirstSlot();
    engine::Routine showIcon(int k, Link app);
    void showTitleWhileSlotsShow();

    std::array<std::optional<CarouselSlot>, 3> slots_;
    std::vector<Link> chosenFrom_;
    // The feed app each slot shows, its name, icon and link together; none
    // while it shows the layout's app.
    std::array<std::optional<Link>, 3> shown_;
    std::array<std::string, 3> downloadedPictures_;
    bool firstSlotWithdrawn_ = false;
    engine::RoutineId refreshCycle_ = 0;
    engine::RoutineId iconRoutine_ = 0;
};

}  // namespace promotion

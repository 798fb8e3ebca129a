#pragma once
// The game's own pages in the app stores: opened by "rate the app" and
// quoted in the share text. The promotions carousel builds other apps'
// store pages with the same function.
#include <string>

namespace menus {

// The game's package identifier on Google Play.
inline constexpr const char* kPackageId = "com.orvenne.quandel";

// The App Store page of the game for iOS devices. The numeric id is assigned
// when the iOS build is published; until then this placeholder is quoted.
inline constexpr const char* kIosPageUrl = "https://apps.apple.com/app/quandel/id0000000000";

// Google Play's web page of an app: path "/store/apps/details", query key "id".
inline std::string storePageUrl(const std::string& packageId) {
    return "https://play.google.com/store/apps/details?id=" + packageId;
}

// The game's own Google Play page, opened through the engine's address opener.
void openStorePage();

}  // namespace menus

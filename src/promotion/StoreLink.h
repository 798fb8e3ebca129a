#pragma once
// Store pages of the maker's apps, by Android package identifier.
#include <string>
#include <string_view>

namespace promotion {

// The game's own package identifier: always installed, so never promoted.
inline constexpr std::string_view kOwnPackageId = "com.orvenne.quandel";

// The store-opening facility's address for a package.
inline std::string storePageFor(const std::string& packageId) {
    return "https://play.google.com/store/apps/details?id=" + packageId;
}

}  // namespace promotion

#pragma once
// Store pages of the maker's apps, by Android package identifier: the same
// pages the menus open for the game itself.
#include <string>
#include <string_view>

#include "menus/StorePage.h"

namespace promotion {

// The game's own package identifier: always installed, so never promoted.
inline constexpr std::string_view kOwnPackageId = menus::kPackageId;

// The store-opening facility's address for a package.
inline std::string storePageFor(const std::string& packageId) { return menus::storePageUrl(packageId); }

}  // namespace promotion

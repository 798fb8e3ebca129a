/*
 * Both answers derive from kOwnPackageId alone, so the two functions agree about every package.
 */
#include "promotion/InstalledApps.h"

#include "promotion/StoreLink.h"

namespace promotion {

bool hasLaunchIntent(const std::string& packageId) { return packageId == kOwnPackageId; }

std::vector<std::string> installedPackages() { return {std::string(kOwnPackageId)}; }

}  // namespace promotion

#pragma once
// What the device's package manager says about installed apps. On a desktop
// only the game itself counts as installed: its own feed entry is skipped and
// every other app is offered.
#include <string>
#include <vector>

namespace promotion {

// True when the device could launch the package (it has a launch intent).
bool hasLaunchIntent(const std::string& packageId);

// Identifiers of every installed package.
std::vector<std::string> installedPackages();

}  // namespace promotion

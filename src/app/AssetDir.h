#pragma once
// Where the game's assets (fonts, screen layouts, icon) are: beside an
// installed binary, in the source tree of a build, or where QUANDEL_ASSETS
// points. An install into any prefix works without configuration.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct AssetSearch {
    std::optional<std::string> override;   // QUANDEL_ASSETS, used as given
    std::filesystem::path executableDir;    // the folder of the running binary
    std::string installedRelative;          // from the binary's folder, e.g. "../share/quandel"
    std::string buildTree;                  // the source tree's assets, for runs from a build folder
};

// The first of: the override; the installed folder beside the binary; the
// build tree's folder; "assets" in the current folder. A candidate counts
// only when it holds the screen layouts.
std::filesystem::path findAssetDir(const AssetSearch& search);

// The folder of the running binary (empty when the system does not say).
std::filesystem::path executableDir(const char* argv0);

}  // namespace app

#include "app/AssetDir.h"

#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

bool holdsLayouts(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir / "screens", ec);
}

}  // namespace

fs::path findAssetDir(const AssetSearch& search) {
    if (search.override) return *search.override;
    if (!search.executableDir.empty() && !search.installedRelative.empty()) {
        std::error_code ec;
        fs::path installed = fs::weakly_canonical(search.executableDir / search.installedRelative, ec);
        if (!ec && holdsLayouts(installed)) return installed;
    }
    if (holdsLayouts(search.buildTree)) return search.buildTree;
    return "assets";
}

fs::path executableDir(const char* argv0) {
    std::error_code ec;
#ifdef __linux__
    // The kernel's link names the real file, whatever the caller's current
    // folder or PATH, and resolves symbolic links to the binary.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self.parent_path();
#endif
    if (argv0 && fs::path(argv0).has_parent_path()) {
        fs::path guess = fs::absolute(argv0, ec);
        if (!ec) return guess.parent_path();
    }
    return {};
}

}  // namespace app

// Where the game finds its assets: beside an installed binary in any prefix,
// in the source tree for a build-folder run, or where QUANDEL_ASSETS says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/AssetDir.h"

namespace {

namespace fs = std::filesystem;
using app::AssetSearch;
using app::findAssetDir;

// Gives each test its own folder tree under the system's temporary folder, holding the places the
// search can end at: an installed prefix with layouts, a source tree with layouts, and an
// installed prefix whose share folder has no screens in it. TearDown deletes the tree again.
class AssetDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep two runs, or two tests of one run, from
        // deleting each other's folders.
        root_ = fs::temp_directory_path() / ("quandel-assetdir-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run may have left a folder of the same name, and its contents would count as
        // candidates.
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix" / "bin");
        fs::create_directories(root_ / "prefix" / "share" / "quandel" / "screens");
        fs::create_directories(root_ / "source" / "assets" / "screens");
        fs::create_directories(root_ / "empty" / "share" / "quandel");  // no layouts inside
    }
    void TearDown() override { fs::remove_all(root_); }

    // Fills in both the installed place and the source tree, so a test changes just the field it
    // is about. The prefix need not exist: root_/build never does.
    AssetSearch installedIn(const fs::path& prefix) const {
        AssetSearch s;
        s.executableDir = prefix / "bin";
        s.installedRelative = "../share/quandel";
        s.buildTree = (root_ / "source" / "assets").string();
        return s;
    }

    fs::path root_;
};

TEST_F(AssetDirTest, EachCandidateInTurn) {
    const fs::path installed = root_ / "prefix" / "share" / "quandel";
    const fs::path source = root_ / "source" / "assets";
    struct Case {
        const char* what;
        AssetSearch search;
        fs::path expected;
    };
    AssetSearch overridden = installedIn(root_ / "prefix");
    overridden.override = "/somewhere/else";
    AssetSearch buildFolder = installedIn(root_ / "build");  // a binary in build/, no share/ beside it
    AssetSearch layoutsMissing = installedIn(root_ / "empty");
    AssetSearch nothing = installedIn(root_ / "build");
    nothing.buildTree = (root_ / "gone").string();
    AssetSearch unknownBinary = installedIn(root_ / "prefix");
    // Without the binary's folder the relative path has no starting point, so the source tree is
    // expected although the prefix is installed.
    unknownBinary.executableDir.clear();
    const Case cases[] = {
        {"the variable wins, as given", overridden, "/somewhere/else"},
        {"installed beside the binary", installedIn(root_ / "prefix"), installed},
        {"a build-folder run uses the source tree", buildFolder, source},
        {"an installed folder without layouts does not count", layoutsMissing, source},
        {"no binary folder known", unknownBinary, source},
        {"nothing anywhere: the current folder's assets", nothing, "assets"},
    };
    // Paths compare by their text, so prefix/bin/../share/quandel would not equal
    // prefix/share/quandel: the result has to come back normalised.
    for (const Case& c : cases) EXPECT_EQ(findAssetDir(c.search), c.expected) << c.what;
}

TEST_F(AssetDirTest, AMovedPrefixStillFindsItsOwnAssets) {
    // Nothing stays at the old place and the source tree still exists, so this passes only when
    // the folder is worked out from the binary's present place and preferred to the source tree.
    fs::rename(root_ / "prefix", root_ / "moved");
    EXPECT_EQ(findAssetDir(installedIn(root_ / "moved")), root_ / "moved" / "share" / "quandel");
}

TEST(ExecutableDir, IsTheFolderOfThisTestProgram) {
    fs::path dir = app::executableDir(nullptr);
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_directory(dir));
    // Ties the test to the program's file name: renaming the test binary means changing this line
    // too.
    EXPECT_TRUE(fs::exists(dir / "app_tests"));
}

}  // namespace

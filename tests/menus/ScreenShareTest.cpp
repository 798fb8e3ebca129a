/*
 * Checks how a shared screenshot gets its name, its folder and the notice shown to the player. The
 * naming and folder tests work on real files below a temporary root, so the answers depend on what
 * exists there at each step; the notice test passes in finished outcomes and compares the text.
 * Environment variables are replaced for one test and put back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "MenusFixture.h"
#include "menus/ScreenShare.h"

namespace fs = std::filesystem;

class ScreenShareTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    ScreenShareTest() : root(fs::temp_directory_path() / ("quandel-share-" + std::to_string(::getpid()))) {
        fs::create_directories(root / "home");
        fs::create_directories(root / "data");
    }
    ~ScreenShareTest() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void writeUserDirs(const std::string& picturesLine) {
        fs::create_directories(root / "config");
        std::ofstream(root / "config" / "user-dirs.dirs") << picturesLine << "\n";
    }
    fs::path root;
};

TEST_F(ScreenShareTest, FileIsNamedAfterTheLocalDateAndTimeAndNeverOverwritten) {
    ScopedEnv tz("TZ", "UTC");
    // The C library has to be told to read TZ again, or the local time could still follow the
    // machine's zone.
    tzset();
    const std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(menus::screenshotFileName(when), "Quandel-2023-11-14-221320.png");
    fs::path first = menus::freeScreenshotPath(root, when);
    EXPECT_EQ(first, root / "Quandel-2023-11-14-221320.png");
    // Creating the file takes the plain name, so the next request gets -2, and once that exists
    // too, -3.
    std::ofstream(first) << "x";
    EXPECT_EQ(menus::freeScreenshotPath(root, when), root / "Quandel-2023-11-14-221320-2.png");
    std::ofstream(root / "Quandel-2023-11-14-221320-2.png") << "x";
    EXPECT_EQ(menus::freeScreenshotPath(root, when), root / "Quandel-2023-11-14-221320-3.png");
}

TEST_F(ScreenShareTest, PicturesFolderIsXdgThenHomePicturesThenTheDataFolder) {
    if (std::system("command -v xdg-user-dir >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdg-user-dir is not installed";
    // Both variables point into the root, so the user's own folders and settings cannot affect the
    // answer.
    ScopedEnv home("HOME", (root / "home").string());
    ScopedEnv config("XDG_CONFIG_HOME", (root / "config").string());
    const fs::path data = root / "data";

    // Nothing configured: xdg-user-dir answers the home folder, which is not a pictures folder.
    EXPECT_EQ(menus::picturesFolder(data), data);

    fs::create_directories(root / "home" / "Pictures");
    EXPECT_EQ(menus::picturesFolder(data), root / "home" / "Pictures");

    // The configured folder is used once it exists; until then the earlier Pictures folder stays
    // the answer.
    writeUserDirs("XDG_PICTURES_DIR=\"$HOME/Shots\"");
    EXPECT_EQ(menus::picturesFolder(data), root / "home" / "Pictures") << "a configured folder that does not exist";
    fs::create_directories(root / "home" / "Shots");
    EXPECT_EQ(menus::picturesFolder(data), root / "home" / "Shots");
}

TEST(ShareNotice, NamesTheFileAndSaysWhatFailedInBothLanguages) {
    // The path is split for the notice: the file name goes on the first line and its folder on the
    // second. The last argument chooses French.
    menus::ShareOutcome ok{"/p/Quandel-x.png", true, true};
    EXPECT_EQ(menus::shareNotice(ok, false),
              "Screenshot saved as Quandel-x.png\nin /p\nShare text copied to the clipboard.");
    EXPECT_EQ(menus::shareNotice(ok, true),
              "Capture enregistrée : Quandel-x.png\ndans /p\nTexte de partage copié dans le presse-papiers.");
    menus::ShareOutcome bad{"/p/Quandel-x.png", false, false};
    EXPECT_EQ(menus::shareNotice(bad, false), "Could not save the screenshot Quandel-x.png\nin /p\nCould not copy the share text.");
    EXPECT_EQ(menus::shareNotice(bad, true),
              "Impossible d'enregistrer la capture Quandel-x.png\ndans /p\nImpossible de copier le texte de partage.");
}

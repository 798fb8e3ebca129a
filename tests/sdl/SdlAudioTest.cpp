// The SDL audio output against SDL's own file-writing driver: what the
// device would play is read back from the file it wrote.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudio.h"

namespace {

using namespace engine;

SoundClipPtr steady(int16_t level, std::size_t count, const char* name) {
    return std::make_shared<const SoundClip>(SoundClip{name, std::vector<int16_t>(count, level)});
}

// SDL's "disk" driver writes what it plays, in the format asked for, to a file.
class DiskAudio : public ::testing::Test {
protected:
    DiskAudio() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskAudio() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file);
    }
    // Feeds the device as the frames would, for `ms` of real time.
    static void frames(AudioOutput& out, int ms) {
        for (int t = 0; t < ms; t += 5) {
            out.pump();
            SDL_Delay(5);
        }
    }
    // The samples the device played that were not silence: a slow frame may
    // leave a gap of silence, never reorder or lose what was queued.
    std::vector<int16_t> heard() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<int16_t> out;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            int16_t s = 0;
            std::memcpy(&s, bytes.data() + i, 2);
            if (s != 0) out.push_back(s);
        }
        return out;
    }
    std::string file = sdltest::tempFile("disk-audio.raw");
};

TEST_F(DiskAudio, TwoSoundsStartedTogetherAreMixedAndEachPlaysWhole) {
    {
        auto out = makeSdlAudio();
        out->play(steady(1000, 2000, "long"));
        out->play(steady(500, 1000, "short"));
        frames(*out, 400);
    }
    std::vector<int16_t> expected(1000, 1500);
    expected.insert(expected.end(), 1000, 1000);
    EXPECT_EQ(heard(), expected);
}

TEST_F(DiskAudio, StoppingSilencesASoundMidWay) {
    {
        auto out = makeSdlAudio();
        out->play(steady(800, kSoundRate, "one second"));
        frames(*out, 100);
        out->stopAll();
        frames(*out, 300);
    }
    std::size_t played = heard().size();
    EXPECT_GT(played, 0u);
    EXPECT_LT(played, std::size_t(kSoundRate / 2)) << "the rest of the second was never played";
}

TEST(NoAudioDevice, PlaysSilentlyAfterOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto out = makeSdlAudio();
    EXPECT_TRUE(lines.empty()) << "no device is looked for before the first frame's sounds";
    out->stopAll();
    EXPECT_TRUE(lines.empty());
    out->pump();
    out->play(steady(1000, 100, "beep"));
    out->pump();
    out->stopAll();
    setLogSink(previous);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no audio device"), std::string::npos) << lines[0];
}

}  // namespace

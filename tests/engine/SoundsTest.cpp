/*
 * Checks sound from the samples up to the engine. The mixer adds the clips that are playing into
 * 16-bit output, the synth makes clips from computed waves, and the engine's sounds are looked up
 * by name and sent to a recording output that only notes what it was asked to do. That output
 * shows when the allowed switch is read: at play() for a new sound, and at a frame for silencing
 * what already plays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "EngineFixture.h"
#include "engine/Log.h"
#include "engine/Mixer.h"
#include "engine/Sounds.h"
#include "engine/Synth.h"
#include "support/RecordingAudio.h"

using engine::Mixer;
using engine::SoundClip;

namespace {

engine::SoundClipPtr clipOf(std::vector<int16_t> samples, std::string name = "c") {
    return std::make_shared<const SoundClip>(SoundClip{std::move(name), std::move(samples)});
}

// The buffer starts out as 7s, so a sample that mix() left unwritten would show up, also where
// silence is expected.
std::vector<int16_t> mixed(Mixer& m, std::size_t n) {
    std::vector<int16_t> out(n, 7);
    m.mix(out.data(), n);
    return out;
}

}  // namespace

TEST(Mixer, OverlappingSoundsAreHeardTogetherAndEachPlaysToItsEnd) {
    Mixer m;
    m.start(clipOf({100, 100, 100, 100}));
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{100, 100}));
    m.start(clipOf({10, 20, 30}));  // starts while the first still plays
    // The first clip has two samples left: 100 + 10, 100 + 20, then 30 alone, then silence.
    EXPECT_EQ(mixed(m, 4), (std::vector<int16_t>{110, 120, 30, 0}));
    EXPECT_FALSE(m.active());
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{0, 0})) << "silence where nothing plays";
}

TEST(Mixer, LoudOverlapsClipInsteadOfWrappingAround) {
    Mixer m;
    m.start(clipOf({30000, -30000}));
    m.start(clipOf({30000, -30000}));
    // The sums are 60000 and -60000; cut to 16 bits they would come out as -5536 and 5536, a loud
    // crack.
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{32767, -32768}));
}

TEST(Mixer, StopsAtOnceAndKeepsAtMostItsVoices) {
    Mixer m;
    m.start(clipOf(std::vector<int16_t>(100, 1)));
    m.stopAll();
    EXPECT_EQ(mixed(m, 3), (std::vector<int16_t>{0, 0, 0}));
    // Nothing is mixed in between, so no voice ends and the count can only stop at the limit.
    for (std::size_t i = 0; i < Mixer::kMostVoices + 5; ++i) m.start(clipOf(std::vector<int16_t>(50, 1)));
    EXPECT_EQ(m.voiceCount(), Mixer::kMostVoices);
    m.start(clipOf({}));
    EXPECT_EQ(m.voiceCount(), Mixer::kMostVoices) << "an empty clip starts no voice";
}

TEST(Synth, ClipsReachTheirPeakAndEndAtRest) {
    using namespace engine::synth;
    Wave w = sine(440, 440, 0.1);
    envelope(w, 0.01, 0.03);
    SoundClip c = toClip("tone", w, 0.5f);
    EXPECT_EQ(c.samples.size(), samplesFor(0.1));
    int16_t loudest = 0;
    for (int16_t s : c.samples) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(s)));
    // The peak of 0.5 means half of full scale, 16383.5; the margin of 2 takes up rounding.
    EXPECT_NEAR(loudest, 0.5 * 32767, 2);
    EXPECT_LT(std::abs(c.samples.back()), 50) << "no click at the end";
    EXPECT_EQ(toClip("a", noise(0.05, 3), 1).samples, toClip("b", noise(0.05, 3), 1).samples) << "the same every time";
}

class SoundsInEngine : public EngineFixture {
protected:
    // The switch is passed as a function, so a test changes the answer just by setting the member.
    SoundsInEngine() : rec(RecordingAudio::installIn(*eng)) {
        eng->sounds().add(SoundClip{"tick", {1, 2, 3}});
        eng->sounds().setAllowed([this] { return allowed; });
    }
    RecordingAudio& rec;
    bool allowed = true;
};

TEST_F(SoundsInEngine, PlaysByNameOnlyWhileAllowedAndSilencesWhenTheSwitchGoesOff) {
    eng->sounds().play("tick");
    allowed = false;
    eng->sounds().play("tick");
    EXPECT_EQ(rec.played, (std::vector<std::string>{"tick"}));
    EXPECT_EQ(rec.stops, 0) << "not before the frame reads the switch";
    // Three frames with the switch off give one stop: the change is what silences, not the state.
    frames(3);
    EXPECT_EQ(rec.stops, 1) << "once, at the frame the switch went off";
    EXPECT_GE(rec.pumps, 3) << "the output is fed every frame";
    allowed = true;
    frames(1);
    eng->sounds().play("tick");
    EXPECT_EQ(rec.played.size(), 2u);
}

TEST_F(SoundsInEngine, AnUnknownNameIsLoggedOnceAndPlaysNothing) {
    std::vector<std::string> lines;
    // The sink refers to the local lines, so the old one is put back before the test ends.
    auto old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    eng->sounds().play("no-such-sound-here");
    eng->sounds().play("no-such-sound-here");
    engine::setLogSink(old);
    EXPECT_TRUE(rec.played.empty());
    EXPECT_EQ(lines.size(), 1u);
}

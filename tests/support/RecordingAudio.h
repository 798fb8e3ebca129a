#pragma once
// An audio output that hears nothing and remembers what it was asked to
// play, for tests of which sounds the game makes.
#include <string>
#include <vector>

#include "engine/AudioOutput.h"
#include "engine/Engine.h"

class RecordingAudio final : public engine::AudioOutput {
public:
    void play(engine::SoundClipPtr clip) override { played.push_back(clip->name); }
    void stopAll() override { ++stops; }
    void pump() override { ++pumps; }

    // Installs a recorder as the engine's output; it lives as long as the engine.
    static RecordingAudio& installIn(engine::Engine& eng) {
        auto rec = std::make_unique<RecordingAudio>();
        RecordingAudio& ref = *rec;
        eng.sounds().setOutput(std::move(rec));
        return ref;
    }

    std::vector<std::string> played;
    int stops = 0;
    int pumps = 0;
};

#pragma once
// Where sounds are heard: the SDL front end's audio device (engine/sdl/), or
// nothing at all. Polled once per frame; never blocks one.
#include <memory>

#include "engine/SoundClip.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts `clip` beside whatever already plays.
    virtual void play(SoundClipPtr clip) = 0;
    // Silences every sound at once, mid-sound included.
    virtual void stopAll() = 0;
    // Once per frame: hands the device what it will play next.
    virtual void pump() {}
    // Whether a sound is still being mixed (frames must keep coming).
    virtual bool playing() const { return false; }
};

// No device (a headless run, a machine without sound): every sound is dropped.
class SilentAudio final : public AudioOutput {
public:
    void play(SoundClipPtr) override {}
    void stopAll() override {}
};

}  // namespace engine

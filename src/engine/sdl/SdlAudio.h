#pragma once
// The SDL audio device as the engine's audio output. Sounds are mixed on the
// main thread, once per frame, and queued a little ahead of the device, so
// nothing in the game runs on the audio thread and no lock is needed.
#include <memory>

#include "engine/AudioOutput.h"

namespace engine {

// The default audio device, opened at the first sound or the first feed
// (after the first frame is shown); without one (no sound server, no card)
// the game plays silently, after one log line.
std::unique_ptr<AudioOutput> makeSdlAudio();

}  // namespace engine

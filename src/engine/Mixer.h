#pragma once
// Mixes the sounds that are playing into one stream, so that a sound started
// while another plays is heard beside it instead of cutting it off. Each
// voice keeps its clip alive until it has played to its end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/SoundClip.h"

namespace engine {

class Mixer {
public:
    // At most this many sounds at once; a new one beyond it replaces the
    // voice closest to its end.
    static constexpr std::size_t kMostVoices = 16;

    void start(SoundClipPtr clip);
    void stopAll() { voices_.clear(); }
    bool active() const { return !voices_.empty(); }
    std::size_t voiceCount() const { return voices_.size(); }

    // Writes the next `count` samples of the mix (silence where nothing
    // plays) and drops the voices that ended.
    void mix(int16_t* out, std::size_t count);

private:
    struct Voice {
        SoundClipPtr clip;
        std::size_t position = 0;
        std::size_t left() const { return clip->samples.size() - position; }
    };
    std::vector<Voice> voices_;
    std::vector<int32_t> sum_;
};

}  // namespace engine

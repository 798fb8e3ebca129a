#pragma once
// A short sound held in memory: mono 16-bit samples at kSoundRate. Sounds are
// made by the program itself (see Synth.h) when it starts, so none is read
// from a file or downloaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kSoundRate = 22050;  // samples per second

struct SoundClip {
    std::string name;
    std::vector<int16_t> samples;

    double seconds() const { return double(samples.size()) / kSoundRate; }
    std::size_t bytes() const { return samples.size() * sizeof(int16_t); }
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

}  // namespace engine

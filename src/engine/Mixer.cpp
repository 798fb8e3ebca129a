/*
 * Adds the samples of all playing voices into a wide buffer, then narrows the result to 16 bits.
 */
#include "engine/Mixer.h"

#include <algorithm>

namespace engine {

void Mixer::start(SoundClipPtr clip) {
    // Empty clips are refused, so a stored voice has samples left between calls to mix.
    if (!clip || clip->samples.empty()) return;
    if (voices_.size() >= kMostVoices) {
        auto nearestEnd = std::min_element(voices_.begin(), voices_.end(),
                                           [](const Voice& a, const Voice& b) { return a.left() < b.left(); });
        *nearestEnd = Voice{std::move(clip)};
        return;
    }
    voices_.push_back(Voice{std::move(clip)});
}

void Mixer::mix(int16_t* out, std::size_t count) {
    // Summing in 32 bits leaves room for every voice at full level; clamping waits until the end,
    // so 30000 + 10000 becomes 32767 instead of wrapping.
    sum_.assign(count, 0);
    for (Voice& v : voices_) {
        const std::size_t n = std::min(count, v.left());
        const int16_t* from = v.clip->samples.data() + v.position;
        for (std::size_t i = 0; i < n; ++i) sum_[i] += from[i];
        v.position += n;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.left() == 0; }),
                  voices_.end());
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::clamp(sum_[i], -32768, 32767));
}

}  // namespace engine

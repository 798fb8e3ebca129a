/*
 * Builds waves sample by sample, shapes them in place and converts them to 16-bit clips. The tones
 * share glide(), which feeds a phase in turns to a shape function. Values may leave -1..1 while
 * layers are added, since toClip() rescales by the loudest sample at the end.
 */
#include "engine/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEndFadeSeconds = 0.004;

// Phase of a glide from f0 to f1 over n samples, sample by sample.
template <class Shape>
Wave glide(double f0, double f1, double seconds, Shape shape) {
    Wave w(samplesFor(seconds));
    const double n = double(std::max<std::size_t>(w.size(), 1));
    double phase = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        // Equal ratios in equal times: 400 to 100 Hz passes 200 Hz halfway. Both frequencies must
        // be above zero.
        const double hz = f0 * std::pow(f1 / f0, double(i) / n);
        w[i] = float(shape(phase));
        // Summing the phase keeps the wave continuous while the pitch changes; the wrap keeps it
        // in [0, 1), as triangle() needs.
        phase += hz / kSoundRate;
        phase -= std::floor(phase);
    }
    return w;
}

}  // namespace

// Rounds to the nearest sample, so 0.001 s is 22.05 and gives 22; negative times give 0.
std::size_t samplesFor(double seconds) { return std::size_t(std::max(0.0, seconds) * kSoundRate + 0.5); }

Wave sine(double fromHz, double toHz, double seconds) {
    return glide(fromHz, toHz, seconds, [](double p) { return std::sin(kTwoPi * p); });
}

Wave triangle(double fromHz, double toHz, double seconds) {
    return glide(fromHz, toHz, seconds, [](double p) { return 4 * std::fabs(p - 0.5) - 1; });
}

Wave noise(double seconds, uint32_t seed) {
    Wave w(samplesFor(seconds));
    // Xorshift never leaves zero, so seed 0 is replaced by 1.
    uint32_t x = seed ? seed : 1;
    for (float& s : w) {
        // xorshift32: the same noise on every machine.
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        s = float(double(x) / 2147483648.0 - 1.0);
    }
    return w;
}

void lowPass(Wave& w, double cutoffHz) {
    // The share of the gap to the input closed per sample; it nears 1 as the cutoff rises.
    const double a = 1 - std::exp(-kTwoPi * cutoffHz / kSoundRate);
    double y = 0;
    for (float& s : w) s = float(y += a * (s - y));
}

void highPass(Wave& w, double cutoffHz) {
    // What the low pass keeps is subtracted, leaving the highs.
    Wave low = w;
    lowPass(low, cutoffHz);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] -= low[i];
}

void envelope(Wave& w, double attackSeconds, double decaySeconds) {
    // At least one sample, so the rise never divides by zero.
    const double attack = std::max(1.0, attackSeconds * kSoundRate);
    const double fade = kEndFadeSeconds * kSoundRate;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i);
        double g = t < attack ? t / attack : std::exp(-(t - attack) / (decaySeconds * kSoundRate));
        const double toEnd = double(w.size() - i);
        // The last 88 samples are scaled down, the final one to about 1/88.
        if (toEnd < fade) g *= toEnd / fade;
        w[i] = float(w[i] * g);
    }
}

void layer(Wave& base, const Wave& add, double atSeconds, float gain) {
    const std::size_t at = samplesFor(atSeconds);
    if (base.size() < at + add.size()) base.resize(at + add.size(), 0.0f);
    for (std::size_t i = 0; i < add.size(); ++i) base[at + i] += add[i] * gain;
}

SoundClip toClip(std::string name, const Wave& w, float peak) {
    float loudest = 0;
    for (float s : w) loudest = std::max(loudest, std::fabs(s));
    // A loudest sample of 0.25 with peak 0.5 gives 65534, taking it to 16383.5, rounded to 16384.
    // A silent wave gets 0 instead of a division by zero.
    const double scale = loudest > 0 ? double(peak) * 32767.0 / double(loudest) : 0.0;
    SoundClip clip{std::move(name), {}};
    clip.samples.reserve(w.size());
    for (float s : w) clip.samples.push_back(int16_t(std::lround(std::clamp(double(s) * scale, -32768.0, 32767.0))));
    return clip;
}

}  // namespace engine::synth

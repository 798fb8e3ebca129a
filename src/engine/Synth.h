#pragma once
// A small sound synthesiser: waves as float samples (-1..1) at kSoundRate,
// shaped by filters and envelopes and turned into clips. Everything is
// computed, with a fixed noise seed, so the same code makes the same sounds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/SoundClip.h"

namespace engine::synth {

using Wave = std::vector<float>;

std::size_t samplesFor(double seconds);

// A sine whose pitch glides from `fromHz` to `toHz` (exponentially).
Wave sine(double fromHz, double toHz, double seconds);
// A triangle wave, softer than a square and brighter than a sine.
Wave triangle(double fromHz, double toHz, double seconds);
// White noise.
Wave noise(double seconds, uint32_t seed);

// One-pole filters.
void lowPass(Wave& w, double cutoffHz);
void highPass(Wave& w, double cutoffHz);

// A linear rise over `attackSeconds`, then an exponential fall to 1/e every
// `decaySeconds`, and a short fade at the very end so the clip ends at rest.
void envelope(Wave& w, double attackSeconds, double decaySeconds);

// `add` scaled by `gain`, laid into `base` from `atSeconds` on (growing it).
void layer(Wave& base, const Wave& add, double atSeconds, float gain = 1);

// Scales the wave so its loudest sample reaches `peak` of full scale.
SoundClip toClip(std::string name, const Wave& w, float peak);

}  // namespace engine::synth

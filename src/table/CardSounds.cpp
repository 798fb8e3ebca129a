// The table's sounds, synthesised: no recording is shipped. Card handling is
// filtered noise (paper on felt), the game's own signals are soft tones.
#include "table/CardSounds.h"

#include <initializer_list>

#include "engine/Sounds.h"
#include "engine/Synth.h"

namespace table {

namespace {

using namespace engine::synth;

// Loudest sample of each sound, as a share of full scale: below 1 so that
// a few overlapping sounds rarely clip.
constexpr float kCardPeak = 0.45f;
constexpr float kSignalPeak = 0.35f;

// A card slid up off the felt: a short breath of noise that brightens.
Wave pickUp() {
    Wave w = noise(0.09, 11);
    highPass(w, 900);
    lowPass(w, 5000);
    envelope(w, 0.03, 0.02);
    return w;
}

// A card laid down: a soft slap of noise over a low knock.
Wave putDown() {
    Wave slap = noise(0.07, 23);
    lowPass(slap, 2600);
    envelope(slap, 0.002, 0.012);
    Wave knock = sine(190, 120, 0.07);
    envelope(knock, 0.001, 0.018);
    layer(slap, knock, 0, 0.8f);
    return slap;
}

// A card flicked over: two quick ticks of bright noise.
Wave turn() {
    Wave w;
    for (double at : {0.0, 0.035}) {
        Wave tick = noise(0.03, at == 0.0 ? 37 : 41);
        highPass(tick, 2200);
        envelope(tick, 0.001, 0.006);
        layer(w, tick, at, at == 0.0 ? 1.0f : 0.7f);
    }
    return w;
}

// Not there: a low, short double bump that falls.
Wave refused() {
    Wave w;
    for (double at : {0.0, 0.09}) {
        Wave bump = triangle(at == 0.0 ? 240 : 200, at == 0.0 ? 220 : 170, 0.08);
        lowPass(bump, 1200);
        envelope(bump, 0.004, 0.03);
        layer(w, bump, at);
    }
    return w;
}

// A fault called: two bright falling notes, a call for attention.
Wave fault() {
    Wave w;
    const std::initializer_list<double> notes = {880, 659.25};
    double at = 0;
    for (double hz : notes) {
        Wave note = triangle(hz, hz, 0.22);
        lowPass(note, 3000);
        envelope(note, 0.005, 0.07);
        layer(w, note, at);
        at += 0.13;
    }
    return w;
}

// The turn passes: one soft bell-like note with its octave.
Wave turnPassed() {
    Wave w = sine(587.33, 587.33, 0.28);
    Wave octave = sine(1174.66, 1174.66, 0.28);
    layer(w, octave, 0, 0.25f);
    envelope(w, 0.006, 0.08);
    return w;
}

// A win: a rising major arpeggio that rings out.
Wave win() {
    Wave w;
    double at = 0;
    for (double hz : {523.25, 659.25, 783.99, 1046.5}) {
        Wave note = sine(hz, hz, 0.45);
        Wave bright = triangle(hz, hz, 0.45);
        layer(note, bright, 0, 0.3f);
        envelope(note, 0.006, 0.14);
        layer(w, note, at, 0.8f);
        at += 0.11;
    }
    return w;
}

}  // namespace

const char* soundOf(TableEvent e) {
    switch (e) {
        case TableEvent::CardPickedUp: return kSoundPickUp;
        case TableEvent::CardPutDown: return kSoundPutDown;
        case TableEvent::CardTurned: return kSoundTurn;
        case TableEvent::DropRefused: return kSoundRefused;
        case TableEvent::FaultCalled: return kSoundFault;
        case TableEvent::TurnPassed: return kSoundTurnPassed;
        case TableEvent::GameWon: return kSoundWin;
    }
    return nullptr;
}

void registerCardSounds(engine::Sounds& sounds) {
    if (sounds.has(kSoundPickUp)) return;
    sounds.add(toClip(kSoundPickUp, pickUp(), kCardPeak));
    sounds.add(toClip(kSoundPutDown, putDown(), kCardPeak));
    sounds.add(toClip(kSoundTurn, turn(), kCardPeak));
    sounds.add(toClip(kSoundRefused, refused(), kSignalPeak));
    sounds.add(toClip(kSoundFault, fault(), kSignalPeak));
    sounds.add(toClip(kSoundTurnPassed, turnPassed(), kSignalPeak));
    sounds.add(toClip(kSoundWin, win(), kSignalPeak));
}

}  // namespace table

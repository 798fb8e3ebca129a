#pragma once
// The program's sounds by name, and the switch that lets them be heard. The
// game registers its clips once and plays them by name; while the switch is
// off nothing is played, and turning it off silences what is playing at the
// next frame. Sounds outlive scenes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AudioOutput.h"
#include "engine/SoundClip.h"

namespace engine {

class Sounds {
public:
    Sounds();

    void add(SoundClip clip);
    bool has(std::string_view name) const;
    // The memory the clips take, in bytes.
    std::size_t bytes() const;

    // Asked before every sound and once per frame; with none set, sounds play.
    void setAllowed(std::function<bool()> allowed) { allowed_ = std::move(allowed); }
    bool allowed() const { return !allowed_ || allowed_(); }

    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }
    bool playing() const { return output_ && output_->playing(); }

    // Plays the clip of that name when sounds are allowed; an unknown name
    // is a programming error, logged once.
    void play(std::string_view name);

    // Once per frame: silences everything when the switch went off, then
    // lets the output take its next samples.
    void frame();

private:
    std::map<std::string, SoundClipPtr, std::less<>> clips_;
    std::function<bool()> allowed_;
    std::unique_ptr<AudioOutput> output_;
    bool wasAllowed_ = true;
};

}  // namespace engine

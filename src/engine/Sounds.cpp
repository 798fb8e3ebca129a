/*
 * Looks clips up by name and hands them to the current output when the switch allows it. frame()
 * must run regularly, as it notices the switch going off and pumps the output.
 */
#include "engine/Sounds.h"

#include <set>

#include "engine/Log.h"

namespace engine {

Sounds::Sounds() : output_(std::make_unique<SilentAudio>()) {}

void Sounds::add(SoundClip clip) {
    // Copied before the clip is moved from. A second clip of the same name replaces the first.
    std::string name = clip.name;
    clips_[name] = std::make_shared<const SoundClip>(std::move(clip));
}

bool Sounds::has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

std::size_t Sounds::bytes() const {
    std::size_t n = 0;
    for (auto& [name, clip] : clips_) n += clip->bytes();
    return n;
}

void Sounds::setOutput(std::unique_ptr<AudioOutput> output) {
    // Null falls back to silence, so output_ can be used unchecked.
    output_ = output ? std::move(output) : std::make_unique<SilentAudio>();
}

void Sounds::play(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second) logWarning("no sound named '" + std::string(name) + "'");
        return;
    }
    if (!allowed()) return;
    output_->play(it->second);
}

void Sounds::frame() {
    const bool now = allowed();
    if (wasAllowed_ && !now) output_->stopAll();
    wasAllowed_ = now;
    output_->pump();
}

}  // namespace engine

#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/Log.h"
#include "engine/Mixer.h"

namespace engine {

namespace {

// How far ahead of the device the mix is queued: a few frames, so a slow
// frame does not leave a gap, and a new sound is heard within that time.
constexpr double kQueueAheadSeconds = 0.07;
constexpr Uint16 kDeviceBuffer = 512;  // samples per device period

// Browsers keep a page's audio suspended until the player first touches or
// clicks it (SDL resumes it then). Sounds of the game before that are
// dropped, not saved up to burst out at the first touch.
bool deviceMayPlay() {
#ifdef __EMSCRIPTEN__
    // SDL keeps its audio context on the module object.
    return EM_ASM_INT({
        var sdl = Module['SDL2'];
        return (sdl && sdl.audioContext && sdl.audioContext.state === 'running') ? 1 : 0;
    }) != 0;
#else
    return true;
#endif
}

class SdlAudio final : public AudioOutput {
public:
    explicit SdlAudio(SDL_AudioDeviceID device) : device_(device) {
        queueAheadSamples_ = std::size_t(kQueueAheadSeconds * kSoundRate);
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlAudio() override {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(SoundClipPtr clip) override { mixer_.start(std::move(clip)); }

    void stopAll() override {
        mixer_.stopAll();
        SDL_ClearQueuedAudio(device_);
    }

    bool playing() const override { return mixer_.active(); }

    void pump() override {
        if (!mixer_.active()) return;
        if (!deviceMayPlay()) return stopAll();
        const std::size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
        if (queued >= queueAheadSamples_) return;
        chunk_.resize(queueAheadSamples_ - queued);
        mixer_.mix(chunk_.data(), chunk_.size());
        if (SDL_QueueAudio(device_, chunk_.data(), Uint32(chunk_.size() * sizeof(int16_t))) != 0) {
            logWarning(std::string("sound: the audio device refused samples: ") + SDL_GetError());
            mixer_.stopAll();
        }
    }

private:
    SDL_AudioDeviceID device_;
    Mixer mixer_;
    std::vector<int16_t> chunk_;
    std::size_t queueAheadSamples_ = 0;
};

// The drivers that play on a sound card of the machine itself need its
// device file: without one, ALSA (and sndio, which plays through it) only
// print a screen of their own errors before they fail. SDL never picks the
// file and dummy drivers by itself, and neither do we.
bool driverWorthTrying(const char* name) {
    if (std::strcmp(name, "disk") == 0 || std::strcmp(name, "dummy") == 0) return false;
#ifdef __linux__
    struct CardDriver {
        const char* name;
        const char* device;
    };
    constexpr CardDriver cardDrivers[] = {{"alsa", "/dev/snd"}, {"sndio", "/dev/snd"}, {"dsp", "/dev/dsp"}};
    std::error_code ec;
    for (const CardDriver& d : cardDrivers)
        if (std::strcmp(name, d.name) == 0) return std::filesystem::exists(d.device, ec);
#endif
    return true;
}

// Starts SDL audio on the first driver that works; why none did otherwise. A driver named by the player (SDL_AUDIODRIVER) is
// used as it is.
std::string startAudio() {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if ((chosen && *chosen) || SDL_GetNumAudioDrivers() <= 0)
        return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? "" : SDL_GetError();
    // The first driver's failure says most (a sound server that is not running).
    std::string why;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        if (!name || !driverWorthTrying(name)) continue;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, name);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return "";
        if (why.empty()) why = std::string(name) + ": " + SDL_GetError();
    }
    return why.empty() ? "no sound server or card" : why;
}

std::unique_ptr<AudioOutput> silentAfter(const std::string& why) {
    logWarning("no audio device (" + why + "): the game plays without sound");
    return std::make_unique<SilentAudio>();
}

std::unique_ptr<AudioOutput> openSdlAudio() {
    if (std::string why = startAudio(); !why.empty()) return silentAfter(why);
    SDL_AudioSpec want{};
    want.freq = kSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceBuffer;
    want.callback = nullptr;  // queued from the main thread
    // SDL converts to whatever the device itself plays.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silentAfter(why);
    }
    logTrace(std::string("sound: playing on ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return std::make_unique<SdlAudio>(device);
}

// Opens the device when first asked to play or to be fed: the frames feed
// it after they are shown, so the first frame does not wait for a sound
// server to answer.
class DeferredSdlAudio final : public AudioOutput {
public:
    void play(SoundClipPtr clip) override { device().play(std::move(clip)); }
    void stopAll() override {
        if (device_) device_->stopAll();
    }
    void pump() override { device().pump(); }
    bool playing() const override { return device_ && device_->playing(); }

private:
    AudioOutput& device() {
        if (!device_) device_ = openSdlAudio();
        return *device_;
    }

    std::unique_ptr<AudioOutput> device_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeSdlAudio() { return std::make_unique<DeferredSdlAudio>(); }

}  // namespace engine

#include "fw/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "fw/Files.h"
#include "fw/Log.h"

namespace fw {
namespace {

Audio*& instance() {
    static Audio* p = nullptr;
    return p;
}

#if defined(__linux__)
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// On Linux SDL reaches the sound card through libasound, which prints lines of its own on the
// standard error for every probe that fails (eight without a sound card). Our one line says
// what happened, so libasound gets a silent error handler; the library stays loaded, so that
// SDL opens the same copy.
void quietAlsa() {
#if defined(__linux__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
        set(&ignoreAlsaError);
    }
#endif
}

// Whether Ogg bytes run page by page to their stream's last page and end there. A file cut
// short (a copy or download that stopped) ends inside a page or before the last one; the
// decoder may then play its start, nothing, or refuse it as no sound at all.
bool isCutShortOgg(const std::vector<uint8_t>& bytes) {
    constexpr size_t HEADER = 27;  // "OggS", version, flags, ..., segment count
    constexpr uint8_t LAST_PAGE = 0x04;
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return false;
    size_t at = 0;
    bool last = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < HEADER || std::memcmp(&bytes[at], "OggS", 4) != 0) return true;
        const size_t segments = bytes[at + HEADER - 1];
        if (bytes.size() - at < HEADER + segments) return true;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += bytes[at + HEADER + i];
        last = (bytes[at + 5] & LAST_PAGE) != 0;
        at += HEADER + segments + body;
    }
    return at != bytes.size() || !last;
}

}  // namespace

Audio* Audio::getInstance() {
    if (!instance()) instance() = new Audio();
    return instance();
}

void Audio::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

Audio::Audio() {
    // Comes before SDL starts its audio subsystem, since that is when the sound card is probed and
    // libasound would print.
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); sounds stay silent", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the device (%s); sounds stay silent", Mix_GetError());
        // Undone here because the destructor shuts down nothing while deviceOpen_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(16);
    deviceOpen_ = true;
}

Audio::~Audio() {
    // Halting first means no channel is still reading a chunk when it is freed; the chunks in turn
    // go before the mixer closes.
    if (deviceOpen_) Mix_HaltChannel(-1);
    for (auto& [name, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    if (deviceOpen_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Mix_Chunk* Audio::load(const std::string& filename) {
    if (auto it = effects_.find(filename); it != effects_.end()) return it->second;
    if (!deviceOpen_) return nullptr;
    // Remembered either way, so a missing or damaged file is reported once.
    Mix_Chunk*& chunk = effects_[filename];
    Files* files = Files::getInstance();
    const std::string path = files->fullPath(filename);
    if (path.empty()) {
        // The app says which of its sounds are missing when it starts.
        log("audio: cannot load %s: no such file", filename.c_str());
        return chunk = nullptr;
    }
    chunk = Mix_LoadWAV(path.c_str());
    // The decoder takes some cut files without a word: the file itself tells.
    std::string damage = isCutShortOgg(files->readBytes(filename)) ? "the file is cut short"
                         : !chunk                                  ? Mix_GetError()
                         : chunk->alen == 0                        ? "it holds no sound"
                                                                   : "";
    if (chunk && chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    if (!damage.empty())
        logTagged(LogPriority::Warning, "audio", "damaged %s (%s): %s", filename.c_str(),
                  damage.c_str(),
                  chunk ? "only what is left of it plays" : "that sound stays silent");
    return chunk;
}

bool Audio::preloadEffect(const std::string& filename) {
    return load(filename) != nullptr;
}

bool Audio::isEffectLoaded(const std::string& filename) const {
    auto it = effects_.find(filename);
    // A failed load leaves a null entry, so finding the name is not enough.
    return it != effects_.end() && it->second;
}

int Audio::playEffect(const std::string& filename, bool loop, float pitch, float pan, float gain) {
    if (pitch != 1.0f && !pitchReported_) {
        pitchReported_ = true;
        log("audio: effects play at their own pitch; %g was asked for", static_cast<double>(pitch));
    }
    Mix_Chunk* chunk = load(filename);
    if (!chunk) return -1;
    // Channel -1 asks for any free one; with all 16 busy the call gives -1 and the sound is
    // dropped. A loop count of -1 repeats without end, 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;
    // A channel keeps the volume of its last sound, so it is set on each play. An effects volume
    // of 0.5 with gain 0.5 gives 0.25, or 32 of MIX_MAX_VOLUME's 128.
    float volume = std::clamp(effectsVolume_ * gain, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: 0 leaves both at 255, 0.5 gives left 128 and right 255,
    // and -1 gives left 255 and right 0.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
    Mix_SetPanning(channel, left, right);
    return channel;
}

void Audio::stopAllEffects() {
    if (deviceOpen_) Mix_HaltChannel(-1);
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Channel -1 means all channels, so sounds already playing change too; playEffect() works its
    // gain in again for the next sound.
    if (deviceOpen_) Mix_Volume(-1, static_cast<int>(std::lround(effectsVolume_ * MIX_MAX_VOLUME)));
}

void Audio::pauseBackgroundMusic() {
    if (deviceOpen_) Mix_PauseMusic();
}

void Audio::resumeBackgroundMusic() {
    if (deviceOpen_) Mix_ResumeMusic();
}

}  // namespace fw

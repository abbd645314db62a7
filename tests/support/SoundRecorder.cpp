#include "SoundRecorder.h"

#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cassert>
#include <map>

#include "fw/Audio.h"
#include "fw/Files.h"

// The test programs define SDL_mixer's load and play calls themselves: the framework's audio,
// linked into the same program, binds to these, and they hand over to the library's own.
// Before 2.6 both were macros over other calls.
#if !SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
#error "the sound recorder stands in for Mix_LoadWAV and Mix_PlayChannel of SDL_mixer 2.6"
#endif

namespace {

std::vector<PlayedSound>*& target() {
    static std::vector<PlayedSound>* t = nullptr;
    return t;
}

// Chunk to the name it was loaded under. A freed chunk's address may come back for another
// file; its load then writes the new name over the old.
std::map<const Mix_Chunk*, std::string>& names() {
    static std::map<const Mix_Chunk*, std::string> n;
    return n;
}

// The path less the search directory it was found in.
std::string assetName(const std::string& path) {
    for (const std::string& dir : fw::Files::getInstance()->getSearchDirs()) {
        if (dir.empty() || path.compare(0, dir.size(), dir) != 0) continue;
        std::string name = path.substr(dir.size());
        while (!name.empty() && name.front() == '/') name.erase(0, 1);
        return name;
    }
    return path;
}

template <class F>
F next(const char* symbol) {
    void* found = dlsym(RTLD_NEXT, symbol);
    assert(found && "SDL_mixer is linked");
    return reinterpret_cast<F>(found);
}

}  // namespace

extern "C" Mix_Chunk* Mix_LoadWAV(const char* file) {
    static const auto load = next<Mix_Chunk* (*)(const char*)>("Mix_LoadWAV");
    Mix_Chunk* chunk = load(file);
    if (chunk) names()[chunk] = assetName(file);
    return chunk;
}

extern "C" int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    static const auto play = next<int (*)(int, Mix_Chunk*, int)>("Mix_PlayChannel");
    if (std::vector<PlayedSound>* into = target()) {
        auto it = names().find(chunk);
        into->push_back({it == names().end() ? "?" : it->second,
                         fw::Audio::getInstance()->getEffectsVolume()});
    }
    return play(channel, chunk, loops);
}

SoundRecorder::SoundRecorder(std::vector<PlayedSound>& into) {
    assert(!target() && "one recorder at a time");
    target() = &into;
}

SoundRecorder::~SoundRecorder() {
    target() = nullptr;
}

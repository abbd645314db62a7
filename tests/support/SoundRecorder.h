// Hears the effects the game starts, underneath the framework's audio: while a recorder
// exists, every chunk handed to SDL_mixer to play is written down by the name it was loaded
// under, with the effects volume of that moment. It needs the sound device open (the
// harness's dummy audio driver opens one), since without it nothing reaches SDL_mixer.
#pragma once

#include <string>
#include <vector>

struct PlayedSound {
    std::string name;  // as the game asks for it, e.g. "sound/tap.ogg"
    float volume;
};

class SoundRecorder {
  public:
    // Appends to `into` until destroyed; one recorder at a time.
    explicit SoundRecorder(std::vector<PlayedSound>& into);
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;
};

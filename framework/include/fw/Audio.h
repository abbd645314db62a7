#pragma once

#include <map>
#include <string>

struct Mix_Chunk;

namespace fw {

// Sound effects and background music through SDL_mixer. Without a sound device (tests, CI)
// every call still works and nothing is heard.
class Audio {
  public:
    static Audio* getInstance();
    static void destroyInstance();

    // Loads an effect (found through Files) so that its first play does not wait.
    // False when the file is missing, undecodable or holds no sound. A damaged file (one cut
    // short too, of which the start may still play) is named in a warning, once.
    bool preloadEffect(const std::string& filename);
    // Plays once (or looping). pan runs from -1 (left) to 1 (right); gain scales the effects
    // volume. SDL_mixer cannot change the pitch: the app only ever asks for 1.0, and any
    // other value is logged once and played at 1.0. Returns a channel, or -1 when nothing
    // plays.
    int playEffect(const std::string& filename, bool loop = false, float pitch = 1.0f,
                   float pan = 0.0f, float gain = 1.0f);
    void stopAllEffects();
    // 0 to 1; applies to effects playing now and later.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    // Whether a sound device was opened.
    bool hasDevice() const { return deviceOpen_; }
    bool isEffectLoaded(const std::string& filename) const;

  private:
    Audio();
    ~Audio();
    Mix_Chunk* load(const std::string& filename);

    bool deviceOpen_ = false;
    bool pitchReported_ = false;
    float effectsVolume_ = 1.0f;
    std::map<std::string, Mix_Chunk*> effects_;
};

}  // namespace fw

// The effect sounds of the game: single plays at pitch 1.0, pan 0 and gain 1.0. The sound
// switch works through the effects volume, so every play goes through here and tests can
// hear what was played and at which volume.
#pragma once

#include <functional>
#include <string>

class GameSound {
  public:
    static constexpr const char* DECIDE = "sound/decide.ogg";
    static constexpr const char* LOSE = "sound/lose.ogg";
    static constexpr const char* TAP = "sound/tap.ogg";
    static constexpr const char* WIN = "sound/win.ogg";
    static constexpr const char* CANCEL = "sound/cancel.ogg";
    static constexpr const char* PASS = "sound/pass.ogg";
    // In the order they are preloaded at launch.
    static constexpr const char* ALL[] = {DECIDE, LOSE, TAP, WIN, CANCEL, PASS};

    static void play(const std::string& name);

    // Hears every play with the effects volume at that moment; an empty one removes it.
    using Observer = std::function<void(const std::string& name, float volume)>;
    static void setObserver(Observer observer);
};

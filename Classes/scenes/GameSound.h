// The effect sounds of the game: single plays at pitch 1.0, pan 0 and gain 1.0. The sound
// switch works through the effects volume, so every play goes through here.
#pragma once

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
};

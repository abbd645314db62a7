/*
 * Plays the named effect once on the shared audio instance.
 */
#include "scenes/GameSound.h"

#include "fw/Audio.h"

void GameSound::play(const std::string& name) {
    fw::Audio::getInstance()->playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

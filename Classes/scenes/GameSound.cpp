#include "scenes/GameSound.h"

#include "fw/Audio.h"

namespace {

GameSound::Observer& observer() {
    static GameSound::Observer o;
    return o;
}

}  // namespace

void GameSound::play(const std::string& name) {
    fw::Audio* audio = fw::Audio::getInstance();
    if (observer()) observer()(name, audio->getEffectsVolume());
    audio->playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

void GameSound::setObserver(Observer o) {
    observer() = std::move(o);
}

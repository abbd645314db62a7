// What the game benchmarks share: the game's screens headless, finding the built resources
// before the source ones, in English, with the game's sprite sheet and the engine attached.
#pragma once

#include <cstdio>

#include "fw/fw.h"
#include "scenes/GameApplication.h"
#include "scenes/TitleScene.h"

namespace bench {

// False, with the reason said, when the sprite sheet does not load.
inline bool startHeadlessGame() {
    fw::Files::getInstance()->addSearchDir(REVERSI_RESOURCES_DIR);
    fw::Files::getInstance()->addSearchDir(REVERSI_SOURCE_RESOURCES_DIR);
    fw::Device::setLanguageOverride("en");
    if (!TitleScene::loadSheet()) {
        std::fprintf(stderr, "error: the sprite sheet did not load from %s\n",
                     REVERSI_RESOURCES_DIR);
        return false;
    }
    GameApplication::attachEngine();
    return true;
}

}  // namespace bench

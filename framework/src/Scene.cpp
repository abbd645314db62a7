/*
 * Makes a scene the size of the window, with a centred anchor that its position is told to ignore.
 */
#include "fw/Scene.h"

#include "fw/Director.h"

namespace fw {

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

Scene* Scene::create() {
    auto* scene = new Scene();
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWindowSize());
    return true;
}

}  // namespace fw

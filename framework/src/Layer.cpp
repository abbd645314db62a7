/*
 * Makes a node as large as the window that is placed by its corner but scaled about its centre.
 */
#include "fw/Layer.h"

#include "fw/Director.h"

namespace fw {

Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

Layer* Layer::create() {
    auto* layer = new Layer();
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWindowSize());
    return true;
}

}  // namespace fw

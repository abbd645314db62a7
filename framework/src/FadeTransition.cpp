/*
 * A scene that covers the change between two others with a coloured curtain: it closes over the
 * outgoing scene and opens on the incoming one. The director sets the outgoing scene before
 * onEnter, and finishNow, called by update or by the director, gives the stage to the incoming
 * scene. Both are retained meanwhile, and input stays disabled from onEnter to onExit.
 */
#include "fw/FadeTransition.h"

#include <algorithm>
#include <cmath>

#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/Renderer.h"

namespace fw {

FadeTransition* FadeTransition::create(float duration, Scene* scene, Rgb color) {
    if (!scene) return nullptr;
    auto* transition = new FadeTransition();
    transition->init();
    transition->duration_ = std::max(0.0f, duration);
    transition->color_ = color;
    scene->retain();
    transition->incoming_ = scene;
    transition->autorelease();
    return transition;
}

FadeTransition::~FadeTransition() {
    if (incoming_) incoming_->release();
    if (outgoing_) outgoing_->release();
}

void FadeTransition::setOutgoingScene(Scene* scene) {
    // The leaving scene is only shown: its turn of play is over before the new one starts.
    if (scene) {
        scene->retain();
        scene->pause();
    }
    if (outgoing_) outgoing_->release();
    outgoing_ = scene;
}

void FadeTransition::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    // The incoming scene is running from the start, although the first half shows only the
    // outgoing one.
    incoming_->onEnter();
    scheduleUpdate();
}

void FadeTransition::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

uint8_t FadeTransition::getCurtainOpacity() const {
    if (duration_ <= 0) return 0;
    double t = std::clamp(elapsed_ / duration_, 0.0, 1.0);
    // Rises to 1 at the middle and falls again: with a duration of 1, both 0.25 and 0.75 give 0.5,
    // an opacity of 128.
    double curtain = t < 0.5 ? 2 * t : 2 - 2 * t;
    return static_cast<uint8_t>(std::lround(255 * curtain));
}

void FadeTransition::update(float dt) {
    elapsed_ += dt;
    // The small margin lets frame times that add up to a hair under the duration still finish.
    if (elapsed_ + 1e-5 >= duration_) finishNow();
}

void FadeTransition::finishNow() {
    if (finished_) return;
    // Set before the callbacks, so that a call coming back here does nothing.
    finished_ = true;
    if (outgoing_) {
        Scene* outgoing = outgoing_;
        outgoing_ = nullptr;
        outgoing->onExit();
        outgoing->cleanup();
        // Undoes the pause from setOutgoingScene, in case someone else keeps the scene.
        outgoing->resume();
        outgoing->release();
    }
    Director::getInstance()->finishTransition(this, incoming_);
}

void FadeTransition::visit(Renderer& renderer, const Transform& parentTransform) {
    bool firstHalf = duration_ > 0 && elapsed_ < duration_ / 2;
    Scene* shown = firstHalf ? outgoing_ : incoming_;
    if (shown) shown->visit(renderer, parentTransform);
    renderer.drawRect(parentTransform, Rect({0, 0}, getContentSize()),
                      Rgba(color_, getCurtainOpacity()));
}

}  // namespace fw

/*
 * Keeps the one director, which holds the running scene, the view and the managers and drives them
 * frame by frame. A scene passed to replaceScene waits in nextScene_ until runFrame switches to
 * it, between the updates and the drawing. The running scene, the next scene and the view each
 * hold one retained reference, which moves or is released along with the pointer. Ending also goes
 * through runFrame, which purges once and then does nothing more.
 */
#include "fw/Director.h"

#include "fw/ActionManager.h"
#include "fw/EventDispatcher.h"
#include "fw/FadeTransition.h"
#include "fw/Label.h"
#include "fw/ReleasePool.h"
#include "fw/Renderer.h"
#include "fw/Scene.h"
#include "fw/Scheduler.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "fw/View.h"

namespace fw {
namespace {

Director*& instance() {
    static Director* p = nullptr;
    return p;
}

// Under the scene, which covers the frame; the view draws the bars itself.
constexpr Rgba kClearColor{0, 0, 0, 255};

}  // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      textureCache_(std::make_unique<TextureCache>()) {}

Director::~Director() = default;

Director* Director::getInstance() {
    if (!instance()) instance() = new Director();
    return instance();
}

Director* Director::existing() {
    return instance();
}

void Director::destroyInstance() {
    Director* director = instance();
    if (!director) return;
    director->purge();
    // Members go while the director can still be found, as node destructors look for it.
    director->actionManager_->removeAllActions();
    director->eventDispatcher_->removeAllListeners();
    ReleasePool::instance().drain();
    delete director;
    instance() = nullptr;
}

void Director::purge() {
    eventDispatcher_->cancelAllTouches();
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (auto* fading = dynamic_cast<FadeTransition*>(runningScene_)) fading->finishNow();
    if (runningScene_) {
        // The pointer is cleared before the scene's exit code runs, so anything called from there
        // finds no running scene, and finishTransition returns early.
        Scene* scene = runningScene_;
        runningScene_ = nullptr;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        scene->release();
    }
    afterFrame_.clear();
    afterEveryFrame_.clear();
    ReleasePool::instance().drain();
    // Everything drawn with the renderer goes before the view that owns it.
    SpriteFrameCache::destroyInstance();
    textureCache_->clear();
    ReleasePool::instance().drain();
    Label::closeFonts();
    if (view_) {
        view_->release();
        view_ = nullptr;
    }
}

void Director::setView(View* view) {
    if (view == view_) return;
    // Retained before the old view is released, in case the old one held the last reference to the
    // new.
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Renderer* Director::getRenderer() const {
    return view_ ? view_->getRenderer() : nullptr;
}

Size Director::getWindowSize() const {
    return view_ ? view_->getFrameSize() : Size();
}

void Director::runScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        // The first scene enters at once, but a later one has to wait for the switch in runFrame.
        replaceScene(scene);
        return;
    }
    scene->retain();
    runningScene_ = scene;
    scene->onEnter();
}

bool Director::replaceScene(const SceneBuilder& build) {
    // Checked before building, so no scene is made only to be turned down while another is
    // waiting.
    if (nextScene_ || !build) return false;
    return replaceScene(build());
}

bool Director::replaceScene(Scene* scene) {
    if (!scene || nextScene_) return false;
    scene->retain();
    nextScene_ = scene;
    return true;
}

void Director::switchToNextScene() {
    // The reference taken in replaceScene passes to runningScene_ below, so there is no second
    // retain. Clearing nextScene_ first lets onEnter ask for a further scene.
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    eventDispatcher_->cancelAllTouches();
    // A transition still in progress ends at once; its incoming scene becomes the outgoing one.
    if (auto* fading = dynamic_cast<FadeTransition*>(runningScene_)) fading->finishNow();
    Scene* previous = runningScene_;
    runningScene_ = next;
    if (auto* transition = dynamic_cast<FadeTransition*>(next)) {
        // The outgoing scene gets neither onExit nor cleanup here, as the transition still has to
        // work with it.
        transition->setOutgoingScene(previous);
    } else if (previous) {
        previous->onExit();
        previous->cleanup();
    }
    if (previous) previous->release();
    next->onEnter();
}

void Director::finishTransition(Scene* transition, Scene* incoming) {
    // A transition that is no longer the running scene must not put its incoming scene over the
    // current one.
    if (runningScene_ != transition) return;
    incoming->retain();
    runningScene_ = incoming;
    transition->onExit();
    transition->cleanup();
    // The transition may be in the middle of its own update: let the pool drop it.
    transition->autorelease();
}

void Director::runFrame(float dt) {
    if (ended_) return;
    // Tested before animating_, so a director that is not animating can still end.
    if (endRequested_) {
        purge();
        ended_ = true;
        return;
    }
    if (!animating_) return;
    actionManager_->update(dt);
    scheduler_->update(dt);
    // After both updates, so the old scene's actions and callbacks have returned before it exits.
    // The new scene is drawn in this same frame.
    if (nextScene_) switchToNextScene();
    if (Renderer* renderer = getRenderer()) {
        view_->beginFrame(kClearColor);
        if (runningScene_) runningScene_->visit(*renderer, renderer->getRootTransform());
        view_->present();
    }
    // What the after-frame tasks change asks again.
    redrawRequested_ = false;
    ++frames_;
    std::vector<std::function<void()>> tasks;
    // Swapped out first: a task that calls runAfterNextFrame fills the emptied list, and its new
    // task runs one frame later.
    tasks.swap(afterFrame_);
    for (auto& task : tasks) task();
    // By index: a task may add another.
    for (size_t i = 0; i < afterEveryFrame_.size(); ++i) {
        // A copy, because adding a task may reallocate the vector while this one is still running.
        std::function<void()> task = afterEveryFrame_[i];
        task();
    }
    ReleasePool::instance().drain();
}

bool Director::isFramePending() const {
    if (ended_) return false;
    if (endRequested_) return true;
    if (!animating_) return false;
    return redrawRequested_ || nextScene_ || !afterFrame_.empty() ||
           actionManager_->hasActiveActions() || scheduler_->hasWantedUpdates();
}

void Director::runAfterNextFrame(std::function<void()> task) {
    afterFrame_.push_back(std::move(task));
}

void Director::runAfterEveryFrame(std::function<void()> task) {
    afterEveryFrame_.push_back(std::move(task));
}

}  // namespace fw

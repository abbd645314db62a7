#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "fw/Color.h"
#include "fw/Geometry.h"

namespace fw {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class View;

// Runs the frame loop and owns what it needs: the scheduler, the actions, the event
// dispatcher and the textures. Time advances only by the delta given to each frame.
class Director {
  public:
    static Director* getInstance();
    // The director if one exists, without creating it (for destructors).
    static Director* existing();
    // Ends the scenes, releases everything the frame loop holds and deletes the director.
    static void destroyInstance();

    // Textures belong to the view's renderer: set the view once, before anything is loaded.
    void setView(View* view);
    View* getView() const { return view_; }
    Renderer* getRenderer() const;
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // There is no design resolution: window, frame and visible sizes are all the view's
    // frame size in pixels.
    Size getWindowSize() const;
    Size getFrameSize() const { return getWindowSize(); }
    Size getVisibleSize() const { return getWindowSize(); }

    // The first scene starts at once; a later one replaces the running scene at the end of
    // the frame's actions and updates, before it is drawn, so a callback can replace the
    // scene it runs in. One change a frame: the first request wins and later ones in the
    // same frame are dropped. With a builder, a dropped request builds nothing (its builder
    // is not called); an accepted one is built at once. Both return whether they were taken.
    using SceneBuilder = std::function<Scene*()>;
    void runScene(Scene* scene);
    bool replaceScene(const SceneBuilder& build);
    bool replaceScene(Scene* scene);
    bool isSceneChangePending() const { return nextScene_ != nullptr; }
    Scene* getRunningScene() const { return runningScene_; }
    // Ends the app at the next frame: the scene exits and is released, the loop stops.
    void end() { endRequested_ = true; }
    bool hasEnded() const { return ended_; }

    // One frame of dt seconds: actions, per-frame updates, a pending scene change, drawing,
    // the after-frame tasks, then the release pool is drained. Nothing happens while
    // animation is stopped or after end().
    void runFrame(float dt);
    unsigned getTotalFrames() const { return frames_; }
    // Whether the next frame may change the picture: an end or scene change asked for, an
    // action or a wanted update of a node in the running scene, a task for after the next
    // frame, or a redraw asked for (input, a window change, a new text or texture). When
    // not, a host may skip the frame and sleep until an event; time stands still meanwhile.
    bool isFramePending() const;
    // The next frame draws even when nothing else is pending; the frame's drawing takes it.
    void requestRedraw() { redrawRequested_ = true; }
    // Runs once, after the next frame has been drawn.
    void runAfterNextFrame(std::function<void()> task);
    // Runs after every frame drawn from now on, until the director ends; unlike a task for
    // the next frame it asks for no frame itself (what it watches changes only in frames).
    void runAfterEveryFrame(std::function<void()> task);

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    TextureCache* getTextureCache() const { return textureCache_.get(); }

    // Called by a fade transition when it is over.
    void finishTransition(Scene* transition, Scene* incoming);

  private:
    Director();
    ~Director();
    void switchToNextScene();
    void purge();

    View* view_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<TextureCache> textureCache_;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    std::vector<std::function<void()>> afterFrame_;
    std::vector<std::function<void()>> afterEveryFrame_;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    bool redrawRequested_ = true;
    unsigned frames_ = 0;
};

}  // namespace fw

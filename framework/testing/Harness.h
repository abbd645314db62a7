#pragma once

#include <string>
#include <vector>

#include "fw/fw.h"

namespace fw {

// Runs the framework with no display and no sound device, for tests: the director draws
// into a software surface of the chosen frame size, frames advance by a fixed delta, and
// touches and keys are injected at scene coordinates (pixels, origin at the lower left,
// as node positions are). Each harness starts from a fresh director, settings and
// temporary writable and asset directories, and tears all of them down again.
class Harness {
  public:
    explicit Harness(Size frameSize = {640, 1136});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Directory searched for assets (tests write generated assets here), and the app's
    // writable directory; both end in '/'.
    const std::string& assetsDir() const { return assetsDir_; }
    const std::string& writableDir() const { return writableDir_; }
    // A TrueType font from the system's font package.
    static std::string testFont();

    // Starts the scene and draws one frame.
    void runScene(Scene* scene);
    // Launches the app as the host does, then draws one frame.
    bool launch(Application& app);
    void step(int frames = 1);
    // Steps whole frames until at least `seconds` have passed.
    void advance(float seconds);
    void setFrameDelta(float dt) { dt_ = dt; }
    float getFrameDelta() const { return dt_; }
    Scene* runningScene() const { return Director::getInstance()->getRunningScene(); }
    Size frameSize() const { return Director::getInstance()->getWindowSize(); }

    void touchBegan(Vec2 point, int id = 0);
    void touchMoved(Vec2 point, int id = 0);
    void touchEnded(Vec2 point, int id = 0);
    void touchCancelled(Vec2 point, int id = 0);
    // Began and ended at one point, with no frame between.
    void tap(Vec2 point, int id = 0);
    void tapNode(const Node* node);
    // Began at `from`, `steps` moves to `to` with a frame after each, then ended there.
    void drag(Vec2 from, Vec2 to, int steps = 8);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // Pressed and released, as a device's back button does.
    void pressBack();

    // Looking at the scene.
    static Vec2 centreOf(const Node* node);  // centre of the content, in scene coordinates
    static Rect worldBounds(const Node* node);
    static bool isShown(const Node* node);  // visible, and so are all its ancestors
    static Node* findByTag(Node* root, int tag);
    template <class T>
    static std::vector<T*> findAll(Node* root) {
        std::vector<T*> found;
        forEachNode(root, [&](Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
        });
        return found;
    }
    template <class T>
    static T* findFirst(Node* root) {
        std::vector<T*> all = findAll<T>(root);
        return all.empty() ? nullptr : all.front();
    }
    static Label* findLabel(Node* root, const std::string& text);
    static std::vector<std::string> texts(Node* root);
    // Every node under root (root included), parents before children, in drawing order.
    template <class F>
    static void forEachNode(Node* root, F&& f) {
        if (!root) return;
        f(root);
        for (Node* child : root->getChildren()) forEachNode(child, f);
    }

    // The pixel last drawn at a scene coordinate.
    Rgba pixel(int x, int y) const;
    bool saveFrame(const std::string& pngPath) const;

  private:
    std::string root_;
    std::string assetsDir_;
    std::string writableDir_;
    float dt_ = 1.0f / 60;
};

}  // namespace fw

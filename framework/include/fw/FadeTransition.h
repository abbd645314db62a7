#pragma once

#include "fw/Scene.h"

namespace fw {

// Replaces the running scene through a colour: the old scene fades into the colour in the
// first half, the new one out of it in the second. The new scene enters when the
// transition starts; the old one is paused then (drawn, but its actions and updates stop)
// and exits when it ends. Input is held back meanwhile.
class FadeTransition : public Scene {
  public:
    static FadeTransition* create(float duration, Scene* scene, Rgb color);
    ~FadeTransition() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Transform& parentTransform) override;

    Scene* getIncomingScene() const { return incoming_; }
    float getDuration() const { return duration_; }
    // The colour's current opacity, 0 to 255.
    uint8_t getCurtainOpacity() const;

    // Used by the director.
    void setOutgoingScene(Scene* scene);
    void finishNow();

  private:
    FadeTransition() = default;

    Scene* incoming_ = nullptr;
    Scene* outgoing_ = nullptr;
    float duration_ = 0;
    double elapsed_ = 0;
    Rgb color_;
    bool finished_ = false;
};

}  // namespace fw

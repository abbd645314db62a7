#pragma once

#include "fw/Layer.h"

namespace fw {
class ColorLayer;
class KeyListener;
class Label;
class Scene;
}  // namespace fw

namespace tapscene {

// The host tests' scene: a button that counts taps and flips the colour of a square, and
// the back key turning the square orange. Its layout follows the window like the game's (u = width/640),
// so tests can find the button and the square from the window size alone:
//   square: centre (W/2, H/2 + 150u), 160u wide;  button: centre (W/2, H/2 - 200u), 338u x 80u.
class TapScene : public fw::Layer {
  public:
    static fw::Scene* createScene();
    static TapScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    int getTaps() const { return taps_; }
    int getBackPresses() const { return backs_; }

    static constexpr fw::Rgb kSquareIdle{255, 255, 255};
    static constexpr fw::Rgb kSquareTapped{36, 58, 36};
    static constexpr fw::Rgb kSquareBack{240, 160, 60};

  private:
    void tapped();
    void showCounts();

    fw::ColorLayer* square_ = nullptr;
    fw::Label* counts_ = nullptr;
    fw::KeyListener* keys_ = nullptr;
    int taps_ = 0;
    int backs_ = 0;
};

}  // namespace tapscene

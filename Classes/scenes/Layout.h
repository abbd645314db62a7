// The house look shared by every screen: the layout unit, the window, colours and the font.
#pragma once

#include "fw/Color.h"
#include "fw/Director.h"
#include "fw/FadeTransition.h"
#include "fw/Geometry.h"
#include "fw/View.h"

namespace layout {

constexpr const char* FONT = "fonts/gjgb.ttf";
constexpr fw::Rgb BACKGROUND{9, 173, 113};
constexpr fw::Rgb CELL{37, 203, 146};
constexpr fw::Rgb INK{36, 58, 36};
constexpr fw::Rgb PRESSED{160, 192, 160};
constexpr fw::Rgb WHITE{255, 255, 255};
constexpr fw::Rgb BLACK{0, 0, 0};
constexpr fw::Rgb BUTTON_FACE{241, 241, 198};   // the message dialog's buttons
constexpr fw::Rgba SHADE{0, 0, 0, 192};          // darkens the board under the result
constexpr fw::Rgb WIN_HEADING{255, 0, 0};
constexpr fw::Rgb DRAW_HEADING{0, 255, 0};
constexpr fw::Rgb LOSS_HEADING{0, 0, 255};
constexpr fw::Rgb AD_ICON_TEXT{0, 0, 0};         // the captions of the icon advertisements
// The screens are laid out for heights per width from 3:2 to 16:9: the host letterboxes a
// window of another shape with bars in BACKGROUND.
constexpr float MIN_ASPECT = 1.5f;
constexpr float MAX_ASPECT = 16.0f / 9;
constexpr float SCENE_FADE = 0.3f;  // seconds of a scene change through the background colour
constexpr float DIALOG_FONT_SIZE = 30;  // in units, for every screen's dialogs

// There is no design resolution: everything is laid out in pixels scaled by the frame width
// over 640.
inline float unit() {
    fw::View* view = fw::Director::getInstance()->getView();
    return view ? view->getFrameSize().width / 640.0f : 1.0f;
}

inline fw::Size window() {
    return fw::Director::getInstance()->getWindowSize();
}

// Every scene change: through the background colour in SCENE_FADE seconds.
inline fw::Scene* fadeTo(fw::Scene* scene) {
    return fw::FadeTransition::create(SCENE_FADE, scene, BACKGROUND);
}

}  // namespace layout

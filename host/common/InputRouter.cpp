/*
 * Turns SDL events into touch and key calls on the view and background notices to the app. Events
 * enter through handle, which asks for a redraw where one is due and then acts by event type,
 * passing keys and window events to their own methods. mouseDown_ ties a mouse press to its moves
 * and release, and background_ remembers which side the app was last told it is on. Cancelling
 * touches clears mouseDown_ too, so the rest of an interrupted press is ignored.
 */
#include "common/InputRouter.h"

#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/View.h"

namespace host {
namespace {

// Touches get ids of their own above the mouse's 0; SDL numbers a device's fingers from 0 up.
constexpr SDL_FingerID kFingerIds = 1000;
// The remainder brings SDL's 64-bit ids into the range of an int: finger 0 becomes 1 and finger
// 1234 becomes 235.
int touchId(SDL_FingerID finger) {
    return static_cast<int>(finger % kFingerIds) + 1;
}

}  // namespace

InputRouter::InputRouter(fw::Application& app, fw::View& view) : app_(app), view_(view) {}

void InputRouter::handle(const SDL_Event& e) {
    if (reachesApp(e)) fw::Director::getInstance()->requestRedraw();
    float x = 0, y = 0;
    fw::Size frame = view_.getDrawableSize();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches come as fingers below; the mouse events made from them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                mouseDown_)
                break;
            // Reached only when no press is held, so touch 0 can't begin twice without an end or a
            // cancel between.
            mouseDown_ = true;
            toFrame(e.button.x, e.button.y, x, y);
            view_.handleTouchBegan(0, x, y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            toFrame(e.motion.x, e.motion.y, x, y);
            view_.handleTouchMoved(0, x, y);
            break;
        // A release counts only if its press is still held. After a lost focus has cancelled the
        // touch, the late release stops here and the view gets no end for it.
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            toFrame(e.button.x, e.button.y, x, y);
            view_.handleTouchEnded(0, x, y);
            break;
        // SDL gives finger positions as fractions of the window, so they scale by the drawable
        // size directly, without toFrame: 0.5 on a frame 1280 wide is 640.
        case SDL_FINGERDOWN:
            view_.handleTouchBegan(touchId(e.tfinger.fingerId), e.tfinger.x * frame.width,
                                   e.tfinger.y * frame.height);
            break;
        case SDL_FINGERMOTION:
            view_.handleTouchMoved(touchId(e.tfinger.fingerId), e.tfinger.x * frame.width,
                                   e.tfinger.y * frame.height);
            break;
        case SDL_FINGERUP:
            view_.handleTouchEnded(touchId(e.tfinger.fingerId), e.tfinger.x * frame.width,
                                   e.tfinger.y * frame.height);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e.key);
            break;
        case SDL_WINDOWEVENT:
            window(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setBackground(false);
            break;
        default:
            break;
    }
}

// Follows the filters in handle and key, so a key repeat, an unknown key or a hovering mouse asks
// for no redraw; a change to those filters belongs here too. It is a little wider than they are: a
// second left press counts although handle drops it, and so do window events that window() does
// not act on.
bool InputRouter::reachesApp(const SDL_Event& e) const {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT;
        case SDL_MOUSEMOTION:
            return e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return !e.key.repeat && keyFor(e.key.keysym.sym).has_value();
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_WINDOWEVENT:
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            return true;
        default:
            return false;
    }
}

void InputRouter::setBackground(bool background) {
    // A minimised window and the system's own background event can report the same change; the app
    // hears of it once.
    if (background == background_) return;
    background_ = background;
    fw::Director::getInstance()->requestRedraw();
    if (background) {
        // Touches are cancelled before the app is told, so its background code runs with no press
        // held.
        cancelTouches();
        app_.applicationDidEnterBackground();
    } else {
        app_.applicationWillEnterForeground();
    }
}

std::optional<fw::KeyCode> InputRouter::keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return fw::KeyCode::Back;
        case SDLK_MENU:
            return fw::KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return fw::KeyCode::Enter;
        case SDLK_SPACE:
            return fw::KeyCode::Space;
        default:
            return std::nullopt;
    }
}

// Window pixels to the view's drawable pixels (they differ on high-density screens).
void InputRouter::toFrame(int x, int y, float& fx, float& fy) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(view_.getWindow(), &w, &h);
    fw::Size frame = view_.getDrawableSize();
    // Scales each axis on its own: in a window 400 wide with a drawable of 800, x 100 becomes 200.
    // If the window's size reads as zero, the coordinate passes unscaled instead of being divided
    // by zero.
    fx =
        w > 0 ? static_cast<float>(x) * frame.width / static_cast<float>(w) : static_cast<float>(x);
    fy = h > 0 ? static_cast<float>(y) * frame.height / static_cast<float>(h)
               : static_cast<float>(y);
}

void InputRouter::key(const SDL_KeyboardEvent& event) {
    // Holding a key makes SDL repeat the key-down; dropping the repeats leaves one press for each
    // release.
    if (event.repeat) return;
    std::optional<fw::KeyCode> code = keyFor(event.keysym.sym);
    if (!code) return;
    if (event.type == SDL_KEYDOWN)
        view_.handleKeyPressed(*code);
    else
        view_.handleKeyReleased(*code);
}

void InputRouter::window(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            setBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            setBackground(false);
            break;
        // SDL sends this for every change of size, whether the user or the program made it, so the
        // frame size is updated in this one place.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            view_.updateFrameSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press that leaves the window without a release must not stay down.
            if (mouseDown_) cancelTouches();
            break;
        default:
            break;
    }
}

void InputRouter::cancelTouches() {
    fw::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    mouseDown_ = false;
}

}  // namespace host

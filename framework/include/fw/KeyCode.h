#pragma once

namespace fw {

// Keys the app can react to. Back is the phone's back button; the desktop maps Escape and
// Backspace to it.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
    Enter = 35,
    Space = 59,
    Other = 1000,
};

}  // namespace fw

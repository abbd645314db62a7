/*
 * Carries out the shell's two requests with SDL, turning its zero-for-success results into true.
 */
#include "services/SdlDesktopShell.h"

#include <SDL.h>

#include "fw/Director.h"
#include "fw/View.h"

namespace host {
namespace {

// Without a view the result is null, and SDL then shows the box with no parent window.
SDL_Window* gameWindow() {
    fw::View* view = fw::Director::getInstance()->getView();
    return view ? view->getWindow() : nullptr;
}

}  // namespace

bool SdlDesktopShell::setClipboardText(const std::string& text) {
    // The clipboard belongs to SDL's video subsystem, so without it the text counts as not taken.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlDesktopShell::inform(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                    gameWindow()) == 0;
}

}  // namespace host

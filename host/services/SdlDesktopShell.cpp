#include "services/SdlDesktopShell.h"

#include <SDL.h>

#include "fw/Director.h"
#include "fw/View.h"

namespace host {
namespace {

SDL_Window* gameWindow() {
    fw::View* view = fw::Director::getInstance()->getView();
    return view ? view->getWindow() : nullptr;
}

}  // namespace

bool SdlDesktopShell::setClipboardText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlDesktopShell::inform(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                    gameWindow()) == 0;
}

std::optional<bool> SdlDesktopShell::ask(const std::string& title, const std::string& question,
                                         const std::string& yes, const std::string& no) {
    // Enter answers yes and Escape no, as in any desktop dialog.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = gameWindow();
    box.title = title.c_str();
    box.message = question.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return std::nullopt;
    // Closing the box without a button is no.
    return chosen == 1;
}

}  // namespace host

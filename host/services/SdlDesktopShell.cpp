/*
 * Puts text on the clipboard through SDL, and answers false while SDL's video part is not running.
 */
#include "services/SdlDesktopShell.h"

#include <SDL.h>

namespace host {

bool SdlDesktopShell::setClipboardText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace host

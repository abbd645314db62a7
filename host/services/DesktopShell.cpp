/*
 * Gives a shell its default answers: no notices and no share sheet, so callers fall back to their
 * own ways, and a saved picture is described by its path.
 */
#include "services/DesktopShell.h"

#include "services/HostTexts.h"

namespace host {

DesktopShell::~DesktopShell() = default;

bool DesktopShell::inform(const std::string&, const std::string&) {
    return false;
}

bool DesktopShell::offerShareSheet(const std::string&, const std::string&) {
    return false;
}

std::string DesktopShell::savedPictureText(const std::string& saved) {
    return HostTexts::get(HostTexts::Key::SharePictureSaved) + "\n" + saved;
}

}  // namespace host

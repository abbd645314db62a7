#include "services/DesktopShell.h"

namespace host {

DesktopShell::~DesktopShell() = default;

bool DesktopShell::inform(const std::string&, const std::string&) {
    return false;
}

}  // namespace host

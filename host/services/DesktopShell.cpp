/*
 * Gives the shell interface's virtual destructor its one out-of-line definition.
 */
#include "services/DesktopShell.h"

namespace host {

DesktopShell::~DesktopShell() = default;

}  // namespace host

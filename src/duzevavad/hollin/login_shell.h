// The command shell of the current account, for starting an interactive host shell.
#pragma once

#include <string>

namespace duzevavad::hollin {

// The login shell of the current account as a host path: the shell field of its account
// entry on POSIX hosts. Empty when the entry cannot be read or names no shell, and on
// Windows, whose accounts have none (the command shell there is the one ComSpec names).
std::string LoginShell();

}  // namespace duzevavad::hollin

// Windows accounts name no shell of their own.
#include "duzevavad/hollin/login_shell.h"

namespace duzevavad::hollin {

std::string LoginShell() { return {}; }

}  // namespace duzevavad::hollin

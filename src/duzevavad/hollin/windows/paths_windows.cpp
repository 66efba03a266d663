// Path forms on Windows: drive letters and backslashes on the host side.
#include "duzevavad/hollin/paths.h"

namespace duzevavad::hollin {

bool IsWindowsHost() { return true; }

std::string ShellPath(std::string_view hostPath) { return WindowsShellPath(hostPath); }

std::string HostPath(std::string_view shellPath) { return WindowsHostPath(shellPath); }

std::string NullDevicePath() { return "NUL"; }

std::string TerminalPath(bool reading) { return reading ? "CONIN$" : "CONOUT$"; }

}  // namespace duzevavad::hollin

// Path forms on POSIX hosts: shell paths and host paths are the same text.
#include "duzevavad/hollin/paths.h"

namespace duzevavad::hollin {

bool IsWindowsHost() { return false; }

std::string ShellPath(std::string_view hostPath) { return std::string(hostPath); }

std::string HostPath(std::string_view shellPath) { return std::string(shellPath); }

std::string NullDevicePath() { return "/dev/null"; }

std::string TerminalPath(bool) { return "/dev/tty"; }

}  // namespace duzevavad::hollin

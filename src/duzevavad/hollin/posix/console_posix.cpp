// Console modes on POSIX terminals, through termios.
#include <termios.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "duzevavad/hollin/console.h"

namespace duzevavad::hollin {
namespace {

Error modeError(const char* what) { return Wrap(ErrConsoleMode, std::string(what) + ": " + std::strerror(errno)); }

int fdOf(Stream s) {
  switch (s) {
    case Stream::In: return 0;
    case Stream::Out: return 1;
    case Stream::Err: return 2;
  }
  return 0;
}

}  // namespace

Result<std::function<void()>> MakeRaw(Stream s) {
  int fd = fdOf(s);
  termios old{};
  if (tcgetattr(fd, &old) != 0) return modeError("tcgetattr");
  termios raw = old;
  // CR, Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q reach the reader as the bytes typed; a break
  // raises no signal; all eight bits are kept.
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW rather than TCSAFLUSH: keys typed ahead must survive the switch.
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return modeError("tcsetattr");
  return std::function<void()>([fd, old] { (void)tcsetattr(fd, TCSANOW, &old); });
}

Result<void> EnableVtOutput(Stream) { return {}; }

}  // namespace duzevavad::hollin

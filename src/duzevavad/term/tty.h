// What the full-screen terminal screen needs from a terminal, and the platform's terminal:
// the controlling terminal on POSIX systems, the console on Windows.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"
#include "duzevavad/screen/screen.h"

namespace duzevavad::term {

// The terminal refused a mode or an operation; the detail carries the host's text.
inline constexpr ErrorKind ErrTerminal{"terminal"};

class Tty {
 public:
  virtual ~Tty() = default;
  // Waits up to ms milliseconds for bytes; 0 bytes when none came.
  virtual Result<size_t> ReadTimeout(char* buf, size_t size, int ms) = 0;
  // Waits up to ms milliseconds for a sign that the size may have changed.
  virtual bool WaitResized(int ms) = 0;
  // Gives the terminal back its earlier modes. Only the first call acts.
  virtual Result<void> Restore() = 0;
  virtual Result<screen::Dims> Size() = 0;
  // Sends all the bytes.
  virtual Result<void> Write(std::string_view bytes) = 0;
  // Bytes that put the terminal's screen back (attributes, cursor, main screen), sent
  // together with the earlier modes should the process die from a signal or a crash
  // before Restore.
  virtual void SetRestoreText(std::string_view text) = 0;
};

// A terminal that decodes keys itself (the Windows console).
class KeyTty {
 public:
  virtual ~KeyTty() = default;
  // The events that arrived within ms milliseconds, perhaps none.
  virtual Result<std::vector<screen::Event>> ReadKeys(int ms) = 0;
};

// How the platform's terminal is driven.
struct TtyTraits {
  bool altTap;        // the terminal reports Key::AltTap
  bool mouseEscapes;  // mouse reporting is switched on by escape sequences
};

// The platform's terminal in raw mode, with mouse input on. ErrTerminal when there is no
// terminal or it refuses the mode.
Result<std::unique_ptr<Tty>> OpenTty();
TtyTraits PlatformTraits();
// Whether the environment variable NO_COLOR exists, whatever its value.
bool NoColor();

}  // namespace duzevavad::term

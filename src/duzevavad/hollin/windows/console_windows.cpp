// Console modes of the Windows console.
#include <windows.h>

#include <string>

#include "duzevavad/hollin/console.h"

namespace duzevavad::hollin {
namespace {

// The input mode flags that raw mode clears: line input, echo and processed input (which
// turns Ctrl-C into a signal).
constexpr DWORD kCookedInput = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;

Error modeError(const char* what) {
  return Wrap(ErrConsoleMode, std::string(what) + ": error " + std::to_string(GetLastError()));
}

HANDLE handleOf(Stream s) {
  switch (s) {
    case Stream::In: return GetStdHandle(STD_INPUT_HANDLE);
    case Stream::Out: return GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::Err: return GetStdHandle(STD_ERROR_HANDLE);
  }
  return GetStdHandle(STD_INPUT_HANDLE);
}

}  // namespace

Result<std::function<void()>> MakeRaw(Stream s) {
  HANDLE h = handleOf(s);
  DWORD old = 0;
  if (!GetConsoleMode(h, &old)) return modeError("GetConsoleMode");
  DWORD raw = (old & ~kCookedInput) | ENABLE_VIRTUAL_TERMINAL_INPUT;
  if (!SetConsoleMode(h, raw)) return modeError("SetConsoleMode");
  return std::function<void()>([h, old] { (void)SetConsoleMode(h, old); });
}

Result<void> EnableVtOutput(Stream s) {
  HANDLE h = handleOf(s);
  DWORD mode = 0;
  if (!GetConsoleMode(h, &mode)) return modeError("GetConsoleMode");
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return {};
  if (!SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return modeError("SetConsoleMode");
  return {};
}

}  // namespace duzevavad::hollin

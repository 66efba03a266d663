// Terminal descriptions in the terminfo style: the record, the built-in ANSI/VT100
// description every full-screen screen writes through, and the expander of terminfo
// parameter strings.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace duzevavad::term {

// Named capabilities; a missing one reads as 0 or "".
struct Terminfo {
  std::vector<std::string> names;
  std::map<std::string, int, std::less<>> numbers;
  std::map<std::string, std::string, std::less<>> strings;

  int Number(std::string_view name) const;
  const std::string& String(std::string_view name) const;
};

// The built-in description: ANSI cursor and attribute sequences, xterm-style colours
// (0-7 as SGR 30-37, 8-15 as 90-97, others in the 256-colour form) and VT keys.
Terminfo ANSI();

// A parameter of TParm: an integer or a text.
struct Param {
  Param(int n) : num(n) {}  // NOLINT: implicit by design, like the integers it stands for
  Param(std::string t) : isText(true), text(std::move(t)) {}  // NOLINT
  bool isText = false;
  int num = 0;
  std::string text;
};

// Expands a terminfo parameter string with up to nine parameters (more are ignored).
// The stack, the variables and the conditionals start afresh at every call; popping an
// empty stack gives 0; division by 0 gives 0; padding requests "$<...>" are dropped; a
// numeric format whose width or precision has more than three digits gives nothing.
std::string TParm(std::string_view cap, const std::vector<Param>& params = {});

}  // namespace duzevavad::term

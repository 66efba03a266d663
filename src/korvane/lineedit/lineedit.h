// Reading command lines from standard input, with a history of the lines entered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"

namespace korvane::lineedit {

inline constexpr duzevavad::ErrorKind ErrCtrlZ{"Ctrl-Z"};
inline constexpr duzevavad::ErrorKind ErrInterrupt{"interrupt"};

class Editor {
 public:
  // tty: the input is a console, so prompts are written to out.
  Editor(duzevavad::Reader& in, duzevavad::Writer& out, bool tty) : r_(in), out_(out), tty_(tty) {}

  // One line without its line end. A line that is only Ctrl-Z (byte 26) is ErrCtrlZ;
  // the end of input with nothing read is duzevavad::ErrEndOfInput.
  duzevavad::Result<std::string> ReadLine(std::string_view prompt);

  // The buffered reader all input goes through.
  duzevavad::BufferedReader& Input() { return r_; }

  // Entered lines, oldest first. Blank lines and a repeat of the newest entry are not kept.
  std::vector<std::string> History;

 private:
  duzevavad::Result<std::string> plain(std::string_view prompt);

  duzevavad::BufferedReader r_;
  duzevavad::Writer& out_;
  bool tty_;
};

}  // namespace korvane::lineedit

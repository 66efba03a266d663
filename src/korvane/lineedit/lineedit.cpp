// Reading command lines.
#include "korvane/lineedit/lineedit.h"

namespace korvane::lineedit {

using duzevavad::Error;
using duzevavad::Result;

Result<std::string> Editor::ReadLine(std::string_view prompt) {
  auto line = plain(prompt);
  if (!line) return line;
  bool blank = line->find_first_not_of(" \t") == std::string::npos;
  if (!blank && (History.empty() || History.back() != *line)) History.push_back(*line);
  return line;
}

// plain -> read up to and including LF; trailing CR and LF removed.
Result<std::string> Editor::plain(std::string_view prompt) {
  if (tty_) {
    (void)out_.Write(prompt);
    (void)out_.Flush();
  }
  std::string line;
  auto got = r_.ReadLine(line);
  if (!got) return got.error();
  if (!*got) return Error(duzevavad::ErrEndOfInput);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line == "\x1a") return Error(ErrCtrlZ);
  return line;
}

}  // namespace korvane::lineedit

// Reading command lines: in-line editing on a console (cursor keys, insert and overstrike,
// a history walked with the arrow keys, Ctrl-C and Ctrl-Z as special exits) and plain
// line reading when the input is not a console.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"

namespace korvane::lineedit {

// Ctrl-Z typed at the prompt (or a line that is only Ctrl-Z when reading plainly).
inline constexpr duzevavad::ErrorKind ErrCtrlZ{"Ctrl-Z"};
// Ctrl-C or Ctrl-Y typed at the prompt.
inline constexpr duzevavad::ErrorKind ErrInterrupt{"interrupt"};

// Puts the input console into raw mode (keys one byte at a time, no echo, Ctrl-C as the
// byte 3, cursor keys as VT sequences) and returns the function that puts the earlier mode
// back; an error when the console refuses.
using RawMode = std::function<duzevavad::Result<std::function<void()>>()>;

// The raw-mode hook of the process's standard input; empty when standard input is not a
// console. When standard input and standard output are both consoles it also makes
// standard output interpret VT sequences, which the editor writes.
RawMode StdConsole();

class Editor {
 public:
  // in: where keys and lines come from (read through one buffer of 4096 bytes);
  // out: where the prompt and the echo go. raw: the input console's raw-mode hook, empty
  // when the input is not a console: then lines are read plainly and no prompt is written.
  Editor(duzevavad::Reader& in, duzevavad::Writer& out, RawMode raw);

  // One line without its line end. On a console the line is edited in raw mode (falling
  // back to plain reading when raw mode is refused) and the mode is restored afterwards,
  // whatever the outcome. Errors: ErrInterrupt (Ctrl-C, Ctrl-Y), ErrCtrlZ (Ctrl-Z, or a
  // plain line that is only the byte 26), duzevavad::ErrEndOfInput (the end of input,
  // Ctrl-D on an empty line, or any read failure; a partial line is dropped).
  // A line that is not blank and differs from the newest entry is added to History.
  duzevavad::Result<std::string> ReadLine(std::string_view prompt);

  // Raw mode for key-at-a-time readers; returns the function that restores the earlier
  // mode. When the input is not a console the function does nothing.
  duzevavad::Result<std::function<void()>> Raw();

  // The buffered reader all input goes through, so that bytes read ahead are shared with
  // key-at-a-time readers.
  duzevavad::BufferedReader& Input() { return r_; }

  // Entered lines, oldest first, without limit. Blank lines and a repeat of the newest
  // entry are not kept. The owner may replace entries (continued lines).
  std::vector<std::string> History;

 private:
  // What a key or escape sequence does.
  enum class Key {
    Ignore, ToggleInsert, Previous, Next, Interrupt, EndOfInput, End, Home, Right, Left,
    Backspace, Delete, KillToEnd, Refresh, KillToStart, KillWord, CtrlZ, Enter, Escape, Char,
  };

  duzevavad::Result<std::string> read(std::string_view prompt);
  duzevavad::Result<std::string> plain(std::string_view prompt);
  duzevavad::Result<std::string> edit(std::string_view prompt);
  duzevavad::Result<Key> escape();
  duzevavad::Result<char32_t> readChar(unsigned char first);

  void insertChar(char32_t c);
  void walkHistory(bool back);
  void redraw();
  void moveLeft(size_t n);
  void write(std::string_view text) { (void)out_.Write(text); }

  duzevavad::BufferedReader r_;
  duzevavad::Writer& out_;
  RawMode raw_;
  bool insert_ = true;
  bool afterCR_ = false;

  // The line being edited, in code points; the cursor indexes it from 0 to its length.
  std::u32string line_;
  size_t cursor_ = 0;
  std::string prompt_;
  // The history entry on show (History.size() past the newest) and the line that was
  // being typed when the walk began.
  size_t histPos_ = 0;
  std::u32string saved_;
};

}  // namespace korvane::lineedit

// The console window: a terminal-like window over the whole screen in which a shell
// command's output is shown and its input typed.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "duzevavad/base/io.h"
#include "duzevavad/screen/screen.h"

namespace corrik {

class Editor;

// What a read of the console gives when the user types Ctrl-C.
inline const duzevavad::ErrorKind kInterrupt{"interrupt"};

class Console final : public duzevavad::Reader, public duzevavad::Writer {
 public:
  // The most lines kept; older ones scroll away.
  static constexpr size_t kMaxLines = 1000;

  // One empty line. Keys come from the editor's key pump while it has one.
  explicit Console(Editor& e);

  // Shows the text: escape sequences dropped, a UTF-8 character cut off at the end kept
  // for the next write, control characters other than BS, TAB, LF and CR dropped.
  duzevavad::Result<void> Write(std::string_view text) override;
  // The next line typed by the user, with its line feed (as much as fits, the rest at
  // the next read). Errors: kInterrupt for Ctrl-C; ErrEndOfInput after Ctrl-D or
  // Ctrl-Z on an empty line, and from then on.
  duzevavad::Result<size_t> Read(char* buf, size_t size) override;
  // "Press ENTER or type command to continue" and one key; a key that is not one of
  // space, Enter, Escape, Ctrl-C or Ctrl-J becomes the editor's next key.
  void WaitForEnter();
  void Draw();
  // The cursor is in the first column.
  bool AtLineStart() {
    std::lock_guard lock(mu_);
    return col_ == 0;
  }

  // The text, for tests.
  std::deque<std::u32string> Lines();

 private:
  void put(char32_t c);
  void draw();
  // The next key: through the pump (lock released while waiting), else from the screen.
  std::optional<duzevavad::screen::Code> key(std::unique_lock<std::mutex>& lock);
  void echo();

  std::mutex mu_;
  Editor& e_;
  std::deque<std::u32string> lines_;
  size_t col_ = 0;
  std::string partial_;
  int esc_ = 0;
  std::u32string typed_;
  std::string pending_;
  bool eof_ = false;
};

}  // namespace corrik

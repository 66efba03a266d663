// Test harness for the vi editor: an editor over an in-memory screen, keys written as
// text with <Name> for special keys, and the text and registers read back as UTF-8.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corrik/editor.h"
#include "duzevavad/screen/testing/mem_screen.h"

namespace corrik {

// Reaches the editor's internals for tests of the primitives below the keys.
struct EditorAccess {
  static void ReplaceLines(Editor& e, int64_t a, int64_t b, std::vector<Line> lines) { e.replaceLines(a, b, std::move(lines)); }
  static void SetLine(Editor& e, int64_t i, Line l) { e.setLine(i, std::move(l)); }
  static void NewCommand(Editor& e) { e.undoSaved_ = false; }
  static void SetRegister(Editor& e, char32_t name, Register r) { e.regs_[name] = std::move(r); }
  static void SetCursor(Editor& e, Pos p) { e.cur_ = p; }
};

namespace testing {

class NoFiles final : public Files {
 public:
  Result<std::string> ReadFile(std::string_view) override;
  Result<FileInfo> Stat(std::string_view) override;
  Result<std::string> WriteFile(std::string_view, std::string_view) override;
};

std::string Utf8(std::u32string_view s);
std::u32string U32(std::string_view s);

struct Harness {
  explicit Harness(std::string_view text = "", int cols = 40, int rows = 10);
  // Queues the keys: plain characters, and <Esc>, <CR>, <BS>, <Tab>, <Del>, <Ins>,
  // <Left>, <Right>, <Up>, <Down>, <Home>, <End>, <PgUp>, <PgDn>, <lt> for "<", <C-x>
  // for Ctrl with a letter.
  void Keys(std::string_view keys);
  // Runs the editor until the keys run out (or it quits); true when it quit.
  bool Run();
  std::string Text() const;
  std::string Reg(char32_t name) const;
  bool Linewise(char32_t name) const;

  duzevavad::screen::testing::MemScreen screen;
  NoFiles files;
  std::unique_ptr<Editor> editor;
};

// One key sequence on a text and what it leaves: the text, the cursor and the message.
struct KeyCase {
  std::string name;
  std::string text;
  std::string keys;
  std::string want;
  Pos cur;
  std::string msg = "";
};

// Runs each case on a fresh 40x10 editor; setup, when given, sets options first.
void RunKeyCases(const std::vector<KeyCase>& cases, void (*setup)(Options&) = nullptr);

}  // namespace testing
}  // namespace corrik

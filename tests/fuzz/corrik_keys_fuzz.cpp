// Feeds random keys to the vi editor over a small text on an in-memory screen. The
// first byte chooses options, the second the screen size; every later byte is a key, a
// mouse event or a resize. Whenever the editor waits for a key, the text must hold at
// least one line, the identities must be unique, and the cursor must stand inside it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <cstdlib>
#include <set>
#include <vector>

#include "corrik/editor.h"
#include "duzevavad/screen/testing/mem_screen.h"

namespace {

namespace scr = duzevavad::screen;

constexpr duzevavad::ErrorKind ErrNoFiles{"no files"};

class NoFiles final : public corrik::Files {
 public:
  duzevavad::Result<std::string> ReadFile(std::string_view) override { return duzevavad::Error(ErrNoFiles); }
  duzevavad::Result<corrik::FileInfo> Stat(std::string_view) override { return duzevavad::Error(ErrNoFiles); }
  duzevavad::Result<std::string> WriteFile(std::string_view, std::string_view) override {
    return duzevavad::Error(ErrNoFiles);
  }
};

void check(bool ok) {
  if (!ok) std::abort();
}

void checkInvariants(corrik::Editor& e) {
  const corrik::LineTable& t = e.Text();
  check(t.Size() >= 1);
  std::set<uint64_t> ids;
  for (size_t i = 0; i < t.Size(); ++i) check(t[i].id != 0 && ids.insert(t[i].id).second);
  corrik::Pos cur = e.Cursor();
  check(cur.line >= 0 && cur.line < static_cast<int64_t>(t.Size()));
  // While inserting the cursor may stand just past the line's end.
  check(cur.col >= 0 && cur.col <= static_cast<int64_t>(t[static_cast<size_t>(cur.line)].line.Size()));
}

// The event a byte stands for: printable ASCII as itself, control bytes as Ctrl with a
// letter, and the high bytes as special keys, a few characters outside ASCII, mouse
// events and resizes.
scr::Event eventOf(uint8_t b) {
  scr::Event ev;
  if (b >= 32 && b < 127) {
    ev.key = scr::Key::Rune;
    ev.rune = b;
    return ev;
  }
  if (b < 32) {
    switch (b) {
      case 13: ev.key = scr::Key::Enter; return ev;
      case 9: ev.key = scr::Key::Tab; return ev;
      case 27: ev.key = scr::Key::Escape; return ev;
      case 8: ev.key = scr::Key::Backspace; return ev;
      default: break;
    }
    ev.key = scr::Key::Rune;
    ev.rune = 'a' + b % 26;
    ev.mod = scr::kModCtrl;
    return ev;
  }
  static const char32_t kRunes[] = {0x4e2d, 0x301, 0xe9, 0x10FFFF, 0x85, 0xff10};
  if (b >= 0xF0) {
    ev.key = scr::Key::Rune;
    ev.rune = static_cast<int32_t>(kRunes[b % 6]);
    return ev;
  }
  if (b == 0xDF) {
    ev.resize = true;
    return ev;
  }
  if (b >= 0xE0) {
    ev.key = scr::Key::Mouse;
    ev.mouse = static_cast<scr::MouseKind>(b % 5);
    ev.x = (b * 7) % 30;
    ev.y = (b * 3) % 12;
    return ev;
  }
  ev.key = static_cast<scr::Key>(static_cast<int>(scr::Key::Enter) + (b - 127) % 27);
  return ev;
}

// An in-memory screen that checks the editor each time it waits for a key, and ends
// the input early once the text has grown too big for a quick run.
class FuzzScreen final : public scr::Screen {
 public:
  FuzzScreen(int cols, int rows, std::deque<scr::Event> events) : mem_(cols, rows), events_(std::move(events)) {}
  void Watch(corrik::Editor* e) { editor_ = e; }
  scr::Caps Caps() override { return mem_.Caps(); }
  duzevavad::Result<void> Flush() override { return mem_.Flush(); }
  void SetCell(int x, int y, scr::Cell c) override { mem_.SetCell(x, y, c); }
  void ShowCursor(int x, int y, scr::Cursor shape) override { mem_.ShowCursor(x, y, shape); }
  scr::Dims Size() override { return mem_.Size(); }
  duzevavad::Result<scr::Event> PollEvent() override {
    checkInvariants(*editor_);
    const corrik::LineTable& t = editor_->Text();
    bool big = t.Size() > 5000 || t[static_cast<size_t>(editor_->Cursor().line)].line.Size() > 100000;
    if (events_.empty() || big) return duzevavad::Error(duzevavad::ErrEndOfInput);
    scr::Event ev = events_.front();
    events_.pop_front();
    if (ev.resize) {
      ++resizes_;
      mem_.Resize(5 + resizes_ * 7 % 40, 2 + resizes_ % 9);
    }
    return ev;
  }

 private:
  scr::testing::MemScreen mem_;
  std::deque<scr::Event> events_;
  corrik::Editor* editor_ = nullptr;
  int resizes_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Counts stay below 1000 so that one input cannot build a text of many megabytes.
  std::deque<scr::Event> events;
  int digits = 0;
  for (size_t i = 2; i < size; ++i) {
    digits = data[i] >= '0' && data[i] <= '9' ? digits + 1 : 0;
    if (digits <= 3) events.push_back(eventOf(data[i]));
  }
  FuzzScreen screen(10 + data[1] % 30, 2 + (data[1] / 30) % 10, std::move(events));
  NoFiles files;
  auto editor = corrik::Editor::New(screen, files, nullptr);
  screen.Watch(editor.get());
  editor->Install({corrik::Line(U"foo bar_baz (x[1])"), corrik::Line(U"\tindented. line"), corrik::Line(),
                   corrik::Line(U"\u4e2d\u6587 end!  "), corrik::Line(U"last")});
  corrik::Options& o = editor->Opt();
  o.wrap = !(data[0] & 1);
  o.list = data[0] & 2;
  o.number = data[0] & 4;
  o.autoIndent = data[0] & 8;
  o.expandTab = data[0] & 16;
  o.shiftWidth = 1 + (data[0] >> 5);
  o.tabStop = 1 + (data[0] >> 6) * 3;
  auto r = editor->Run();
  check(r.has_value() || r.error().Is(duzevavad::ErrEndOfInput));
  checkInvariants(*editor);
  return 0;
}

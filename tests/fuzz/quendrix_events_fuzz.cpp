// Feeds random key and mouse events to the menu editor over a small text, in groups
// (a byte 0xFF ends a group, so that menus and message boxes see several events). After
// each group: the text has at least one line and the cursor stands on one of them; undoing
// one step and redoing it gives back the same text and modified state. At the end every
// step is undone and redone, which must give back the final text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "duzevavad/screen/testing/mem_screen.h"
#include "quendrix/editor.h"

namespace {

namespace scr = duzevavad::screen;

void check(bool ok) {
  if (!ok) std::abort();
}

constexpr char32_t kRunes[] = {U'a', U'b', U'c', U'x', U'y', U'z', U'q', U'k', U'p', U'n', U'e', U'f',
                               U'h', U's', U'o', U'd', U't', U'u', U'v', U'0', U'1', U'3', U' ', U'_',
                               U'-', U'.', U'\t', U'\u4e00', U'\u0301', U'\u00e9', U'\U0001F600', 1};
constexpr scr::Key kKeys[] = {scr::Key::Enter, scr::Key::Tab,    scr::Key::Backspace, scr::Key::Escape,
                              scr::Key::Up,    scr::Key::Down,   scr::Key::Left,      scr::Key::Right,
                              scr::Key::Home,  scr::Key::End,    scr::Key::PgUp,      scr::Key::PgDn,
                              scr::Key::Insert, scr::Key::Delete, scr::Key::F1,       scr::Key::F3,
                              scr::Key::F10,   scr::Key::AltTap, scr::Key::Rune};

int lines(const std::string& text) {
  int n = 1;
  for (char c : text) n += c == '\n';
  return n;
}

void checkState(quendrix::Editor& ed) {
  std::string text = ed.Text();
  auto cur = ed.Cursor();
  check(cur.y >= 0 && cur.y < lines(text) && cur.x >= 0);
  if (!ed.CanUndo()) return;
  bool modified = ed.Modified();
  ed.Undo();
  ed.Redo();
  check(ed.Text() == text);
  check(ed.Modified() == modified);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scr::testing::MemScreen screen(40, 12);
  quendrix::Options opts;
  if (size > 0) {
    opts.keys = (data[0] & 1) ? quendrix::KeyMode::WordStar : quendrix::KeyMode::Modern;
    opts.keysSet = true;
    opts.readOnly = (data[0] & 2) != 0;
    screen.SetCaps({16, (data[0] & 4) != 0, (data[0] & 8) != 0});
  }
  quendrix::Editor ed(screen, nullptr, opts);
  ed.SetText("alpha beta\n\tgamma \u4e00x\n\n  delta_1 e\u0301\nlast");
  size_t i = 1;
  auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
  while (i < size && !ed.Quit()) {
    uint8_t b = next();
    if (b == 0xFF) {
      check(static_cast<bool>(ed.Run()));
      checkState(ed);
      continue;
    }
    scr::Event ev;
    if (b < 0x80) {
      ev.key = scr::Key::Rune;
      ev.rune = static_cast<int32_t>(kRunes[b % std::size(kRunes)]);
      ev.mod = static_cast<scr::Mod>((b >> 5) & 3) == 3 ? scr::kModCtrl : 0;
    } else if (b < 0xF0) {
      ev.key = kKeys[(b - 0x80) % std::size(kKeys)];
      ev.mod = static_cast<scr::Mod>(next() & 7);
      if (ev.key == scr::Key::Rune) ev.rune = static_cast<int32_t>(kRunes[next() % std::size(kRunes)]);
    } else {
      ev.key = scr::Key::Mouse;
      ev.mouse = static_cast<scr::MouseKind>(b % 5);
      ev.mod = static_cast<scr::Mod>(next() & 1);
      ev.x = next() % 42;
      ev.y = next() % 14;
    }
    screen.Push(ev);
  }
  check(static_cast<bool>(ed.Run()));
  checkState(ed);
  std::string text = ed.Text();
  int steps = 0;
  while (ed.CanUndo()) {
    ed.Undo();
    ++steps;
  }
  while (steps-- > 0) ed.Redo();
  check(ed.Text() == text);
  return 0;
}

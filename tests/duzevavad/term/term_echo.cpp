// A small full-screen program for the real-terminal tests: it draws a frame and lists the
// events it decodes, one per line. q or Ctrl-C ends it normally; x throws an exception
// that nothing catches, so the terminal must be put back by the crash path.
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>

#include "duzevavad/base/utf8.h"
#include "duzevavad/term/term_screen.h"

namespace screen = duzevavad::screen;
using screen::Event;
using screen::Key;

namespace {

// Builds one log line per event: the key name, the character for runes, kind and position for
// mouse events, then the modifiers. kNames is indexed by the Key value, so its order must follow
// the enum's.
std::string describe(const Event& ev) {
  static const char* const kNames[] = {"None", "Rune",   "Enter", "Tab", "Backspace", "Escape", "Up",  "Down",
                                       "Left", "Right",  "Home",  "End", "PgUp",      "PgDn",   "Insert", "Delete",
                                       "F1",   "F2",     "F3",    "F4",  "F5",        "F6",     "F7",  "F8",
                                       "F9",   "F10",    "F11",   "F12", "AltTap",    "Mouse"};
  // A resize event is named before its key is read.
  if (ev.resize) return "resize";
  std::string s = kNames[static_cast<int>(ev.key)];
  if (ev.key == Key::Rune) {
    s += " '";
    duzevavad::utf8::Append(s, static_cast<char32_t>(ev.rune));
    s += "'";
  }
  if (ev.key == Key::Mouse) {
    // Indexed by the MouseKind value, so its order must follow the enum's.
    static const char* const kKinds[] = {"press", "drag", "release", "wheelup", "wheeldown"};
    s += std::string(" ") + kKinds[static_cast<int>(ev.mouse)] + " " + std::to_string(ev.x) + "," + std::to_string(ev.y);
  }
  if (ev.mod & screen::kModShift) s += " shift";
  if (ev.mod & screen::kModCtrl) s += " ctrl";
  if (ev.mod & screen::kModAlt) s += " alt";
  return s;
}

// Draws text from column x, one cell per code point, each in the given style's colours. Returns
// the column after the last cell written. Characters at or above 0x1100 take a second cell with
// rune 0.
int put(screen::Screen& s, int x, int y, std::string_view text, screen::Cell style = {' ', screen::kColorDefault, screen::kColorDefault}) {
  while (!text.empty()) {
    auto d = duzevavad::utf8::Decode(text);
    text.remove_prefix(d.size);
    style.r = static_cast<int32_t>(d.rune);
    s.SetCell(x++, y, style);
    if (d.rune >= 0x1100) s.SetCell(x++, y, {0});  // the only characters this low drawn here are narrow, all above are CJK
  }
  return x;
}

void draw(screen::Screen& s, const std::deque<std::string>& log) {
  // Every cell is reset to a blank each frame, so old log lines do not linger when the log
  // scrolls.
  auto [cols, rows] = s.Size();
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) s.SetCell(x, y, {' ', screen::kColorDefault, screen::kColorDefault});
  }
  put(s, 0, 0, "term echo " + std::to_string(cols) + "x" + std::to_string(rows), {' ', 15, 1, screen::kAttrBold});
  put(s, 0, 1, "wide \xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9", {' ', 14, screen::kColorDefault});
  int y = 3;
  int end = 0;
  // Only the newest rows-3 entries fit below the two header rows and the blank row. With 24 rows
  // and 30 entries, entries 9 to 29 are drawn.
  size_t first = log.size() > static_cast<size_t>(rows - 3) ? log.size() - static_cast<size_t>(rows - 3) : 0;
  for (size_t i = first; i < log.size(); ++i) end = put(s, 0, y++, log[i]);
  // The cursor sits after the newest entry, or at row 3 when the log is empty.
  s.ShowCursor(end, y - 1 < 3 ? 3 : y - 1, screen::Cursor::Block);
}

}  // namespace

int main() {
  auto opened = duzevavad::term::Open();
  if (!opened) {
    std::fprintf(stderr, "term_echo: %s\n", opened.error().Text().c_str());
    return 1;
  }
  auto& s = **opened;
  std::deque<std::string> log;
  for (;;) {
    draw(s, log);
    // A failed flush or poll ends the loop and falls through to Close.
    if (auto f = s.Flush(); !f) break;
    auto ev = s.PollEvent();
    if (!ev) break;
    if (ev->key == Key::Rune && ev->rune == 'q' && ev->mod == 0) break;
    if (ev->key == Key::Rune && ev->rune == 'c' && ev->mod == screen::kModCtrl) break;
    // This exception leaves main, so Close below never runs for this key.
    if (ev->key == Key::Rune && ev->rune == 'x' && ev->mod == 0) throw std::runtime_error("asked to fail");
    log.push_back(describe(*ev));
  }
  auto closed = s.Close();
  std::printf("term_echo: closed%s\n", closed ? "" : (" with " + closed.error().Text()).c_str());
  return closed ? 0 : 1;
}

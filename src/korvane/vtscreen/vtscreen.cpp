// The VT screen: frames diffed into ANSI sequences, keys read byte by byte.
#include "korvane/vtscreen/vtscreen.h"

#include <map>

#include "duzevavad/base/format.h"
#include "duzevavad/base/utf8.h"

namespace korvane::vtscreen {

namespace screen = duzevavad::screen;
using screen::Code;
using screen::Key;
using screen::KeyCode;

namespace {

// The text after ESC [ or ESC O of the keys this screen knows.
const std::map<std::string, Code, std::less<>>& sequences() {
  // Maps the text after ESC [ or ESC O to a key. Several bodies give the same key ("H", "1~" and
  // "7~" are all Home), so any of those spellings is understood.
  static const std::map<std::string, Code, std::less<>> kSeqs = {
      {"A", KeyCode(Key::Up)},      {"B", KeyCode(Key::Down)},    {"C", KeyCode(Key::Right)},   {"D", KeyCode(Key::Left)},
      {"H", KeyCode(Key::Home)},    {"F", KeyCode(Key::End)},     {"1~", KeyCode(Key::Home)},   {"7~", KeyCode(Key::Home)},
      {"4~", KeyCode(Key::End)},    {"8~", KeyCode(Key::End)},    {"5~", KeyCode(Key::PgUp)},   {"6~", KeyCode(Key::PgDn)},
      {"2~", KeyCode(Key::Insert)}, {"3~", KeyCode(Key::Delete)},
  };
  return kSeqs;
}

// A whole number above 0 of at most 6 digits, or 0.
int positive(std::string_view s) {
  // Zero stands for failure, so "0", an empty string, a non-digit and more than six digits are all
  // refused alike. Six digits keep n at most 999999, well inside int.
  if (s.empty() || s.size() > 6) return 0;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// ESC [ 8 ; rows ; cols t, as its body "8;rows;colst".
std::optional<Dims> sizeReport(std::string_view body) {
  // Trace of "8;24;80t": the t is dropped, a=1 and "8" matches, b=4, no third semicolon, rows=24,
  // cols=80, giving Dims{80, 24}. Note that Dims takes cols first.
  if (body.empty() || body.back() != 't') return std::nullopt;
  body.remove_suffix(1);
  size_t a = body.find(';');
  if (a == std::string_view::npos || body.substr(0, a) != "8") return std::nullopt;
  size_t b = body.find(';', a + 1);
  if (b == std::string_view::npos || body.find(';', b + 1) != std::string_view::npos) return std::nullopt;
  int rows = positive(body.substr(a + 1, b - a - 1));
  int cols = positive(body.substr(b + 1));
  if (rows == 0 || cols == 0) return std::nullopt;
  return Dims{cols, rows};
}

Event resizeEvent() {
  Event ev;
  ev.resize = true;
  return ev;
}

}  // namespace

Screen::Screen(duzevavad::BufferedReader& in, duzevavad::Writer& out, SizeHook size, RawHook raw)
    : in_(in), out_(out), size_(std::move(size)), raw_(std::move(raw)) {}

// Raw mode comes first, so its error returns before any byte is written. ESC[?1049h switches to
// the alternate screen, then ESC[H and ESC[2J home the cursor and clear it.
Result<void> Screen::Start() {
  if (raw_) {
    auto restore = raw_();
    if (!restore) return restore.error();
    restore_ = std::move(*restore);
  }
  {
    std::lock_guard lock(mu_);
    resize();
    full_ = true;
  }
  auto w = out_.Write("\033[?1049h\033[H\033[2J");
  if (!w) return w;
  return out_.Flush();
}

// The cursor goes to the last row and a CRLF follows before ESC[?1049l leaves the alternate
// screen. Raw mode is undone even when the write failed, and std::exchange makes restore_ run at
// most once.
Result<void> Screen::Stop() {
  int rows;
  {
    std::lock_guard lock(mu_);
    rows = rows_;
  }
  auto w = out_.Write(duzevavad::Format("\033[m\033[?25h\033[%d;1H\r\n\033[?1049l", rows));
  if (w) w = out_.Flush();
  if (restore_) std::exchange(restore_, nullptr)();
  return w;
}

duzevavad::screen::Caps Screen::Caps() { return {16, false, false}; }

Dims Screen::Size() {
  std::lock_guard lock(mu_);
  return {cols_, rows_};
}

// Coordinates outside the grid are dropped silently. Cells go only to next_ and reach the terminal
// at the next Flush.
void Screen::SetCell(int x, int y, Cell c) {
  std::lock_guard lock(mu_);
  if (y < 0 || y >= static_cast<int>(next_.size())) return;
  auto& row = next_[static_cast<size_t>(y)];
  if (x < 0 || x >= static_cast<int>(row.size())) return;
  row[static_cast<size_t>(x)] = c;
}

void Screen::ShowCursor(int x, int y, Cursor shape) {
  std::lock_guard lock(mu_);
  cx_ = x;
  cy_ = y;
  shape_ = shape;
}

// Callers hold mu_. Once the terminal has reported a size (reported_), the host hook is no longer
// asked. A hook answer with a zero or negative side is ignored and the current size is kept.
bool Screen::resize() {
  int cols = cols_, rows = rows_;
  if (size_ && !reported_) {
    if (auto d = size_(); d && d->cols > 0 && d->rows > 0) {
      cols = d->cols;
      rows = d->rows;
    }
  }
  return setSize(cols, rows);
}

// The size is clamped to at least 1 column and 2 rows. The next_.empty() test lets the first call
// build the grids even at the default 80 x 24. A real change rebuilds both grids blank and forces
// a full redraw.
bool Screen::setSize(int cols, int rows) {
  cols = std::max(cols, 1);
  rows = std::max(rows, 2);
  if (cols == cols_ && rows == rows_ && !next_.empty()) return false;
  cols_ = cols;
  rows_ = rows;
  cur_.assign(static_cast<size_t>(rows), std::vector<Cell>(static_cast<size_t>(cols)));
  next_ = cur_;
  full_ = true;
  return true;
}

// The leading 0 resets every attribute before the wanted ones are added. An index below 8 uses
// 30+c for foreground and 40+c for background; otherwise index 9, for example, gives 91 and 101.
void Screen::appendSgr(int fg, int bg, int attr) {
  buf_ += "\033[0";
  if (attr & screen::kAttrBold) buf_ += ";1";
  if (attr & screen::kAttrUnderline) buf_ += ";4";
  if (attr & screen::kAttrReverse) buf_ += ";7";
  if (fg != screen::kColorDefault) {
    int c = screen::AnsiIndex(static_cast<screen::Color>(fg));
    buf_ += ';' + std::to_string(c < 8 ? c + 30 : c + 82);
  }
  if (bg != screen::kColorDefault) {
    int c = screen::AnsiIndex(static_cast<screen::Color>(bg));
    buf_ += ';' + std::to_string(c < 8 ? c + 40 : c + 92);
  }
  buf_ += 'm';
}

void Screen::Sync() {
  std::lock_guard lock(mu_);
  full_ = true;
}

Result<void> Screen::Flush() {
  std::lock_guard lock(mu_);
  buf_.clear();
  buf_ += "\033[?25l";
  if (full_) buf_ += "\033[m\033[H\033[2J";
  buf_ += "\033[m";
  int lastFg = screen::kColorDefault, lastBg = screen::kColorDefault, lastAttr = 0;
  for (size_t i = 0; i < next_.size(); ++i) {
    const auto& row = next_[i];
    // d is the column where the terminal cursor already stands after the last character written.
    // At -1 a cursor move is always sent first.
    int d = -1;
    for (size_t j = 0; j < row.size(); ++j) {
      const Cell& c = row[j];
      // A cell with r == 0 after column 0 is the right half of a wide character, which is drawn
      // together with its left half.
      if (c.r == 0 && j > 0) continue;
      bool wide = j + 1 < row.size() && row[j + 1].r == 0;
      if (!full_) {
        const auto& was = cur_[i];
        bool same = j < was.size() && c == was[j] && (!wide || (j + 1 < was.size() && row[j + 1] == was[j + 1]));
        if (same) continue;
      } else if ((c.r == 0 || c.r == ' ') && c.attr == 0) {
        continue;
      }
      if (static_cast<int>(j) != d) buf_ += duzevavad::Format("\033[%d;%dH", static_cast<int>(i) + 1, static_cast<int>(j) + 1);
      int fg = c.fg, bg = c.bg;
      // fg and bg both 0 are taken as the terminal's default colours.
      if (fg == 0 && bg == 0) fg = bg = screen::kColorDefault;
      if (fg != lastFg || bg != lastBg || c.attr != lastAttr) {
        appendSgr(fg, bg, c.attr);
        lastFg = fg;
        lastBg = bg;
      }
      // Control characters and DEL are drawn as blanks, so that they cannot act on the terminal.
      char32_t r = c.r < 32 || c.r == 127 ? U' ' : static_cast<char32_t>(c.r);
      duzevavad::utf8::Append(buf_, r);
      d = static_cast<int>(j) + (wide ? 2 : 1);
      lastAttr = c.attr;
    }
  }
  if (lastFg != screen::kColorDefault || lastBg != screen::kColorDefault || lastAttr != 0) buf_ += "\033[m";
  if (shape_ != Cursor::Hidden && shape_ != sentShape_) {
    buf_ += shape_ == Cursor::Block ? "\033[1 q" : "\033[3 q";
    sentShape_ = shape_;
  }
  buf_ += duzevavad::Format("\033[%d;%dH\033[?25h", cy_ + 1, cx_ + 1);
  // next_ becomes the baseline that the next Flush diffs against.
  for (size_t i = 0; i < next_.size() && i < cur_.size(); ++i) {
    size_t n = std::min(next_[i].size(), cur_[i].size());
    std::copy_n(next_[i].begin(), n, cur_[i].begin());
  }
  full_ = false;
  auto w = out_.Write(buf_);
  if (!w) return w;
  return out_.Flush();
}

Result<Code> Screen::readChar(char first) {
  unsigned char lead = static_cast<unsigned char>(first);
  // Counts continuation bytes from the lead byte: 110xxxxx takes 1, 1110xxxx 2, 11110xxx 3. A
  // stray continuation byte takes 0 and decodes to U+FFFD. A short read or bad sequence also gives
  // U+FFFD.
  size_t more = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
  std::string bytes(1, first);
  for (size_t i = 0; i < more; ++i) {
    auto b = in_.ReadByte();
    if (!b) break;
    bytes += *b;
  }
  duzevavad::utf8::Decoded d = duzevavad::utf8::Decode(bytes);
  return static_cast<Code>(d.size == bytes.size() ? d.rune : duzevavad::utf8::kReplacement);
}

Result<Event> Screen::PollEvent() {
  {
    std::lock_guard lock(mu_);
    // mu_ is released before the blocking read, so drawing can go on while the read waits.
    if (resize()) return resizeEvent();
  }
  for (;;) {
    auto b = in_.ReadByte();
    if (!b) return b.error();
    unsigned char c = static_cast<unsigned char>(*b);
    if (c == 8 || c == 127) return screen::EventOfKey(KeyCode(Key::Backspace));
    if (c == 27) {
      std::string_view ahead = in_.Buffered();
      // An escape counts as a sequence only when [ or O is already buffered after it. Otherwise it
      // is the Escape key itself, given at once without waiting.
      if (ahead.empty() || (ahead[0] != '[' && ahead[0] != 'O')) return screen::EventOfKey(27);
      (void)in_.ReadByte();
      std::string body;
      for (;;) {
        auto n = in_.ReadByte();
        if (!n) break;
        body += *n;
        // The body ends at a final byte from 0x40 to 0x7E, such as the ~ of "5~". A read error
        // ends it early.
        if (*n >= 0x40 && *n <= 0x7E) break;
      }
      if (auto dims = sizeReport(body)) {
        std::lock_guard lock(mu_);
        reported_ = true;
        if (setSize(dims->cols, dims->rows)) return resizeEvent();
        // A reported size that equals the current one produces no event, and reading goes on.
        continue;
      }
      auto it = sequences().find(body);
      // Unknown sequences are dropped.
      if (it == sequences().end()) continue;
      return screen::EventOfKey(it->second);
    }
    if (c >= 0x80) {
      auto r = readChar(*b);
      if (!r) return r.error();
      return screen::EventOfKey(*r);
    }
    return screen::EventOfKey(c);
  }
}

}  // namespace korvane::vtscreen

// Reading keys and running normal-mode commands: the command loop, counts and register
// prefixes, the command table, scrolling, the mouse and file information.
#include <algorithm>
#include <cstdio>

#include "corrik/editor.h"
#include "corrik/files.h"
#include "corrik/keys.h"

namespace corrik {
namespace {

using namespace keys;
namespace scr = duzevavad::screen;

// Cap on a typed count; more digits keep it at this value.
constexpr int64_t kMaxCount = 99999999;

}  // namespace

Result<void> Editor::Run() {
  try {
    while (!quit_) command();
  } catch (const InputFailure& f) {
    // The command that was reading is abandoned; a later Run starts from normal mode.
    inserting_ = replaying_ = false;
    queue_.clear();
    clampCursor();
    return f.err;
  }
  return {};
}

// Queued keys come first, then the buffered keys of events, with a redraw before each wait. Each
// key returned is appended to rec_, which command() copies for dot repeat.
Code Editor::key() {
  if (!queue_.empty()) {
    Code k = queue_.front();
    queue_.pop_front();
    rec_.push_back(k);
    return k;
  }
  while (evbuf_.empty()) {
    render();
    auto ev = pollEvent();
    // A failed poll throws, which unwinds any command that is reading keys out to Run.
    if (!ev) throw InputFailure{ev.error()};
    // A resize only needs the redraw done at the top of the next pass.
    if (ev->resize) continue;
    if (ev->key == scr::Key::Mouse) {
      if (mouseOK_) mouse(*ev);
      continue;
    }
    for (Code c : scr::CodesOf(*ev)) evbuf_.push_back(c);
  }
  Code k = evbuf_.front();
  evbuf_.pop_front();
  rec_.push_back(k);
  return k;
}

// Mouse events are handled only while waiting here; the Reset guard clears the flag again even
// when key() throws.
Code Editor::keyMouse() {
  mouseOK_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{mouseOK_};
  return key();
}

// Prefixes of a register and a count may come in any order before the command key. A command that
// runCommand reports as a change is saved for '.' unless it is itself being replayed.
void Editor::command() {
  rec_.clear();
  undoSaved_ = false;
  Code k = keyMouse();
  setMsg("");
  int64_t count = 0;
  char32_t reg = 0;
  for (;;) {
    if (k == '"') {
      Code r = key();
      // A register key outside Unicode gives no register.
      reg = r >= 0 && r <= 0x10FFFF ? static_cast<char32_t>(r) : 0;
      k = key();
      continue;
    }
    // A 0 is a count digit only after another digit; alone it is the motion to column 0.
    if ((k >= '1' && k <= '9') || (k == '0' && count > 0)) {
      count = std::min(count * 10 + (k - '0'), kMaxCount);
      k = key();
      continue;
    }
    break;
  }
  // The command key's place in rec_: dot_ keeps it and the keys after it but not the prefixes; the
  // count goes to dotCount_ and the register is put back in front as a '"' prefix.
  size_t start = rec_.size() - 1;
  if (runCommand(k, count, reg) && !replaying_) {
    dot_.clear();
    if (reg) dot_ = {'"', static_cast<Code>(reg)};
    dot_.insert(dot_.end(), rec_.begin() + static_cast<long>(start), rec_.end());
    dotCount_ = count;
  }
  clampCursor();
}

// The result tells command() whether '.' should repeat this command.
bool Editor::runCommand(Code k, int64_t count, char32_t reg) {
  const int64_t n = std::max<int64_t>(1, count);
  switch (k) {
    case '!': case '<': case '>': case 'c': case 'd': case 'y':
      // Yanks are run but never saved for '.'.
      return operate(static_cast<char32_t>(k), count, reg, 0) && k != 'y';
    case '&':
      exCommand("s");
      return false;
    case '.':
      repeat(count);
      return false;
    case ':': {
      if (count > 0) {
        // Example: 3: starts the prompt with ".,.+2", the cursor line and the two below.
        std::string range = ".,.+" + std::to_string(count - 1);
        queue_.insert(queue_.begin(), range.begin(), range.end());
      }
      if (auto text = readLineWith(":", "")) ex(*text);
      return false;
    }
    case 'A':
      cur_.col = lineLen(cur_.line);
      insert(n, 'A');
      return true;
    case 'C':
      return operate('c', count, reg, '$');
    case 'D':
      return operate('d', count, reg, '$');
    case 'I': {
      int64_t c = firstNonBlank(cur_.line);
      const Line& l = line(cur_.line);
      // When the column firstNonBlank gives still holds a blank, insertion starts at the line end
      // instead.
      if (!l.Empty() && (l[static_cast<size_t>(c)] == ' ' || l[static_cast<size_t>(c)] == '\t')) c = lineLen(cur_.line);
      cur_.col = c;
      insert(n, 'I');
      return true;
    }
    case 'J':
      return join(std::max<int64_t>(2, n));
    case 'O': case 'o':
      insert(n, static_cast<char32_t>(k));
      return true;
    case 'P': case 'p':
      return put(reg, n, k == 'P');
    case 'S':
      return operate('c', count, reg, 'c');
    case 'X':
      return operate('d', count, reg, 'h');
    case 'Y':
      operate('y', count, reg, 'y');
      return false;
    case 'Z': {
      Code z = key();
      if (z == 'Q') exCommand("q!");
      if (z == 'Z') exCommand("x");
      return false;
    }
    case 'a':
      // a inserts after the cursor character; on an empty line it stays at column 0.
      if (lineLen(cur_.line) > 0) ++cur_.col;
      insert(n, 'a');
      return true;
    case 'i': case kInsert:
      insert(n, 'i');
      return true;
    case 'm':
      setMark(static_cast<char32_t>(std::clamp<Code>(key(), 0, 0x10FFFF)));
      return false;
    case 'r':
      return replaceChars(n);
    case 's':
      // On an empty line there is nothing to change, so s just inserts.
      if (lineLen(cur_.line) == 0) {
        insert(1, 'i');
        return true;
      }
      return operate('c', count, reg, 'l');
    case 'u':
      undoChange(n);
      return false;
    case Ctrl('r'):
      redoChange(n);
      return false;
    case 'x': case kDelete:
      if (lineLen(cur_.line) == 0) return false;
      return operate('d', count, reg, 'l');
    case '~':
      return toggleCase(n);
    case kPgUp: case Ctrl('b'):
      pageBack(n);
      return false;
    case kPgDn: case Ctrl('f'):
      pageForward(n);
      return false;
    case Ctrl('^'):
      exCommand("e #");
      return false;
    case Ctrl('d'): case Ctrl('u'):
      halfPage(count, k == Ctrl('d'));
      return false;
    case Ctrl('e'):
      scrollLines(n);
      return false;
    case Ctrl('y'):
      scrollLines(-n);
      return false;
    case Ctrl('g'):
      fileInfo();
      return false;
    case Ctrl('l'):
      if (auto* ra = dynamic_cast<scr::ReadAheadScreen*>(&scr_)) ra->Sync();
      return false;
    case Ctrl('a'): case Ctrl('x'):
      return addToNumber(k == Ctrl('a') ? n : -n);
    case '*': case '#':
      wordSearch(k == '#', true, count);
      return false;
    case 'g': {
      Code g = key();
      switch (g) {
        case '*': case '#':
          wordSearch(g == '#', false, count);
          return false;
        case 'u': case 'U': case '~':
          return operate(static_cast<char32_t>(g), count, reg, 0);
        case 'j': case 'k':
          screenLines(n, g == 'j');
          return false;
        default:
          // The other g commands are motions, which read this key again.
          rec_.pop_back();
          queue_.push_front(g);
          break;
      }
      break;
    }
    default:
      break;
  }
  // Keys not handled above are tried as motions; a failed motion leaves the cursor where it was.
  if (isMotion(k))
    if (auto m = motion(k, count, 0)) moveTo(*m);
  return false;
}

void Editor::exCommand(std::string_view cmd) { ex(cmd); }

// Moves by screen rows of wrapped lines, crossing into the lines above or below, and keeps the
// screen column x of the start.
void Editor::screenLines(int64_t n, bool down) {
  if (!opt_.wrap) {
    if (auto m = motion(down ? 'j' : 'k', n, 0)) moveTo(*m);
    return;
  }
  const int width = textWidth();
  const int64_t last = lineCount() - 1;
  int64_t l = cur_.line;
  LineCells lc = cellsOf(line(l));
  Wrapped w = wrapRows(lc, width, false);
  // starts gives the first cell of each character; row and col of a cell give its place in the
  // wrapped layout.
  const int start = lc.starts[static_cast<size_t>(cur_.col)];
  int row = w.row[static_cast<size_t>(start)];
  const int x = w.col[static_cast<size_t>(start)];
  bool moved = false;
  for (int64_t i = 0; i < n; ++i) {
    if (down ? row + 1 < w.rows : row > 0) {
      row += down ? 1 : -1;
    } else if (down ? l < last : l > 0) {
      l += down ? 1 : -1;
      lc = cellsOf(line(l));
      w = wrapRows(lc, width, false);
      row = down ? 0 : w.rows - 1;
    } else {
      break;
    }
    moved = true;
  }
  if (!moved) return;
  // The last character that starts at or before column x of the row.
  int64_t col = 0;
  for (size_t c = 0; c + 1 < lc.starts.size(); ++c) {
    auto cell = static_cast<size_t>(lc.starts[c]);
    if (w.row[cell] > row || (w.row[cell] == row && w.col[cell] > x)) break;
    col = static_cast<int64_t>(c);
  }
  cur_ = {l, col};
  clampCursor();
  setWantFromCursor();
}

bool Editor::addToNumber(int64_t delta) {
  std::u32string s = line(cur_.line).Str();
  const size_t len = s.size(), col = static_cast<size_t>(cur_.col);
  auto digit = [&](size_t i) { return i < len && s[i] >= '0' && s[i] <= '9'; };
  auto hexDigit = [&](size_t i) {
    return digit(i) || (i < len && ((s[i] >= 'a' && s[i] <= 'f') || (s[i] >= 'A' && s[i] <= 'F')));
  };
  // The first number that ends at or after the cursor: "0x" and hexadecimal digits, or
  // decimal digits with the "-" before them.
  size_t from = len, digits = len, to = len;
  bool hex = false;
  for (size_t i = 0; i < len;) {
    size_t d = i, j = i;
    bool h = s[i] == '0' && i + 1 < len && (s[i + 1] == 'x' || s[i + 1] == 'X') && hexDigit(i + 2);
    if (h) {
      d = j = i + 2;
      while (hexDigit(j)) ++j;
    } else if (digit(i)) {
      while (digit(j)) ++j;
    } else {
      ++i;
      continue;
    }
    // The first number whose last digit is at or after the cursor. Example: in "x 12 y 0x1f" with
    // the cursor on y, 12 ends before it, so 0x1f is chosen.
    if (j - 1 >= col) {
      // A minus sign is part of a decimal number only.
      from = !h && i > 0 && s[i - 1] == '-' ? i - 1 : i;
      digits = d;
      to = j;
      hex = h;
      break;
    }
    i = j;
  }
  if (from == len) return false;
  const size_t width = to - digits;
  std::string text;
  if (hex) {
    // Hexadecimal numbers are unsigned and wrap round; they keep their width and the
    // case of their last letter.
    uint64_t v = 0;
    bool upper = false;
    for (size_t i = digits; i < to; ++i) {
      char32_t c = s[i];
      v = v * 16 + (c <= '9' ? c - '0' : c <= 'F' ? c - 'A' + 10 : c - 'a' + 10);
      if (c > '9') upper = c <= 'F';
    }
    v += static_cast<uint64_t>(delta);
    char buf[32];
    // The width keeps the digit count, so 0x00ff plus 1 gives 0x0100.
    std::snprintf(buf, sizeof buf, upper ? "%0*llX" : "%0*llx", static_cast<int>(width), static_cast<unsigned long long>(v));
    text = buf;
  } else {
    // Decimal numbers stop at the limits of 64 bits; leading zeros keep the width.
    const bool negative = from < digits;
    int64_t v = 0;
    for (size_t i = digits; i < to; ++i) {
      int d = static_cast<int>(s[i] - '0');
      // A value beyond 64 bits stays at the largest value.
      v = v > (INT64_MAX - d) / 10 ? INT64_MAX : v * 10 + d;
    }
    if (negative) v = -v;
    if (delta > 0) v = v > INT64_MAX - delta ? INT64_MAX : v + delta;
    else v = v < INT64_MIN - delta ? INT64_MIN : v + delta;
    // Leading zeros keep the width: "007" plus 1 gives "008", while "9" plus 1 gives "10".
    const bool padded = width > 1 && s[digits] == '0';
    char buf[32];
    // Negatives print as a minus and the magnitude, which 0ULL - v also gives for the smallest
    // int64.
    if (v < 0) std::snprintf(buf, sizeof buf, "-%0*llu", padded ? static_cast<int>(width) : 1, 0ULL - static_cast<unsigned long long>(v));
    else std::snprintf(buf, sizeof buf, "%0*lld", padded ? static_cast<int>(width) : 1, static_cast<long long>(v));
    text = buf;
  }
  const std::u32string number(text.begin(), text.end());
  // Hex replaces the digits and keeps "0x"; decimal replaces the sign too. Example: "-5" with a
  // delta of 10 becomes "5".
  const size_t at = hex ? digits : from;
  // A number that comes out the same, as at a limit, leaves the line untouched.
  if (s.compare(at, to - at, number) != 0) {
    s.replace(at, to - at, number);
    setLine(cur_.line, Line(s));
  }
  // The cursor ends on the last character of the new number.
  cur_.col = static_cast<int64_t>(at + number.size()) - 1;
  setWantFromCursor();
  return true;
}

void Editor::pageForward(int64_t n) {
  const int64_t last = lineCount() - 1;
  if (top_ >= last) return;
  int rows = textRows();
  // A page is the text rows less two, and at least one. Example: 24 rows give 22.
  int64_t page = rows < 3 ? 1 : rows - 2;
  // Capping n keeps the product of count and page inside 64 bits.
  top_ = std::min(last, top_ + std::min(n, kMaxCount) * page);
  cur_ = {top_, firstNonBlank(top_)};
  setWantFromCursor();
}

void Editor::pageBack(int64_t n) {
  if (top_ == 0) return;
  int rows = textRows();
  int64_t page = rows < 3 ? 1 : rows - 2;
  top_ = std::max<int64_t>(0, top_ - std::min(n, kMaxCount) * page);
  int64_t bottom = lastVisibleLine();
  // The cursor moves only if it is now below the screen.
  if (cur_.line > bottom) {
    cur_ = {bottom, firstNonBlank(bottom)};
    setWantFromCursor();
  }
}

void Editor::halfPage(int64_t count, bool down) {
  // A count is kept for later Ctrl-D and Ctrl-U; with none ever given, half the text rows is used.
  if (count > 0) scroll_ = count;
  const int64_t last = lineCount() - 1;
  int64_t amount = scroll_ > 0 ? scroll_ : std::max(1, textRows() / 2);
  if (down) {
    if (cur_.line == last) return;
    top_ = std::min(last, top_ + amount);
    cur_.line = std::min(last, cur_.line + amount);
  } else {
    if (cur_.line == 0) return;
    top_ = std::max<int64_t>(0, top_ - amount);
    cur_.line = std::max<int64_t>(0, cur_.line - amount);
  }
  cur_.col = firstNonBlank(cur_.line);
  setWantFromCursor();
}

void Editor::scrollLines(int64_t n) {
  // The cursor is pulled into the visible lines by a keepWant motion, so it keeps its screen
  // column.
  top_ = std::clamp<int64_t>(top_ + n, 0, lineCount() - 1);
  int64_t bottom = lastVisibleLine();
  int64_t l = std::clamp(cur_.line, top_, bottom);
  if (l == cur_.line) return;
  Motion m;
  m.to = {l, 0};
  m.keepWant = true;
  moveTo(m);
}

void Editor::fileInfo() {
  int64_t n = lineCount();
  char buf[96];
  std::snprintf(buf, sizeof buf, " %lld line%s --%lld%%--", static_cast<long long>(n), n == 1 ? "" : "s",
                static_cast<long long>((cur_.line + 1) * 100 / n));
  setMsg(Quoted(name_.empty() ? "[No Name]" : name_) + (Modified() ? " [Modified]" : "") + buf, false, true);
}

void Editor::mouse(const scr::Event& ev) {
  const int64_t last = lineCount() - 1;
  if (ev.mouse == scr::MouseKind::WheelUp || ev.mouse == scr::MouseKind::WheelDown) {
    // The wheel moves the cursor three lines, kept inside the text and onto a character.
    int64_t l = std::clamp<int64_t>(cur_.line + (ev.mouse == scr::MouseKind::WheelUp ? -3 : 3), 0, last);
    int64_t len = lineLen(l);
    cur_ = {l, std::min(cur_.col, std::max<int64_t>(0, len - 1))};
    setWantFromCursor();
    return;
  }
  if (ev.mouse != scr::MouseKind::Press) return;
  const int rows = textRows(), width = textWidth();
  if (ev.y >= rows) return;  // the status line
  // The line-number column is at most 8 cells wide.
  const int numW = opt_.number ? std::min(8, scr_.Size().cols) : 0;
  const int x = std::max(0, ev.x - numW);
  int row = 0;
  // Adds up the screen heights of the lines from top_ until the clicked row; a click below the
  // text lands on the last line.
  for (int64_t l = top_; l <= last; ++l) {
    LineCells lc = cellsOf(line(l));
    Wrapped w = wrapRows(lc, width, false);
    int height = opt_.wrap ? w.rows : 1;
    if (ev.y < row + height || l == last) {
      int dy = std::min(ev.y - row, height - 1);
      // The cell under the pointer, then the character that owns it.
      int cell = 0;
      if (opt_.wrap) {
        for (size_t i = 0; i < lc.cells.size(); ++i)
          if (w.row[i] == dy && w.col[i] <= x) cell = static_cast<int>(i);
          else if (w.row[i] > dy) break;
        // Below the last line's rows, the click goes to the start of that line.
        if (l == last && ev.y >= row + height) cell = 0;
      } else {
        // Without wrap the horizontal scroll left_ adds to the clicked column.
        cell = static_cast<int>(left_) + x;
      }
      int64_t col = 0;
      for (size_t i = 0; i + 1 < lc.starts.size(); ++i)
        if (lc.starts[i] <= cell) col = static_cast<int64_t>(i);
      cur_ = {l, col};
      clampCursor();
      setWantFromCursor();
      return;
    }
    row += height;
  }
}

}  // namespace corrik

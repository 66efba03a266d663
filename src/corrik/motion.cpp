// Motions: where each motion key takes the cursor, and of what kind the move is.
#include <algorithm>

#include "corrik/editor.h"
#include "corrik/keys.h"
#include "corrik/words.h"

namespace corrik {
namespace {

using namespace keys;

}  // namespace

// The keys motion() handles; runCommand passes a key on to motion() only when this says yes.
bool Editor::isMotion(Code k) {
  switch (k) {
    case 'h': case 'l': case ' ': case '0': case '^': case '$': case '|': case 'j': case 'k': case '+': case '-':
    case '_': case 'G': case 'g': case 'H': case 'L': case 'M': case 'w': case 'W': case 'b': case 'B': case 'e':
    case 'E': case 'f': case 'F': case 't': case 'T': case ';': case ',': case '%': case '\'': case '`': case '/':
    case '?': case 'n': case 'N':
    case kBackspace: case kLeft: case kRight: case kHome: case kEnd: case kUp: case kDown: case kEnter:
    case Ctrl('h'): case Ctrl('j'): case Ctrl('n'): case Ctrl('p'):
      return true;
    default:
      return false;
  }
}

// A linewise move to the first non-blank of line l; jump makes moveTo remember the old position as
// the previous-context mark.
std::optional<Editor::Motion> Editor::lineMotion(int64_t l, bool jump) {
  Motion m;
  m.to = {l, firstNonBlank(l)};
  m.linewise = true;
  m.jump = jump;
  return m;
}

// Works out where key k takes the cursor and with what flags; nullopt means the motion fails and
// the cursor stays. op is nonzero under an operator, which lets l reach past the last character
// and changes how w ends.
std::optional<Editor::Motion> Editor::motion(Code k, int64_t count, char32_t op) {
  const int64_t n = std::max<int64_t>(1, count);
  const int64_t L = cur_.line, C = cur_.col, last = lineCount() - 1;
  Motion m;
  m.to = cur_;
  // Turns a found position into the motion with the flags set so far; no position makes the whole
  // motion fail.
  auto exclusiveTo = [&](std::optional<Pos> p) -> std::optional<Motion> {
    if (!p) return std::nullopt;
    m.to = *p;
    return m;
  };
  switch (k) {
    case 'h': case kBackspace: case kLeft: case Ctrl('h'):
      if (C == 0) return std::nullopt;
      m.to.col = std::max<int64_t>(0, C - n);
      return m;
    case 'l': case ' ': case kRight: {
      // Under an operator the limit is one past the last character, so dl can take the last one.
      // Example: length 5 gives limit 5 under an operator, 4 without.
      int64_t limit = op ? lineLen(L) : std::max<int64_t>(0, lineLen(L) - 1);
      if (C >= limit) return std::nullopt;
      m.to.col = std::min(C + n, limit);
      return m;
    }
    case '0': case kHome:
      m.to.col = 0;
      return m;
    case '^':
      m.to.col = firstNonBlank(L);
      return m;
    case '$': case kEnd:
      // A count moves down count-1 lines first: 3$ ends on the last character of the line two
      // below.
      m.to.line = std::min(L + n - 1, last);
      m.to.col = std::max<int64_t>(0, lineLen(m.to.line) - 1);
      m.inclusive = m.wantEnd = true;
      return m;
    case '|':
      // A count selects screen column count-1; the cap keeps the value inside int.
      m.to.col = colAtScreen(L, static_cast<int>(std::min<int64_t>(n - 1, 1 << 30)));
      return m;
    case 'j': case kDown: case Ctrl('j'): case Ctrl('n'):
      if (L == last) return std::nullopt;
      m.to.line = std::min(L + n, last);
      m.linewise = m.keepWant = true;
      return m;
    case 'k': case kUp: case Ctrl('p'):
      if (L == 0) return std::nullopt;
      m.to.line = std::max<int64_t>(0, L - n);
      m.linewise = m.keepWant = true;
      return m;
    case '+': case kEnter:
      if (L == last) return std::nullopt;
      return lineMotion(std::min(L + n, last), false);
    case '-':
      if (L == 0) return std::nullopt;
      return lineMotion(std::max<int64_t>(0, L - n), false);
    case '_':
      return lineMotion(std::min(L + n - 1, last), false);
    case 'G':
      // The count is a 1-based line number, clamped to the last line; with none, G goes to the
      // last line.
      return lineMotion(count > 0 ? std::min(count, last + 1) - 1 : last, true);
    case 'g':
      // Only gg is a motion here; any other second key fails it.
      if (key() != 'g') return std::nullopt;
      return lineMotion(count > 0 ? std::min(count, last + 1) - 1 : 0, true);
    case 'H': {
      // Scrolling first makes top_ and lastVisibleLine describe a screen that shows the cursor.
      scrollToCursor();
      return lineMotion(std::min(top_ + n - 1, lastVisibleLine()), true);
    }
    case 'L': {
      scrollToCursor();
      int64_t bottom = lastVisibleLine();
      // A count on L counts up from the bottom line but never above top_.
      return lineMotion(std::max(top_, bottom - (n - 1)), true);
    }
    case 'M': {
      scrollToCursor();
      int64_t bottom = lastVisibleLine();
      return lineMotion(top_ + (bottom - top_) / 2, true);
    }
    case 'w': case 'W':
      // cw on a non-blank changes to the end of the word, as ce would, instead of up to the next
      // word.
      if (op == 'c' && lineLen(L) > C && line(L)[static_cast<size_t>(C)] != ' ' && line(L)[static_cast<size_t>(C)] != '\t') {
        m.inclusive = true;
        return exclusiveTo(wordEnd(n, k == 'W', true));
      }
      return exclusiveTo(wordForward(n, k == 'W', op != 0));
    case 'b': case 'B':
      return exclusiveTo(wordBack(n, k == 'B'));
    case 'e': case 'E':
      m.inclusive = true;
      return exclusiveTo(wordEnd(n, k == 'E', false));
    case 'f': case 'F': case 't': case 'T': {
      Code c = key();
      auto r = duzevavad::screen::Rune(c);
      if (IsEscape(c) || !r.ok) return std::nullopt;
      lastFind_ = static_cast<char32_t>(k);
      lastFindChar_ = static_cast<char32_t>(r.rune);
      m.inclusive = k == 'f' || k == 't';
      return exclusiveTo(findChar(k, lastFindChar_, n, false));
    }
    case ';': case ',': {
      if (lastFind_ == 0) return std::nullopt;
      Code kind = lastFind_;
      // A comma searches the other way: f and F swap, as do t and T.
      if (k == ',') kind = kind == 'f' ? 'F' : kind == 'F' ? 'f' : kind == 't' ? 'T' : 't';
      m.inclusive = kind == 'f' || kind == 't';
      return exclusiveTo(findChar(kind, lastFindChar_, n, true));
    }
    case '%': {
      if (count > 0) {
        int64_t total = last + 1;
        // N% goes to line N percent down, rounded up. Example: 50% of 7 lines gives (350+99)/100 =
        // 4, so line index 3.
        int64_t target = (count * total + 99) / 100;
        return lineMotion(std::clamp<int64_t>(target, 1, total) - 1, true);
      }
      m.inclusive = m.jump = true;
      return exclusiveTo(matchBracket());
    }
    case '\'': case '`': {
      Code c = key();
      // Marks a to z, plus ' and ` for the previous context.
      bool ok = (c >= 'a' && c <= 'z') || c == '\'' || c == '`';
      if (!ok) return std::nullopt;
      auto p = markPos(static_cast<char32_t>(c));
      if (!p) return std::nullopt;
      if (k == '\'') return lineMotion(p->line, true);
      // A backquote goes to the mark's column, pulled back onto the line if the line has since
      // become shorter.
      m.to = {p->line, std::min(p->col, std::max<int64_t>(0, lineLen(p->line) - 1))};
      m.jump = true;
      return m;
    }
    case 'n': case 'N': case '/': case '?':
      m.jump = true;
      return exclusiveTo(searchMotion(k, count));
    default:
      return std::nullopt;
  }
}

// Looks for the nth ch on the cursor line only, past the cursor in the direction of kind; t and T
// then stop one character short of it.
std::optional<Pos> Editor::findChar(Code kind, char32_t ch, int64_t n, bool repeat) {
  const Line& s = line(cur_.line);
  const int64_t len = static_cast<int64_t>(s.Size());
  const bool forward = kind == 'f' || kind == 't';
  const bool till = kind == 't' || kind == 'T';
  int64_t dir = forward ? 1 : -1;
  int64_t from = cur_.col + dir;
  // A repeated t or T next to its character would find the same place again.
  if (repeat && till && n == 1 && from >= 0 && from < len && s[static_cast<size_t>(from)] == ch) from += dir;
  int64_t found = -1;
  for (int64_t i = from, left = n; i >= 0 && i < len; i += dir) {
    if (s[static_cast<size_t>(i)] == ch && --left == 0) {
      found = i;
      break;
    }
  }
  if (found < 0) return std::nullopt;
  if (till) found -= dir;
  return Pos{cur_.line, found};
}

// Each pass skips the rest of the cursor's character class, then class 0 up to the next word,
// stopping on an empty line. Outside an operator a step from the last line onto its end or past it
// finds no word.
std::optional<Pos> Editor::wordForward(int64_t n, bool big, bool inOperator) {
  WordWalk w{lines_, big};
  Pos p = cur_;
  for (int64_t i = 0; i < n; ++i) {
    const bool finalRep = i == n - 1;
    Pos start = p;
    int c = w.cls(p);
    // No next word: the first pass fails the motion, a later pass keeps the place the previous
    // pass reached.
    if (!w.step(p) || (!inOperator && w.lastLine(start) && (w.atLineEnd(p) || p.line != start.line))) {
      if (i == 0) return std::nullopt;
      p = start;
      break;
    }
    // Inside an operator the last word stops at its line's end instead of crossing it.
    bool stopAtEnd = inOperator && finalRep;
    if (c != 0)
      while (w.cls(p) == c && w.step(p)) {
      }
    while (w.cls(p) == 0 && !w.emptyLine(p)) {
      if (stopAtEnd && w.atLineEnd(p)) break;
      if (!w.step(p)) break;
    }
  }
  // Outside an operator a stop at a line end moves back onto the last character, or column 0 of an
  // empty line.
  if (!inOperator && w.atLineEnd(p)) p.col = std::max<int64_t>(0, w.len(p.line) - 1);
  return p;
}

// Each pass steps back, skips class 0 (an empty line stops it), then goes back to the first
// character of the run of that class.
std::optional<Pos> Editor::wordBack(int64_t n, bool big) {
  WordWalk w{lines_, big};
  Pos p = cur_;
  for (int64_t i = 0; i < n; ++i) {
    if (!w.back(p)) {
      if (i == 0) return std::nullopt;
      break;
    }
    bool atStart = false;
    while (w.cls(p) == 0 && !w.emptyLine(p)) {
      if (!w.back(p)) {
        atStart = true;
        break;
      }
    }
    if (atStart) break;
    int c = w.cls(p);
    if (c == 0) continue;  // an empty line is a word of its own
    Pos prev = p;
    while (w.cls(p) == c) {
      prev = p;
      if (!w.back(p)) break;
    }
    p = prev;
  }
  return p;
}

// Each pass steps forward; still inside the same non-blank run it goes to that run's end,
// otherwise it skips class 0 and runs through the next word. The final back(p) undoes the step
// past the run's end.
std::optional<Pos> Editor::wordEnd(int64_t n, bool big, bool stayOnEnd) {
  WordWalk w{lines_, big};
  Pos p = cur_;
  for (int64_t i = 0; i < n; ++i) {
    int c = w.cls(p);
    Pos start = p;
    if (!w.step(p)) {
      if (i == 0) return std::nullopt;
      p = start;
      break;
    }
    // cw on a word's last character changes just that character.
    if (stayOnEnd && i == 0 && c != 0 && w.cls(p) != c) {
      p = start;
      continue;
    }
    if (c != 0 && w.cls(p) == c) {
      while (w.cls(p) == c && w.step(p)) {
      }
    } else {
      bool end = false;
      while (w.cls(p) == 0) {
        if (!w.step(p)) {
          end = true;
          break;
        }
      }
      if (end) {
        if (i == 0) return std::nullopt;
        p = start;
        break;
      }
      int found = w.cls(p);
      while (w.cls(p) == found && w.step(p)) {
      }
    }
    w.back(p);
  }
  return p;
}

// Takes the first bracket at or after the cursor on its line and scans for its partner, forward
// from an opening and backward from a closing one, counting nesting. Example: "(a(b))" from column
// 0 goes to 1, 2, 1 and then 0 at column 5.
std::optional<Pos> Editor::matchBracket() {
  static const std::u32string_view kBrackets = U"()[]{}";
  const Line& s = line(cur_.line);
  int64_t at = -1;
  for (int64_t i = cur_.col; i < static_cast<int64_t>(s.Size()); ++i)
    if (kBrackets.find(s[static_cast<size_t>(i)]) != std::u32string_view::npos) {
      at = i;
      break;
    }
  if (at < 0) return std::nullopt;
  char32_t open = s[static_cast<size_t>(at)];
  size_t k = kBrackets.find(open);
  // Opening brackets sit at even places of kBrackets, each followed by its closing partner.
  bool forward = k % 2 == 0;
  char32_t partner = kBrackets[forward ? k + 1 : k - 1];
  int64_t depth = 0;
  Pos p{cur_.line, at};
  for (;;) {
    const Line& l = line(p.line);
    for (int64_t i = p.col; i >= 0 && i < static_cast<int64_t>(l.Size()); i += forward ? 1 : -1) {
      char32_t r = l[static_cast<size_t>(i)];
      if (r == open) ++depth;
      if (r == partner && --depth == 0) return Pos{p.line, i};
    }
    if (forward ? p.line + 1 >= lineCount() : p.line == 0) return std::nullopt;
    p.line += forward ? 1 : -1;
    // A backward scan starts a line at its last character; an empty line gives -1 and is passed
    // over.
    p.col = forward ? 0 : lineLen(p.line) - 1;
  }
}

void Editor::setWantFromCursor() {
  want_ = screenColOf(cur_);
}

// A jump stores the old position by line id and column as the previous-context mark. keepWant
// moves only the line and finds the column from the remembered screen column; other motions set
// the cursor and renew that column.
void Editor::moveTo(const Motion& m) {
  if (m.jump) prevMark_ = Mark{lines_[static_cast<size_t>(cur_.line)].id, cur_.col};
  if (m.keepWant) {
    cur_.line = m.to.line;
    int64_t len = lineLen(cur_.line);
    // After $, wantEnd_ makes each later j or k land on the last character of its line.
    cur_.col = (wantEnd_ || len == 0) ? std::max<int64_t>(0, len - 1) : colAtScreen(cur_.line, static_cast<int>(want_));
    return;
  }
  cur_ = m.to;
  clampCursor();
  wantEnd_ = m.wantEnd;
  setWantFromCursor();
}

}  // namespace corrik

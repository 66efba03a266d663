// Operators over motions, registers, put, repeat, and the small editing commands
// (replace, join, toggle case, shift).
#include <algorithm>
#include <string>

#include <utf8proc.h>

#include "corrik/editor.h"
#include "corrik/keys.h"
#include "duzevavad/base/utf8.h"
#include "duzevavad/text/paste.h"

namespace corrik {
namespace {

using namespace keys;

// Upper bound for every typed or multiplied count, so count arithmetic such as count * count2 or
// times * shiftWidth stays far from int64_t overflow.
constexpr int64_t kMaxCount = 99999999;
// put refuses a result whose UTF-8 byte size would exceed this, and shift caps an indent width at
// it.
constexpr int64_t kMaxText = 10485760;
constexpr size_t kMaxClipboard = 1048576;

// Only space and tab count as indentation here; other whitespace is treated as text.
bool blank(char32_t r) { return r == ' ' || r == '\t'; }

// Returns the run of spaces and tabs at the start of the line; change keeps it on the new line
// when autoindent is on.
std::u32string leadingBlanks(const Line& l) {
  size_t i = 0;
  while (i < l.Size() && blank(l[i])) ++i;
  return l.Sub(0, i);
}

// Counts the bytes the text would take as UTF-8 from code point ranges without encoding it; e.g.
// U"aé€" gives 1 + 2 + 3 = 6.
size_t utf8Size(std::u32string_view s) {
  size_t n = 0;
  for (char32_t r : s) n += r < 0x80 ? 1 : r < 0x800 ? 2 : r < 0x10000 ? 3 : 4;
  return n;
}

// Clipboard text as the editor takes it: at most 1 MiB ending on a whole character,
// line feeds for every line end, and no control or replacement characters but tab and
// line feed.
std::u32string cleanClipboard(std::string_view bytes) {
  // Starting at the cut point, n steps back over continuation bytes (10xxxxxx) so the cut lands
  // just before a lead byte. bytes[n] is in range because size exceeds kMaxClipboard here.
  if (bytes.size() > kMaxClipboard) {
    size_t n = kMaxClipboard;
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    bytes = bytes.substr(0, n);
  }
  return duzevavad::text::CleanPasted(bytes);
}

// Letters only: a-z store directly, and setReg and getReg fold A-Z onto them.
bool namedRegister(char32_t r) { return (r >= 'a' && r <= 'z') || (r >= 'A' && r <= 'Z'); }

}  // namespace

// When mk is 0 the rest of the command is read here: a second count, an optional "x register, then
// the motion or text-object key. A range [start, end) with a linewise flag is built and op is
// dispatched on it. Returns true after an edit and false for a yank or when no range can be
// formed.
bool Editor::operate(char32_t op, int64_t count, char32_t reg, Code mk) {
  if (mk == 0) {
    mk = key();
    int64_t count2 = 0;
    // A 0 only extends a count already started; a leading 0 is left as the motion key.
    while ((mk >= '1' && mk <= '9') || (mk == '0' && count2 > 0)) {
      count2 = std::min(count2 * 10 + (mk - '0'), kMaxCount);
      mk = key();
    }
    if (mk == '"') {
      Code r = key();
      // Key codes outside the Unicode range become 0, which matches no register name.
      reg = r >= 0 && r <= 0x10FFFF ? static_cast<char32_t>(r) : 0;
      mk = key();
    }
    // Counts multiply, so 2d3w acts on 6 words; a missing first count counts as 1.
    if (count2 > 0) count = std::min(std::max<int64_t>(1, count) * count2, kMaxCount);
    if (mk == 'g' && (op == 'u' || op == 'U' || op == '~')) {
      // gugu, gUgU and g~g~ are the doubled forms; any other key after g is read again
      // by the motion.
      Code k2 = key();
      if (k2 == static_cast<Code>(op)) {
        mk = k2;
      } else {
        // The key after g was not the doubled form: it is taken out of rec_ and pushed to the
        // front of queue_ so the motion reads it next.
        rec_.pop_back();
        queue_.push_front(k2);
      }
    }
  }
  const int64_t n = std::max<int64_t>(1, count);
  Pos start = cur_, end = cur_;
  bool linewise = false;
  // A doubled operator (dd, yy, >>) covers n whole lines from the cursor, clipped at the last
  // line; e.g. 5dd on the second-to-last line covers two lines.
  if (mk == static_cast<Code>(op)) {
    start = {cur_.line, 0};
    end = {std::min(cur_.line + n - 1, lineCount() - 1), 0};
    linewise = true;
  } else if (mk == 'i' || mk == 'a') {
    auto obj = textObject(mk, key(), n);
    if (!obj) return false;
    start = obj->start;
    end = obj->end;
    linewise = obj->linewise;
    // The inside of "" or () holds nothing to act on; c still inserts there.
    if (!linewise && start == end) {
      if (op != 'c') return false;
      cur_ = start;
      insert(1, 'c');
      return true;
    }
  } else {
    if (IsEscape(mk) || !isMotion(mk)) return false;
    auto m = motion(mk, count, op);
    if (!m) return false;
    // Jump motions store the pre-motion position in prevMark_, keyed by the line's id rather than
    // its index.
    if (m->jump) prevMark_ = Mark{lines_[static_cast<size_t>(cur_.line)].id, cur_.col};
    start = cur_;
    end = m->to;
    // Backward motions such as b end before the cursor; swapping keeps start first.
    if (end.line < start.line || (end.line == start.line && end.col < start.col)) std::swap(start, end);
    linewise = m->linewise;
    // end stays exclusive, so an inclusive motion such as e moves it one past the character it
    // lands on.
    if (!linewise && m->inclusive) {
      ++end.col;
    } else if (!linewise && end.col == 0 && end.line > start.line) {
      // An exclusive motion to the start of a later line stops at the line before.
      const Line& s = line(start.line);
      size_t fnb = 0;
      while (fnb < s.Size() && blank(s[fnb])) ++fnb;
      // If the range starts at or before the line's first non-blank, it becomes linewise through
      // the previous line; otherwise it stops at the end of that previous line.
      if (start.col <= static_cast<int64_t>(fnb)) {
        linewise = true;
        end = {end.line - 1, 0};
      } else {
        end = {end.line - 1, lineLen(end.line - 1)};
      }
    }
  }
  // Linewise ranges always start at column 0; textOf and deleteText ignore end.col for them.
  if (linewise) start.col = 0;

  switch (op) {
    case 'd':
      // The register is filled before deleteText, because the text is read from the range it
      // removes.
      setReg(reg, textOf(start, end, linewise), linewise, false);
      deleteText(start, end, linewise);
      if (linewise) {
        // After removing whole lines the cursor keeps its line index, or moves to the new last
        // line when the deletion ran to the end.
        int64_t l = std::min(start.line, lineCount() - 1);
        cur_ = {l, firstNonBlank(l)};
      } else {
        cur_ = start;
      }
      clampCursor();
      setWantFromCursor();
      return true;
    case 'c':
      setReg(reg, textOf(start, end, linewise), linewise, false);
      if (linewise) {
        // The replacement is one line holding only the first changed line's indentation when
        // autoindent is on; insert mode starts just after it.
        std::u32string indent = opt_.autoIndent ? leadingBlanks(line(start.line)) : U"";
        replaceLines(start.line, end.line + 1, {Line(indent)});
        cur_ = {start.line, static_cast<int64_t>(indent.size())};
      } else {
        deleteText(start, end, false);
        cur_ = start;
      }
      insert(1, 'c');
      return true;
    case 'y':
      setReg(reg, textOf(start, end, linewise), linewise, true);
      if (linewise) {
        cur_.line = start.line;
      } else {
        cur_ = start;
      }
      clampCursor();
      setWantFromCursor();
      // A yank leaves the text unchanged, so unlike the edits it returns false.
      return false;
    case 'u': case 'U': case '~':
      changeCase(start, end, linewise, op);
      return true;
    case '<': case '>': {
      int64_t last = end.line;
      // A charwise range ending at column 0 of a later line does not reach into that line, so it
      // is not shifted.
      if (!linewise && end.col == 0 && end.line > start.line) --last;
      shift(start.line, last, 1, op == '>');
      return true;
    }
    default: {
      int64_t last = end.line;
      if (!linewise && end.col == 0 && end.line > start.line) --last;
      // Any other operator filters the whole lines the range touches.
      return filterOperator(start.line, last);
    }
  }
}

// Linewise text is each line followed by \n. Charwise text is [start, end) with \n between lines
// and none at the end; e.g. start {0,2}, end {1,1} over "abc", "de" gives "c\nd".
std::u32string Editor::textOf(Pos start, Pos end, bool linewise) const {
  std::u32string out;
  if (linewise) {
    for (int64_t l = start.line; l <= end.line; ++l) {
      out += line(l).Str();
      out += U'\n';
    }
    return out;
  }
  if (start.line == end.line) return line(start.line).Sub(static_cast<size_t>(start.col), static_cast<size_t>(end.col));
  out = line(start.line).Sub(static_cast<size_t>(start.col));
  out += U'\n';
  for (int64_t l = start.line + 1; l < end.line; ++l) {
    out += line(l).Str();
    out += U'\n';
  }
  out += line(end.line).Sub(0, static_cast<size_t>(end.col));
  return out;
}

// A charwise delete joins the head of the start line with the tail of the end line into one line.
void Editor::deleteText(Pos start, Pos end, bool linewise) {
  if (linewise) {
    replaceLines(start.line, end.line + 1, {});
    return;
  }
  std::u32string joined = line(start.line).Sub(0, static_cast<size_t>(start.col));
  joined += line(end.line).Sub(static_cast<size_t>(end.col));
  replaceLines(start.line, end.line + 1, {Line(joined)});
}

// The text is split on \n: the first piece gets the line's text before at, the last piece gets the
// text after it. Returns the position just past the inserted text; e.g. "X\nY" at column 2 of
// "abcd" gives "abX", "Ycd" and {line + 1, 1}.
Pos Editor::insertText(Pos at, std::u32string_view text) {
  const Line& l = line(at.line);
  std::u32string before = l.Sub(0, static_cast<size_t>(at.col));
  std::u32string after = l.Sub(static_cast<size_t>(at.col));
  std::vector<Line> lines;
  size_t from = 0;
  for (;;) {
    size_t nl = text.find(U'\n', from);
    std::u32string piece(text.substr(from, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - from));
    if (lines.empty()) piece = before + piece;
    if (nl == std::u32string_view::npos) {
      Pos endPos{at.line + static_cast<int64_t>(lines.size()), static_cast<int64_t>(piece.size())};
      lines.emplace_back(piece + after);
      replaceLines(at.line, at.line + 1, std::move(lines));
      return endPos;
    }
    lines.emplace_back(piece);
    from = nl + 1;
  }
}

// An uppercase name appends to its lowercase register, adding \n where needed. E.g. charwise "b"
// into A while a holds linewise "x\n" gives linewise "x\nb\n". Any other unnamed or unknown name
// routes yanks to 0, linewise or multi-line deletes to 1 (shifting the older ones), and small
// deletes to -.
void Editor::setReg(char32_t name, std::u32string text, bool linewise, bool yank) {
  char32_t stored = name;
  if (name >= 'A' && name <= 'Z') {
    stored = name - 'A' + 'a';
    if (auto it = regs_.find(stored); it != regs_.end()) {
      Register old = it->second;
      if (old.linewise && !linewise) text += U'\n';
      if (!old.linewise && !old.text.empty() && linewise) old.text += U'\n';
      text = old.text + text;
      linewise = linewise || old.linewise;
    }
  } else if (!((name >= 'a' && name <= 'z') || name == '*' || name == '+')) {
    if (yank) {
      stored = '0';
    } else if (linewise || text.find(U'\n') != std::u32string::npos) {
      // Copies run from 9 down so each of 1-8 moves up one before it is overwritten; the old 9 is
      // dropped.
      for (char32_t r = '9'; r > '1'; --r)
        if (auto it = regs_.find(r - 1); it != regs_.end()) regs_[r] = it->second;
      stored = '1';
    } else {
      stored = '-';
    }
  }
  Register reg{std::move(text), linewise};
  regs_[stored] = reg;
  // With a clipboard, writes to a-z and A-Z leave the unnamed register and the clipboard alone.
  // Every other write also becomes the unnamed register, and then the clipboard's content as
  // UTF-8; a failure is reported once through clipWarned_.
  if (clip_ && namedRegister(name)) return;
  regs_['"'] = reg;
  if (!clip_) return;
  if (auto r = clip_->Set(duzevavad::utf8::EncodeAll(reg.text)); !r && !clipWarned_) {
    clipWarned_ = true;
    setMsg("The computer's clipboard can't be used: " + r.error().Text(), true);
  }
}

// A charwise register with empty text counts as absent. For ", * and + with a clipboard, clipboard
// text wins unless it is empty or equals the unnamed register; a read failure falls back to the
// unnamed register.
std::optional<Register> Editor::getReg(char32_t name) {
  if (name >= 'A' && name <= 'Z') name = name - 'A' + 'a';
  auto stored = [&](char32_t n) -> std::optional<Register> {
    auto it = regs_.find(n);
    if (it == regs_.end() || (!it->second.linewise && it->second.text.empty())) return std::nullopt;
    return it->second;
  };
  if (name != '"' && name != '*' && name != '+') return stored(name);
  if (!clip_) return stored('"');
  auto got = clip_->Get();
  if (!got) {
    if (!clipWarned_) {
      clipWarned_ = true;
      setMsg("The computer's clipboard can't be used: " + got.error().Text(), true);
    }
    return stored('"');
  }
  std::u32string text = cleanClipboard(*got);
  auto unnamed = stored('"');
  // Returning the stored register keeps its linewise flag instead of guessing one from a trailing
  // newline.
  if (text.empty() || (unnamed && unnamed->text == text)) return unnamed;
  bool linewise = text.back() == U'\n';
  return Register{std::move(text), linewise};
}

bool Editor::put(char32_t reg, int64_t n, bool before) {
  // Names not listed put from the unnamed register, and an empty-register error names that
  // register.
  bool known = namedRegister(reg) || (reg >= '0' && reg <= '9') || reg == '-' || reg == '"' || reg == '*' || reg == '+';
  char32_t name = known ? reg : '"';
  auto r = getReg(name);
  if (!r) {
    std::string shown;
    duzevavad::utf8::Append(shown, name);
    setMsg("E353: Nothing in register " + shown, true);
    return false;
  }
  // The product is taken in double so a large count cannot overflow; e.g. 1000 copies of a
  // 20000-byte register exceed the limit.
  if (static_cast<double>(n) * static_cast<double>(utf8Size(r->text)) > kMaxText) {
    setMsg("E1240: Resulting text too long", true);
    return false;
  }
  if (r->linewise) {
    std::vector<Line> one;
    std::u32string_view rest = r->text;
    // One trailing \n is dropped before splitting, so "a\nb\n" gives the lines "a" and "b" rather
    // than a third empty line.
    if (!rest.empty() && rest.back() == U'\n') rest.remove_suffix(1);
    for (;;) {
      size_t nl = rest.find(U'\n');
      one.emplace_back(rest.substr(0, nl));
      if (nl == std::u32string_view::npos) break;
      rest.remove_prefix(nl + 1);
    }
    std::vector<Line> lines;
    lines.reserve(one.size() * static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) lines.insert(lines.end(), one.begin(), one.end());
    // Before inserts above the cursor line, otherwise below; the cursor goes to the first
    // non-blank of the first inserted line.
    int64_t at = before ? cur_.line : cur_.line + 1;
    replaceLines(at, at, std::move(lines));
    cur_ = {at, firstNonBlank(at)};
    setWantFromCursor();
    return true;
  }
  std::u32string text;
  text.reserve(r->text.size() * static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) text += r->text;
  Pos at = cur_;
  // Putting after the cursor starts one column on, except on an empty line where column 0 is the
  // only place.
  if (!before && lineLen(cur_.line) > 0) ++at.col;
  Pos end = insertText(at, text);
  // Single-line text leaves the cursor on its last inserted character; multi-line text leaves it
  // where the insertion began.
  cur_ = r->text.find(U'\n') == std::u32string::npos ? Pos{end.line, end.col - 1} : at;
  clampCursor();
  setWantFromCursor();
  return true;
}

// Replaces n characters from the cursor with one typed key; Ctrl-V takes the next key literally.
// It fails when fewer than n characters remain. Enter instead removes the n characters and splits
// the line there. E.g. 3rx at column 1 of "abcdef" gives "axxxef" with the cursor at column 3.
bool Editor::replaceChars(int64_t n) {
  Code c = key();
  if (IsEscape(c)) return false;
  if (c == Ctrl('v')) c = key();
  const Line& l = line(cur_.line);
  if (lineLen(cur_.line) - cur_.col < n) return false;
  size_t col = static_cast<size_t>(cur_.col);
  if (c == kEnter || c == Ctrl('j')) {
    replaceLines(cur_.line, cur_.line + 1, {Line(l.Sub(0, col)), Line(l.Sub(col + static_cast<size_t>(n)))});
    cur_ = {cur_.line + 1, 0};
    setWantFromCursor();
    return true;
  }
  auto r = duzevavad::screen::Rune(c);
  if (!r.ok) return false;
  std::u32string s = l.Sub(0, col);
  s.append(static_cast<size_t>(n), static_cast<char32_t>(r.rune));
  s += l.Sub(col + static_cast<size_t>(n));
  setLine(cur_.line, Line(s));
  cur_.col += n - 1;
  setWantFromCursor();
  return true;
}

// Joins lines cur_.line through cur_.line + n - 1, clipped at the last line, dropping each joined
// line's leading blanks. No space is added when the piece is empty or starts with ')'. Two spaces
// follow . ! or ?, and one follows anything else but a blank. The cursor ends where the last piece
// was joined; e.g. "Hi." and "  there" give "Hi.  there" with the cursor at column 3.
bool Editor::join(int64_t n) {
  const int64_t last = lineCount() - 1;
  if (cur_.line >= last) return false;
  int64_t end = std::min(cur_.line + n - 1, last);
  std::u32string s = line(cur_.line).Str();
  size_t joinedAt = 0;
  for (int64_t l = cur_.line + 1; l <= end; ++l) {
    const Line& next = line(l);
    size_t i = 0;
    while (i < next.Size() && blank(next[i])) ++i;
    std::u32string t = next.Sub(i);
    joinedAt = s.size();
    if (!t.empty() && t[0] != ')' && !s.empty()) {
      char32_t back = s.back();
      if (back == '.' || back == '!' || back == '?') {
        s += U"  ";
      } else if (!blank(back)) {
        s += U' ';
      }
    }
    s += t;
  }
  replaceLines(cur_.line, end + 1, {Line(s)});
  cur_.col = static_cast<int64_t>(joinedAt);
  setWantFromCursor();
  return true;
}

bool Editor::toggleCase(int64_t n) {
  // Flips the case of n characters from the cursor, clipped at the line end; the cursor then moves
  // past them but stays on the line.
  const int64_t len = lineLen(cur_.line);
  if (len == 0) return false;
  std::u32string s = line(cur_.line).Str();
  int64_t end = std::min(cur_.col + n, len);
  for (int64_t i = cur_.col; i < end; ++i) {
    auto r = static_cast<utf8proc_int32_t>(s[static_cast<size_t>(i)]);
    // Values above 0x10FFFF are not code points, so they are left unchanged rather than passed to
    // utf8proc.
    if (r > 0x10FFFF) continue;
    s[static_cast<size_t>(i)] = static_cast<char32_t>(utf8proc_isupper(r) ? utf8proc_tolower(r) : utf8proc_toupper(r));
  }
  setLine(cur_.line, Line(s));
  cur_.col = std::min(end, len - 1);
  setWantFromCursor();
  return true;
}

// u lowercases, U uppercases and ~ flips each character. A charwise range is cut by start.col on
// its first line and the exclusive end.col on its last. Lines are replaced only when some
// character changed, so a no-op records no edit.
void Editor::changeCase(Pos start, Pos end, bool linewise, char32_t op) {
  std::vector<Line> lines;
  bool changed = false;
  for (int64_t l = start.line; l <= end.line; ++l) {
    std::u32string s = line(l).Str();
    size_t from = linewise || l > start.line ? 0 : static_cast<size_t>(start.col);
    size_t to = linewise || l < end.line ? s.size() : std::min(s.size(), static_cast<size_t>(end.col));
    for (size_t i = from; i < to; ++i) {
      auto r = static_cast<utf8proc_int32_t>(s[i]);
      if (r > 0x10FFFF) continue;
      bool upper = op == 'U' || (op == '~' && !utf8proc_isupper(r));
      auto c = static_cast<char32_t>(upper ? utf8proc_toupper(r) : utf8proc_tolower(r));
      changed = changed || c != s[i];
      s[i] = c;
    }
    lines.emplace_back(s);
  }
  if (changed) replaceLines(start.line, end.line + 1, std::move(lines));
  cur_ = start;
  clampCursor();
  setWantFromCursor();
}

// Each line's indent width is measured with tabs advancing to the next multiple of tabstop, moved
// by times * shiftwidth, and rebuilt as tabs then spaces, or only spaces under expandtab. E.g.
// ts=8, sw=4: "\t  " is width 10; a right shift gives 14, "\t" plus 6 spaces.
void Editor::shift(int64_t first, int64_t last, int64_t times, bool right) {
  const int64_t ts = opt_.tabStop, sw = opt_.shiftWidth;
  std::vector<Line> lines;
  bool changed = false;
  for (int64_t l = first; l <= last; ++l) {
    const Line& s = line(l);
    if (s.Empty()) {
      lines.push_back(s);
      continue;
    }
    int64_t width = 0;
    size_t i = 0;
    for (; i < s.Size() && blank(s[i]); ++i) width = s[i] == '\t' ? (width / ts + 1) * ts : width + 1;
    std::u32string rest = s.Sub(i);
    int64_t delta = std::min(times, kMaxCount) * sw;
    width = right ? std::min(width + delta, kMaxText) : std::max<int64_t>(0, width - delta);
    std::u32string indent;
    // A blank-only line shifted left becomes empty; empty lines were kept unchanged above.
    if (!right && rest.empty()) {
      lines.emplace_back();
      changed = true;
      continue;
    }
    if (!opt_.expandTab) indent.append(static_cast<size_t>(width / ts), U'\t');
    indent.append(static_cast<size_t>(opt_.expandTab ? width : width % ts), U' ');
    Line next(indent + rest);
    changed = changed || !(next == s);
    lines.push_back(std::move(next));
  }
  if (changed) replaceLines(first, last + 1, std::move(lines));
  cur_ = {first, firstNonBlank(first)};
  setWantFromCursor();
}

// Replays dot_ by queueing its keys ahead of pending input and running command once. A leading "x
// register pair stays first, then the count (n, or dotCount_ when n is 0, and none if that is 0),
// then the rest. replaying_ stops a nested repeat.
void Editor::repeat(int64_t n) {
  if (dot_.empty() || replaying_) return;
  int64_t count = n == 0 ? dotCount_ : n;
  std::vector<Code> keys;
  size_t from = 0;
  if (dot_.size() >= 2 && dot_[0] == '"') {
    keys = {dot_[0], dot_[1]};
    from = 2;
  }
  if (count > 0)
    for (char c : std::to_string(count)) keys.push_back(c);
  keys.insert(keys.end(), dot_.begin() + static_cast<long>(from), dot_.end());
  // After the replay, replay keys the command left unread are removed from the front, down to the
  // input that was pending before. rec_ is restored so the replay does not replace the recorded
  // command.
  const size_t queued = queue_.size();
  queue_.insert(queue_.begin(), keys.begin(), keys.end());
  std::vector<Code> savedRec = rec_;
  replaying_ = true;
  command();
  while (queue_.size() > queued) queue_.pop_front();
  rec_ = std::move(savedRec);
  replaying_ = false;
}

}  // namespace corrik

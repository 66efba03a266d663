// The ex command line: the line editor on the status line, addresses and ranges, the
// command table with its abbreviations, the commands themselves, and how their output is
// shown (one line as a message, more as a paged listing).
#include <algorithm>
#include <cstdio>
#include <limits>

#include "corrik/editor.h"
#include "corrik/keys.h"
#include "corrik/replace.h"
#include "duzevavad/base/utf8.h"

namespace corrik {
namespace {

using namespace keys;
namespace scr = duzevavad::screen;

// These character classes are ASCII only; blank means a space or tab, never a newline.
bool blank(char c) { return c == ' ' || c == '\t'; }
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Only the front is skipped; trim below also strips the back.
std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = skipBlanks(s);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The command table in search order: a word matches when it is at least as long as the
// shortest form, at most as long as the name, and starts the name.
enum class Cmd {
  Copy, Delete, Edit, File, Global, Join, Mark, K, Move, Nohlsearch, Number, Print, Quit, Read, Redo, Set, Shell,
  Substitute, T, Undo, Vglobal, Write, Wq, Xit, Exit, Yank, List,
  // The single-character commands.
  Amp, Tilde, ShiftLeft, ShiftRight, Equal, Bang, Hash,
};

struct CmdDef {
  std::string_view name;
  std::string_view shortest;
  Cmd cmd;
};

// Order decides ties, because lookup takes the first match. "se" finds set before substitute, "re"
// finds read before redo, and "m" finds move because mark needs "ma". "wq" misses write, since
// "wr" differs, and reaches wq. "ex" matches nothing, as edit needs "ed" and exit needs "exi".
constexpr CmdDef kCommands[] = {
    {"copy", "co", Cmd::Copy},       {"delete", "d", Cmd::Delete},         {"edit", "e", Cmd::Edit},
    {"file", "f", Cmd::File},        {"global", "g", Cmd::Global},         {"join", "j", Cmd::Join},
    {"mark", "ma", Cmd::Mark},       {"k", "k", Cmd::K},                   {"move", "m", Cmd::Move},
    {"nohlsearch", "noh", Cmd::Nohlsearch}, {"number", "nu", Cmd::Number}, {"print", "p", Cmd::Print},
    {"quit", "q", Cmd::Quit},        {"read", "r", Cmd::Read},             {"redo", "red", Cmd::Redo},
    {"set", "se", Cmd::Set},         {"shell", "sh", Cmd::Shell},          {"substitute", "s", Cmd::Substitute},
    {"t", "t", Cmd::T},              {"undo", "u", Cmd::Undo},             {"vglobal", "v", Cmd::Vglobal},
    {"write", "w", Cmd::Write},      {"wq", "wq", Cmd::Wq},                {"xit", "x", Cmd::Xit},
    {"exit", "exi", Cmd::Exit},      {"yank", "y", Cmd::Yank},             {"list", "l", Cmd::List},
};

// A linear search that returns the first entry the word abbreviates, or nullopt.
std::optional<Cmd> lookup(std::string_view word) {
  for (const auto& d : kCommands)
    if (word.size() >= d.shortest.size() && word.size() <= d.name.size() && d.name.substr(0, word.size()) == word)
      return d.cmd;
  return std::nullopt;
}

// These characters are checked before any letters, so they are commands of one character, and "&&"
// is "&" with the argument "&".
std::optional<Cmd> singleChar(char c) {
  switch (c) {
    case '&': return Cmd::Amp;
    case '~': return Cmd::Tilde;
    case '<': return Cmd::ShiftLeft;
    case '>': return Cmd::ShiftRight;
    case '=': return Cmd::Equal;
    case '!': return Cmd::Bang;
    case '#': return Cmd::Hash;
    default: return std::nullopt;
  }
}

std::u32string u32(std::string_view s) { return duzevavad::utf8::DecodeAll(s); }

// to_string yields only ASCII digits and "-", so each byte widens straight into one code point.
std::u32string number(int64_t n) {
  std::string s = std::to_string(n);
  return std::u32string(s.begin(), s.end());
}

// A decimal number at the start of s, taken off; nullopt when it does not fit.
std::optional<int64_t> takeNumber(std::string_view& s) {
  // Digits are consumed even after an overflow, so the caller never reads the rest of them as
  // other text.
  int64_t v = 0;
  bool fits = true;
  while (!s.empty() && digit(s.front())) {
    int d = s.front() - '0';
    // This tests v*10+d against the int64 maximum without overflowing. At v = 922337203685477580,
    // d = 7 still fits, but d = 8 does not, because (max-8)/10 is 922337203685477579.
    if (v > (std::numeric_limits<int64_t>::max() - d) / 10) fits = false;
    if (fits) v = v * 10 + d;
    s.remove_prefix(1);
  }
  if (!fits) return std::nullopt;
  return v;
}

Error invalidRange() { return ExError("E16: Invalid range"); }

}  // namespace

// Edits one line on the status line and redraws prompt plus text into cmdShown_ before each key.
// It returns the text as UTF-8 on Enter or Ctrl-J. It returns nullopt on Escape, on Ctrl-C, or on
// a backspace when the text is already empty.
std::optional<std::string> Editor::readLineWith(std::string_view prompt, std::string_view initial) {
  std::u32string text = u32(initial);
  const std::u32string shownPrompt = u32(prompt);
  cmdActive_ = true;
  // The guard clears cmdActive_ on every way out, including an exception thrown while reading a
  // key.
  struct Off {
    Editor& e;
    ~Off() { e.cmdActive_ = false; }
  } off{*this};
  for (;;) {
    cmdShown_ = shownPrompt + text;
    Code k = key();
    if (k == kEnter || k == Ctrl('j')) break;
    if (IsEscape(k) || k == Ctrl('c')) return std::nullopt;
    if (k == kBackspace || k == Ctrl('h')) {
      if (text.empty()) return std::nullopt;
      text.pop_back();
    } else if (k == Ctrl('u')) {
      text.clear();
    } else if (k == Ctrl('w')) {
      EraseWordBack(text);
    } else if (k == Ctrl('v')) {
      // Ctrl-V inserts the next key as a character when scr::Rune accepts it, and drops the key
      // otherwise.
      auto r = scr::Rune(key());
      if (r.ok) text += static_cast<char32_t>(r.rune);
    } else if (k >= 0 && k <= 0x10FFFF) {
      text += static_cast<char32_t>(k);
    }
  }
  return duzevavad::utf8::EncodeAll(text);
}

void Editor::ex(std::string_view text) {
  std::vector<std::u32string> out;
  // On error only the message is shown; any output already collected is dropped.
  if (auto r = exLine(text, out, false); !r) {
    setMsg(r.error().Text(), true);
    return;
  }
  showOutput(out);
}

void Editor::showOutput(const std::vector<std::u32string>& out) {
  if (out.empty()) return;
  // A single line with no tab becomes a plain message; anything else is drawn as a paged listing
  // over the screen.
  if (out.size() == 1 && out[0].find(U'\t') == std::u32string::npos) {
    setMsg(duzevavad::utf8::EncodeAll(out[0]));
    return;
  }
  render();
  const scr::Dims d = scr_.Size();
  // Each page holds one line fewer than the screen's rows, to leave the prompt row, and at least
  // one line. With 24 rows, 50 lines are shown as pages of 23, 23 and 4.
  const size_t per = static_cast<size_t>(std::max(1, d.rows - 1));
  const scr::Cell blankCell{' ', scr::kColorDefault, scr::kColorDefault, 0};
  auto drawRow = [&](int y, const std::vector<scr::Cell>& cells) {
    if (y < 0) return;  // a screen of one row shows only the prompt
    for (int x = 0; x < d.cols; ++x)
      scr_.SetCell(x, y, static_cast<size_t>(x) < cells.size() ? cells[static_cast<size_t>(x)] : blankCell);
  };
  for (size_t at = 0; at < out.size(); at += per) {
    const size_t end = std::min(out.size(), at + per);
    const bool more = end < out.size();
    // Each page ends just above the prompt row. A 4-line page on 24 rows starts at row 19, and the
    // rows above it keep the rendered text. With a one-row screen, y is -1 and drawRow skips it.
    int y = d.rows - 1 - static_cast<int>(end - at);
    for (size_t i = at; i < end; ++i, ++y) {
      std::vector<scr::Cell> cells;
      for (char32_t r : out[i]) runeCells(r, false, 8, cells);
      drawRow(y, cells);
    }
    std::vector<scr::Cell> prompt;
    for (char c : std::string_view(more ? "-- More --" : "Press ENTER or type command to continue"))
      prompt.push_back({c, scr::kColorDefault, scr::kColorDefault, 0});
    drawRow(d.rows - 1, prompt);
    scr_.ShowCursor(std::min(static_cast<int>(prompt.size()), d.cols - 1), d.rows - 1, scr::Cursor::Underline);
    // showOutput returns nothing, so screen and key failures are thrown as InputFailure.
    if (auto r = scr_.Flush(); !r) throw InputFailure{r.error()};
    auto key = rawKey();
    if (!key) throw InputFailure{key.error()};
    const Code k = *key;
    // At "-- More --", q drops the remaining pages and any other key shows the next page.
    if (more) {
      if (k == 'q') break;
      continue;
    }
    // After the last page, a key that does not simply dismiss the listing is put back on the
    // queue, so ":" starts the next command at once.
    if (k != ' ' && k != kEnter && !IsEscape(k) && k != Ctrl('c') && k != Ctrl('j')) queue_.push_front(k);
  }
  setMsg("");
}

// l is 0-based and the number shown is l+1. A tab is kept as is unless list is set; every other
// character is spelled out through runeCells, skipping cells whose rune is 0. List mode also ends
// the line with "$".
std::u32string Editor::printLine(int64_t l, bool withNumber, bool list) const {
  std::u32string out;
  if (withNumber) {
    char buf[32];
    // The number is right-aligned in six columns and followed by two spaces, so l = 4 gives "
    // 5  ".
    std::snprintf(buf, sizeof buf, "%6lld  ", static_cast<long long>(l + 1));
    for (const char* p = buf; *p; ++p) out += static_cast<char32_t>(*p);
  }
  const Line& s = line(l);
  std::vector<scr::Cell> cells;
  for (size_t i = 0; i < s.Size(); ++i) {
    char32_t r = s[i];
    if (r == '\t' && !list) {
      out += r;
      continue;
    }
    cells.clear();
    runeCells(r, true, 8, cells);
    for (const auto& c : cells)
      if (c.r != 0) out += static_cast<char32_t>(c.r);
  }
  if (list) out += U'$';
  return out;
}

// Parses one 1-based address at the front of text, relative to the 1-based base line. Text is
// advanced only on success. When nothing there starts an address, the result is nullopt and text
// is unchanged. The value may exceed lineCount; parseRange checks the bounds.
Result<std::optional<int64_t>> Editor::parseAddress(std::string_view& text, int64_t base) {
  const int64_t n = lineCount();
  std::string_view s = text;
  std::optional<int64_t> v;
  if (s.empty()) return v;
  char c = s.front();
  if (digit(c)) {
    auto num = takeNumber(s);
    if (!num) return invalidRange();
    v = *num;
  } else if (c == '.') {
    s.remove_prefix(1);
    v = base;
  } else if (c == '$') {
    s.remove_prefix(1);
    v = n;
  } else if (c == '\'') {
    s.remove_prefix(1);
    if (s.empty()) return ExError("E20: Mark not set");
    char m = s.front();
    s.remove_prefix(1);
    if (!((m >= 'a' && m <= 'z') || m == '\'' || m == '`')) return ExError("E20: Mark not set");
    auto p = markPos(static_cast<char32_t>(m));
    if (!p) return ExError("E20: Mark not set");
    // Marks hold 0-based lines and addresses are 1-based.
    v = p->line + 1;
  } else if (c == '/' || c == '?') {
    s.remove_prefix(1);
    DelimPart part = splitDelim(s, static_cast<char32_t>(c));
    // When nothing follows the closing delimiter, s becomes empty.
    s = part.rest.empty() ? s.substr(s.size()) : part.rest;
    auto pat = addressPattern(part.part);
    if (!pat) return pat.error();
    // The search starts from base clamped to 1..n and made 0-based: forward from the end of that
    // line, backward from its start.
    int64_t b = std::clamp<int64_t>(base, 1, n) - 1;
    Found f = c == '/' ? searchFwd(*pat, {b, lineLen(b)}) : searchBack(*pat, {b, 0});
    if (!f.found) return ExError("E486: Pattern not found: " + part.part);
    v = f.at.line + 1;
  } else if (c == '+' || c == '-') {
    // A bare offset counts from base, so "+3" is base+3 and "-" is base-1.
    v = base;
  } else {
    return v;
  }
  // Offsets: + or - with digits, no digits meaning 1.
  while (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    bool plus = s.front() == '+';
    s.remove_prefix(1);
    int64_t off = 1;
    if (!s.empty() && digit(s.front())) {
      auto num = takeNumber(s);
      if (!num) return invalidRange();
      off = *num;
    }
    // The sum is checked for overflow before it is made; for example, a line already at the int64
    // maximum followed by "+1" is an invalid range.
    if (plus ? *v > std::numeric_limits<int64_t>::max() - off : *v < std::numeric_limits<int64_t>::min() + off)
      return invalidRange();
    *v += plus ? off : -off;
  }
  // Negative results are rejected, but 0 is kept: :r and :t read it as "above the first line".
  if (*v < 0) return invalidRange();
  text = s;
  return v;
}

// An empty pattern reuses the last search and is replaced in pat, so the caller's E486 message
// shows the reused text. A new pattern becomes the last search even when it fails to compile.
Result<Pattern> Editor::addressPattern(std::string& pat) {
  if (pat.empty()) {
    if (lastSearch_.empty()) return ExError("E35: No previous regular expression");
    pat = lastSearch_;
  } else {
    lastSearch_ = pat;
  }
  auto p = compilePattern(pat, opt_.ignoreCase);
  if (!p) return ExError(p.error().Text());
  return p;
}

Result<Editor::Range> Editor::parseRange(std::string_view& text) {
  const int64_t n = lineCount();
  const int64_t cursor = cur_.line + 1;
  std::string_view s = skipBlanks(text);
  Range r;
  if (!s.empty() && s.front() == '%') {
    s.remove_prefix(1);
    text = s;
    // "%" covers all lines and counts as two addresses.
    r = {1, n, 2};
    return r;
  }
  std::vector<int64_t> addrs;
  int64_t base = cursor;
  // An address left out before or after a separator is the cursor line.
  bool afterSep = false;
  for (;;) {
    auto a = parseAddress(s, base);
    if (!a) return a.error();
    s = skipBlanks(s);
    const bool sep = !s.empty() && (s.front() == ',' || s.front() == ';');
    if (*a) {
      addrs.push_back(**a);
    } else if (sep || afterSep) {
      addrs.push_back(cursor);
    }
    if (!sep) break;
    // After ";" the next address counts from the previous one, clamped to the buffer: "5;+2" is
    // 5..7 wherever the cursor is.
    if (s.front() == ';') base = std::clamp<int64_t>(addrs.back(), 1, n);
    s = skipBlanks(s.substr(1));
    afterSep = true;
  }
  text = s;
  if (addrs.empty()) {
    r = {cursor, cursor, 0};
  } else if (addrs.size() == 1) {
    r = {addrs[0], addrs[0], 1};
  } else {
    r = {addrs[addrs.size() - 2], addrs.back(), 2};
  }
  // A reversed range is swapped without an error, so "5,3" becomes 3..5.
  if (r.first > r.last) std::swap(r.first, r.last);
  // A first of 0 passes here; exLine raises it to 1 for most commands.
  if (r.last > n || r.first < 0) return invalidRange();
  return r;
}

void Editor::moveLines(int64_t first, int64_t last, int64_t target) {
  // Lines keep their identities where they go, so marks follow them.
  snapshot();
  const auto a = static_cast<size_t>(first - 1), b = static_cast<size_t>(last);
  std::vector<TextLine> moved;
  moved.reserve(b - a);
  for (size_t i = a; i < b; ++i) moved.push_back(lines_[i]);
  lines_.Erase(a, b);
  auto at = static_cast<size_t>(target > last ? target - (last - first + 1) : target);
  lines_.Insert(at, std::move(moved));
}

Result<void> Editor::deleteOrYank(const Range& range, std::string_view arg, bool del) {
  const int64_t n = lineCount();
  int64_t first = range.first, last = range.last;
  std::string_view s = skipBlanks(arg);
  char32_t reg = 0;
  if (!s.empty() && !digit(s.front())) {
    auto d = duzevavad::utf8::Decode(s);
    reg = d.rune;
    s = skipBlanks(s.substr(d.size));
  }
  if (!s.empty() && digit(s.front())) {
    std::string_view numText = s;
    auto count = takeNumber(s);
    if (!count || *count < 1) return ExError("E488: Trailing characters: " + std::string(numText));
    first = last;
    // Taking min(count, n) first keeps first+count from overflowing.
    last = std::min(n, first + std::min<int64_t>(*count, n) - 1);
    s = skipBlanks(s);
  }
  if (!s.empty()) return ExError("E488: Trailing characters: " + std::string(s));
  setReg(reg, textOf({first - 1, 0}, {last - 1, 0}, true), true, !del);
  const int64_t count = last - first + 1;
  if (del) {
    replaceLines(first - 1, last, {});
    // The cursor goes to the line now at the old first position, or to the last line when the
    // deletion reached the end.
    int64_t l = std::min(first - 1, lineCount() - 1);
    cur_ = {l, firstNonBlank(l)};
    if (count >= 3) setMsg(std::to_string(count) + " fewer lines");
  } else if (count >= 3) {
    setMsg(std::to_string(count) + " lines yanked");
  }
  return {};
}

Result<void> Editor::exLine(std::string_view text, std::vector<std::u32string>& out, bool inGlobal) {
  std::string_view s = text;
  while (!s.empty() && (blank(s.front()) || s.front() == ':')) s.remove_prefix(1);
  // Leading blanks and colons are skipped; an empty line or one starting with '"' does nothing.
  if (s.empty() || s.front() == '"') return {};
  const std::string_view typed = s;
  auto parsed = parseRange(s);
  if (!parsed) return parsed.error();
  Range r = *parsed;
  s = skipBlanks(s);
  const int64_t n = lineCount();
  if (s.empty()) {
    if (r.count > 0) {
      prevMark_ = Mark{lines_[static_cast<size_t>(cur_.line)].id, cur_.col};
      int64_t l = std::clamp<int64_t>(r.last, 1, n) - 1;
      cur_ = {l, firstNonBlank(l)};
      setWantFromCursor();
    }
    return {};
  }

  // The command's name.
  std::optional<Cmd> cmd = singleChar(s.front());
  std::string_view arg;
  int shifts = 0;
  if (cmd) {
    if (*cmd == Cmd::ShiftLeft || *cmd == Cmd::ShiftRight) {
      const char c = s.front();
      // Repeated shift characters are counted, with blanks between them allowed, so ">> >" is
      // three shifts.
      while (!s.empty() && (s.front() == c || blank(s.front()))) {
        if (s.front() == c) ++shifts;
        s.remove_prefix(1);
      }
    } else {
      s.remove_prefix(1);
    }
  } else {
    size_t len = 0;
    while (len < s.size() && letter(s[len])) ++len;
    if (len == 0) return ExError("E492: Not an editor command: " + std::string(text));
    std::string_view word = s.substr(0, len);
    cmd = lookup(word);
    // A "k" followed directly by a letter is :k with that letter as its argument, so "ka" sets
    // mark a; "kab" is still an error.
    if (!cmd && len == 2 && word[0] == 'k') {
      cmd = Cmd::K;
      len = 1;
    }
    if (!cmd) return ExError("E492: Not an editor command: " + std::string(trim(typed)));
    s.remove_prefix(len);
  }
  bool force = false;
  // A "!" right after the name means force, except for :! itself and for :g and :v, which check it
  // in their argument. A blank before "!" keeps it in the argument, as ":w !cmd" needs.
  if (*cmd != Cmd::Bang && !s.empty() && s.front() == '!' && *cmd != Cmd::Global && *cmd != Cmd::Vglobal) {
    force = true;
    s.remove_prefix(1);
  }
  arg = skipBlanks(s);
  // Address 0 is raised to 1 for every command except :r and :=, where 0 has a meaning.
  if (*cmd != Cmd::Read && *cmd != Cmd::Equal) {
    r.first = std::max<int64_t>(r.first, 1);
    r.last = std::max<int64_t>(r.last, 1);
  }
  const std::string argStr(arg);

  switch (*cmd) {
    case Cmd::Equal:
      // With no address := shows the number of lines; otherwise it shows the last address.
      out.push_back(number(r.count == 0 ? n : r.last));
      return {};
    case Cmd::ShiftLeft: case Cmd::ShiftRight:
      shift(r.first - 1, r.last - 1, shifts, *cmd == Cmd::ShiftRight);
      cur_ = {r.last - 1, firstNonBlank(r.last - 1)};
      setWantFromCursor();
      return {};
    case Cmd::Bang:
      return bang(r.first, r.last, r.count, arg, out);
    case Cmd::Hash: case Cmd::Number: case Cmd::Print: case Cmd::List: {
      const bool withNumber = *cmd == Cmd::Hash || *cmd == Cmd::Number;
      const bool list = *cmd == Cmd::List || opt_.list;
      for (int64_t l = r.first; l <= r.last; ++l) out.push_back(printLine(l - 1, withNumber, list));
      cur_ = {r.last - 1, firstNonBlank(r.last - 1)};
      setWantFromCursor();
      return {};
    }
    case Cmd::Amp: case Cmd::Tilde: case Cmd::Substitute:
      // A repeat takes the argument as its flags; a leading "&" there (as in :&&) stands
      // for the previous flags.
      if (*cmd == Cmd::Substitute && isSubFlags(arg)) return substitute(r.first, r.last, r.count, arg, "");
      return substitute(r.first, r.last, r.count, "", arg);
    case Cmd::Copy: case Cmd::T: case Cmd::Move: {
      std::string_view a = arg;
      auto target = parseAddress(a, cur_.line + 1);
      if (!target) return target.error();
      // The target must be one address with nothing after it; 0 is allowed and means above the
      // first line.
      if (!*target || !skipBlanks(a).empty()) return ExError("E14: Invalid address");
      int64_t t = **target;
      if (t > n) return invalidRange();
      if (*cmd == Cmd::Move) {
        // A target inside the range is rejected unless it is the range's last line: ":2,5m3"
        // fails, while ":2,5m5" leaves the lines in place.
        if (t >= r.first && t < r.last) return ExError("E134: Cannot move a range of lines into itself");
        int64_t lastAt = r.last;
        if (t != r.last && t != r.first - 1) {
          moveLines(r.first, r.last, t);
          // lastAt is where the last moved line ends up: ":2,3m5" puts it at 5, and ":4,5m1" at
          // 1+2 = 3.
          lastAt = t > r.last ? t : t + (r.last - r.first + 1);
        }
        cur_ = {lastAt - 1, firstNonBlank(lastAt - 1)};
      } else {
        std::vector<Line> copies;
        // Copies are taken before anything is inserted, so a target inside the range copies the
        // original lines.
        for (int64_t l = r.first; l <= r.last; ++l) copies.push_back(line(l - 1));
        const auto count = static_cast<int64_t>(copies.size());
        replaceLines(t, t, std::move(copies));
        cur_ = {t + count - 1, firstNonBlank(t + count - 1)};
      }
      setWantFromCursor();
      return {};
    }
    case Cmd::Delete: case Cmd::Yank:
      return deleteOrYank(r, arg, *cmd == Cmd::Delete);
    case Cmd::Edit:
      return edit(arg, force);
    case Cmd::File:
      // A name renames the buffer without writing it.
      if (!arg.empty()) name_ = argStr;
      fileInfo();
      return {};
    case Cmd::Global: case Cmd::Vglobal: {
      if (inGlobal) return ExError("E147: Cannot do :global recursive");
      bool invert = *cmd == Cmd::Vglobal;
      if (!invert && !arg.empty() && arg.front() == '!') {
        invert = true;
        arg.remove_prefix(1);
      }
      // With no range the command covers all lines, while count stays 0.
      if (r.count == 0) r = {1, n, 0};
      return global(r.first, r.last, r.count, arg, invert, out);
    }
    case Cmd::Join: {
      int64_t first = r.first, count = r.count < 2 ? 2 : r.last - r.first + 1;
      if (!arg.empty()) {
        std::string_view a = arg;
        auto c = takeNumber(a);
        if (!c || *c < 1 || !skipBlanks(a).empty()) return ExError("E488: Trailing characters: " + argStr);
        first = r.last;
        count = *c;
      }
      // join works from the cursor, so the cursor is set first.
      cur_ = {first - 1, 0};
      if (count >= 2) join(count);
      cur_.col = firstNonBlank(cur_.line);
      setWantFromCursor();
      return {};
    }
    case Cmd::Mark: case Cmd::K:
      if (arg.size() != 1 || arg[0] < 'a' || arg[0] > 'z')
        return ExError("E191: Argument must be a letter or forward/backward quote");
      // The mark is set on the range's last line, at column 0, and is kept by line id.
      marks_[static_cast<char32_t>(arg[0])] = {lines_[static_cast<size_t>(r.last - 1)].id, 0};
      return {};
    case Cmd::Nohlsearch:
      return {};
    case Cmd::Quit:
      if (Modified() && !force) return ExError("E37: No write since last change (add ! to override)");
      quit_ = true;
      return {};
    case Cmd::Read:
      // ":r !cmd", with a blank before "!", reads the command's output instead of a file.
      if (!force && !arg.empty() && arg.front() == '!') return readCommand(r.last, arg);
      return readFile(r.last, arg);
    case Cmd::Redo:
      redoChange(1);
      return {};
    case Cmd::Undo:
      undoChange(1);
      return {};
    case Cmd::Set:
      return set(arg, out);
    case Cmd::Shell:
      return runShell();
    case Cmd::Write: case Cmd::Wq:
      // Piping to a command is checked first, then appending with ">>", then a plain write.
      if (*cmd == Cmd::Write && !arg.empty() && arg.front() == '!')
        return writeToCommand(r.first, r.last, r.count, arg);
      if (*cmd == Cmd::Write && arg.substr(0, 2) == ">>")
        return appendTo(r.first, r.last, r.count, skipBlanks(arg.substr(2)), force);
      if (auto w = write(r.first, r.last, r.count, arg, force); !w) return w;
      if (*cmd == Cmd::Wq) quit_ = true;
      return {};
    case Cmd::Xit: case Cmd::Exit:
      // :x writes only when the buffer is modified or a name is given; a failed write returns
      // before quit_ is set.
      if (Modified() || !arg.empty())
        if (auto w = write(r.first, r.last, r.count, arg, force); !w) return w;
      quit_ = true;
      return {};
  }
  return {};
}

bool Editor::filterOperator(int64_t first, int64_t last) {
  cur_ = {first, firstNonBlank(first)};
  setWantFromCursor();
  std::string initial = last > first ? ".,.+" + std::to_string(last - first) + "!" : ".!";
  auto text = readLineWith(":", initial);
  if (!text) return false;
  ex(*text);
  return true;
}

}  // namespace corrik

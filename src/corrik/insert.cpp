// Insert mode: typing into the text, the editing keys of insert mode, and repeating an
// insertion for a count.
#include <algorithm>

#include "corrik/editor.h"
#include "corrik/keys.h"
#include "corrik/words.h"

namespace corrik {
namespace {

using namespace keys;

// Limit on the text a counted insertion may produce, checked as the count times the recorded keys
// plus one line feed each time for o and O.
constexpr int64_t kMaxText = 10485760;
// Limit on count times recorded keys when the insertion cannot be turned into plain text and must
// be replayed key by key.
constexpr int64_t kMaxReplayKeys = 100000;

bool blank(char32_t r) { return r == ' ' || r == '\t'; }

// The spaces and tabs that start the line, used as the indent of a new line under autoindent; a
// line of blanks alone gives the whole line.
std::u32string leadingBlanks(const Line& l) {
  size_t i = 0;
  while (i < l.Size() && blank(l[i])) ++i;
  return l.Sub(0, i);
}

}  // namespace

// Keys are applied as they are typed and recorded in insertRec_ until Escape or Ctrl-C. A count n
// then repeats the insertion n-1 more times: as one insertText of the joined text when typedText
// can express the keys as plain text, else by replaying the keys. Example: 3o then "ab" gives the
// piece "\nab", so "\nab\nab" is inserted after the first typed line.
void Editor::insert(int64_t n, char32_t kind) {
  const bool open = kind == 'o' || kind == 'O';
  // O opens a line above, o one below; the other kinds insert where the caller put the cursor.
  if (open) openLine(kind == 'O');
  inserting_ = true;
  insertRec_.clear();
  // Each Ctrl-V is handled together with the key after it.
  auto handle = [&](const std::vector<Code>& keys, size_t& i) {
    if (keys[i] == Ctrl('v') && i + 1 < keys.size()) {
      auto r = duzevavad::screen::Rune(keys[++i]);
      if (r.ok) insertRune(static_cast<char32_t>(r.rune));
      return;
    }
    insertKey(keys[i]);
  };
  for (;;) {
    Code k = keyMouse();
    // Ctrl-C ends the insertion as Escape does (count and repeat included): users who
    // leave insert mode with it expect nothing else of it.
    if (IsEscape(k) || k == Ctrl('c')) break;
    insertRec_.push_back(k);
    // The key after Ctrl-V is read with key(), so no mouse event is acted on while it is awaited;
    // the pair is recorded together so a replay reads it the same way.
    if (k == Ctrl('v')) insertRec_.push_back(key());
    // For a Ctrl-V pair i points at the Ctrl-V, so handle sees both keys; handle takes i by
    // reference and moves it past the second.
    size_t i = insertRec_.size() - (k == Ctrl('v') ? 2 : 1);
    handle(insertRec_, i);
  }
  if (n > 1) {
    const int64_t keys = static_cast<int64_t>(insertRec_.size());
    auto text = typedText(insertRec_);
    // Checked before any text is built. Example: a count of 1000 with 20000 recorded keys gives
    // 20000000, over the limit.
    if (n * (keys + (open ? 1 : 0)) > kMaxText) {
      setMsg("E1240: Resulting text too long", true);
    } else if (text) {
      std::u32string piece = (open ? U"\n" : U"") + *text;
      std::u32string all;
      all.reserve(piece.size() * static_cast<size_t>(n - 1));
      for (int64_t i = 1; i < n; ++i) all += piece;
      cur_ = insertText(cur_, all);
    } else if (keys * n > kMaxReplayKeys) {
      setMsg("E1240: Resulting text too long", true);
    } else {
      for (int64_t rep = 1; rep < n; ++rep) {
        // Every replay opens a line below, even for O, because the cursor is already on the line
        // the last pass inserted.
        if (open) openLine(false);
        for (size_t i = 0; i < insertRec_.size(); ++i) handle(insertRec_, i);
      }
    }
  }
  inserting_ = false;
  // Leaving insert mode puts the cursor back onto the last inserted character; at column 0 it
  // stays.
  if (cur_.col > 0) --cur_.col;
  clampCursor();
  // Clearing wantEnd_ makes later j and k keep this screen column rather than the line end.
  wantEnd_ = false;
  setWantFromCursor();
}

void Editor::openLine(bool above) {
  std::u32string indent = opt_.autoIndent ? leadingBlanks(line(cur_.line)) : U"";
  int64_t at = above ? cur_.line : cur_.line + 1;
  replaceLines(at, at, {Line(indent)});
  cur_ = {at, static_cast<int64_t>(indent.size())};
}

// Rebuilds the cursor line with r at the cursor column and steps past it; the column may equal the
// line length, which appends.
void Editor::insertRune(char32_t r) {
  const Line& l = line(cur_.line);
  size_t col = static_cast<size_t>(cur_.col);
  std::u32string s = l.Sub(0, col);
  s += r;
  s += l.Sub(col);
  setLine(cur_.line, Line(s));
  ++cur_.col;
}

// Editing keys are handled in the switch; any other key is inserted as its character when it has
// one and is otherwise ignored.
void Editor::insertKey(Code k) {
  const int64_t L = cur_.line, C = cur_.col, len = lineLen(L);
  const Line& l = line(L);
  const size_t col = static_cast<size_t>(C);
  // Deletes characters from..to of the cursor line and puts the cursor at from.
  auto erase = [&](int64_t from, int64_t to) {
    std::u32string s = l.Sub(0, static_cast<size_t>(from)) + l.Sub(static_cast<size_t>(to));
    setLine(L, Line(s));
    cur_.col = from;
  };
  switch (k) {
    case kEnter: case Ctrl('j'): {
      std::u32string indent = opt_.autoIndent ? leadingBlanks(l) : U"";
      // Splits the line at the cursor; the new line gets the indent of the line as it was before
      // the split. Example: "  foo bar" with the cursor at 6 gives "  foo " and "  bar".
      replaceLines(L, L + 1, {Line(l.Sub(0, col)), Line(indent + l.Sub(col))});
      cur_ = {L + 1, static_cast<int64_t>(indent.size())};
      return;
    }
    case kTab:
      if (!opt_.expandTab) {
        insertRune('\t');
        return;
      }
      // Spaces up to the next tab stop, with x taken once before any is inserted. Example: screen
      // column 5 and a tab stop of 4 give stop 8, so three spaces.
      for (int x = screenColOf(cur_), stop = (x / opt_.tabStop + 1) * opt_.tabStop; x < stop; ++x) insertRune(' ');
      return;
    case kBackspace: case Ctrl('h'):
      if (C > 0) {
        erase(C - 1, C);
      } else if (L > 0) {
        int64_t prevLen = lineLen(L - 1);
        replaceLines(L - 1, L + 1, {Line(line(L - 1).Str() + l.Str())});
        cur_ = {L - 1, prevLen};
      }
      return;
    case kDelete:
      if (C < len) erase(C, C + 1);
      return;
    case kLeft:
      if (C > 0) --cur_.col;
      return;
    case kRight:
      if (C < len) ++cur_.col;
      return;
    case kUp: case kDown: {
      int64_t to = k == kUp ? L - 1 : L + 1;
      if (to < 0 || to >= lineCount()) return;
      cur_ = {to, std::min(C, lineLen(to))};
      return;
    }
    case kHome:
      cur_.col = 0;
      return;
    case kEnd:
      cur_.col = len;
      return;
    case Ctrl('u'):
      if (C > 0) erase(0, C);
      return;
    case Ctrl('w'): {
      int64_t p = C;
      while (p > 0 && blank(l[static_cast<size_t>(p - 1)])) --p;
      if (p > 0) {
        bool word = IsWordChar(l[static_cast<size_t>(p - 1)]);
        while (p > 0 && !blank(l[static_cast<size_t>(p - 1)]) && IsWordChar(l[static_cast<size_t>(p - 1)]) == word) --p;
      }
      if (p < C) erase(p, C);
      return;
    }
    default:
      break;
  }
  auto r = duzevavad::screen::Rune(k);
  if (r.ok) insertRune(static_cast<char32_t>(r.rune));
}

// Gives nullopt when any key's effect depends on more than the key: Enter under autoindent, Tab
// under expandtab, editing keys and other codes below 32. Each Ctrl-V pair gives the character of
// its second key.
std::optional<std::u32string> Editor::typedText(const std::vector<Code>& keys) const {
  std::u32string out;
  for (size_t i = 0; i < keys.size(); ++i) {
    Code k = keys[i];
    if (k == Ctrl('v') && i + 1 < keys.size()) {
      auto r = duzevavad::screen::Rune(keys[++i]);
      if (r.ok) out += static_cast<char32_t>(r.rune);
    } else if ((k == kEnter || k == Ctrl('j')) && !opt_.autoIndent) {
      out += U'\n';
    } else if (k == kTab && !opt_.expandTab) {
      out += U'\t';
    } else if (k >= 32 && k <= 0x10FFFF) {
      out += static_cast<char32_t>(k);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace corrik

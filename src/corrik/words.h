// Word characters and the walk over word classes that the word motions and the word
// text objects share.
#pragma once

#include <cstdint>

#include <utf8proc.h>

#include "corrik/editor.h"

namespace corrik {

// A letter or digit in the Unicode sense, or "_".
inline bool IsWordChar(char32_t r) {
  if (r == '_') return true;
  if (r < 0x80) return (r >= '0' && r <= '9') || (r >= 'a' && r <= 'z') || (r >= 'A' && r <= 'Z');
  if (r > 0x10FFFF) return false;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(r))) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT: case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

// The class of a character for word moves: 0 for a space or tab; otherwise 1 for every
// character of a big word (W, B, E), and for small words 2 on a word character, 1 on
// any other.
inline int WordClass(char32_t r, bool big) {
  if (r == ' ' || r == '\t') return 0;
  if (big) return 1;
  return IsWordChar(r) ? 2 : 1;
}

// Word walking over positions that may stand at a line's end (one past its last
// character), which is of class 0.
struct WordWalk {
  const LineTable& t;
  bool big;
  int64_t len(int64_t l) const { return static_cast<int64_t>(t[static_cast<size_t>(l)].line.Size()); }
  int cls(Pos p) const {
    if (p.col >= len(p.line)) return 0;
    return WordClass(t[static_cast<size_t>(p.line)].line[static_cast<size_t>(p.col)], big);
  }
  bool emptyLine(Pos p) const { return len(p.line) == 0; }
  bool atLineEnd(Pos p) const { return p.col >= len(p.line); }
  bool lastLine(Pos p) const { return p.line + 1 >= static_cast<int64_t>(t.Size()); }
  bool step(Pos& p) const {
    if (p.col < len(p.line)) {
      ++p.col;
      return true;
    }
    if (lastLine(p)) return false;
    p = {p.line + 1, 0};
    return true;
  }
  bool back(Pos& p) const {
    if (p.col > 0) {
      --p.col;
      return true;
    }
    if (p.line == 0) return false;
    p = {p.line - 1, len(p.line - 1)};
    return true;
  }
};

}  // namespace corrik

// Text objects: the ranges that iw, aw, iW, aW, is, as, ip, ap, the quote objects and
// the bracket objects name after an operator. Each is found by scanning outward from
// the cursor, as far as the object reaches and never over the whole text.
#include <algorithm>

#include "corrik/editor.h"
#include "corrik/words.h"

namespace corrik {
namespace {

// A characterwise range from start up to (not including) end, or the lines
// start.line..end.line when linewise.
struct Obj {
  Pos start;
  Pos end;
  bool linewise = false;
};

bool blank(char32_t r) { return r == ' ' || r == '\t'; }

int64_t lenOf(const LineTable& t, int64_t l) { return static_cast<int64_t>(t[static_cast<size_t>(l)].line.Size()); }

const Line& lineOf(const LineTable& t, int64_t l) { return t[static_cast<size_t>(l)].line; }

// iw, aw, iW, aW: runs of one word class (blanks make a class of their own) within the
// cursor's line. Inner takes n runs from the one under the cursor; around takes n
// words with the blanks before each, then the blanks after the last word, or when
// there are none and the cursor was on a word, the blanks before the first.
std::optional<Obj> wordObject(const LineTable& t, Pos cur, bool around, bool big, int64_t n) {
  const Line& s = lineOf(t, cur.line);
  const auto len = static_cast<int64_t>(s.Size());
  if (len == 0) return std::nullopt;
  auto cls = [&](int64_t i) { return WordClass(s[static_cast<size_t>(i)], big); };
  auto runEnd = [&](int64_t i) {
    const int c = cls(i);
    while (i < len && cls(i) == c) ++i;
    return i;
  };
  const int64_t c = std::min(cur.col, len - 1);
  int64_t a = c;
  while (a > 0 && cls(a - 1) == cls(c)) --a;
  int64_t e = a;
  for (int64_t k = 0; k < n; ++k) {
    if (around && e < len && cls(e) == 0) e = runEnd(e);
    if (e >= len) return std::nullopt;
    e = runEnd(e);
  }
  if (around && cls(c) != 0) {
    if (e < len && cls(e) == 0) {
      e = runEnd(e);
    } else {
      while (a > 0 && cls(a - 1) == 0) --a;
    }
  }
  return Obj{{cur.line, a}, {cur.line, e}};
}

// Positions within one paragraph (a run of lines that are not empty): its characters
// and the line breaks between its lines, which count as white space. An empty line or
// an end of the text stops a step.
struct ParaWalk {
  const LineTable& t;
  int64_t len(int64_t l) const { return lenOf(t, l); }
  bool ws(Pos p) const {
    if (p.col >= len(p.line)) return true;
    return blank(lineOf(t, p.line)[static_cast<size_t>(p.col)]);
  }
  bool next(Pos& p) const {
    if (p.col + 1 < len(p.line)) {
      ++p.col;
      return true;
    }
    if (p.col < len(p.line)) {
      // Onto the line break, which belongs to the paragraph only when a line follows.
      if (p.line + 1 >= static_cast<int64_t>(t.Size()) || len(p.line + 1) == 0) return false;
      ++p.col;
      return true;
    }
    p = {p.line + 1, 0};
    return true;
  }
  bool prev(Pos& p) const {
    if (p.col > 0) {
      --p.col;
      return true;
    }
    if (p.line == 0 || len(p.line - 1) == 0) return false;
    p = {p.line - 1, len(p.line - 1)};
    return true;
  }
  // A sentence ends at ".", "!" or "?" and any closing ) ] " ' after it, followed by
  // white space or the paragraph's end; p is on its last character.
  bool endsSentence(Pos p) const {
    if (p.col >= len(p.line)) return false;
    const Line& s = lineOf(t, p.line);
    int64_t i = p.col;
    auto closer = [](char32_t r) { return r == ')' || r == ']' || r == '"' || r == '\''; };
    while (i >= 0 && closer(s[static_cast<size_t>(i)])) --i;
    if (i < 0) return false;
    char32_t r = s[static_cast<size_t>(i)];
    if (r != '.' && r != '!' && r != '?') return false;
    Pos q = p;
    return !next(q) || ws(q);
  }
};

// A sentence, or the white space between two sentences (also before the first and
// after the last of a paragraph); both ends included.
struct Segment {
  Pos from;
  Pos to;
  bool gap = false;
};

Segment segmentAt(const ParaWalk& w, Pos p) {
  if (w.ws(p)) {
    Pos first = p, last = p, before = p;
    bool textBefore = false, textAfter = false;
    for (Pos r = p; w.prev(r); first = r)
      if (!w.ws(r)) {
        before = r;
        textBefore = true;
        break;
      }
    for (Pos r = p; w.next(r); last = r)
      if (!w.ws(r)) {
        textAfter = true;
        break;
      }
    if (!textBefore || !textAfter || w.endsSentence(before)) return {first, last, true};
  }
  // Back to the end of the sentence before, or the paragraph's start.
  Pos from = p;
  for (Pos r = p; w.prev(r);) {
    if (w.ws(r)) continue;
    if (w.endsSentence(r)) break;
    from = r;
  }
  Pos to = p;
  for (Pos r = p;;) {
    if (!w.ws(r)) {
      to = r;
      if (w.endsSentence(r)) break;
    }
    if (!w.next(r)) break;
  }
  return {from, to, false};
}

// The segment after s, if the paragraph goes on.
std::optional<Segment> nextSegment(const ParaWalk& w, const Segment& s) {
  Pos r = s.to;
  if (!w.next(r)) return std::nullopt;
  return segmentAt(w, r);
}

// is, as: inner takes n segments from the one under the cursor; around takes n
// sentences with the white space before each, then the white space after the last, or
// when there is none and the cursor was on a sentence, the white space before it.
std::optional<Obj> sentenceObject(const LineTable& t, Pos cur, bool around, int64_t n) {
  if (lenOf(t, cur.line) == 0) return std::nullopt;
  ParaWalk w{t};
  const Pos p{cur.line, std::min(cur.col, lenOf(t, cur.line) - 1)};
  const Segment at = segmentAt(w, p);
  Segment span = at;
  if (!around) {
    for (int64_t k = 1; k < n; ++k) {
      auto s = nextSegment(w, span);
      if (!s) return std::nullopt;
      span.to = s->to;
    }
  } else {
    Segment last = at;
    for (int64_t k = 0; k < n; ++k) {
      if (k > 0 || at.gap) {
        // The white space after the last sentence taken (or under the cursor), then
        // the sentence after it.
        if (!last.gap) {
          auto g = nextSegment(w, last);
          if (!g) return std::nullopt;
          last = *g;
        }
        auto s = nextSegment(w, last);
        if (!s) return std::nullopt;
        last = *s;
      }
    }
    span.to = last.to;
    if (!at.gap) {
      if (auto g = nextSegment(w, last)) {
        span.to = g->to;
      } else if (Pos r = at.from; w.prev(r)) {
        span.from = segmentAt(w, r).from;
      }
    }
  }
  Pos end = span.to;
  end = end.col >= lenOf(t, end.line) ? Pos{end.line + 1, 0} : Pos{end.line, end.col + 1};
  return Obj{span.from, end};
}

// ip, ap: runs of lines that are blank (empty or only spaces and tabs) or not, taken
// as sentences are, a line at a time.
std::optional<Obj> paragraphObject(const LineTable& t, int64_t l, bool around, int64_t n) {
  const int64_t last = static_cast<int64_t>(t.Size()) - 1;
  auto isBlank = [&](int64_t i) {
    const Line& s = lineOf(t, i);
    for (size_t j = 0; j < s.Size(); ++j)
      if (!blank(s[j])) return false;
    return true;
  };
  auto runEnd = [&](int64_t i) {
    const bool b = isBlank(i);
    while (i < last && isBlank(i + 1) == b) ++i;
    return i;
  };
  const bool onBlank = isBlank(l);
  int64_t a = l;
  while (a > 0 && isBlank(a - 1) == onBlank) --a;
  int64_t next = a;  // the first line not taken
  for (int64_t k = 0; k < n; ++k) {
    if (around && next <= last && isBlank(next)) next = runEnd(next) + 1;
    if (next > last) return std::nullopt;
    next = runEnd(next) + 1;
  }
  int64_t e = next - 1;
  if (around && !onBlank) {
    if (next <= last && isBlank(next)) {
      e = runEnd(next);
    } else {
      while (a > 0 && isBlank(a - 1)) --a;
    }
  }
  return Obj{{a, 0}, {e, 0}, true};
}

// i" a" and the other quotes, within the cursor's line: quotes pair up from the line's
// start (a quote after a backslash does not count); the pair around the cursor or else
// the first after it is taken. Inner is what the quotes hold (with a count of 2 or more,
// the quotes too); around adds the quotes and the blanks after them, or when there are
// none, the blanks before.
std::optional<Obj> quoteObject(const LineTable& t, Pos cur, char32_t q, bool around, int64_t n) {
  const Line& s = lineOf(t, cur.line);
  const auto len = static_cast<int64_t>(s.Size());
  int64_t open = -1, close = -1;
  for (int64_t i = 0; i < len; ++i) {
    char32_t r = s[static_cast<size_t>(i)];
    if (r == '\\') {
      ++i;
      continue;
    }
    if (r != q) continue;
    if (open < 0) {
      open = i;
      continue;
    }
    if (cur.col <= i) {
      close = i;
      break;
    }
    open = -1;
  }
  if (close < 0) return std::nullopt;
  if (!around) {
    if (n >= 2) return Obj{{cur.line, open}, {cur.line, close + 1}};
    return Obj{{cur.line, open + 1}, {cur.line, close}};
  }
  int64_t a = open, e = close + 1;
  if (e < len && blank(s[static_cast<size_t>(e)])) {
    while (e < len && blank(s[static_cast<size_t>(e)])) ++e;
  } else {
    while (a > 0 && blank(s[static_cast<size_t>(a - 1)])) --a;
  }
  return Obj{{cur.line, a}, {cur.line, e}};
}

// The nearest open bracket before from (not at it) that no close bracket after it
// and before from matches.
std::optional<Pos> unmatchedOpen(const LineTable& t, Pos from, char32_t open, char32_t close) {
  int64_t depth = 0;
  int64_t l = from.line, i = std::min(from.col, lenOf(t, l)) - 1;
  for (;;) {
    const Line& s = lineOf(t, l);
    for (; i >= 0; --i) {
      char32_t r = s[static_cast<size_t>(i)];
      if (r == close) ++depth;
      if (r == open && depth-- == 0) return Pos{l, i};
    }
    if (l == 0) return std::nullopt;
    --l;
    i = lenOf(t, l) - 1;
  }
}

// The close bracket that matches the open one at o.
std::optional<Pos> matchingClose(const LineTable& t, Pos o, char32_t open, char32_t close) {
  const int64_t last = static_cast<int64_t>(t.Size()) - 1;
  int64_t depth = 0;
  int64_t l = o.line, i = o.col + 1;
  for (;;) {
    const Line& s = lineOf(t, l);
    for (const auto len = static_cast<int64_t>(s.Size()); i < len; ++i) {
      char32_t r = s[static_cast<size_t>(i)];
      if (r == open) ++depth;
      if (r == close && depth-- == 0) return Pos{l, i};
    }
    if (l == last) return std::nullopt;
    ++l;
    i = 0;
  }
}

// i( a( and the other brackets: the n-th pair out from the cursor (a bracket under the
// cursor is the first). Around is the pair with its brackets. Inner is what the pair
// holds, less the line break after an open bracket that ends its line and the blanks
// and line break before a close bracket that starts its line; when both are left out,
// the lines between are taken whole.
std::optional<Obj> bracketObject(const LineTable& t, Pos cur, char32_t open, char32_t close, bool around,
                                 int64_t n) {
  const Line& here = lineOf(t, cur.line);
  std::optional<Pos> o;
  int64_t level = n;
  if (cur.col < static_cast<int64_t>(here.Size()) && here[static_cast<size_t>(cur.col)] == open) {
    o = cur;
    --level;
  }
  for (Pos from = cur; level > 0; --level) {
    o = unmatchedOpen(t, from, open, close);
    if (!o) return std::nullopt;
    from = *o;
  }
  auto c = matchingClose(t, *o, open, close);
  if (!c) return std::nullopt;
  if (around) return Obj{*o, {c->line, c->col + 1}};
  Pos start{o->line, o->col + 1}, end = *c;
  const bool openEndsLine = c->line > o->line && start.col == lenOf(t, o->line);
  bool closeStartsLine = c->line > o->line;
  for (int64_t i = 0; closeStartsLine && i < c->col; ++i)
    closeStartsLine = blank(lineOf(t, c->line)[static_cast<size_t>(i)]);
  if (openEndsLine) start = {o->line + 1, 0};
  if (closeStartsLine) end = {c->line - 1, lenOf(t, c->line - 1)};
  if (end.line < start.line || (end.line == start.line && end.col < start.col)) {
    const Pos inside{o->line, o->col + 1};
    return Obj{inside, inside};
  }
  if (openEndsLine && closeStartsLine) return Obj{{start.line, 0}, {end.line, 0}, true};
  return Obj{start, end};
}

}  // namespace

std::optional<Editor::TextObject> Editor::textObject(Code kind, Code k, int64_t n) const {
  const bool around = kind == 'a';
  std::optional<Obj> o;
  switch (k) {
    case 'w': case 'W':
      o = wordObject(lines_, cur_, around, k == 'W', n);
      break;
    case 's':
      o = sentenceObject(lines_, cur_, around, n);
      break;
    case 'p':
      o = paragraphObject(lines_, cur_.line, around, n);
      break;
    case '"': case '\'': case '`':
      o = quoteObject(lines_, cur_, static_cast<char32_t>(k), around, n);
      break;
    case '(': case ')': case 'b':
      o = bracketObject(lines_, cur_, '(', ')', around, n);
      break;
    case '{': case '}': case 'B':
      o = bracketObject(lines_, cur_, '{', '}', around, n);
      break;
    case '[': case ']':
      o = bracketObject(lines_, cur_, '[', ']', around, n);
      break;
    case '<': case '>':
      o = bracketObject(lines_, cur_, '<', '>', around, n);
      break;
    default:
      break;
  }
  if (!o) return std::nullopt;
  return TextObject{o->start, o->end, o->linewise};
}

}  // namespace corrik

// Searching: finding the lines that hold matches (many lines at a time), forward and
// backward searches with wrap-around, counts, and the / ? n N motions.
#include <algorithm>

#include "corrik/editor.h"
#include "corrik/keys.h"
#include "corrik/words.h"
#include "duzevavad/base/utf8.h"

namespace corrik {
namespace {

using namespace keys;

// Lines joined into one block for the quick look are cut at about this many bytes.
constexpr size_t kBlockBytes = 1 << 18;

// Where a match counts as starting: an empty match at the end of a non-empty line
// stands on the line's last character.
int64_t startOf(const Span& m, int64_t len) {
  return m.start == m.end && m.start == len && len > 0 ? len - 1 : m.start;
}

// The pattern engine's word boundary knows only ASCII word characters, so a word
// limit is put only beside one of those.
bool asciiWordChar(char32_t r) { return r < 0x80 && IsWordChar(r); }

}  // namespace

void Editor::matchesOf(const Pattern& p, int64_t l, std::vector<Span>& out) const {
  matchesIn(p, line(l).Str(), out);
}

int64_t Editor::nextCandidate(const Pattern& p, Scan& s) const {
  while (s.next < s.to) {
    if (s.next < s.blockFrom || s.next >= s.blockEnd) {
      s.block.clear();
      s.starts.clear();
      s.alone.clear();
      s.blockFrom = s.next;
      int64_t end = s.next;
      lines_.Visit(static_cast<size_t>(s.next), static_cast<size_t>(s.to), [&](size_t, const TextLine& t) {
        if (end > s.next && s.block.size() >= kBlockBytes) return false;
        s.starts.push_back(s.block.size());
        if (t.line.AppendUtf8(s.block)) s.alone.push_back(end);
        s.block += '\n';
        ++end;
        return true;
      });
      s.starts.push_back(s.block.size());
      s.blockEnd = end;
      s.pos = 0;
    }
    s.pos = std::max(s.pos, s.starts[static_cast<size_t>(s.next - s.blockFrom)]);
    // A line holding a line feed of its own is always given, for its own matching.
    int64_t aloneLine = s.blockEnd;
    for (int64_t a : s.alone)
      if (a >= s.next) {
        aloneLine = a;
        break;
      }
    int64_t found = aloneLine;
    if (size_t c = candidateIn(p, s.block, s.pos); c < s.block.size()) {
      auto k = static_cast<size_t>(std::upper_bound(s.starts.begin(), s.starts.end(), c) - s.starts.begin()) - 1;
      found = std::min(found, s.blockFrom + static_cast<int64_t>(k));
    }
    if (found >= s.blockEnd) {
      s.next = s.blockEnd;
      continue;
    }
    s.next = found + 1;
    s.pos = s.starts[static_cast<size_t>(found - s.blockFrom) + 1];
    return found;
  }
  return s.to;
}

int64_t Editor::nextMatchLine(const Pattern& p, int64_t from, int64_t to, std::vector<Span>& spans) const {
  Scan s;
  s.next = from;
  s.to = to;
  for (int64_t l = nextCandidate(p, s); l < to; l = nextCandidate(p, s)) {
    matchesOf(p, l, spans);
    if (!spans.empty()) return l;
  }
  spans.clear();
  return to;
}

int64_t Editor::prevMatchLine(const Pattern& p, int64_t from, int64_t to, std::vector<Span>& spans) const {
  // Blocks from the end backwards; in each, the last line that holds a match.
  constexpr int64_t kLines = 4096;
  for (int64_t hi = to; hi > from;) {
    const int64_t lo = std::max(from, hi - kLines);
    int64_t found = -1;
    Scan s;
    s.next = lo;
    s.to = hi;
    for (int64_t l = nextCandidate(p, s); l < hi; l = nextCandidate(p, s)) {
      matchesOf(p, l, spans);
      if (!spans.empty()) found = l;
    }
    if (found >= 0) {
      matchesOf(p, found, spans);
      return found;
    }
    hi = lo;
  }
  spans.clear();
  return from - 1;
}

Editor::Found Editor::searchFwd(const Pattern& p, Pos from) {
  const int64_t n = lineCount(), L = from.line, C = from.col;
  std::vector<Span> spans;
  matchesOf(p, L, spans);
  for (const auto& m : spans)
    if (int64_t s = startOf(m, lineLen(L)); s > C) return {{L, s}, true, false};
  if (int64_t l = nextMatchLine(p, L + 1, n, spans); l < n) return {{l, startOf(spans[0], lineLen(l))}, true, false};
  if (int64_t l = nextMatchLine(p, 0, L, spans); l < L) return {{l, startOf(spans[0], lineLen(l))}, true, true};
  matchesOf(p, L, spans);
  for (const auto& m : spans)
    if (int64_t s = startOf(m, lineLen(L)); s <= C) return {{L, s}, true, true};
  return {};
}

Editor::Found Editor::searchBack(const Pattern& p, Pos from) {
  const int64_t n = lineCount(), L = from.line, C = from.col;
  std::vector<Span> spans;
  auto last = [&](int64_t l, auto ok) -> std::optional<int64_t> {
    std::optional<int64_t> r;
    for (const auto& m : spans)
      if (int64_t s = startOf(m, lineLen(l)); ok(s)) r = s;
    return r;
  };
  matchesOf(p, L, spans);
  if (auto s = last(L, [&](int64_t s) { return s < C; })) return {{L, *s}, true, false};
  if (int64_t l = prevMatchLine(p, 0, L, spans); l >= 0) return {{l, *last(l, [](int64_t) { return true; })}, true, false};
  if (int64_t l = prevMatchLine(p, L + 1, n, spans); l > L)
    return {{l, *last(l, [](int64_t) { return true; })}, true, true};
  matchesOf(p, L, spans);
  if (auto s = last(L, [&](int64_t s) { return s >= C; })) return {{L, *s}, true, true};
  return {};
}

std::optional<Pos> Editor::search(std::string_view pat, bool backward, int64_t count) {
  if (pat.empty()) {
    setMsg("E35: No previous regular expression", true);
    return std::nullopt;
  }
  auto p = compilePattern(pat, opt_.ignoreCase);
  if (!p) {
    setMsg(p.error().Text(), true);
    return std::nullopt;
  }
  const std::string notFound = "E486: Pattern not found: " + std::string(pat);
  if (count > 1) {
    // A count beyond the number of matches goes round the text that many times less.
    int64_t total = 0;
    std::vector<Span> spans;
    Scan s;
    s.to = lineCount();
    for (int64_t l = nextCandidate(*p, s); l < s.to; l = nextCandidate(*p, s)) {
      matchesOf(*p, l, spans);
      total += static_cast<int64_t>(spans.size());
    }
    if (total == 0) {
      setMsg(notFound, true);
      return std::nullopt;
    }
    count = (count - 1) % total + 1;
  }
  Pos at = cur_;
  bool wrapped = false;
  for (int64_t i = 0; i < std::max<int64_t>(1, count); ++i) {
    Found f = backward ? searchBack(*p, at) : searchFwd(*p, at);
    if (!f.found) {
      setMsg(notFound, true);
      return std::nullopt;
    }
    at = f.at;
    wrapped = wrapped || f.wrapped;
  }
  if (wrapped) setMsg(backward ? "search hit TOP, continuing at BOTTOM" : "search hit BOTTOM, continuing at TOP");
  return at;
}

std::optional<Pos> Editor::searchMotion(Code k, int64_t count) {
  if (k == '/' || k == '?') {
    auto text = readLineWith(k == '/' ? "/" : "?", "");
    if (!text) return std::nullopt;
    if (!text->empty()) lastSearch_ = *text;
    lastBack_ = k == '?';
    return search(lastSearch_, lastBack_, std::max<int64_t>(1, count));
  }
  if (lastSearch_.empty()) {
    setMsg("E35: No previous regular expression", true);
    return std::nullopt;
  }
  return search(lastSearch_, lastBack_ != (k == 'N'), std::max<int64_t>(1, count));
}

void Editor::wordSearch(bool backward, bool whole, int64_t count) {
  const std::u32string s = line(cur_.line).Str();
  const auto len = static_cast<int64_t>(s.size());
  auto at = [&](int64_t i) { return s[static_cast<size_t>(i)]; };
  // The word under the cursor or the first one after it; failing that, the characters
  // that are not blanks from there on.
  int64_t from = cur_.col, to = cur_.col;
  bool word = true;
  while (from < len && !IsWordChar(at(from))) ++from;
  if (from < len) {
    if (from == cur_.col)
      while (from > 0 && IsWordChar(at(from - 1))) --from;
    to = from;
    while (to < len && IsWordChar(at(to))) ++to;
  } else {
    word = false;
    from = cur_.col;
    while (from < len && (at(from) == ' ' || at(from) == '\t')) ++from;
    to = from;
    while (to < len && at(to) != ' ' && at(to) != '\t') ++to;
  }
  if (from == to) {
    setMsg("E348: No string under cursor", true);
    return;
  }
  std::string pat;
  if (word && whole && asciiWordChar(at(from))) pat += "\\<";
  for (int64_t i = from; i < to; ++i) {
    char32_t r = at(i);
    if (r == '\\' || r == '.' || r == '*' || r == '[' || r == '^' || r == '$') pat += '\\';
    duzevavad::utf8::Append(pat, r);
  }
  if (word && whole && asciiWordChar(at(to - 1))) pat += "\\>";
  lastSearch_ = pat;
  lastBack_ = backward;
  // Searching from the word's start finds the next occurrence, not this one.
  const Pos saved = cur_;
  cur_.col = from;
  auto found = search(pat, backward, std::max<int64_t>(1, count));
  cur_ = saved;
  if (!found) return;
  Motion m;
  m.to = *found;
  m.jump = true;
  moveTo(m);
}

}  // namespace corrik

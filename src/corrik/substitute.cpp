// :substitute with its flags and repeats, and :global / :vglobal, which run one ex
// command on every line that matches (or does not match) a pattern.
#include <algorithm>

#include "corrik/editor.h"
#include "corrik/replace.h"
#include "duzevavad/base/utf8.h"

namespace corrik {
namespace {

std::string_view trimmed(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Lines are matched in blocks of about this many bytes.
constexpr size_t kSubstBlockBytes = 1 << 18;

// The length of the UTF-8 sequence that starts with byte b.
size_t utf8Length(unsigned char b) { return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

std::string plural(int64_t n, std::string_view many) { return n == 1 ? "" : std::string(many); }

// The opening delimiter of a pattern argument, and the text after it.
Result<std::pair<char32_t, std::string_view>> openDelim(std::string_view arg) {
  auto d = duzevavad::utf8::Decode(arg);
  if (badDelim(d.rune)) return ExError("E146: Regular expressions can't be delimited by letters");
  return std::pair{d.rune, arg.substr(d.size)};
}

}  // namespace

Result<void> Editor::substitute(int64_t first, int64_t last, int, std::string_view pat, std::string_view flags) {
  std::string pattern, rep, flagText;
  const bool full = !pat.empty();
  if (full) {
    auto open = openDelim(pat);
    if (!open) return open.error();
    auto [delim, rest] = *open;
    DelimPart p = splitDelim(rest, delim);
    DelimPart r = splitDelim(p.rest, delim);
    pattern = p.part;
    flagText = r.rest;
    if (pattern.empty()) {
      if (lastSearch_.empty()) return ExError("E35: No previous regular expression");
      pattern = lastSearch_;
    }
    rep = expandTilde(r.part, lastRep_.value_or(""));
    lastSearch_ = lastSubPat_ = pattern;
    lastRep_ = rep;
  } else {
    if (lastSubPat_.empty()) return ExError("E35: No previous regular expression");
    pattern = lastSubPat_;
    rep = lastRep_.value_or("");
    flagText = flags;
  }

  // Flags, then an optional count.
  std::string f(trimmed(flagText));
  if (!f.empty() && f.front() == '&') f = lastSubFlags_ + f.substr(1);
  bool all = false, noError = false, countOnly = false, show = false;
  bool ignoreCase = opt_.ignoreCase;
  size_t taken = 0;
  for (; taken < f.size(); ++taken) {
    switch (f[taken]) {
      case 'g': all = !all; continue;
      case 'c': return ExError("E474: Invalid argument: Corrik has no :s///c");
      case 'e': noError = true; continue;
      case 'i': ignoreCase = true; continue;
      case 'I': ignoreCase = false; continue;
      case 'n': countOnly = true; continue;
      case 'r': continue;
      case 'p': case '#': case 'l': show = true; continue;
      default: break;
    }
    break;
  }
  if (full) lastSubFlags_ = f.substr(0, taken);
  std::string_view countText = trimmed(std::string_view(f).substr(taken));
  if (!countText.empty()) {
    int64_t n = 0;
    bool ok = countText.size() <= 18;
    for (char c : countText) {
      ok = ok && c >= '0' && c <= '9';
      if (ok) n = n * 10 + (c - '0');
    }
    if (!ok || n < 1) return ExError("E488: Trailing characters: " + std::string(countText));
    first = last;
    last = std::min(lineCount(), first + std::min(n, lineCount()) - 1);
  }

  auto compiled = compilePattern(pattern, ignoreCase);
  if (!compiled) return ExError(compiled.error().Text());
  const Pattern& p = *compiled;
  const Replacement replacement = parseRep(rep);
  const size_t groups = 1 + static_cast<size_t>(p.Groups());

  int64_t matches = 0, lines = 0, lastProduced = -1;
  std::vector<Span> spans;  // the matches of one line with their groups, in code points
  std::u32string text, built;

  // Substitutes the matches in spans on line l, whose characters text holds; returns the
  // number of lines added by line breaks in the replacement.
  auto apply = [&](int64_t l) -> int64_t {
    size_t found = spans.size() / groups;
    if (all && found > 1) {
      const Span& lastMatch = spans[(found - 1) * groups];
      if (lastMatch.start == lastMatch.end && lastMatch.start == static_cast<int>(text.size())) --found;
    }
    if (found == 0) return 0;
    matches += static_cast<int64_t>(found);
    ++lines;
    if (countOnly) return 0;
    built.clear();
    size_t prev = 0;
    for (size_t m = 0; m < found; ++m) {
      const Span* match = &spans[m * groups];
      built.append(text, prev, static_cast<size_t>(match->start) - prev);
      expandRep(replacement, text, std::span<const Span>(match, groups), built);
      prev = static_cast<size_t>(match->end);
    }
    built.append(text, prev);
    if (built.find(U'\n') == std::u32string::npos) {
      if (built != text) setLine(l, Line(built));
      lastProduced = l;
      return 0;
    }
    std::vector<Line> pieces;
    for (size_t from = 0;;) {
      size_t nl = built.find(U'\n', from);
      pieces.emplace_back(std::u32string_view(built).substr(from, nl == std::u32string::npos ? nl : nl - from));
      if (nl == std::u32string::npos) break;
      from = nl + 1;
    }
    const auto added = static_cast<int64_t>(pieces.size()) - 1;
    replaceLines(l, l + 1, std::move(pieces));
    lastProduced = l + added;
    return added;
  };
  auto loadText = [&](int64_t l) {
    const Line& s = line(l);
    text.resize(s.Size());
    for (size_t i = 0; i < text.size(); ++i) text[i] = s[i];
  };

  // The lines are matched a block at a time; a line that holds a line feed of its own is
  // matched alone.
  std::string block;
  std::vector<size_t> starts;
  std::vector<ByteSpan> found, lineMatches;
  for (int64_t l = first - 1, end = last; l < end;) {
    block.clear();
    starts.clear();
    bool alone = false;
    lines_.Visit(static_cast<size_t>(l), static_cast<size_t>(end), [&](size_t, const TextLine& t) {
      if (!starts.empty() && block.size() >= kSubstBlockBytes) return false;
      const size_t at = block.size();
      if (t.line.AppendUtf8(block)) {
        if (!starts.empty()) {
          block.resize(at);
          return false;
        }
        alone = true;
      }
      starts.push_back(at);
      block += '\n';
      return !alone;
    });
    starts.push_back(block.size());
    if (alone) {
      loadText(l);
      submatchesIn(p, text, spans, all ? SIZE_MAX : 1);
      const int64_t added = apply(l);
      l += 1 + added;
      end += added;
      continue;
    }
    const auto blockLines = static_cast<int64_t>(starts.size()) - 1;
    int64_t delta = 0;  // lines added so far by the lines of this block
    size_t cur = SIZE_MAX, k = 0;
    auto flush = [&] {
      if (cur == SIZE_MAX) return;
      const int64_t at = l + static_cast<int64_t>(cur) + delta;
      const std::string_view bytes = std::string_view(block).substr(starts[cur], starts[cur + 1] - starts[cur] - 1);
      // A line of as many bytes as characters is ASCII: its characters are its bytes.
      const bool ascii = bytes.size() == line(at).Size();
      if (ascii) {
        text.resize(bytes.size());
        std::copy(bytes.begin(), bytes.end(), text.begin());
      } else {
        loadText(at);
      }
      // Byte offsets in the line become code-point offsets.
      auto cp = [&](size_t b) {
        int n = 0;
        for (size_t i = starts[cur]; i < b; ++i) n += (static_cast<unsigned char>(block[i]) & 0xC0) != 0x80;
        return n;
      };
      spans.clear();
      for (const auto& g : lineMatches) {
        if (g.start == std::string_view::npos) {
          spans.push_back({});
        } else if (ascii) {
          spans.push_back({static_cast<int>(g.start - starts[cur]), static_cast<int>(g.end - starts[cur])});
        } else {
          spans.push_back({cp(g.start), cp(g.end)});
        }
      }
      delta += apply(at);
    };
    size_t pos = 0, prevEnd = std::string::npos;
    while (pos < block.size() && blockMatch(p, block, pos, found)) {
      const size_t start = found[0].start, stop = found[0].end;
      if (start >= block.size()) break;
      // After an empty match the walk moves on one character; an empty match where the
      // previous match ended does not count.
      bool take = true;
      if (stop == pos) {
        take = start != prevEnd;
        pos += utf8Length(static_cast<unsigned char>(block[pos]));
      } else {
        pos = stop;
      }
      prevEnd = stop;
      if (!take) continue;
      while (starts[k + 1] <= start) ++k;
      if (k != cur) {
        flush();
        cur = k;
        lineMatches.clear();
      }
      lineMatches.insert(lineMatches.end(), found.begin(), found.end());
      if (!all) pos = std::max(pos, starts[k + 1]);
    }
    flush();
    l += blockLines + delta;
    end += delta;
  }

  if (matches == 0) {
    if (noError) return {};
    return ExError("E486: Pattern not found: " + pattern);
  }
  if (countOnly) {
    setMsg(std::to_string(matches) + " match" + plural(matches, "es") + " on " + std::to_string(lines) + " line" +
           plural(lines, "s"));
    return {};
  }
  cur_ = {lastProduced, firstNonBlank(lastProduced)};
  setWantFromCursor();
  if (show) {
    setMsg(duzevavad::utf8::EncodeAll(line(lastProduced).Str()));
  } else if (matches > 2) {
    setMsg(std::to_string(matches) + " substitution" + plural(matches, "s") + " on " + std::to_string(lines) + " line" +
           plural(lines, "s"));
  }
  return {};
}

Result<void> Editor::global(int64_t first, int64_t last, int, std::string_view arg, bool invert,
                            std::vector<std::u32string>& out) {
  if (arg.empty()) return ExError("E476: Invalid command");
  auto open = openDelim(arg);
  if (!open) return open.error();
  DelimPart part = splitDelim(open->second, open->first);
  std::string pattern = part.part;
  if (pattern.empty()) {
    if (lastSearch_.empty()) return ExError("E35: No previous regular expression");
    pattern = lastSearch_;
  }
  lastSearch_ = pattern;
  auto compiled = compilePattern(pattern, opt_.ignoreCase);
  if (!compiled) return ExError(compiled.error().Text());

  // The lines are marked by identity first, so the command may add, remove and move lines.
  std::vector<uint64_t> marked;
  std::vector<Span> spans;
  Scan scan;
  scan.next = first - 1;
  scan.to = last;
  int64_t from = first - 1;
  auto mark = [&](int64_t l) { marked.push_back(lines_[static_cast<size_t>(l)].id); };
  for (int64_t l = nextCandidate(*compiled, scan);; l = nextCandidate(*compiled, scan)) {
    const bool end = l >= scan.to;
    bool hit = false;
    if (!end) {
      matchesOf(*compiled, l, spans);
      hit = !spans.empty();
    }
    if (invert) {
      // Lines the walk skipped hold no match.
      for (int64_t k = from; k < (end ? scan.to : l); ++k) mark(k);
      if (!end && !hit) mark(l);
    } else if (hit) {
      mark(l);
    }
    if (end) break;
    from = l + 1;
  }
  if (marked.empty()) {
    setMsg((invert ? "Pattern found in every line: " : "Pattern not found: ") + pattern);
    return {};
  }

  std::string command(trimmed(part.rest).empty() ? "p" : part.rest);
  // The marked lines still waiting are looked for from where the last one was, through
  // the end and round from the top: lines the commands delete are never found and cost
  // nothing, and one walk forward finds the next marked line however far it is.
  std::sort(marked.begin(), marked.end());
  std::vector<bool> done(marked.size());
  size_t waiting = marked.size(), resume = static_cast<size_t>(first - 1);
  while (waiting > 0) {
    const size_t n = lines_.Size();
    resume = std::min(resume, n);
    size_t at = n, which = 0;
    auto find = [&](size_t i, const TextLine& t) {
      auto it = std::lower_bound(marked.begin(), marked.end(), t.id);
      if (it == marked.end() || *it != t.id || done[static_cast<size_t>(it - marked.begin())]) return true;
      at = i;
      which = static_cast<size_t>(it - marked.begin());
      return false;
    };
    lines_.Visit(resume, n, find);
    if (at == n) lines_.Visit(0, resume, find);
    if (at == n) break;  // the lines still waiting are gone
    done[which] = true;
    --waiting;
    resume = at;
    cur_ = {static_cast<int64_t>(at), 0};
    if (auto r = exLine(command, out, true); !r) {
      clampCursor();
      return r;
    }
  }
  clampCursor();
  cur_.col = firstNonBlank(cur_.line);
  setWantFromCursor();
  return {};
}

}  // namespace corrik

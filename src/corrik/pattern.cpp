// Translation of vi patterns into RE2 syntax, and listing the matches of a line.
#include "corrik/pattern.h"

#include <re2/re2.h>

#include <array>
#include <cstdio>
#include <optional>

#include "duzevavad/base/utf8.h"

namespace corrik {

namespace utf8 = duzevavad::utf8;

struct Pattern::Impl {
  explicit Impl(const std::string& translated, const re2::RE2::Options& options)
      : re(translated, options), block("(?m)" + translated, blockOptions(options)) {}
  static re2::RE2::Options blockOptions(re2::RE2::Options o) {
    o.set_never_nl(true);
    return o;
  }
  re2::RE2 re;
  // The same pattern over lines joined with line feeds: ^ and $ hold at every line's
  // start and end, and no match reaches across a line feed.
  re2::RE2 block;
  // Scratch for matching, kept so that a line costs no allocation once they have grown.
  mutable std::string text;
  mutable std::vector<re2::StringPiece> pieces;
};

Pattern::Pattern(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;
Pattern::~Pattern() = default;

int Pattern::Groups() const { return impl_->re.NumberOfCapturingGroups(); }

namespace {

// The pattern as code points; bytes that are not UTF-8 become U+10FF00 + byte, as in lines.
std::u32string decodePattern(std::string_view pattern) {
  std::u32string out;
  out.reserve(pattern.size());
  while (!pattern.empty()) {
    utf8::Decoded d = utf8::Decode(pattern);
    out += d.valid ? d.rune : char32_t{0x10FF00} + static_cast<unsigned char>(pattern[0]);
    pattern.remove_prefix(d.size);
  }
  return out;
}

bool isAsciiAlnum(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Appends c so that RE2 reads it as that character, outside brackets or inside them.
void appendLiteral(std::string& out, char32_t c) {
  if (c >= 0x80 || isAsciiAlnum(c)) {
    utf8::Append(out, c);
    return;
  }
  if (c < 0x20 || c == 0x7F) {
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "\\x%02X", static_cast<unsigned>(c));
    out += hex.data();
    return;
  }
  // RE2 takes any ASCII punctuation (and the space) after a backslash as itself.
  out += '\\';
  out += static_cast<char>(c);
}

constexpr std::array<std::u32string_view, 12> kPosixClasses = {
    U"alnum", U"alpha", U"blank", U"cntrl", U"digit", U"graph",
    U"lower", U"print", U"punct", U"space", U"upper", U"xdigit"};

bool isPosixClass(std::u32string_view name) {
  for (auto c : kPosixClasses) {
    if (c == name) return true;
  }
  return false;
}

// Where a "[:" at from closes with ":]" before limit: the index of that ':', or npos.
size_t classClose(std::u32string_view p, size_t from, size_t limit) {
  size_t k = p.find(U":]", from + 2);
  return k != std::u32string_view::npos && k + 1 < limit ? k : std::u32string_view::npos;
}

// The index of the ] that closes the bracket expression opening at p[open], or npos: the
// first ] that is not right after [ or [^, skipping over any [: ... :].
size_t bracketEnd(std::u32string_view p, size_t open) {
  size_t j = open + 1;
  if (j < p.size() && p[j] == '^') j++;
  if (j < p.size() && p[j] == ']') j++;
  while (j < p.size()) {
    if (p[j] == '[' && j + 1 < p.size() && p[j + 1] == ':') {
      size_t k = classClose(p, j, p.size());
      if (k != std::u32string_view::npos) {
        j = k + 2;
        continue;
      }
    }
    if (p[j] == ']') return j;
    j++;
  }
  return std::u32string_view::npos;
}

// Appends the RE2 form of the bracket expression p[open..end]. A leading ^ negates, a ]
// right after [ or [^ is literal, known POSIX classes stay, a "[:" with another name is a
// literal [, and [, \ and ] are themselves; ranges are copied as they are.
void appendBracket(std::string& out, std::u32string_view p, size_t open, size_t end) {
  out += '[';
  size_t j = open + 1;
  if (p[j] == '^') {
    out += '^';
    j++;
  }
  if (p[j] == ']') {
    out += "\\]";
    j++;
  }
  while (j < end) {
    if (p[j] == '[' && j + 1 < end && p[j + 1] == ':') {
      size_t k = classClose(p, j, end);
      if (k != std::u32string_view::npos && isPosixClass(p.substr(j + 2, k - j - 2))) {
        out += "[:";
        for (size_t i = j + 2; i < k; i++) out += static_cast<char>(p[i]);
        out += ":]";
        j = k + 2;
        continue;
      }
    }
    if (p[j] == '-') {
      out += '-';
    } else {
      appendLiteral(out, p[j]);
    }
    j++;
  }
  out += ']';
}

// What the translation last produced, which decides what a following * or \+ means.
enum class Prev { BranchStart, Atom, Repeat, Anchor };

// pattern -> branch { "\|" branch }; the RE2 text, and whether \c or \C asked for a case
// mode (the last one counts).
struct Translation {
  std::string re2;
  std::optional<bool> ignoreCase;
};

Translation translate(std::u32string_view p) {
  Translation t;
  std::string& out = t.re2;
  Prev prev = Prev::BranchStart;
  auto atom = [&](char32_t c) {
    appendLiteral(out, c);
    prev = Prev::Atom;
  };
  size_t i = 0;
  while (i < p.size()) {
    char32_t c = p[i++];
    if (c == '\\') {
      if (i == p.size()) {
        atom('\\');
        break;
      }
      char32_t d = p[i++];
      switch (d) {
        case '(':
          out += '(';
          prev = Prev::BranchStart;
          break;
        case '|':
          out += '|';
          prev = Prev::BranchStart;
          break;
        case ')':
          out += ')';
          prev = Prev::Atom;
          break;
        case '+':
        case '=':
        case '?':
          if (prev != Prev::Atom) {
            atom(d);
            break;
          }
          out += d == '+' ? '+' : '?';
          prev = Prev::Repeat;
          break;
        case '<':
        case '>':
          out += "\\b";
          prev = Prev::Anchor;
          break;
        case 'c':
          t.ignoreCase = true;
          break;
        case 'C':
          t.ignoreCase = false;
          break;
        case 'd':
        case 'D':
        case 's':
        case 'S':
        case 'w':
        case 'W':
          out += '\\';
          out += static_cast<char>(d);
          prev = Prev::Atom;
          break;
        case 't':
          atom('\t');
          break;
        default:
          atom(d);
      }
      continue;
    }
    switch (c) {
      case '^':
        // The anchor leaves the next character at the start of the branch.
        if (prev == Prev::BranchStart) {
          out += '^';
        } else {
          atom(c);
        }
        break;
      case '$': {
        bool atEnd = i == p.size() || (p[i] == '\\' && i + 1 < p.size() && (p[i + 1] == ')' || p[i + 1] == '|'));
        if (atEnd) {
          out += '$';
          prev = Prev::Anchor;
        } else {
          atom(c);
        }
        break;
      }
      case '*':
        if (prev == Prev::Atom) {
          out += '*';
          prev = Prev::Repeat;
        } else {
          atom(c);
        }
        break;
      case '.':
        out += '.';
        prev = Prev::Atom;
        break;
      case '[': {
        size_t end = bracketEnd(p, i - 1);
        if (end == std::u32string_view::npos) {
          atom(c);
          break;
        }
        appendBracket(out, p, i - 1, end);
        i = end + 1;
        prev = Prev::Atom;
        break;
      }
      default:
        atom(c);
    }
  }
  return t;
}

// The length of the UTF-8 sequence that starts with byte b of valid UTF-8.
size_t sequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  return 4;
}

// Counts code points of valid UTF-8 from byte from up to byte to.
int codePoints(std::string_view text, size_t from, size_t to) {
  int n = 0;
  for (size_t b = from; b < to; b++) n += (static_cast<unsigned char>(text[b]) & 0xC0) != 0x80;
  return n;
}

// Runs the engine's find-all over line, with m.pieces holding the match and its groups,
// calling emit(byte offset, code-point offset of the match's start) for each match taken: after a match the
// search goes on at its end; an empty match goes one character further, and an empty match
// right where the previous match ended does not count.
template <typename Emit>
void findAll(const Pattern::Impl& m, std::string_view utf8Line, int pieces, size_t max, Emit emit) {
  if (m.pieces.size() < static_cast<size_t>(pieces)) m.pieces.resize(pieces);
  const re2::StringPiece text(utf8Line.data(), utf8Line.size());
  size_t pos = 0;
  size_t prevEnd = std::string::npos;
  size_t countedTo = 0;  // bytes before this are counted in countedCp
  int countedCp = 0;
  for (size_t found = 0; found < max && pos <= text.size();) {
    if (!m.re.Match(text, pos, text.size(), re2::RE2::UNANCHORED, m.pieces.data(), pieces)) return;
    size_t start = static_cast<size_t>(m.pieces[0].data() - text.data());
    size_t end = start + m.pieces[0].size();
    bool take = true;
    if (end == pos) {
      take = start != prevEnd;
      pos += pos < text.size() ? sequenceLength(static_cast<unsigned char>(text[pos])) : 1;
    } else {
      pos = end;
    }
    prevEnd = end;
    if (!take) continue;
    countedCp += codePoints(utf8Line, countedTo, start);
    countedTo = start;
    emit(start, countedCp);
    found++;
  }
}

}  // namespace

duzevavad::Result<Pattern> compilePattern(std::string_view pattern, bool ignoreCase) {
  Translation t = translate(decodePattern(pattern));
  re2::RE2::Options options;
  options.set_log_errors(false);
  options.set_dot_nl(true);
  options.set_case_sensitive(!t.ignoreCase.value_or(ignoreCase));
  auto impl = std::make_unique<Pattern::Impl>(t.re2, options);
  if (!impl->re.ok()) return duzevavad::Wrap(ErrInvalidSearch, pattern);
  return Pattern(std::move(impl));
}

size_t candidateIn(const Pattern& p, std::string_view block, size_t from) {
  const re2::RE2& re = p.impl().block;
  if (from >= block.size()) return std::string_view::npos;
  if (!re.ok()) return from;
  re2::StringPiece whole;
  if (!re.Match(re2::StringPiece(block.data(), block.size()), from, block.size(), re2::RE2::UNANCHORED, &whole, 1))
    return std::string_view::npos;
  return static_cast<size_t>(whole.data() - block.data());
}

bool blockMatch(const Pattern& p, std::string_view block, size_t from, std::vector<ByteSpan>& out) {
  const Pattern::Impl& m = p.impl();
  const int pieces = 1 + p.Groups();
  if (from > block.size() || !m.block.ok()) return false;
  if (m.pieces.size() < static_cast<size_t>(pieces)) m.pieces.resize(pieces);
  const re2::StringPiece text(block.data(), block.size());
  if (!m.block.Match(text, from, block.size(), re2::RE2::UNANCHORED, m.pieces.data(), pieces)) return false;
  out.clear();
  for (int g = 0; g < pieces; g++) {
    const re2::StringPiece& s = m.pieces[g];
    if (s.data() == nullptr) {
      out.push_back({std::string_view::npos, std::string_view::npos});
      continue;
    }
    auto start = static_cast<size_t>(s.data() - block.data());
    out.push_back({start, start + s.size()});
  }
  return true;
}

// The line in UTF-8, in the pattern's scratch text.
std::string_view utf8Of(const Pattern::Impl& m, std::u32string_view line) {
  m.text.clear();
  for (char32_t c : line) utf8::Append(m.text, c);
  return m.text;
}

void matchesIn(const Pattern& p, std::u32string_view line, std::vector<Span>& out) {
  out.clear();
  const Pattern::Impl& m = p.impl();
  const std::string_view text = utf8Of(m, line);
  findAll(m, text, 1, SIZE_MAX, [&](size_t start, int startCp) {
    const re2::StringPiece& whole = m.pieces[0];
    out.push_back({startCp, startCp + codePoints(text, start, start + whole.size())});
  });
}

std::vector<Span> matchesIn(const Pattern& p, std::u32string_view line) {
  std::vector<Span> out;
  matchesIn(p, line, out);
  return out;
}

void submatchesInUtf8(const Pattern& p, std::string_view line, std::vector<Span>& out, size_t max) {
  out.clear();
  const Pattern::Impl& m = p.impl();
  const int pieces = 1 + p.Groups();
  findAll(m, line, pieces, max, [&](size_t start, int startCp) {
    for (int g = 0; g < pieces; g++) {
      const re2::StringPiece& s = m.pieces[g];
      if (s.data() == nullptr) {
        out.push_back({});
        continue;
      }
      // A group lies inside its match, so counting from the match's start is enough.
      size_t from = static_cast<size_t>(s.data() - line.data());
      int cp = startCp + codePoints(line, start, from);
      out.push_back({cp, cp + codePoints(line, from, from + s.size())});
    }
  });
}

void submatchesIn(const Pattern& p, std::u32string_view line, std::vector<Span>& out, size_t max) {
  submatchesInUtf8(p, utf8Of(p.impl(), line), out, max);
}

}  // namespace corrik

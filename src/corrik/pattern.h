// Search patterns: the vi dialect of basic regular expressions, translated for RE2 and
// matched against lines of code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/error.h"
#include "duzevavad/base/result.h"

namespace corrik {

// A pattern that does not compile; the text is "E383: Invalid search string: " and the
// pattern as typed.
inline constexpr duzevavad::ErrorKind ErrInvalidSearch{"E383: Invalid search string"};

// A piece of a line: code-point offsets, end exclusive. A group that took no part in a
// match is {-1, -1}.
struct Span {
  int start = -1;
  int end = -1;
  bool operator==(const Span&) const = default;
};

// A compiled pattern: leftmost-first, linear in the length of the line, no back
// references. It keeps scratch buffers for matching, so one Pattern is not to be used from
// two threads at once; it can be moved, not copied.
class Pattern {
 public:
  Pattern(Pattern&&) noexcept;
  Pattern& operator=(Pattern&&) noexcept;
  ~Pattern();

  // The number of capturing groups (\( \) pairs).
  int Groups() const;

  // The engine's program and scratch space, known only inside pattern.cpp.
  struct Impl;
  explicit Pattern(std::unique_ptr<Impl> impl);
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Compiles a pattern in the vi dialect:
//   ^ at the start of a branch (the pattern's start, after \( or \|) anchors to the line's
//   start, elsewhere it is a literal ^; $ at the end or before \) or \| anchors to the end,
//   elsewhere it is a literal $; * after an atom repeats it, at a branch's start or after a
//   repeat or an anchor it is a literal *; . any character; [...] a bracket expression
//   ([ with no closing ] is a literal [); \( \) a group; \| alternation; \+ one or more,
//   \= and \? zero or one (after an atom; elsewhere the literal character); \< and \> a
//   word boundary; \d \D \s \S \w \W the ASCII classes; \t a tab; \c ignores case and \C
//   respects it for the whole pattern (the last one wins over ignoreCase); a backslash
//   before any other character gives that character, at the very end a backslash.
// Inside brackets a leading ^ negates, a ] right after [ or [^ is literal, the POSIX
// classes [:alnum:] ... [:xdigit:] work, [: with another name is a literal [, and [, \ and
// ] stand for themselves. Everything else is literal.
// The pattern is UTF-8; a byte that is not part of valid UTF-8 stands for the character
// U+10FF00 + byte, the form in which lines hold such bytes.
// Fails with ErrInvalidSearch when RE2 refuses the translation (a \( with no \), say).
duzevavad::Result<Pattern> compilePattern(std::string_view pattern, bool ignoreCase);

// Lists the matches of a line in order, without overlaps: after a match the search goes on
// at its end, and an empty match right at the end of the previous match does not count.
// Every character of the line is one character to the pattern, the U+10FF80-U+10FFFF
// characters that stand for bytes that were not UTF-8 included: ., a negated bracket,
// \D, \S and \W match such a character, and so does the same byte in the pattern. A
// surrogate or a value above U+10FFFF matches as U+FFFD would. out is cleared first;
// reusing it (and the Pattern) makes a line cost no allocation.
void matchesIn(const Pattern& p, std::u32string_view line, std::vector<Span>& out);
std::vector<Span> matchesIn(const Pattern& p, std::u32string_view line);

// The same matches with their groups: 1 + p.Groups() spans per match, the whole match
// first. max bounds the number of matches listed (the first match only: 1).
void submatchesIn(const Pattern& p, std::u32string_view line, std::vector<Span>& out,
                  size_t max = SIZE_MAX);
// The same for a line already in UTF-8 (every code point encoded, as Line::AppendUtf8
// writes it); the spans still count code points.
void submatchesInUtf8(const Pattern& p, std::string_view line, std::vector<Span>& out, size_t max = SIZE_MAX);

// Matching many lines at once. A block holds lines in UTF-8 (as Line::AppendUtf8 writes
// them), each followed by a line feed. No match reaches across a line feed, so every match
// lies inside one line and is the match that line's own matching (matchesIn) finds there,
// for lines that hold no line feed of their own; such a line must be matched on its own.

// The byte offset, at or after from, where the first match of the block starts, or npos.
size_t candidateIn(const Pattern& p, std::string_view block, size_t from);

// Byte offsets into a block; a group that took no part is {npos, npos}.
struct ByteSpan {
  size_t start;
  size_t end;
};

// The first match of the block at or after byte from, with its groups (1 + p.Groups()
// spans, the whole match first); false when there is none.
bool blockMatch(const Pattern& p, std::string_view block, size_t from, std::vector<ByteSpan>& out);

}  // namespace corrik

// Fuzzes vi patterns and the replacement language: any pattern on any line compiles or
// fails cleanly, every match lies inside the line, matches come in order without
// overlapping, groups lie inside their match, and matching the line inside a block of
// lines finds the line's own first match (or one in a later line when it has none).
//
// Input: a flags byte, a length byte, that many bytes of pattern, then the line. Flag 1
// ignores case; flag 2 reads the line as 3-byte code values (surrogates and values beyond
// Unicode included) instead of UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "corrik/pattern.h"
#include "corrik/replace.h"
#include "duzevavad/base/utf8.h"

namespace {

void require(bool law) {
  if (!law) std::abort();
}

// The line as the editor holds it: invalid bytes as U+10FF00 + byte.
std::u32string lineOf(std::string_view bytes, bool raw) {
  std::u32string out;
  if (raw) {
    for (size_t i = 0; i + 3 <= bytes.size(); i += 3) {
      uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                   static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                   static_cast<unsigned char>(bytes[i + 2]);
      out += static_cast<char32_t>(v % 0x110010);
    }
    return out;
  }
  while (!bytes.empty()) {
    duzevavad::utf8::Decoded d = duzevavad::utf8::Decode(bytes);
    out += d.valid ? d.rune : char32_t{0x10FF00} + static_cast<unsigned char>(bytes[0]);
    bytes.remove_prefix(d.size);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  const size_t patternSize = data[1] < size - 2 ? data[1] : size - 2;
  std::string_view pattern(reinterpret_cast<const char*>(data) + 2, patternSize);
  std::string_view rest(reinterpret_cast<const char*>(data) + 2 + patternSize, size - 2 - patternSize);
  const std::u32string line = lineOf(rest, flags & 2);
  const int length = static_cast<int>(line.size());

  // The substitute helpers take the same text as a delimited argument.
  if (!pattern.empty()) {
    corrik::DelimPart split = corrik::splitDelim(pattern.substr(1), static_cast<unsigned char>(pattern[0]));
    require(split.part.size() + split.rest.size() < pattern.size());
    (void)corrik::isSubFlags(pattern);
    (void)corrik::badDelim(static_cast<unsigned char>(pattern[0]));
  }
  if (pattern.find('~') == std::string_view::npos) require(corrik::expandTilde(pattern, "xy") == pattern);

  auto compiled = corrik::compilePattern(pattern, flags & 1);
  if (!compiled) {
    require(compiled.error().Is(corrik::ErrInvalidSearch));
    return 0;
  }
  std::vector<corrik::Span> matches = corrik::matchesIn(*compiled, line);
  int prevEnd = -1;
  for (const corrik::Span& m : matches) {
    require(0 <= m.start && m.start <= m.end && m.end <= length);
    // In order, not overlapping, and no empty match right where the previous one ended.
    require(m.start >= prevEnd);
    require(!(m.start == prevEnd && m.start == m.end));
    prevEnd = m.end;
  }

  // The same matches with their groups, each group inside its match.
  const size_t pieces = 1 + static_cast<size_t>(compiled->Groups());
  std::vector<corrik::Span> subs;
  corrik::submatchesIn(*compiled, line, subs);
  require(subs.size() == matches.size() * pieces);
  corrik::Replacement rep = corrik::parseRep(pattern);
  std::u32string out;
  for (size_t i = 0; i < matches.size(); i++) {
    const corrik::Span& whole = subs[i * pieces];
    require(whole == matches[i]);
    for (size_t g = 1; g < pieces; g++) {
      const corrik::Span& s = subs[i * pieces + g];
      require(s == corrik::Span{} || (whole.start <= s.start && s.start <= s.end && s.end <= whole.end));
    }
    expandRep(rep, line, std::span(subs).subspan(i * pieces, pieces), out);
  }

  // The line between two others, each followed by a line feed, as the editor matches many
  // lines at once. A line holding a line feed of its own is matched alone there.
  if (line.find(U'\n') == std::u32string::npos) {
    std::string block = "ab\n";
    const size_t start = block.size();
    for (char32_t c : line) duzevavad::utf8::Append(block, c);
    const size_t end = block.size();
    block += "\nx y\n";
    std::vector<corrik::ByteSpan> got;
    const bool found = corrik::blockMatch(*compiled, block, start, got);
    require(found == (corrik::candidateIn(*compiled, block, start) != std::string_view::npos));
    if (matches.empty()) {
      require(!found || got[0].start > end);
    } else {
      require(found && got.size() == pieces);
      auto cp = [&](size_t b) { return static_cast<int>(duzevavad::utf8::Count(std::string_view(block).substr(start, b - start))); };
      require(got[0].start >= start && got[0].end <= end);
      require(cp(got[0].start) == matches[0].start && cp(got[0].end) == matches[0].end);
    }
  }
  return 0;
}

// The substitute command's pieces: delimiters, flags, ~ and the replacement language.
#include <gtest/gtest.h>

#include "corrik/replace.h"
#include "duzevavad/base/utf8.h"

namespace corrik {
namespace {

namespace utf8 = duzevavad::utf8;

// Tests the substitute command's parts directly, without an editor. badDelim and isSubFlags decide
// whether an argument opens a pattern. splitDelim cuts text at an unescaped delimiter, and
// expandTilde puts in the previous replacement. parseRep and expandRep turn a replacement string
// plus the spans from submatchesIn into output text. The replaced helper chains compilePattern,
// submatchesIn, parseRep and expandRep, so one table row can give a pattern, a line, a replacement
// and the result. In BadDelim, letters, digits, blanks, the double quote, backslash and bar are
// refused, while a character beyond ASCII can fall on either side.
TEST(Replace, BadDelim) {
  const char32_t bad[] = {U'a', U'Z', U'5', U'\u00e9', U'\u0663', U' ', U'\t', U'\u3000', U'"', U'\\', U'|'};
  // Streaming the code as uint32_t labels a failing entry with its number.
  for (char32_t c : bad) EXPECT_TRUE(badDelim(c)) << static_cast<uint32_t>(c);
  const char32_t good[] = {U'/', U'#', U',', U';', U'+', U'&', U'~', U'\u20ac'};
  for (char32_t c : good) EXPECT_FALSE(badDelim(c)) << static_cast<uint32_t>(c);
}

// isSubFlags is true only when the argument starts directly with a delimiter. A leading blank or
// tab, &, a flag letter, a digit or an empty string means the argument is not a new pattern. A
// multi-byte first character appears on both sides.
TEST(Replace, IsSubFlags) {
  struct Case {
    std::string_view arg;
    bool want;
  };
  const Case cases[] = {
      {"", false},     {"&", false},      {"&&", false},   {" /a/b/", false}, {"\t/a/", false},
      {"g", false},    {"3", false},      {"\xc3\xa9x", false},
      {"/a/b/", true}, {"#a#b#", true},   {",a,b", true},  {"\xe2\x82\xac", true},
  };
  for (const Case& c : cases) EXPECT_EQ(isSubFlags(c.arg), c.want) << c.arg;
}

TEST(Replace, SplitDelim) {
  struct Case {
    std::string_view text;
    char32_t delim;
    std::string_view part, rest;
  };
  const Case cases[] = {
      {"a/b/g", U'/', "a", "b/g"},
      {"a\\/b/c", U'/', "a/b", "c"},
      {"a\\nb/x", U'/', "a\\nb", "x"},
      {"a\\\\/x", U'/', "a\\\\", "x"},
      {"abc", U'/', "abc", ""},
      {"a\\", U'/', "a\\", ""},
      {"/rest", U'/', "", "rest"},
      {"", U'/', "", ""},
      {"a#b#", U'#', "a", "b#"},
      {"a\xc3\xa9" "b\xc3\xa9", U'\u00e9', "a", "b\xc3\xa9"},
      {"a\\\xc3\xa9" "b", U'\u00e9', "a\xc3\xa9" "b", ""},
      {"a\\\xc3\xa8" "b", U'\u00e9', "a\\\xc3\xa8" "b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DelimPart got = splitDelim(c.text, c.delim);
    EXPECT_EQ(got.part, c.part);
    EXPECT_EQ(got.rest, c.rest);
  }
}

// Each unescaped ~ becomes prev. Escapes pass through untouched, so \~ stays for parseRep to read,
// \\~ is an escaped backslash followed by a real tilde, an empty prev simply drops the tilde, and
// a trailing backslash survives.
TEST(Replace, ExpandTilde) {
  struct Case {
    std::string_view rep, prev, want;
  };
  const Case cases[] = {
      {"~", "yz", "yz"},
      {"x~y~", "AB", "xAByAB"},
      {"\\~", "AB", "\\~"},
      {"\\\\~", "AB", "\\\\AB"},
      {"a~", "", "a"},
      {"no tilde", "AB", "no tilde"},
      {"trailing\\", "AB", "trailing\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(expandTilde(c.rep, c.prev), c.want) << c.rep;
}

// The replacement for the first match of pattern in line.
std::string replaced(std::string_view pattern, std::string_view line, std::string_view rep) {
  auto p = compilePattern(pattern, false);
  // A failed compile records a failure and returns an empty string, so the row fails instead of
  // dereferencing an empty result.
  EXPECT_TRUE(p);
  if (!p) return "";
  std::u32string text = utf8::DecodeAll(line);
  std::vector<Span> match;
  // The limit of 1 keeps only the first match, so match holds its whole span followed by one span
  // per group. Index 0 is what & and \0 refer to.
  submatchesIn(*p, text, match, 1);
  EXPECT_FALSE(match.empty());
  std::u32string out;
  // expandRep appends to out rather than replacing it, which OneReplacementManyMatches relies on.
  expandRep(parseRep(rep), text, match, out);
  return utf8::EncodeAll(out);
}

TEST(Replace, ExpandRep) {
  struct Case {
    std::string_view pattern, line, rep, want;
  };
  const Case cases[] = {
      {"\\(\\w\\+\\) \\(\\w\\+\\)", "hello world", "\\2 \\1", "world hello"},
      {"foo", "foo", "\\u&", "Foo"},
      {".*", "abc", "\\U&", "ABC"},
      {"x", "x", "\\Uab\\Ecd", "ABcd"},
      {"x", "x", "\\Uab\\ecd", "ABcd"},
      {"b", "abc", "[&]", "[b]"},
      {"b", "abc", "[\\0]", "[b]"},
      {"b", "abc", "\\&", "&"},
      {"b", "abc", "\\\\", "\\"},
      {"b", "abc", "x\\", "x\\"},
      {"b", "abc", "a\\qb", "aqb"},
      {"b", "abc", "~", "~"},
      {"b", "abc", "\\~", "~"},
      {"b", "abc", "<\\3>", "<>"},
      {"\\(a\\)\\|b", "b", "<\\1>", "<>"},
      {"b", "abc", "\\n", std::string_view("\0", 1)},
      {"b", "abc", "x\\ry", "x\ny"},
      {"b", "abc", "x\\ty", "x\ty"},
      {"b", "abc", "\\u\\Lfoo BAR", "Foo bar"},
      {"b", "abc", "\\L\\uFOO", "Foo"},
      {"b", "abc", "\\l\\UFOO", "fOO"},
      {"b", "abc", "\\u\\tx", "\tX"},
      {"b", "abc", "\\U\\n\\r\\tx", std::string_view("\0\n\tX", 4)},
      {"\\(x*\\)b", "abc", "\\u\\1c", "C"},
      {"b", "abc", "\\U\xc3\xa9\xc3\xbc", "\xc3\x89\xc3\x9c"},
      {"\\(.\\)\\(.\\)", "\xc3\xa9z", "\\U\\1\\E\\2", "\xc3\x89z"},
      {"b", "abc", "\\ufoo\\ubar", "FooBar"},
      {"b", "abc", "\\Ua\\Lb\\Uc", "AbC"},
      {"b", "abc", "\\Ux\\uy\\ez", "XYz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " / " << c.rep);
    EXPECT_EQ(replaced(c.pattern, c.line, c.rep), c.want);
  }
}

// A replacement parsed once fills in every match of a line.
TEST(Replace, OneReplacementManyMatches) {
  // The second group is optional through \=, so every match yields three spans: the whole match,
  // the digit and the letter. For "2" the letter group takes no part and expands to nothing.
  auto p = compilePattern("\\(\\d\\)\\(\\w\\)\\=", false);
  ASSERT_TRUE(p);
  Replacement rep = parseRep("<\\1\\u\\2>");
  const std::u32string line = U"1x 2 3yz";
  std::vector<Span> subs;
  // With no limit, every match in the line is collected, three spans at a time in line order.
  submatchesIn(*p, line, subs);
  ASSERT_EQ(subs.size() % 3, 0u);
  std::u32string out;
  // Each subspan of three is one match. Because out accumulates, the result holds only the three
  // expansions in order: "3yz" matches "3y", and z is outside the match, so it is not in out.
  for (size_t i = 0; i < subs.size(); i += 3) expandRep(rep, line, std::span(subs).subspan(i, 3), out);
  EXPECT_EQ(utf8::EncodeAll(out), "<1X><2><3Y>");
}

}  // namespace
}  // namespace corrik

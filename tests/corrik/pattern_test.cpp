// Vi patterns: what each form matches on sample lines, errors, empty matches, code-point
// offsets and lines holding bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "corrik/pattern.h"
#include "duzevavad/base/utf8.h"

// Every allocation of this test program goes through malloc and is counted, so that a test
// can tell that matching a line allocates nothing once the buffers have grown. All the
// ordinary forms are replaced together, so that each pointer is freed by its own kind.
namespace {
std::atomic<long> allocations{0};
void* counted(std::size_t n) {
  allocations++;
  return std::malloc(n ? n : 1);
}
// Not inlined: the compiler would see memory from operator new reach free.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }
}  // namespace
void* operator new(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace corrik {
namespace {

namespace utf8 = duzevavad::utf8;

// The line with each match between « and ».
std::string marked(std::u32string_view line, const std::vector<Span>& spans) {
  std::string out;
  size_t at = 0;
  auto copy = [&](size_t to) {
    for (; at < to; at++) utf8::Append(out, line[at]);
  };
  for (const Span& s : spans) {
    copy(static_cast<size_t>(s.start));
    out += "«";
    copy(static_cast<size_t>(s.end));
    out += "»";
  }
  copy(line.size());
  return out;
}

struct Case {
  std::string_view pattern, line, want;
  bool ignoreCase = false;
};

void check(const Case& c) {
  SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " on " << c.line);
  auto p = compilePattern(c.pattern, c.ignoreCase);
  ASSERT_TRUE(p) << p.error().Text();
  std::u32string line = utf8::DecodeAll(c.line);
  EXPECT_EQ(marked(line, matchesIn(*p, line)), c.want);
}

TEST(Pattern, AnchorsAndLiteralSpecials) {
  const Case cases[] = {
      {"^foo", "foo foo", "«foo» foo"},
      {"^foo", " foo", " foo"},
      {"foo$", "foo foo", "foo «foo»"},
      {"x^y", "x^y", "«x^y»"},
      {"a$b", "a$b", "«a$b»"},
      {"^^", "^a", "«»^a"},
      {"a\\|^b", "bab b", "«b»«a»b b"},
      {"a$\\|b", "ab a", "a«b» «a»"},
      {"\\(a$\\)", "aa", "a«a»"},
      {"\\(^a\\)", "aa", "«a»a"},
      {"^$", "", "«»"},
      {"^$", "x", "x"},
      {"a+b", "a+b aab", "«a+b» aab"},
      {"a?", "a? a", "«a?» a"},
      {"a{2}", "a{2} aa", "«a{2}» aa"},
      {"a\\{2\\}", "a{2} aa", "«a{2}» aa"},
      {"(x)", "f(x) x", "f«(x)» x"},
      {"(", "f(x", "f«(»x"},
      {"a|b", "a|b ab", "«a|b» ab"},
      {"\\/", "a/b", "a«/»b"},
      {"a\\.b", "a.b axb", "«a.b» axb"},
      {"\\n", "n\\n", "«n»\\«n»"},
      {"a\\", "a\\ a", "«a\\» a"},
      {"\\", "a\\b", "a«\\»b"},
      {"a\\tb", "a\tb ab", "«a\tb» ab"},
      {"\\1", "a1", "a«1»"},
      {"\\{", "{", "«{»"},
      {"a\\\\b", "a\\b ab", "«a\\b» ab"},
      {"\\[a]", "[a] a", "«[a]» a"},
      {"\\e\\b", "eb", "«eb»"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Pattern, Repeats) {
  const Case cases[] = {
      {"a*b", "b ab aab", "«b» «ab» «aab»"},
      {"*a", "*a a", "«*a» a"},
      {"^*a", "*a a", "«*a» a"},
      {"\\(*a\\)", "*a a", "«*a» a"},
      {"b\\|*a", "*a b", "«*a» «b»"},
      {"a**", "aa* *", "«aa*» «*»"},
      {"a\\>*", "a*", "«a*»"},
      {"$*", "$*", "«$»*«»"},
      {"\\(ab\\)\\+", "abab ab a", "«abab» «ab» a"},
      {"\\(ab\\)*c", "ababc c", "«ababc» «c»"},
      {"ab\\+", "a ab abb", "a «ab» «abb»"},
      {"ab\\=c", "ac abc abbc", "«ac» «abc» abbc"},
      {"ab\\?c", "ac abc abbc", "«ac» «abc» abbc"},
      {"\\+a", "+a a", "«+a» a"},
      {"\\=a", "=a a", "«=a» a"},
      {"a*\\+", "aa+", "«aa+»"},
      {".*", "abc", "«abc»"},
      {"a.c", "abc a c aéc", "«abc» «a c» «aéc»"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Pattern, Brackets) {
  const Case cases[] = {
      {"[abc]", "xaybz", "x«a»y«b»z"},
      {"[a-c]\\+", "abcd", "«abc»d"},
      {"[^a-c]", "abcd", "abc«d»"},
      {"[^]a]", "a]b", "a]«b»"},
      {"[]a]", "]a b", "«]»«a» b"},
      {"[a\\]]", "a] \\] x]", "«a]» «\\]» x]"},
      {"[\\]", "\\n", "«\\»n"},
      {"[[]", "a[", "a«[»"},
      {"[[:digit:]x]", "1x y", "«1»«x» y"},
      {"[^[:alpha:]]", "ab1 ", "ab«1»« »"},
      {"[[:upper:][:space:]]", "aB c", "a«B»« »c"},
      {"[[:xdigit:]]\\+", "x0fG", "x«0f»G"},
      {"[[:foo:]]", "f:o[]x", "«f»«:»«o»«[»«]»x"},
      {"[ab", "x[ab", "x«[ab»"},
      {"[", "[", "«[»"},
      {"[]", "[]", "«[]»"},
      {"[.*+?(|)]", "a.*+?(|)b", "a«.»«*»«+»«?»«(»«|»«)»b"},
      {"[-a]", "-ab", "«-»«a»b"},
      {"[é-ë]", "eéêëì", "e«é»«ê»«ë»ì"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Pattern, ClassesAndWords) {
  const Case cases[] = {
      {"\\d\\+", "ab 123 4", "ab «123» «4»"},
      {"\\D", "a1", "«a»1"},
      {"\\s", "a b\tc", "a« »b«\t»c"},
      {"\\S\\+", " ab c", " «ab» «c»"},
      {"\\w\\+", "foo_1-bar", "«foo_1»-«bar»"},
      {"\\W", "a-b", "a«-»b"},
      {"\\w", "é", "é"},
      {"\\<the\\>", "the other bathe the", "«the» other bathe «the»"},
      {"\\<o", "foo of", "foo «o»f"},
      {"o\\>", "foo of", "fo«o» of"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Pattern, Case) {
  const Case cases[] = {
      {"foo", "foo Foo FOO", "«foo» Foo FOO", false},
      {"foo", "foo Foo FOO", "«foo» «Foo» «FOO»", true},
      {"\\CFoo", "foo Foo FOO", "foo «Foo» FOO", true},
      {"Fo\\Co", "foo Foo FOO", "foo «Foo» FOO", true},
      {"\\cfoo", "foo Foo FOO", "«foo» «Foo» «FOO»", false},
      {"\\c\\Cfoo", "foo Foo", "«foo» Foo", true},
      {"\\C\\cfoo", "foo Foo", "«foo» «Foo»", false},
      {"\\c^foo", "Foo foo", "«Foo» foo", false},
      {"[a-c]", "ABd", "«A»«B»d", true},
      {"é", "É é", "«É» «é»", true},
  };
  for (const Case& c : cases) check(c);
}

// An empty match counts once at each place, but never right where the previous match
// ended.
TEST(Pattern, EmptyMatches) {
  const Case cases[] = {
      {"x*", "abc", "«»a«»b«»c«»"},
      {"x*", "xab", "«x»a«»b«»"},
      {"x*", "axxb", "«»a«xx»b«»"},
      {"x*", "", "«»"},
      {"$", "ab", "ab«»"},
      {"^", "ab", "«»ab"},
      {"\\<", "ab cd", "«»ab«» «»cd«»"},
      {"x*", "éé", "«»é«»é«»"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Pattern, OffsetsCountCodePoints) {
  auto p = compilePattern("b\\(.\\)", false);
  ASSERT_TRUE(p);
  std::u32string line = U"\u00e9\u20acb\U0001F600 b\u00e9";
  EXPECT_EQ(matchesIn(*p, line), (std::vector<Span>{{2, 4}, {5, 7}}));
  std::vector<Span> subs;
  submatchesIn(*p, line, subs);
  EXPECT_EQ(subs, (std::vector<Span>{{2, 4}, {3, 4}, {5, 7}, {6, 7}}));
}

// Bytes that were not UTF-8 are held as U+10FF00 + byte: each is one character to the
// pattern, and a pattern holding the same byte matches it.
TEST(Pattern, RawBytes) {
  const std::u32string line = {U'a', 0x10FFFF, U'b', 0x10FF80, U'c'};
  struct RawCase {
    std::string_view pattern;
    std::vector<Span> want;
  };
  const RawCase cases[] = {
      {"a.b", {{0, 3}}},
      {"[^abc]", {{1, 2}, {3, 4}}},
      {"\\W", {{1, 2}, {3, 4}}},
      {"\xff", {{1, 2}}},
      {"b\x80", {{2, 4}}},
      {"[\x80\xff]", {{1, 2}, {3, 4}}},
      {"\\w", {{0, 1}, {2, 3}, {4, 5}}},
      {"x*", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
  };
  for (const RawCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto p = compilePattern(c.pattern, true);
    ASSERT_TRUE(p) << p.error().Text();
    EXPECT_EQ(matchesIn(*p, line), c.want);
  }
}

// A surrogate or a value beyond Unicode in a line is one character like any other.
TEST(Pattern, CodesThatAreNoCharacters) {
  const std::u32string line = {U'a', 0xD800, U'b', 0x110000, U'c', 0};
  auto p = compilePattern(".", false);
  ASSERT_TRUE(p);
  EXPECT_EQ(matchesIn(*p, line), (std::vector<Span>{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}));
  auto b = compilePattern("b.c", false);
  ASSERT_TRUE(b);
  EXPECT_EQ(matchesIn(*b, line), (std::vector<Span>{{2, 5}}));
}

TEST(Pattern, Groups) {
  auto p = compilePattern("\\(a\\)\\|\\(b\\)", false);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Groups(), 2);
  std::vector<Span> subs;
  submatchesIn(*p, U"xab", subs);
  EXPECT_EQ(subs, (std::vector<Span>{{1, 2}, {1, 2}, {}, {2, 3}, {}, {2, 3}}));
  submatchesIn(*p, U"xab", subs, 1);
  EXPECT_EQ(subs, (std::vector<Span>{{1, 2}, {1, 2}, {}}));
  submatchesIn(*p, U"xyz", subs);
  EXPECT_TRUE(subs.empty());
}

TEST(Pattern, Errors) {
  const std::string_view bad[] = {"\\(", "\\(a", "a\\)", "\\)", "[b-a]", "\\(\\(a\\)"};
  for (std::string_view pattern : bad) {
    SCOPED_TRACE(pattern);
    auto p = compilePattern(pattern, false);
    ASSERT_FALSE(p);
    EXPECT_TRUE(p.error().Is(ErrInvalidSearch));
    EXPECT_EQ(p.error().Text(), "E383: Invalid search string: " + std::string(pattern));
  }
}

// The same Pattern serves many lines; its scratch space never leaks between them.
TEST(Pattern, ReusedAcrossLines) {
  auto p = compilePattern("o\\+", false);
  ASSERT_TRUE(p);
  std::vector<Span> out;
  matchesIn(*p, U"foo boooo", out);
  EXPECT_EQ(out, (std::vector<Span>{{1, 3}, {5, 9}}));
  matchesIn(*p, U"xo", out);
  EXPECT_EQ(out, (std::vector<Span>{{1, 2}}));
  matchesIn(*p, U"", out);
  EXPECT_TRUE(out.empty());
}

// Searching a line costs no allocation once a Pattern's scratch space and the caller's
// list have grown: the editor matches every line of large files.
TEST(Pattern, MatchingAllocatesNothingOnceWarm) {
  const std::u32string line = U"The quick brown fox jumps over the lazy dog, foo 123 boo! xyz";
  const std::string_view patterns[] = {"foo", "o\\+", "\\(\\w\\+\\) \\(\\w\\+\\)", "x*", "\\<the\\>",
                                       "[[:digit:]]\\+", "a\\|^b"};
  for (std::string_view pattern : patterns) {
    SCOPED_TRACE(pattern);
    auto p = compilePattern(pattern, true);
    ASSERT_TRUE(p);
    std::vector<Span> out;
    for (int i = 0; i < 3; i++) {
      matchesIn(*p, line, out);
      submatchesIn(*p, line, out);
    }
    long before = allocations;
    for (int i = 0; i < 100; i++) {
      matchesIn(*p, line, out);
      submatchesIn(*p, line, out);
    }
    EXPECT_EQ(allocations - before, 0);
    EXPECT_FALSE(out.empty());
  }
}

}  // namespace
}  // namespace corrik

namespace corrik {
namespace {

// Matching a block of lines joined by line feeds finds, from each line's start, that
// line's own first match, or a match in a later line when the line has none.
TEST(Pattern, BlocksOfLinesMatchAsTheirLines) {
  const std::u32string lines[] = {U"abc",     U"",         U"x",   U"a b  c", U"\u00e9a\u4e2d",
                                  U"xxab",    U"foo bar",  U"  ",  U"$^*",    {U'a', 0x10FF80, U'b'},
                                  U"end ab"};
  const std::string_view patterns[] = {"a", "^", "$", "x*", "b$", "^a", "[^a]", "\\s", "\\W\\+", "a\\|^x", "\\<",
                                       "\\(a\\)\\(b\\)\\=", ".", "c$", "[[:space:]]*$", "\\cAB", "\\$"};
  std::string block;
  std::vector<size_t> starts;
  for (const auto& l : lines) {
    starts.push_back(block.size());
    block += utf8::EncodeAll(l);
    block += '\n';
  }
  starts.push_back(block.size());
  for (auto pat : patterns) {
    SCOPED_TRACE(pat);
    auto p = compilePattern(pat, false);
    ASSERT_TRUE(p);
    std::vector<ByteSpan> got;
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
      SCOPED_TRACE(i);
      auto own = matchesIn(*p, lines[i]);
      const bool found = blockMatch(*p, block, starts[i], got);
      const size_t at = candidateIn(*p, block, starts[i]);
      ASSERT_EQ(found, at != std::string_view::npos);
      if (found) {
        EXPECT_EQ(got[0].start, at);
      }
      if (own.empty()) {
        if (found) {
          EXPECT_GE(got[0].start, starts[i + 1]);
        }
        continue;
      }
      ASSERT_TRUE(found);
      // Byte offsets in the line, back to code points.
      auto cp = [&](size_t b) { return static_cast<int>(utf8::Count(std::string_view(block).substr(starts[i], b - starts[i]))); };
      EXPECT_EQ((Span{cp(got[0].start), cp(got[0].end)}), own[0]);
      EXPECT_EQ(got.size(), 1u + static_cast<size_t>(p->Groups()));
    }
  }
}

}  // namespace
}  // namespace corrik

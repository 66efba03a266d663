// Tests of file specifications: parsing, wildcards, the caret escape and displayed names.
#include "korvane/spec/spec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "duzevavad/base/format.h"
#include "korvane/spec/mapper.h"

// Counts allocations made through operator new, and their bytes, so that a test can show
// that the hot path of matching names does not allocate, and that resolving a directory
// takes work in proportion to its depth.
namespace {
// The counters are thread_local, so only allocations made by the thread that runs the test are
// counted; tests read a counter before and after a span of code and use only the difference, never
// the absolute value.
thread_local size_t allocations = 0;
thread_local size_t allocatedBytes = 0;
}  // namespace

// Replaces the global allocator for the whole test binary, so every new expression, including
// those inside std::string and std::vector, is counted here before the memory is taken from
// malloc.
void* operator new(std::size_t size) {
  ++allocations;
  allocatedBytes += size;
  // malloc(0) may return null, which would be read as failure, so a zero-size request asks for one
  // byte; operator new must return a non-null pointer even for size 0. When malloc fails,
  // bad_alloc is thrown as the standard operator does.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Kept out of line: inlined, the compiler would see free() on memory from operator new.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
// Sized deallocation lands here too; the size is ignored because free needs only the pointer that
// malloc gave.
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace korvane::spec {

// Shown by GoogleTest when two records differ.
void PrintTo(const Spec& s, std::ostream* os) {
  using duzevavad::Quote;
  *os << "{device " << Quote(s.device) << (s.hasDir ? " hasDir" : "") << (s.relative ? " relative" : "")
      << " up " << s.up << " dir [";
  // Each directory component is quoted on its own, so an empty component, or one holding a space
  // or a dot, stays visible in a failure message.
  for (const auto& c : s.dir) *os << ' ' << Quote(c);
  *os << " ]" << (s.ellipsis ? " ellipsis" : "") << " name " << Quote(s.name) << (s.hasName ? " hasName" : "")
      << " type " << Quote(s.type) << (s.hasType ? " hasType" : "") << " version " << Quote(s.version)
      << (s.hasVersion ? " hasVersion" : "") << "}";
}

namespace {

using namespace std::string_literals;

// Builders for the expected records, so that each case lists only what it sets.
Spec nameType(std::string name, std::string type) {
  // A default Spec is also the expected record for empty input, as the "" case in Parse.Fields
  // shows: Parse("") must equal it field for field.
  Spec s;
  // hasName follows whether any name text was given, so nameType("", ".profile") expects a type
  // with no name, which is what Parse gives for ".profile".
  s.hasName = !name.empty();
  // Without a caret in the input, the matching pattern equals the unescaped text. withNamePattern
  // overrides the pattern for the cases where an escaped wildcard makes the two differ.
  s.name = s.namePattern = std::move(name);
  s.hasType = !type.empty();
  // The type keeps its leading dot, for example ".TXT". A type of "." alone is an explicitly empty
  // type, as in "README.".
  s.type = s.typePattern = std::move(type);
  return s;
}

// The defaults describe an absolute directory with no upward steps and no ellipsis. relative, up
// and ellipsis cover "[.X]", "[-]" and "[...]", and withDir({}, {}) is the root form "[000000]".
Spec withDir(Spec s, std::vector<std::string> dir, bool relative = false, int up = 0, bool ellipsis = false) {
  s.hasDir = true;
  // The expected directory patterns equal the unescaped components in every record built here.
  s.dir = s.dirPatterns = std::move(dir);
  s.relative = relative;
  s.up = up;
  s.ellipsis = ellipsis;
  return s;
}

// Devices are given already in upper case ("sys$login:" expects "SYS$LOGIN"), because Parse folds
// the device but keeps the case of the name and type.
Spec withDevice(Spec s, std::string device) {
  s.device = std::move(device);
  return s;
}

// An expected record whose name pattern differs from its name (an escaped wildcard).
Spec withNamePattern(Spec s, std::string pattern) {
  s.namePattern = std::move(pattern);
  return s;
}

// Any version sets hasVersion, even the empty one that "MY^_FILE.TXT;" expects: a bare semicolon
// is a version that is present but empty.
Spec withVersion(Spec s, std::string version) {
  s.hasVersion = true;
  s.version = std::move(version);
  return s;
}

// Each case gives the whole expected record, so any field that Parse sets beyond those listed
// makes the comparison fail.
TEST(Parse, Fields) {
  // 300 characters, to show that no short length limit applies to a name.
  const std::string longName(300, 'n');
  struct Case {
    std::string in;
    Spec want;
  };
  // Several cases pin down rules that are easy to miss. Only the last unescaped dot splits the
  // name from the type ("A.B.C" gives "A.B" and ".C"). Only the first colon ends a device
  // ("FOO:BAR:BAZ"). Each "-" is one step up, and "[-FOO]" means one step up, then FOO. "000000"
  // names the root. A trailing dot, as in "[DIR.TOP.]", marks a rooted directory that a following
  // "[SUB.X]" extends. Control bytes, NUL and bytes that are not UTF-8 pass through unchanged, and
  // surrounding whitespace is trimmed.
  const std::vector<Case> cases = {
      {"FOO.TXT", nameType("FOO", ".TXT")},
      {"sys$login:login.com;3", withVersion(withDevice(nameType("login", ".com"), "SYS$LOGIN"), "3")},
      {"C:[USERS.BOB]", withDir(withDevice({}, "C"), {"USERS", "BOB"})},
      {"[.SRC]*.C", withDir(nameType("*", ".C"), {"SRC"}, true)},
      {"[]", withDir({}, {}, true)},
      {"[.]", withDir({}, {}, true)},
      {"[-.-.X]", withDir({}, {"X"}, true, 2)},
      {"[--]", withDir({}, {}, true, 2)},
      {"[-FOO]", withDir({}, {"FOO"}, true, 1)},
      {"[000000]", withDir({}, {})},
      {"[000000.A]", withDir({}, {"A"})},
      {"[...]*.TXT;*", withVersion(withDir(nameType("*", ".TXT"), {}, true, 0, true), "*")},
      {"[A.B...]", withDir({}, {"A", "B"}, false, 0, true)},
      {"[-...]", withDir({}, {}, true, 1, true)},
      {"<FOO>BAR", withDir(nameType("BAR", ""), {"FOO"})},
      // The root of a concealed device, alone and with the directory below it.
      {"DEV:[DIR.TOP.]", withDir(withDevice({}, "DEV"), {"DIR", "TOP"})},
      {"[DIR.TOP.][SUB.X]F.TXT", withDir(nameType("F", ".TXT"), {"DIR", "TOP", "SUB", "X"})},
      {"[DIR.TOP.][000000]", withDir({}, {"DIR", "TOP"})},
      {"[TOP.][SUB...]", withDir({}, {"TOP", "SUB"}, false, 0, true)},
      {"[A^.B.C^_D]", withDir({}, {"A.B", "C D"})},
      {"README.", nameType("README", ".")},
      {"A^.B.C", nameType("A.B", ".C")},
      {"A.B.C", nameType("A.B", ".C")},
      {".profile", nameType("", ".profile")},
      {"MY^_FILE.TXT;", withVersion(nameType("MY FILE", ".TXT"), "")},
      {"a^;b.c;2", withVersion(nameType("a;b", ".c"), "2")},
      {"FOO:BAR:BAZ", withDevice(nameType("BAR:BAZ", ""), "FOO")},
      {"A^:B", nameType("A:B", "")},
      {"[FOO]BAR:BAZ", withDir(nameType("BAR:BAZ", ""), {"FOO"})},
      {"_dka0:", withDevice({}, "_DKA0")},
      {"dïsk:x", withDevice(nameType("x", ""), "DÏSK")},
      {"  \tfoo.txt \r\n", nameType("foo", ".txt")},
      {"", {}},
      {"^", withNamePattern(nameType("^", ""), "^^")},
      {"per^%cent.txt", withNamePattern(nameType("per%cent", ".txt"), "per^%cent")},
      {"per^25cent", withNamePattern(nameType("per%cent", ""), "per^%cent")},
      {"a^*b^^c", withNamePattern(nameType("a*b^c", ""), "a^*b^^c")},
      {"A^[B", nameType("A[B", "")},
      {"A.^<B^>", nameType("A", ".<B>")},
      {"[X^]Y]Z", withDir(nameType("Z", ""), {"X]Y"})},
      {"^E9t^U00e9.^U4E2D", nameType("été", ".中")},
      {longName + ".TXT", nameType(longName, ".TXT")},
      {"A\x01" "B.T\0X"s, nameType("A\x01" "B", ".T\0X"s)},
      {"\xff\xfe.\x80", nameType("\xff\xfe", ".\x80")},
  };
  for (const auto& c : cases) {
    // The input is quoted so that leading tabs, CR/LF, NUL and invalid bytes can be seen in the
    // trace.
    SCOPED_TRACE(duzevavad::Quote(c.in));
    auto got = Parse(c.in);
    // ASSERT ends the whole test at the first input that fails to parse, because *got would be
    // invalid there; the error text shows which rule Parse applied.
    ASSERT_TRUE(got.has_value()) << got.error().Text();
    EXPECT_EQ(*got, c.want);
  }
}

TEST(Parse, Errors) {
  struct Case {
    std::string_view in;
    std::string_view text;  // the full message, checked where it is made
  };
  // Structural errors carry only this text, while node and version errors add a reason after a
  // colon. Whatever the text, every error must be of kind ErrInvalidSpec (checked below).
  constexpr std::string_view kPlain = "invalid file specification";
  // "A.TXT; 1" shows that a space inside a version is refused, even though whitespace around the
  // whole input is trimmed. "[A.][-]" shows that no upward step may follow a rooted directory.
  // "FOO[BAR]" shows that a directory may not come after a name.
  constexpr Case kCases[] = {
      {"NODE::FOO", "invalid file specification: nodes are not supported"},
      {"A:B::C", "invalid file specification: nodes are not supported"},
      {":FOO", kPlain},
      {"FOO BAR:X", kPlain},
      {"^[:X", kPlain},
      {"[FOO", kPlain},
      {"[", kPlain},
      {"[.", kPlain},
      {"X:[", kPlain},
      {"<A]B", kPlain},
      {"[A..B]", kPlain},
      {"[A.][-]", kPlain},
      {"[A.][B", kPlain},
      {"[..]", kPlain},
      {"FOO]", kPlain},
      {"[A]]", kPlain},
      {"FOO[BAR]", kPlain},
      {"*.TXT;X", "invalid file specification: invalid file version"},
      {"A.TXT;1X", "invalid file specification: invalid file version"},
      {"A.TXT;-", "invalid file specification: invalid file version"},
      {"A.TXT;-*", "invalid file specification: invalid file version"},
      {"A.TXT; 1", "invalid file specification: invalid file version"},
      {"x.y;^1;2", "invalid file specification: invalid file version"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    auto got = Parse(c.in);
    ASSERT_FALSE(got.has_value());
    EXPECT_TRUE(got.error().Is(ErrInvalidSpec));
    EXPECT_EQ(got.error().Text(), c.text);
  }
}

// In Wild, "%" takes exactly one character: a whole UTF-8 code point ("é", "😀") or a single byte
// that is not UTF-8 ("\xff"). "*" takes any run, including an empty one. Case folding works
// character for character ("é*" matches "ÉTÉ") but never expands one letter into two ("ß" does not
// match "SS").
TEST(Wild, Matches) {
  struct Case {
    std::string pattern;
    std::string text;
    bool want;
  };
  // The last two cases test fourteen stars against 5000 characters, once failing and once
  // matching. A matcher that retried every star at every position would make this test take far
  // too long.
  const std::vector<Case> cases = {
      {"A%C", "abc", true},
      {"*", "", true},
      {"%", "", false},
      {"A*B", "AXBX", false},
      {"", "", true},
      {"", "a", false},
      {"**", "", true},
      {"a*", "A", true},
      {"*ab", "aab", true},
      {"a*ab", "aaab", true},
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXbYcZ", false},
      {"%*%", "x", false},
      {"*.*", "a.b", true},
      {"é*", "ÉTÉ", true},
      {"%", "é", true},
      {"%%", "é", false},
      {"%", "😀", true},
      {"ß", "SS", false},
      {"\xff", "\xff", true},
      {"\xff", "\xfe", false},
      {"%", "\xff", true},
      {"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(5000, 'a'), false},
      {"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(5000, 'a') + "b", true},
  };
  for (const auto& c : cases) {
    // The text is cut to 40 characters so that the 5000-character cases do not flood the trace.
    SCOPED_TRACE(c.pattern + " / " + c.text.substr(0, 40));
    EXPECT_EQ(Wild(c.pattern, c.text), c.want);
  }
}

// In WildPattern, a caret makes the next character literal ("a^%c" matches only "a%c"), "^^"
// stands for one caret, and a caret at the end stands for itself ("a^"). "^a%" matching "AB" shows
// that an escaped ordinary letter is still compared without case.
TEST(Wild, CaretMakesAPatternCharacterOrdinary) {
  struct Case {
    std::string_view pattern, text;
    bool want;
  };
  constexpr Case kCases[] = {
      {"a^%c", "a%c", true},   {"a^%c", "abc", false}, {"a^*", "a*", true},
      {"a^*", "abc", false},   {"^^", "^", true},      {"*^*", "xy*", true},
      {"*^*", "xyz", false},   {"^a%", "AB", true},    {"a^", "a^", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + std::string(c.text));
    EXPECT_EQ(WildPattern(c.pattern, c.text), c.want);
  }
  // Wild itself has no escape: a caret is a character like any other.
  EXPECT_TRUE(Wild("a^%", "a^x"));
}

// Name and type are matched separately and without case. A spec with no type ("README") accepts
// any type, while "README." demands an empty type; the host files "README" with "" and "readme"
// with "." both count as empty. A spec with only a type or only a directory matches any name. A
// wildcard version ("A.B;*") does not make HasWild true, but an ellipsis ("[...]") or a wildcard
// in a directory does. "per^25cent.txt" is as literal as "per^%cent.txt".
TEST(Spec, HasWildAndMatch) {
  struct Case {
    std::string_view spec;
    bool wild;
    std::string_view name, type;  // a candidate host file
    bool match;
  };
  constexpr Case kCases[] = {
      {"*.C", true, "main", ".c", true},
      {"*.C", true, "main", ".cpp", false},
      {"A%C.*", true, "abc", "", true},
      {"README.", false, "README", "", true},
      {"README.", false, "readme", ".", true},
      {"README.", false, "README", ".txt", false},
      {"README", false, "readme", ".txt", true},
      {"README", false, "READMEX", ".txt", false},
      {".TXT", false, "notes", ".txt", true},
      {"[DIR]", false, "x", ".y", true},
      {"SRC.DIR", false, "Src", ".DIR", true},
      {"*.*;3", true, "a", ".b", true},
      {"A.B;*", false, "a", ".b", true},
      {"[...]A.B", true, "a", ".c", false},
      {"[A*]B.C", true, "b", ".c", true},
      {"[X.A%B]C", true, "c", "", true},
      {"per^%cent.txt", false, "per%cent", ".txt", true},
      {"per^%cent.txt", false, "perXcent", ".txt", false},
      {"per^25cent.txt", false, "perXcent", ".txt", false},
      {"st^*r", false, "stXYr", "", false},
      {"st^*r.*", true, "st*r", ".c", true},
      {"a^^%", true, "a^b", "", true},
      {"a^^%", true, "aXb", "", false},
      {"[A^*]B.C", false, "b", ".c", true},
      {"x.^*", false, "x", ".c", false},
      {"x.^*", false, "x", ".*", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.spec);
    auto s = Parse(c.spec);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->HasWild(), c.wild);
    EXPECT_EQ(s->Match(c.name, c.type), c.match);
  }
}

TEST(Spec, MatchDoesNotAllocate) {
  // The name pattern is long, and "%" sits in the type, so both halves of Match run the wildcard
  // path during the counted span.
  auto s = Parse("[...]*some_long_pattern_that_is_not_short*.*TX%");
  ASSERT_TRUE(s.has_value());
  const std::string name = "a_file_with_some_long_pattern_that_is_not_short_in_its_name_é";
  // The span covers two Match calls and one Wild call. The results are checked only after the
  // count is taken, so GoogleTest's own allocations stay outside it.
  size_t before = allocations;
  // The type pattern is ".*TX%". For ".Ätxt", the "*" takes "Ä", "TX" matches "tx" without case,
  // and "%" takes the final "t". In ".Ätxt2" a "2" is left over after "%", so the next call must
  // fail.
  bool matches = s->Match(name, ".Ätxt");
  bool longerType = s->Match(name, ".Ätxt2");
  // "É" matches the name's final "é" only through case folding of a two-byte character, which is
  // the path most likely to build a folded copy.
  bool wild = Wild("*É", name);
  size_t made = allocations - before;
  EXPECT_TRUE(matches);
  EXPECT_FALSE(longerType);
  EXPECT_TRUE(wild);
  EXPECT_EQ(made, 0u);
}

// The bytes that finding one file in a directory of the given depth allocates: every
// directory below the root holds the next one (spelled in upper case, so that each level
// is folded) and the file.
size_t bytesToFind(int depth) {
  // The fake readDir ignores its path and returns the same two entries at every level, so a
  // directory of any depth can be resolved without a real tree.
  Mapper m;
  m.defaultDir = "/";
  m.readDir = [](const std::string&) -> duzevavad::Result<std::vector<DirEntry>> {
    return std::vector<DirEntry>{{"A", true, false}, {"x.y", false, false}};
  };
  std::string text = "[";
  // Every level is spelled "a" while the listing holds "A", so each level needs a lookup that
  // folds case. For example, depth 3 gives "[a.a.a]X.Y".
  for (int i = 0; i < depth; ++i) text += i == 0 ? "a" : ".a";
  text += "]X.Y";
  auto s = Parse(text);
  EXPECT_TRUE(s.has_value());
  // Only bytes allocated inside File are counted; parsing happens before the reading.
  size_t before = allocatedBytes;
  auto path = m.File(*s);
  size_t used = allocatedBytes - before;
  EXPECT_TRUE(path.has_value());
  // The expected path is the root "/", then "A/" for each level, then "x.y": 1 + 2·depth + 3
  // characters. Depth 2 gives "/A/A/x.y", which is 8 characters, or 2·2+4.
  EXPECT_EQ(path->size(), static_cast<size_t>(2 * depth) + 4);
  return used;
}

// Resolving a deep directory is linear in its depth: twice as deep costs about twice the
// memory, not four times (building each level's path anew would be quadratic).
TEST(Mapper, DeepDirectoriesResolveInLinearWork) {
  // Linear work would roughly double the bytes from 2000 to 4000 levels, and quadratic work would
  // roughly quadruple them. The bound of three times sits between the two and leaves room for
  // fixed costs.
  size_t shallow = bytesToFind(2000);
  size_t deep = bytesToFind(4000);
  EXPECT_LT(deep, shallow * 3) << shallow << " bytes for 2000 levels, " << deep << " for 4000";
}

// Defaults fill only fields the spec leaves absent. "FOO." has an explicit empty type, so ".LIS"
// is not applied. The default name "X" loses to the given "FOO". A directory and a version are
// kept as parsed, and "[A];2" with empty defaults still has no name.
TEST(Spec, WithDefaults) {
  struct Case {
    std::string_view spec;
    std::string_view defName, defType;
    Spec want;
  };
  const std::vector<Case> cases = {
      {"FOO", "", ".LIS", nameType("FOO", ".LIS")},
      {"FOO.TXT", "X", ".LIS", nameType("FOO", ".TXT")},
      {"FOO.", "", ".LIS", nameType("FOO", ".")},
      {"", "LOGIN", "", nameType("LOGIN", "")},
      {"[A]", "", ".COM", withDir(nameType("", ".COM"), {"A"})},
      {"[A];2", "", "", withVersion(withDir({}, {"A"}), "2")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    auto s = Parse(c.spec);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->WithDefaults(c.defName, c.defType), c.want);
  }
}

// Characters with a meaning in a spec get a caret, and a space becomes "^_". Control bytes and
// code points up to FF become a caret and two hex digits. Code points from 0100 to FFFF become
// "^U" and four digits. Higher code points become a pair of "^U" surrogates. Each byte that is not
// UTF-8 becomes "^UFFFD", so the truncated "\xe4\xb8" gives two of them.
TEST(Escape, Forms) {
  struct Case {
    std::string in, want;
  };
  const std::vector<Case> cases = {
      {"notes.txt", "notes^.txt"},
      {"my file", "my^_file"},
      {".,;[]%*^&:!'()<>=+\"/", "^.^,^;^[^]^%^*^^^&^:^!^'^(^)^<^>^=^+^\"^/"},
      {"-$_~#@?`{|}\\09azAZ", "-$_~#@?`{|}\\09azAZ"},
      {"\t\x1f\x7f"s + '\0', "^09^1F^7F^00"},
      {"é\u00ff", "^E9^FF"},
      {"\u0100\u4e2d\uffff", "^U0100^U4E2D^UFFFF"},
      {"\U0001F600", "^UD83D^UDE00"},
      {"\U0010FFFF", "^UDBFF^UDFFF"},
      {"a\xff" "b", "a^UFFFDb"},
      {"\xe4\xb8", "^UFFFD^UFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(duzevavad::Quote(c.in));
    EXPECT_EQ(Escape(c.in), c.want);
  }
}

// A caret followed by two hex digits, in either case, gives that code point. "^U" needs exactly
// four hex digits and an upper-case U, and "^U00410" reads four of them and leaves the "0"
// literal. Otherwise the caret is dropped and the next character is kept ("^4G", "^U12"), while a
// lone caret at the end stays. A high surrogate followed by a low one combines; an unpaired or
// reversed surrogate becomes U+FFFD.
TEST(Unescape, Forms) {
  struct Case {
    std::string in, want;
  };
  const std::vector<Case> cases = {
      {"plain text", "plain text"},
      {"^4", "4"},
      {"^4G", "4G"},
      {"^", "^"},
      {"a^", "a^"},
      {"^^", "^"},
      {"^_", " "},
      {"a^.b", "a.b"},
      {"^E9^e9", "éé"},
      {"^00", "\0"s},
      {"^U4e2d", "中"},
      {"^U00410", "A0"},
      {"^U12", "U12"},
      {"^UZZZZ", "UZZZZ"},
      {"^u0041", "u0041"},
      {"^UD83D^UDE00", "\U0001F600"},
      {"^UD83D", "\uFFFD"},
      {"^UD83Dx", "\uFFFDx"},
      {"^UDE00^UD83D", "\uFFFD\uFFFD"},
      {"^UD83D^U0041", "\uFFFDA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Unescape(c.in), c.want);
  }
}

// Every valid name survives Escape and Unescape, is shown in printable ASCII, and, when it
// holds no bracket, is read back by Parse from its displayed form as the same name and type.
TEST(Escape, RoundTrip) {
  // The list includes names that already look like escapes ("a^b^", "^UD83D^UDE00"), to show that
  // Escape escapes the caret itself, so Unescape does not read them back as code points.
  const std::vector<std::string> names = {
      "",
      "plain",
      "my file.txt;2",
      ".,;[]%^&:!'()<>=+\"/",
      "\0\x01\x1f\x7f"s,
      "ÉtÉ 中文 😀\U0010FFFF",
      "a^b^",
      "^UD83D^UDE00",
      "archive.tar.gz",
      ".profile",
      "trailing.",
      " lead and trail ",
      "*wild%",
      "[brackets]<too>",
      std::string(300, 'x'),
  };
  for (const auto& n : names) {
    SCOPED_TRACE(duzevavad::Quote(n));
    std::string shown = Escape(n);
    EXPECT_EQ(Unescape(shown), n);
    // Every shown byte lies strictly between space and DEL: printable ASCII with no space, since
    // spaces become "^_".
    for (char c : shown) EXPECT_TRUE(c > ' ' && c < 0x7F) << duzevavad::Quote(shown);
    // EntryName gives a complete spec with the version ";1", as DisplayNames.Entries shows, so
    // Parse reads a version of "1" back.
    auto back = Parse(EntryName(n, false));
    ASSERT_TRUE(back.has_value()) << back.error().Text();
    // SplitName divides at the same last dot that Parse uses, so the two results can be compared
    // field by field.
    auto [name, type] = SplitName(n);
    EXPECT_EQ(back->name, name);
    EXPECT_EQ(back->type, type);
    EXPECT_EQ(back->version, "1");
    EXPECT_TRUE(back->Match(name, type));
    // What is shown names that file alone: no character of it is a wildcard. (An empty
    // name, as of .profile, stands for every name outside DELETE.)
    EXPECT_FALSE(back->HasWild());
    // Rejecting the name with an extra "x" shows that no "*" was produced. The empty name is
    // skipped because it matches every name.
    if (!name.empty()) {
      EXPECT_FALSE(back->Match(std::string(name) + "x", type));
    }
  }
}

// Only decimal digits after the last semicolon, with a value from 1 to 32767, are split off, and
// leading zeros are allowed ("007" gives 7). Zero, a sign, a value out of range (even one far too
// long for an int), an empty version or trailing letters keep the whole text as the name, with the
// default version 1.
TEST(SplitVersion, Numbers) {
  struct Case {
    std::string_view in, name;
    int version;
  };
  constexpr Case kCases[] = {
      {"x", "x", 1},
      {"x;2", "x", 2},
      {"x;007", "x", 7},
      {"x;32767", "x", 32767},
      {"a;b;2", "a;b", 2},
      {"x;0", "x;0", 1},
      {"x;+3", "x;+3", 1},
      {"x;-1", "x;-1", 1},
      {"x;32768", "x;32768", 1},
      {"x;99999999999999999999", "x;99999999999999999999", 1},
      {"x;", "x;", 1},
      {"x;1a", "x;1a", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    auto got = SplitVersion(c.in);
    EXPECT_EQ(got.name, c.name);
    EXPECT_EQ(got.version, c.version);
  }
}

// A file's host name is split at its last dot, and earlier dots are escaped. A file with no dot is
// shown with a bare ".", so "README" and "trailing." look alike when shown. A directory's whole
// host name is escaped, dots included, before ".DIR" is added ("lib^.old.DIR;1").
TEST(DisplayNames, Entries) {
  struct Case {
    std::string_view host;
    bool isDir;
    std::string_view name, type;  // SplitName of a file
    std::string_view shown;
  };
  constexpr Case kCases[] = {
      {"notes.txt", false, "notes", ".txt", "notes.txt;1"},
      {"README", false, "README", ".", "README.;1"},
      {"archive.tar.gz", false, "archive.tar", ".gz", "archive^.tar.gz;1"},
      {".profile", false, "", ".profile", ".profile;1"},
      {"trailing.", false, "trailing", ".", "trailing.;1"},
      {"my file.txt", false, "my file", ".txt", "my^_file.txt;1"},
      {"Ärger.TXT", false, "Ärger", ".TXT", "^C4rger.TXT;1"},
      {"src", true, "", "", "src.DIR;1"},
      {"lib.old", true, "", "", "lib^.old.DIR;1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(EntryName(c.host, c.isDir), c.shown);
    if (c.isDir) continue;
    auto [name, type] = SplitName(c.host);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(type, c.type);
  }
  EXPECT_EQ(DisplayVersion("notes", ".txt", 2), "notes.txt;2");
  // The semicolon inside the type is escaped, so only the final ";32767" reads as a version. 32767
  // is also the largest version that SplitVersion accepts.
  EXPECT_EQ(DisplayVersion("a.b", "c;d", 32767), "a^.b.c^;d;32767");
}

}  // namespace
}  // namespace korvane::spec

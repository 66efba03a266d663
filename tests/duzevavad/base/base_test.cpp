// Errors, results, formatting, quoting, UTF-8 and the buffered reader.
#include <gtest/gtest.h>

#include "duzevavad/base/error.h"
#include "duzevavad/base/format.h"
#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"
#include "duzevavad/base/utf8.h"

namespace duzevavad {
namespace {

// ErrA and ErrB hold the same text, but Is tells kinds apart by which object they are. Wrap keeps
// the kind through each layer.
constexpr ErrorKind ErrA{"invalid thing"};
constexpr ErrorKind ErrB{"invalid thing"};

TEST(Error, KindsCompareByIdentityAndSurviveWrapping) {
  Error e = Wrap(ErrA, "detail");
  EXPECT_TRUE(e.Is(ErrA));
  EXPECT_FALSE(e.Is(ErrB));  // same text, different kind
  // Wrap writes the kind's text, then ": " and the detail. Wrapping again appends ": more".
  EXPECT_EQ(e.Text(), "invalid thing: detail");
  Error twice = Wrap(e, "more");
  EXPECT_TRUE(twice.Is(ErrA));
  EXPECT_EQ(twice.Text(), "invalid thing: detail: more");
}

TEST(Result, HoldsValueOrError) {
  // A Result converts from either a value or an Error, and its bool conversion tells which one it
  // holds.
  Result<int> good = 7;
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 7);
  Result<int> bad = Error(ErrA);
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().Is(ErrA));
  // A default-constructed Result<void> holds success.
  Result<void> ok;
  EXPECT_TRUE(ok.has_value());
  Result<void> failed = Error(ErrB);
  EXPECT_TRUE(failed.error().Is(ErrB));
}

TEST(Format, PrintfFormsIncludingLongOutput) {
  // The format follows printf: %% gives a literal %, %c a character, and %08X upper-case hex
  // padded with zeros to 8 digits, so 0x38048 becomes 00038048.
  EXPECT_EQ(Format("%%NONAME-%c-NOMSG, Message number %08X", 'W', 0x38048u),
            "%NONAME-W-NOMSG, Message number 00038048");
  // The * takes the width 6 from the arguments, and - pads "ab" on the right.
  EXPECT_EQ(Format("%-*s|", 6, "ab"), "ab    |");
  std::string big(1000, 'x');
  // The check is that output of 1000 characters comes out whole.
  EXPECT_EQ(Format("<%s>", big.c_str()), "<" + big + ">");
}

TEST(Quote, EscapesLikeTheQFormat) {
  struct Case {
    std::string_view in, want;
  };
  // Quote escapes quotes and backslashes with a backslash, and tab and newline as \t and \n. It
  // writes other control bytes, and bytes that are not UTF-8, as lower-case \xNN. Valid UTF-8 such
  // as é passes through unchanged. The NUL case gives its length 4 so that the view keeps the zero
  // byte.
  const Case cases[] = {
      {"abc", "\"abc\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\n", "\"tab\\there\\n\""},
      {std::string_view("\x01\x7f", 2), "\"\\x01\\x7f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"bad\xff", "\"bad\\xff\""},
      {std::string_view("nul\0", 4), "\"nul\\x00\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Quote(c.in), c.want);
  }
}

TEST(Utf8, DecodeRejectsWhatIsNotUtf8) {
  struct Case {
    std::string_view in;
    char32_t rune;
    size_t size;
    bool valid;
  };
  // Decode reads one rune from the front of the input. On any invalid input it returns
  // kReplacement with size 1, so a caller moves past one byte at a time.
  const Case cases[] = {
      {"A", U'A', 1, true},
      {"\xc3\xa9", U'\u00e9', 2, true},
      {"\xe2\x82\xac", U'\u20ac', 3, true},
      {"\xf0\x9f\x98\x80", U'\U0001F600', 4, true},
      {"\xc0\xaf", utf8::kReplacement, 1, false},      // overlong
      {"\xed\xa0\x80", utf8::kReplacement, 1, false},  // surrogate
      {"\xe2\x82", utf8::kReplacement, 1, false},      // truncated
      {"\x80", utf8::kReplacement, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    utf8::Decoded d = utf8::Decode(c.in);
    EXPECT_EQ(d.rune, c.rune);
    EXPECT_EQ(d.size, c.size);
    EXPECT_EQ(d.valid, c.valid);
  }
  std::string s;
  utf8::Append(s, U'\U0001F600');
  utf8::Append(s, U'\u00e9');
  EXPECT_EQ(s, "\xf0\x9f\x98\x80\xc3\xa9");
  // The input is two runes plus the lone \xff, which counts as one more, giving 3.
  EXPECT_EQ(utf8::Count(s + "\xff"), 3u);
  EXPECT_FALSE(utf8::Valid("ok\xff"));
  // The truncated tail "\xe2\x82" gives two replacements, one per byte, which matches size 1.
  EXPECT_EQ(utf8::DecodeAll(s + "\xe2\x82"), (std::u32string{U'\U0001F600', U'\u00e9', utf8::kReplacement, utf8::kReplacement}));
  EXPECT_EQ(utf8::EncodeAll(utf8::DecodeAll(s)), s);
  // A surrogate and a value above the Unicode range are each written as the encoding of U+FFFD, EF
  // BF BD.
  EXPECT_EQ(utf8::EncodeAll(std::u32string{U'a', char32_t{0xD800}, char32_t{0x110000}}), "a\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(BufferedReader, LinesAndBytesShareOneBuffer) {
  StringReader source("one\ntwo\r\nlast");
  BufferedReader r(source, 4);  // smaller than a line, so lines span refills
  std::string line;
  // ReadLine returns true while it has read a line. The line keeps its LF or CR LF, and a last
  // line without an LF is returned as it is.
  ASSERT_TRUE(*r.ReadLine(line));
  EXPECT_EQ(line, "one\n");
  // ReadByte takes the next byte from the same buffer, so the following line starts after the 't'.
  auto b = r.ReadByte();
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, 't');
  line.clear();
  ASSERT_TRUE(*r.ReadLine(line));
  EXPECT_EQ(line, "wo\r\n");
  line.clear();
  ASSERT_TRUE(*r.ReadLine(line));
  EXPECT_EQ(line, "last");
  line.clear();
  EXPECT_FALSE(*r.ReadLine(line));
  // Past the end, ReadLine gives false, but ReadByte fails with ErrEndOfInput.
  EXPECT_TRUE(r.ReadByte().error().Is(ErrEndOfInput));
}

TEST(BufferedReader, ReadGivesBufferedBytesFirst) {
  StringReader source("ab\ncdefgh");
  BufferedReader r(source, 5);
  std::string line;
  ASSERT_TRUE(*r.ReadLine(line));  // buffers "ab\ncd"
  char buf[16];
  // Although buf has room for 16 bytes, the first Read gives only the buffered "cd". The next Read
  // gives the rest, and a Read at the end gives 0.
  auto n = r.Read(buf, sizeof buf);
  ASSERT_TRUE(n);
  EXPECT_EQ(std::string(buf, *n), "cd");
  n = r.Read(buf, sizeof buf);
  ASSERT_TRUE(n);
  EXPECT_EQ(std::string(buf, *n), "efgh");
  EXPECT_EQ(*r.Read(buf, sizeof buf), 0u);
}

// A limit on the bytes before the LF: a line of exactly the limit passes, a longer one
// fails once the limit is read and the next read goes on after those bytes.
TEST(BufferedReader, LinesLongerThanTheLimitFail) {
  struct Case {
    std::string_view text;
    size_t capacity, limit;
    std::vector<std::string> want;  // each read: its text, or "!" + text for ErrLineTooLong
  };
  // Capacity 2, below the limit, gives the same reads as capacity 4, so the limit does not depend
  // on the buffer size. In the last case, a limit of 0 still passes empty lines because only bytes
  // before the LF count.
  const Case cases[] = {
      {"abc\nabcd\nab", 4, 3, {"abc\n", "!abc", "d\n", "ab"}},
      {"abc\nabcd\nab", 2, 3, {"abc\n", "!abc", "d\n", "ab"}},
      {"abcdefgh", 16, 3, {"!abc", "!def", "gh"}},
      {"abc", 16, 3, {"abc"}},
      {"\n\n", 1, 0, {"\n", "\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    StringReader source{std::string(c.text)};
    BufferedReader r(source, c.capacity);
    std::vector<std::string> got;
    for (size_t i = 0; i < c.want.size(); ++i) {
      std::string line;
      auto more = r.ReadLine(line, c.limit);
      // On ErrLineTooLong, line still holds the bytes read up to the limit, and the case records
      // them after a "!".
      if (!more) {
        ASSERT_TRUE(more.error().Is(ErrLineTooLong));
        got.push_back("!" + line);
        continue;
      }
      // Each case lists only reads that give a line, so every successful read must report true.
      ASSERT_TRUE(*more);
      got.push_back(line);
    }
    EXPECT_EQ(got, c.want);
  }
}

// A writer that fails while the disk is full.
class FullDisk final : public Writer {
 public:
  // The test sets full to make writes fail. Flush goes through Write(""), so it fails in the same
  // way.
  bool full = false;
  Result<void> Write(std::string_view) override { return full ? Result<void>(Error(ErrA, "disk full")) : Result<void>(); }
  Result<void> Flush() override { return Write(""); }
};

TEST(CheckedWriter, KeepsTheFirstFailureUntilTaken) {
  FullDisk disk;
  CheckedWriter w(disk);
  ASSERT_TRUE(w.Write("a"));
  // While every write has succeeded, there is no failure to take.
  EXPECT_FALSE(w.TakeFailure());
  disk.full = true;
  (void)w.Write("b");
  (void)w.Flush();
  // Both Write("b") and Flush fail. TakeFailure returns the kept failure and clears it, so a
  // second call finds nothing.
  auto failure = w.TakeFailure();
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->Is(ErrA));
  EXPECT_FALSE(w.TakeFailure());
  disk.full = false;
  // Once the disk accepts writes again, Flush succeeds and no new failure is recorded.
  ASSERT_TRUE(w.Flush());
  EXPECT_FALSE(w.TakeFailure());
}

}  // namespace
}  // namespace duzevavad

// Tests of the line editor over in-memory streams: every key, the escape sequences, UTF-8
// input, the history walk and what is kept in it, line ends, plain reading and read
// failures. Each case checks the exact bytes a terminal would receive.
#include "korvane/lineedit/lineedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::lineedit {
namespace {

using duzevavad::Error;
using duzevavad::ErrorKind;
using duzevavad::ErrEndOfInput;
using duzevavad::Result;
using duzevavad::StringReader;
using duzevavad::StringWriter;

// Kinds the fakes return, so the tests can tell their failures from the editor's own.
constexpr ErrorKind ErrRefused{"console refused raw mode"};
constexpr ErrorKind ErrBroken{"broken input"};

// ESC 7 and ESC 8 save and restore the cursor, and ESC [7m ... ESC [m shows the word in reverse
// video. The string is split after each "\33" so that 7 or 8 is not read as part of an octal
// escape.
const std::string kInterruptMark = "\r\n\33" "7\33[7m Interrupt \33[m\33" "8\r\n\r\n";
const std::string kExitMark = "\33" "7\33[7m Exit \33[m\33" "8\r\n";

// The redraw of the whole line after the prompt "$ ", and a move left by n columns.
std::string R(std::string_view line) { return "\r$ " + std::string(line) + "\33[K"; }
std::string L(int n) { return "\33[" + std::to_string(n) + "D"; }

// CSI arrow forms. The cases also accept the ESC O forms of the same keys.
const std::string kUp = "\33[A", kDown = "\33[B", kRight = "\33[C", kLeft = "\33[D";
const std::string kHome = "\33[H", kDel = "\33[3~";

// A console whose raw mode is counted, or refused.
struct FakeConsole {
  int raws = 0;
  int restores = 0;
  bool refuse = false;

  // Each call of the returned function either refuses with ErrRefused or counts one entry into raw
  // mode and returns a restore function that counts one exit. Both lambdas capture this, so the
  // console must outlive the editor.
  RawMode Hook() {
    return [this]() -> Result<std::function<void()>> {
      if (refuse) return Error(ErrRefused);
      ++raws;
      return std::function<void()>([this] { ++restores; });
    };
  }
};

// Gives its text, then fails.
class FailingReader final : public duzevavad::Reader {
 public:
  explicit FailingReader(std::string text) : text_(std::move(text)) {}
  Result<size_t> Read(char* buf, size_t size) override {
    // Once the text is used up, every read fails with ErrBroken instead of returning 0.
    if (text_.empty()) return Error(ErrBroken);
    size_t n = std::min(size, text_.size());
    text_.copy(buf, n);
    text_.erase(0, n);
    return n;
  }

 private:
  std::string text_;
};

// A non-null err means a failure of that kind is expected. The ASSERTs here end only this helper,
// not the calling test.
void expectLine(const Result<std::string>& got, std::string_view line, const ErrorKind* err) {
  if (err != nullptr) {
    ASSERT_FALSE(got.has_value()) << *got;
    EXPECT_TRUE(got.error().Is(*err)) << got.error().Text();
    return;
  }
  ASSERT_TRUE(got.has_value()) << got.error().Text();
  EXPECT_EQ(*got, line);
}

struct KeyCase {
  const char* name;
  std::string keys;
  std::string echo;  // what the terminal receives after the prompt
  std::string line;  // the line returned, when err is null
  const ErrorKind* err = nullptr;
};

// One line typed with the history {one, two}, from the prompt to the end of the line.
TEST(EditorTest, Keys) {
  // "abc" typed, then the cursor moved left twice: the cursor is before b.
  const std::string abcLL = "abc" + R("abc") + L(1) + R("abc") + L(2);
  // Two recalls redraw first the newest entry and then the oldest.
  const std::string upTwice = R("two") + R("one");
  // Plain typing at the end of the line echoes just the typed bytes, and any other change redraws
  // the whole line and moves the cursor back. Invalid UTF-8 becomes the replacement character EF
  // BF BD. "\xc3" announces two bytes and so swallows the A. End of input drops the partial line
  // but not its echo.
  const KeyCase cases[] = {
      {"insert inside the line", "abc" + kLeft + kLeft + "X\r", abcLL + R("aXbc") + L(2) + "\r\n", "aXbc"},
      {"Ctrl-A overstrikes", "abc" + kLeft + kLeft + "\x01X\r", abcLL + R("aXc") + L(1) + "\r\n", "aXc"},
      {"Ctrl-A twice inserts again", "ab" + kLeft + "\x01\x01X\r", "ab" + R("ab") + L(1) + R("aXb") + L(1) + "\r\n",
       "aXb"},
      {"overstrike at the end appends", "\x01" "ab\r", "ab\r\n", "ab"},
      {"overstrike of a two-byte character", "\xc3\xa9" + kLeft + "\x01x\r", "\xc3\xa9" + R("\xc3\xa9") + L(1) + R("x") +
       "\r\n", "x"},

      {"Ctrl-B recalls the newest entry", "x\x02\r", "x" + R("two") + "\r\n", "two"},
      {"ESC [ A recalls", "x" + kUp + "\r", "x" + R("two") + "\r\n", "two"},
      {"ESC O A recalls", "x\33OA\r", "x" + R("two") + "\r\n", "two"},
      {"a recalled entry is edited at its end", "\x02\x02!\r", upTwice + "!\r\n", "one!"},
      {"Up at the oldest entry does nothing", kUp + kUp + kUp + "\r", upTwice + "\r\n", "one"},
      {"ESC [ B goes to the newer entry", "x" + kUp + kUp + kDown + "\r", "x" + upTwice + R("two") + "\r\n", "two"},
      {"ESC O B goes to the newer entry", "x" + kUp + kUp + "\33OB\r", "x" + upTwice + R("two") + "\r\n", "two"},
      {"Down past the newest entry brings back the typed line", "x" + kUp + kDown + "\r", "x" + R("two") + R("x") +
       "\r\n", "x"},
      {"Down at the typed line does nothing", "x" + kDown + "\r", "x\r\n", "x"},

      {"Ctrl-C interrupts", "ab\x03", "ab" + kInterruptMark, "", &ErrInterrupt},
      {"Ctrl-Y interrupts", "ab\x19", "ab" + kInterruptMark, "", &ErrInterrupt},
      {"Ctrl-Z exits", "ab\x1a", "ab" + kExitMark, "", &ErrCtrlZ},

      {"Ctrl-D on an empty line ends input", "\x04", "\r\n", "", &ErrEndOfInput},
      {"Ctrl-D on a non-empty line does nothing", "ab\x04" "c\r", "abc\r\n", "abc"},

      {"Ctrl-E goes to the end", "abc" + kLeft + kLeft + "\x05Z\r", abcLL + R("abc") + "Z\r\n", "abcZ"},
      {"ESC [ F goes to the end", "abc" + kLeft + kLeft + "\33[FZ\r", abcLL + R("abc") + "Z\r\n", "abcZ"},
      {"ESC O F goes to the end", "abc" + kLeft + kLeft + "\33OFZ\r", abcLL + R("abc") + "Z\r\n", "abcZ"},
      {"ESC [ 4 ~ goes to the end", "abc" + kLeft + kLeft + "\33[4~Z\r", abcLL + R("abc") + "Z\r\n", "abcZ"},
      {"ESC [ 8 ~ goes to the end", "abc" + kLeft + kLeft + "\33[8~Z\r", abcLL + R("abc") + "Z\r\n", "abcZ"},

      {"ESC [ H goes to the start", "abc" + kHome + "Z\r", "abc" + R("abc") + L(3) + R("Zabc") + L(3) + "\r\n", "Zabc"},
      {"ESC O H goes to the start", "abc\33OHZ\r", "abc" + R("abc") + L(3) + R("Zabc") + L(3) + "\r\n", "Zabc"},
      {"ESC [ 1 ~ goes to the start", "abc\33[1~Z\r", "abc" + R("abc") + L(3) + R("Zabc") + L(3) + "\r\n", "Zabc"},
      {"ESC [ 7 ~ goes to the start", "abc\33[7~Z\r", "abc" + R("abc") + L(3) + R("Zabc") + L(3) + "\r\n", "Zabc"},
      {"start of an empty line moves nowhere", kHome + "\r", R("") + "\r\n", ""},

      {"ESC [ C moves right", "abc" + kHome + kRight + "Z\r",
       "abc" + R("abc") + L(3) + R("abc") + L(2) + R("aZbc") + L(2) + "\r\n", "aZbc"},
      {"ESC O C moves right", "abc" + kHome + "\33OCZ\r",
       "abc" + R("abc") + L(3) + R("abc") + L(2) + R("aZbc") + L(2) + "\r\n", "aZbc"},
      {"right at the end does nothing", "ab" + kRight + "\r", "ab\r\n", "ab"},
      {"ESC O D moves left", "ab\33ODZ\r", "ab" + R("ab") + L(1) + R("aZb") + L(1) + "\r\n", "aZb"},
      {"left at the start does nothing", "ab" + kHome + kLeft + "\r", "ab" + R("ab") + L(2) + "\r\n", "ab"},

      {"Backspace deletes before the cursor", "abc\x08\r", "abc" + R("ab") + "\r\n", "ab"},
      {"DEL deletes before the cursor", "abc" + kLeft + "\x7f\r", "abc" + R("abc") + L(1) + R("ac") + L(1) + "\r\n",
       "ac"},
      {"Backspace at the start does nothing", "ab" + kHome + "\x7f\r", "ab" + R("ab") + L(2) + "\r\n", "ab"},
      {"ESC [ 3 ~ deletes at the cursor", "abc" + kHome + kDel + "\r", "abc" + R("abc") + L(3) + R("bc") + L(2) +
       "\r\n", "bc"},
      {"delete at the end does nothing", "ab" + kDel + "\r", "ab\r\n", "ab"},

      {"Ctrl-K deletes to the end", "abc" + kLeft + kLeft + "\x0b\r", abcLL + R("a") + "\r\n", "a"},
      {"Ctrl-L redraws", "abc" + kLeft + "\x0c\r", "abc" + R("abc") + L(1) + R("abc") + L(1) + "\r\n", "abc"},
      {"Ctrl-U deletes to the start", "abc" + kLeft + "\x15\r", "abc" + R("abc") + L(1) + R("c") + L(1) + "\r\n", "c"},
      {"Ctrl-W deletes blanks and a word", "ab  cd  \x17\r", "ab  cd  " + R("ab  ") + "\r\n", "ab  "},
      {"Ctrl-W inside the line", "ab cd ef" + kLeft + kLeft + "\x17\r",
       "ab cd ef" + R("ab cd ef") + L(1) + R("ab cd ef") + L(2) + R("ab ef") + L(2) + "\r\n", "ab ef"},
      {"Ctrl-W at the start does nothing visible", "\x17\r", R("") + "\r\n", ""},

      {"LF ends the line", "ab\n", "ab\r\n", "ab"},
      {"Tab is a character", "a\tb\r", "a\tb\r\n", "a\tb"},
      {"other control bytes are ignored", std::string("a\0\x06\x0e\x1c\x1f" "b\r", 8), "ab\r\n", "ab"},
      {"ESC and a byte other than [ or O are dropped", "a\33xb\r", "ab\r\n", "ab"},
      {"unknown sequences are ignored", "a\33[5~\33[Z\33[1;5C\33O2Pb\r", "ab\r\n", "ab"},
      {"a sequence takes every byte up to its final one", "a\33[\x03" "Ab\r", "ab\r\n", "ab"},

      {"a two-byte character", "\xc3\xa9\r", "\xc3\xa9\r\n", "\xc3\xa9"},
      {"Backspace removes a two-byte character whole", "a\xc3\xa9\x7f\r", "a\xc3\xa9" + R("a") + "\r\n", "a"},
      {"three- and four-byte characters are one position each", "\xe2\x82\xac\xf0\x9f\x98\x80" + kLeft + kLeft + "X\r",
       "\xe2\x82\xac\xf0\x9f\x98\x80" + R("\xe2\x82\xac\xf0\x9f\x98\x80") + L(1) + R("\xe2\x82\xac\xf0\x9f\x98\x80") +
           L(2) + R("X\xe2\x82\xac\xf0\x9f\x98\x80") + L(2) + "\r\n",
       "X\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"an invalid sequence takes its announced bytes", "\xc3" "Ab\r", "\xef\xbf\xbd" "b\r\n", "\xef\xbf\xbd" "b"},
      {"a lone continuation byte", "\x80" "b\r", "\xef\xbf\xbd" "b\r\n", "\xef\xbf\xbd" "b"},
      {"an overlong form", "\xc0\x80\r", "\xef\xbf\xbd\r\n", "\xef\xbf\xbd"},

      {"end of input drops the partial line", "ab", "ab", "", &ErrEndOfInput},
      {"end of input after ESC", "ab\33", "ab", "", &ErrEndOfInput},
      {"end of input inside a sequence", "ab\33[1", "ab", "", &ErrEndOfInput},
      {"end of input inside a character", "ab\xe2\x82", "ab", "", &ErrEndOfInput},
  };
  // Each case gets a new editor with the history {one, two}, so cases cannot affect each other.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StringReader in(c.keys);
    StringWriter out;
    FakeConsole console;
    Editor e(in, out, console.Hook());
    e.History = {"one", "two"};
    expectLine(e.ReadLine("$ "), c.line, c.err);
    EXPECT_EQ(out.Text(), "$ " + c.echo);
    // Raw mode is entered and left exactly once per line, also when the line ends in an error.
    EXPECT_EQ(console.raws, 1);
    EXPECT_EQ(console.restores, 1);
  }
}

// Several lines read by one editor: what each returns and the history they leave.
struct SessionCase {
  const char* name;
  std::string keys;
  std::vector<std::string> lines;  // the lines returned, then end of input
  std::vector<std::string> history;
};

// Per these cases, a blank line, a line of only blanks and a repeat of the newest entry are not
// stored. CR LF and LF CR LF do not make an extra empty line, but CR CR and LF LF do.
TEST(EditorTest, Sessions) {
  const SessionCase cases[] = {
      {"CR LF ends one line", "one\r\ntwo\r\n", {"one", "two"}, {"one", "two"}},
      {"CR CR ends two lines", "a\r\rb\r", {"a", "", "b"}, {"a", "b"}},
      {"LF LF ends two lines", "a\n\nb\n", {"a", "", "b"}, {"a", "b"}},
      {"an LF after an LF-ended line is kept", "a\n\r\nb\n", {"a", "", "b"}, {"a", "b"}},
      {"a repeat of the newest entry is stored once", "a\ra\rb\ra\r", {"a", "a", "b", "a"}, {"a", "b", "a"}},
      {"blank lines are not stored", "a\r \t \r\r", {"a", " \t ", ""}, {"a"}},
      {"Up at the first prompt does nothing", "ab\x02" "c\r", {"abc"}, {"abc"}},
      {"Up, Up, Down, Down returns to the typed line", "one\rtwo\rnew" + kUp + kUp + kDown + kDown + "\r",
       {"one", "two", "new"}, {"one", "two", "new"}},
      {"editing a recalled line leaves its entry", "one\r" + kUp + "\x7f\r", {"one", "on"}, {"one", "on"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StringReader in(c.keys);
    StringWriter out;
    FakeConsole console;
    Editor e(in, out, console.Hook());
    for (const auto& want : c.lines) expectLine(e.ReadLine("$ "), want, nullptr);
    // After the listed lines, the input is used up and ReadLine reports end of input.
    expectLine(e.ReadLine("$ "), "", &ErrEndOfInput);
    EXPECT_EQ(e.History, c.history);
    // Every raw entry, including the one for the final failed read, must be paired with a restore.
    EXPECT_EQ(console.raws, console.restores);
  }
}

TEST(EditorTest, WalkingTheHistoryRedrawsEachEntry) {
  StringReader in("one\rtwo\rnew" + kUp + kUp + kDown + kDown + "\r");
  StringWriter out;
  FakeConsole console;
  Editor e(in, out, console.Hook());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(e.ReadLine("$ ").has_value());
  // Lines typed straight through echo without redraws. Each history step redraws the line once,
  // and the last Down brings back "new".
  EXPECT_EQ(out.Text(), "$ one\r\n$ two\r\n$ new" + R("two") + R("one") + R("two") + R("new") + "\r\n");
}

// Input that is not a console: no prompt, no echo, no editing, no raw mode.
TEST(EditorTest, PlainReading) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
    const ErrorKind* err;
  };
  const Case cases[] = {
      {"LF", "ab\n", "ab", nullptr},
      {"CR LF", "ab\r\n", "ab", nullptr},
      {"keys are not interpreted", "ab\x7f\33[D\x03\n", "ab\x7f\33[D\x03", nullptr},
      {"a last line without LF", "ab", "ab", nullptr},
      {"Ctrl-Z alone", "\x1a\n", "", &ErrCtrlZ},
      {"Ctrl-Z alone with CR LF", "\x1a\r\n", "", &ErrCtrlZ},
      {"Ctrl-Z inside a line is text", "a\x1a\n", "a\x1a", nullptr},
      {"nothing", "", "", &ErrEndOfInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StringReader in(c.keys);
    StringWriter out;
    // A null RawMode makes the editor read plainly.
    Editor e(in, out, nullptr);
    expectLine(e.ReadLine("$ "), c.line, c.err);
    // Nothing is written, not even the prompt.
    EXPECT_EQ(out.Text(), "");
  }
}

TEST(EditorTest, PlainLinesAreKeptInTheHistory) {
  StringReader in("a\na\n\nb\n");
  StringWriter out;
  Editor e(in, out, nullptr);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(e.ReadLine("$ ").has_value());
  // The plain-read lines are stored by the same rules: the repeated "a" and the empty line are
  // left out.
  EXPECT_EQ(e.History, (std::vector<std::string>{"a", "b"}));
}

// A console that refuses raw mode is read plainly, with the prompt but without echo.
TEST(EditorTest, RefusedRawModeReadsPlainly) {
  StringReader in("ab\x7f\n\x1a\n");
  StringWriter out;
  FakeConsole console;
  console.refuse = true;
  Editor e(in, out, console.Hook());
  // Without raw mode, DEL is kept as text instead of deleting.
  expectLine(e.ReadLine("$ "), "ab\x7f", nullptr);
  expectLine(e.ReadLine("_$ "), "", &ErrCtrlZ);
  // Both prompts are written, but no typed bytes are echoed.
  EXPECT_EQ(out.Text(), "$ _$ ");
  // Raw mode was never entered, so there is nothing to restore.
  EXPECT_EQ(console.restores, 0);
}

// The LF of a CR LF is dropped even when the next line is read plainly.
TEST(EditorTest, AfterCRCarriesIntoPlainReading) {
  StringReader in("a\r\nb\n");
  StringWriter out;
  FakeConsole console;
  Editor e(in, out, console.Hook());
  expectLine(e.ReadLine("$ "), "a", nullptr);
  console.refuse = true;
  // If "\n" were not dropped here, this read would return an empty line instead of "b".
  expectLine(e.ReadLine("$ "), "b", nullptr);
}

TEST(EditorTest, ReadFailures) {
  struct Case {
    const char* name;
    std::string before;  // bytes read before the failure
    bool console;
    std::vector<std::string> lines;  // then end of input
  };
  // The edited cases show a read failure reported as end of input, with the unfinished line lost.
  // In plain reading, bytes read before the failure still come back as a last line.
  const Case cases[] = {
      {"edited: a failure mid-line drops the line", "a\rbc", true, {"a"}},
      {"edited: a failure inside a sequence", "\33[", true, {}},
      {"plain: a failure with nothing read", "a\n", false, {"a"}},
      {"plain: a failure after part of a line gives that part", "a\nbc", false, {"a", "bc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FailingReader in(c.before);
    StringWriter out;
    FakeConsole console;
    Editor e(in, out, c.console ? console.Hook() : nullptr);
    for (const auto& want : c.lines) expectLine(e.ReadLine("$ "), want, nullptr);
    expectLine(e.ReadLine("$ "), "", &ErrEndOfInput);
    // Without a console the hook is null and both counts stay 0, so the check still holds.
    EXPECT_EQ(console.raws, console.restores);
  }
}

// Bytes typed ahead of the end of a line stay in the shared buffer.
TEST(EditorTest, TypedAheadBytesStayInTheInput) {
  StringReader in("a\rXY");
  StringWriter out;
  FakeConsole console;
  Editor e(in, out, console.Hook());
  expectLine(e.ReadLine("$ "), "a", nullptr);
  // Input() exposes the buffer the editor reads from. The line ended at CR, so X is still unread.
  auto x = e.Input().ReadByte();
  ASSERT_TRUE(x.has_value());
  EXPECT_EQ(*x, 'X');
}

TEST(EditorTest, Raw) {
  StringReader in("");
  StringWriter out;
  Editor plain(in, out, nullptr);
  // Without a hook, Raw succeeds with a restore function that can be called safely.
  auto none = plain.Raw();
  ASSERT_TRUE(none.has_value());
  (*none)();

  FakeConsole console;
  Editor e(in, out, console.Hook());
  auto restore = e.Raw();
  ASSERT_TRUE(restore.has_value());
  EXPECT_EQ(console.raws, 1);
  (*restore)();
  EXPECT_EQ(console.restores, 1);

  console.refuse = true;
  // A refusal is passed through with the console's own error kind.
  auto refused = e.Raw();
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().Is(ErrRefused));
}

}  // namespace
}  // namespace korvane::lineedit

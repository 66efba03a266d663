// Editing and undo through key events: text, cursor, selection and modified state after
// each sequence.
#include <gtest/gtest.h>

#include "events.h"

namespace quendrix {
namespace {

using testing::Rig;

// One table row: the starting text, the keys typed, then the text, cursor, modified flag and
// selected text expected afterwards; selection defaults to the empty string, which is what check
// compares against when no selection should remain.
struct Case {
  const char* name;
  const char* text;
  const char* keys;
  const char* want;
  Editor::Pos cursor;
  bool modified;
  const char* selection = "";
};

// Runs one row on a fresh Rig whose Options carry both keys and keysSet, so the row is played
// under the key set passed in. The ASSERT on Do only returns from check, so the calling loop still
// goes on to the next row.
void check(const Case& c, KeyMode mode) {
  // Tags every failure below with the row's name, since all rows share these few EXPECT lines.
  SCOPED_TRACE(c.name);
  Options o;
  o.keys = mode;
  o.keysSet = true;
  Rig r(c.text, o);
  ASSERT_TRUE(r.Do(c.keys));
  EXPECT_EQ(r.ed.Text(), c.want);
  EXPECT_EQ(r.ed.Cursor(), c.cursor);
  EXPECT_EQ(r.ed.Modified(), c.modified);
  EXPECT_EQ(r.ed.Selection(), c.selection);
}

// Rows for the default key set, including moves into virtual space past a line's end. For example,
// in "tab without selection", the text "ab" leaves the cursor at column 2 after End; Tab pads with
// 6 spaces up to the stop at 8, and x lands there, so the cursor ends at {9, 0}.
TEST(Editing, ModernKeys) {
  // In the shift+tab row, the 10 leading spaces lose 8 (one tab stop) and keep 2; the line with a
  // single space loses just that one.
  const Case cases[] = {
      {"typing past the end pads", "ab", "<End><Right><Right>x", "ab  x", {5, 0}, true},
      {"moving past the end changes nothing", "ab", "<End><Right><Right>", "ab", {4, 0}, false},
      {"backspace in virtual space only moves", "ab", "<End><Right><Right><BS>", "ab", {3, 0}, false},
      {"delete in virtual space pads and joins", "ab\ncd", "<End><Right><Del>", "ab cd", {3, 0}, true},
      {"enter in leading spaces indents by the index", "    abc", "<Right><Right><Enter>", "  \n    abc", {2, 1}, true},
      {"enter never copies tabs", "\tabc", "<End><Enter>", "\tabc\n", {0, 1}, true},
      {"enter keeps the indentation", "  ab", "<End><Enter>x", "  ab\n  x", {3, 1}, true},
      {"ctrl+enter moves to the next line start", "ab\ncd", "<End><C-Enter>", "ab\ncd", {0, 1}, false},
      {"selection across lines deletes whole lines", "l0\nline1xx\nline2xx\nline3xx\nl4",
       "<Down><Right><Right><Right><Right><Right><S-Down><S-Down><S-Left><S-Left><Del>", "l0\nline3xx\nl4", {0, 1}, true},
      {"select all then delete leaves one line", "a\nb\nc", "<C-a><Del>", "", {0, 0}, true},
      {"select all in a one-line text is a line selection", "abc", "<C-a><C-c><End><C-v>", "abc\nabc", {0, 1}, true},
      {"tab indents a line selection and keeps it", "a\n\nb\nc", "<S-Down><S-Down><S-Down><Tab>",
       "        a\n\n        b\nc", {0, 3}, true, "        a\n\n        b\n"},
      {"shift+tab removes at most a tab stop of spaces", "          a\n b\nc", "<S-Down><S-Down><S-Tab>",
       "  a\nb\nc", {0, 2}, true, "  a\nb\n"},
      {"tab without selection types spaces to the stop", "ab", "<End><Tab>x", "ab      x", {9, 0}, true},
      {"tab in overstrike only moves", "ab", "<Ins><End><Tab>", "ab", {8, 0}, false},
      {"overstrike replaces", "abc", "<Ins>XY", "XYc", {2, 0}, true},
      {"backspace joins lines", "ab\ncd", "<Down><BS>", "abcd", {2, 0}, true},
      {"backspace removes a wide character whole", "a\u4e00b", "<End><Left><BS>", "ab", {1, 0}, true},
      {"backspace at the start of the text does nothing", "ab", "<BS>", "ab", {0, 0}, false},
      {"delete at the end of the text does nothing", "ab", "<C-End><Del>", "ab", {2, 0}, false},
      {"ctrl+t deletes the word and its spaces", "foo  bar", "<C-t>", "bar", {0, 0}, true},
      {"ctrl+t on a non-word deletes it and the spaces", "-  bar", "<C-t>", "bar", {0, 0}, true},
      {"a wide character is one step", "\u4e00x", "<Right>", "\u4e00x", {2, 0}, false},
      {"left never stops inside a wide character", "\u4e00x", "<End><Left><Left>", "\u4e00x", {0, 0}, false},
      {"up and down keep the wanted column", "abcdef\nab\nabcdef", "<End><Down><Down>", "abcdef\nab\nabcdef", {6, 2}, false},
      {"down snaps to a tab start", "abcdef\n\tx", "<Right><Right><Right><Down>", "abcdef\n\tx", {0, 1}, false},
      {"ctrl+right goes to the next word start", "foo bar_baz  qux", "<C-Right><C-Right>", "foo bar_baz  qux", {13, 0}, false},
      {"ctrl+right crosses lines", "foo\n  bar", "<End><C-Right>", "foo\n  bar", {2, 1}, false},
      {"ctrl+right at the end of the text", "foo", "<End><C-Right>", "foo", {3, 0}, false},
      {"ctrl+left crosses lines", "foo\n  bar", "<Down><Right><Right><C-Left>", "foo\n  bar", {0, 0}, false},
      {"home goes to the first non-blank", "   ab", "<End><Home>", "   ab", {3, 0}, false},
      {"cut line on the only line, paste puts it above", "hello", "<C-k>y<C-v>", "hello\n", {0, 1}, true},
      {"copy and paste inside a line", "hello world", "<S-Right><S-Right><C-c><End><C-v>", "hello worldhe", {13, 0}, true},
      {"cut a part of a line", "hello", "<S-End><C-x>", "", {0, 0}, true},
      {"typing replaces the selection", "hello", "<S-Right><S-Right>J", "Jllo", {1, 0}, true},
      {"shift+delete cuts and shift+insert pastes", "abc", "<S-Right><S-Del><End><S-Ins>", "bca", {3, 0}, true},
      {"whole lines go above the cursor line whatever its column", "ab\ncd\nXY", "<S-Down><S-Down><C-x><Right><C-v>",
       "ab\ncd\nXY", {0, 2}, true},
      {"marks are set and visited", "a\nb\nc", "<Down><Down><Right><C-k>1<C-Home><A-1>", "a\nb\nc", {1, 2}, false},
      {"an unset mark does nothing", "a\nb", "<Down><A-2>", "a\nb", {0, 1}, false},
      {"ctrl+k then an arrow cancels the prefix", "ab", "<C-k><Right>", "ab", {0, 0}, false},
      {"f1 leaves a pending prefix pending", "a\nb", "<Down><C-k><F1><Esc>1<Up><A-1>", "a\nb", {0, 1}, false},
      {"ctrl+d moves right as in the other key set", "ab", "<C-d>", "ab", {1, 0}, false},
      {"pgdn and shift extend by a page", "a\nb\nc", "<S-PgDn>", "a\nb\nc", {0, 2}, false, "a\nb\n"},
      {"ctrl+shift+home selects back to the start", "ab\ncd", "<C-End><C-S-Home>", "ab\ncd", {0, 0}, false, "ab\n"},
  };
  for (const auto& c : cases) check(c, KeyMode::Modern);
}

// The same checks under KeyMode::WordStar, where several Ctrl letters mean other things: Ctrl+V
// toggles overstrike here, and Ctrl+K Y does nothing.
TEST(Editing, WordStarKeys) {
  const Case cases[] = {
      {"ctrl+s ctrl+d ctrl+e ctrl+x move", "abc\ndef", "<C-d><C-d><C-s><C-x><C-e><C-x>", "abc\ndef", {1, 1}, false},
      {"ctrl+a and ctrl+f move by words", "foo bar baz", "<C-f><C-f><C-a>", "foo bar baz", {4, 0}, false},
      {"ctrl+g deletes and ctrl+h backspaces", "abcd", "<C-d><C-g><C-h>", "cd", {0, 0}, true},
      {"ctrl+y cuts the line", "a\nb\nc", "<C-x><C-y>", "a\nc", {0, 1}, true},
      {"ctrl+n splits without moving", "abcd", "<C-d><C-d><C-n>", "ab\ncd", {2, 0}, true},
      {"ctrl+q y cuts to the end of the line", "abcd", "<C-d><C-q>y<C-q>s", "a", {0, 0}, true},
      {"ctrl+q d and ctrl+q s", "abcd", "<C-q>d", "abcd", {4, 0}, false},
      {"ctrl+q x goes to the last line shown", "a\nb\nc", "<C-q>x", "a\nb\nc", {0, 2}, false},
      {"ctrl+k digit and ctrl+q digit are marks", "ab\ncd", "<C-x><C-d><C-k>0<C-e><C-q>0", "ab\ncd", {1, 1}, false},
      {"ctrl+k y is not a wordstar key", "ab", "<C-k>y", "ab", {0, 0}, false},
      {"ctrl+p ctrl+a types code 1", "", "<C-p><C-a>", "\x01", {1, 0}, true},
      {"ctrl+p types the next character unchanged", "", "<C-p>x", "x", {1, 0}, true},
      {"ctrl+v toggles overstrike", "abc", "<C-v>XY", "XYc", {2, 0}, true},
      {"alt+letters are not keys here", "ab", "<A-1>", "ab", {0, 0}, false},
      {"alt+backspace undoes and shift+alt+backspace redoes", "", "ab<A-BS><S-A-BS>", "ab", {2, 0}, true},
  };
  for (const auto& c : cases) check(c, KeyMode::WordStar);
}

// Undo grouping, played under the default key set. In the 45-character rows, typing is stored as a
// step of 40 and a step of 5. The first undo removes only the last 5, which leaves 40 characters,
// the cursor at {40, 0} and the text still modified.
TEST(Undo, GroupsRunsOfTypingBackspaceAndDelete) {
  const Case cases[] = {
      {"typing is one step", "", "abc<C-z>", "", {0, 0}, false},
      {"45 characters need two steps (40 and 5)", "", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx<C-z>", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", {40, 0}, true},
      {"and the second step takes the rest", "", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx<C-z><C-z>", "", {0, 0}, false},
      {"a cursor move ends the group", "", "ab<Left>c<C-z>", "ab", {1, 0}, true},
      {"backspace runs are one step", "abc", "<End><BS><BS><BS><C-z>", "abc", {3, 0}, false},
      {"backspace then delete are two steps", "abcd", "<End><Left><BS><Del><C-z>", "abd", {2, 0}, true},
      {"shift+delete is a step of its own", "abcd", "<S-Right><S-Del><Del><C-z>", "bcd", {0, 0}, true},
      {"undo then redo", "", "abc<C-z><C-y>", "abc", {3, 0}, true},
      {"ctrl+shift+z redoes", "", "abc<C-z><C-S-z>", "abc", {3, 0}, true},
      {"typing after undo drops the redo", "", "ab<Left>c<C-z>d<C-y>", "adb", {2, 0}, true},
      {"undo with nothing to undo", "abc", "<C-z>", "abc", {0, 0}, false},
      {"enter is a step of its own", "", "ab<Enter>cd<C-z><C-z>", "ab", {2, 0}, true},
  };
  for (const auto& c : cases) check(c, KeyMode::Modern);
}

// Walks the stacks by hand: undoing back to the loaded text clears Modified, redo sets it again,
// and SetText empties both stacks.
TEST(Undo, StacksAndModifiedState) {
  Rig r("abc");
  EXPECT_FALSE(r.ed.CanUndo());
  ASSERT_TRUE(r.Do("x"));
  EXPECT_TRUE(r.ed.CanUndo());
  EXPECT_TRUE(r.ed.Modified());
  ASSERT_TRUE(r.Do("<C-z>"));
  EXPECT_FALSE(r.ed.Modified());
  EXPECT_TRUE(r.ed.CanRedo());
  ASSERT_TRUE(r.Do("<C-y>"));
  EXPECT_TRUE(r.ed.Modified());
  // Undoing and then typing y throws away the redo entry that the undo had just made.
  ASSERT_TRUE(r.Do("<C-z>y"));
  EXPECT_FALSE(r.ed.CanRedo());
  // Called outside Do, so no events run; it works as a fresh load of the text.
  r.ed.SetText("new");
  EXPECT_FALSE(r.ed.CanUndo());
  EXPECT_FALSE(r.ed.CanRedo());
  EXPECT_FALSE(r.ed.Modified());
}

// Two undos drain the stack because the oldest step, typing a, was dropped to stay under the
// limit. Redo then brings back b and c, and the third Ctrl+Y finds nothing left.
TEST(Undo, BigTextsDropTheOldestSteps) {
  // Three snapshots of 350,001 lines pass the limit of 1,048,576 stored lines.
  std::string text(350000, '\n');
  Rig r(text);
  // The cursor keeps its column in virtual space on the empty lines below, so b is typed after one
  // pad space and c after two. That gives the expected "a\n b\n  c\n".
  ASSERT_TRUE(r.Do("a<Down>b<Down>c<C-z><C-z>"));
  EXPECT_FALSE(r.ed.CanUndo());
  ASSERT_TRUE(r.Do("<C-y><C-y><C-y>"));
  EXPECT_EQ(r.ed.Text().substr(0, 9), "a\n b\n  c\n");
}

// Each key below would change the text or the clipboard. Each must leave the text, the modified
// flag, the undo stack and the clipboard as they were, and put the message on row 24, the bottom
// row of the default 25-row screen.
TEST(ReadOnly, EveryChangeIsTakenBack) {
  Options o;
  o.readOnly = true;
  const char* keys[] = {"x", "<Enter>", "<Del>", "<C-k>y", "<C-a><C-x>", "<Tab>"};
  for (const char* k : keys) {
    SCOPED_TRACE(k);
    Rig r("abc\ndef", o);
    ASSERT_TRUE(r.Do("<Right>"));
    // Taken before the refused key, so a refused cut (Ctrl+A Ctrl+X) is shown not to have filled
    // the clipboard.
    std::string clip = r.ed.ClipboardText();
    ASSERT_TRUE(r.Do(k));
    EXPECT_EQ(r.ed.Text(), "abc\ndef");
    EXPECT_FALSE(r.ed.Modified());
    EXPECT_FALSE(r.ed.CanUndo());
    EXPECT_EQ(r.ed.ClipboardText(), clip);
    EXPECT_EQ(r.ed.Message(), "File is read-only");
    EXPECT_NE(r.Row(24).find("File is read-only"), std::string::npos);
  }
  // Commands that only read go on working: the selected first line is copied, and the cursor moves
  // to the end of the second line.
  Rig r("abc\ndef", o);
  ASSERT_TRUE(r.Do("<S-Down><C-c><Down><End>"));
  EXPECT_EQ(r.ed.ClipboardText(), "abc\n");  // copying and moving still work
  EXPECT_EQ(r.ed.Cursor(), (Editor::Pos{3, 1}));
}

// A host clipboard that keeps its text and can be told to fail.
class FakeClipboard final : public Clipboard {
 public:
  // Returns kFail while fail is set; otherwise returns the last text stored, whether Set put it
  // there or the test wrote it directly.
  duzevavad::Result<std::string> Get() override {
    if (fail) return duzevavad::Error(kFail);
    return text;
  }
  // Counts every call, failed ones included, before checking fail; a failing Set leaves text
  // untouched.
  duzevavad::Result<void> Set(std::string_view t) override {
    ++sets;
    if (fail) return duzevavad::Error(kFail);
    text = t;
    return {};
  }
  // Its text is what the editor appends to its own message when a host call fails (see the third
  // block below).
  static constexpr duzevavad::ErrorKind kFail{"no clipboard here"};
  std::string text;
  bool fail = false;
  int sets = 0;
};

// Options.clipboard points the editor at the fake host clipboard; each block makes a new Rig over
// the same host object.
TEST(Clipboard, HostClipboard) {
  FakeClipboard host;
  Options o;
  o.clipboard = &host;
  {
    Rig r("one\ntwo", o);
    ASSERT_TRUE(r.Do("<S-Down><C-c><Down><C-v>"));  // same text on both: whole lines stay whole lines
    EXPECT_EQ(host.text, "one\n");
    EXPECT_EQ(r.ed.Text(), "one\none\ntwo");
  }
  {
    // Set before the copy only to be overwritten by it: after Ctrl+C the host holds "a".
    host.text = "x\r\ny\rz\x01\xc2\x85";
    Rig r("ab", o);
    ASSERT_TRUE(r.Do("<S-Right><C-c>"));
    // Writing it again makes the host text differ from the last copy. The paste turns CR LF and
    // lone CR into line breaks and drops the trailing control characters, which leaves the cursor
    // after z at {1, 2}.
    host.text = "x\r\ny\rz\x01\xc2\x85";  // other text: pasted as ordinary text, cleaned
    ASSERT_TRUE(r.Do("<End><C-v>"));
    EXPECT_EQ(r.ed.Text(), "abx\ny\nz");
    EXPECT_EQ(r.ed.Cursor(), (Editor::Pos{1, 2}));
  }
  {
    // With the host failing, the copy still fills the editor's own clipboard with "a", which the
    // paste then uses. The message is cleared rather than repeated.
    host.fail = true;
    Rig r("ab", o);
    ASSERT_TRUE(r.Do("<S-Right><C-c>"));
    EXPECT_EQ(r.ed.Message(), "The computer's clipboard can't be used: no clipboard here");
    ASSERT_TRUE(r.Do("<End><C-v>"));  // falls back to the internal clipboard, no second message
    EXPECT_EQ(r.ed.Text(), "aba");
    EXPECT_EQ(r.ed.Message(), "");
  }
}

// The host text is 1 MiB minus one byte of 'a' plus one two-byte character, one byte over 1 MiB in
// all. The cut drops that character whole instead of splitting it, leaving (1 << 20) - 1 bytes.
TEST(Clipboard, OversizedHostTextIsCutAtACharacterBoundary) {
  FakeClipboard host;
  host.text = std::string((1 << 20) - 1, 'a') + "\xc3\xa9";  // the last character would pass 1 MiB
  Options o;
  o.clipboard = &host;
  Rig r("", o);
  ASSERT_TRUE(r.Do("<C-v>"));
  EXPECT_EQ(r.ed.Text().size(), static_cast<size_t>((1 << 20) - 1));
}

}  // namespace
}  // namespace quendrix

// Normal-mode commands, motions, operators, registers, repeat and insert mode, as
// tables of key sequences with the text, cursor and message they leave.
#include <gtest/gtest.h>

#include "harness.h"

namespace corrik {
namespace {

using testing::Harness;

using Case = testing::KeyCase;

void runCases(const std::vector<Case>& cases, void (*setup)(Options&) = nullptr) { testing::RunKeyCases(cases, setup); }

// Twelve lines, l0 to l11, so each line's text names its index; G and 99G both end on index 11.
const char kLines[] = "l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11";

// Worked: "$05l" moves to the end, 0 goes to column 0 because no count precedes it, then 5l
// reaches column 5; "50%" on seven lines lands on the fourth line, index 3; "9|" on "a\tbc" aims
// at screen column 9, the b, since the tab runs from column 1 to 8.
TEST(MotionTest, CountsAndLineMotions) {
  runCases({
      {"10j moves ten lines", kLines, "10j", kLines, {10, 0}},
      {"0 alone is a motion", "abcdef", "$0", "abcdef", {0, 0}},
      {"0 then 5 is a motion and a count", "abcdefgh", "$05l", "abcdefgh", {0, 5}},
      {"j at the last line", "a\nb", "jj", "a\nb", {1, 0}},
      {"k, -, + and Enter", kLines, "5jk-+<CR>", kLines, {5, 0}},
      {"_ with a count", "a\n  b\nc", "2_", "a\n  b\nc", {1, 2}},
      {"G without and with a count", kLines, "G", kLines, {11, 0}},
      {"3G", kLines, "3G", kLines, {2, 0}},
      {"99G stops at the end", kLines, "99G", kLines, {11, 0}},
      {"gg and 4gg", kLines, "G4gg", kLines, {3, 0}},
      {"g with another key", kLines, "jgx", kLines, {1, 0}},
      {"% with a count of 50 on seven lines", "1\n2\n3\n4\n5\n6\n7", "50%", "1\n2\n3\n4\n5\n6\n7", {3, 0}},
      {"j through a short line keeps the column", "abcdef\nab\nabcdef", "4ljj", "abcdef\nab\nabcdef", {2, 4}},
      {"after $, j goes to the ends", "abcdef\nab\nabcdefg", "$jj", "abcdef\nab\nabcdefg", {2, 6}},
      {"j aims at the screen column past a tab", "\tx\nabcdefghijk", "$j", "\tx\nabcdefghijk", {1, 10}},
      {"the first non-blank", "   abc", "$^", "   abc", {0, 3}},
      {"| goes to a screen column", "a\tbc", "9|", "a\tbc", {0, 2}},
  });
}

// Worked: on "a x x x", tx stops at 1 before the x at 2; ; then skips that x, which would keep it
// in place, and stops at 3. "fz" finds nothing, and ; repeating it stays at 0.
TEST(MotionTest, Characters) {
  runCases({
      {"l at the last character does nothing", "ab", "$l", "ab", {0, 1}},
      {"dl there deletes it", "ab", "$dl", "a", {0, 0}},
      {"h at column 0", "ab", "h", "ab", {0, 0}},
      {"3h stops at column 0", "abcd", "$3h", "abcd", {0, 0}},
      {"space and backspace", "abcd", "  <BS>", "abcd", {0, 1}},
      {"$ with a count", "ab\ncde\nf", "2$", "ab\ncde\nf", {1, 2}},
      {"f and ;", "a.b.c.d", "f.;", "a.b.c.d", {0, 3}},
      {"2f", "a.b.c.d", "2f.", "a.b.c.d", {0, 3}},
      {"F and ,", "a.b.c.d", "$F.,", "a.b.c.d", {0, 5}},
      {"t stops short", "abcx", "tx", "abcx", {0, 2}},
      {"t; moves on past a neighbour", "a x x x", "tx;", "a x x x", {0, 3}},
      {"T", "x abc", "$Tx", "x abc", {0, 1}},
      {"f with too few matches", "a.b", "2f.", "a.b", {0, 0}},
      {"; after a failed find still repeats it", "ab.c.", "fz;", "ab.c.", {0, 0}},
      {"f then Escape", "abc", "f<Esc>", "abc", {0, 0}},
      {"% to the partner and back", "(a[b]c)", "%", "(a[b]c)", {0, 6}},
      {"% from the inside", "(a[b]c)", "l%", "(a[b]c)", {0, 4}},
      {"% over lines", "f(x,\n  y)", "%", "f(x,\n  y)", {1, 3}},
      {"% without a bracket", "abc", "%", "abc", {0, 0}},
  });
}

// w stops at punctuation, W only at blanks, and an empty line counts as a word for w.
TEST(MotionTest, Words) {
  runCases({
      {"w over punctuation", "foo.bar baz", "w", "foo.bar baz", {0, 3}},
      {"W over punctuation", "foo.bar baz", "W", "foo.bar baz", {0, 8}},
      {"w to the next line", "foo\n  bar", "w", "foo\n  bar", {1, 2}},
      {"w stops on an empty line", "foo\n\nbar", "w", "foo\n\nbar", {1, 0}},
      {"w on the last character of the text", "foo bar", "$w", "foo bar", {0, 6}},
      {"3w", "a b c d e", "3w", "a b c d e", {0, 6}},
      {"b", "foo bar", "$b", "foo bar", {0, 4}},
      {"b to the previous line", "foo\nbar", "jb", "foo\nbar", {0, 0}},
      {"b at the start", "foo", "b", "foo", {0, 0}},
      {"B", "x foo.bar", "$B", "x foo.bar", {0, 2}},
      {"e", "foo bar", "e", "foo bar", {0, 2}},
      {"e from a word end", "foo bar", "ee", "foo bar", {0, 6}},
      {"E", "foo.bar baz", "E", "foo.bar baz", {0, 6}},
      {"e at the end of the text", "foo", "$e", "foo", {0, 2}},
  });
}

TEST(MotionTest, WindowAndScrolling) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "l" + std::to_string(i) + (i < 39 ? "\n" : "");
  // The harness screen has 10 rows: nine text rows and the status line.
  runCases({
      {"H", text, "H", text, {0, 0}},
      {"L", text, "L", text, {8, 0}},
      {"3L", text, "3L", text, {6, 0}},
      {"M", text, "M", text, {4, 0}},
      {"page forward", text, "<C-f>", text, {7, 0}},
      {"two pages forward", text, "2<PgDn>", text, {14, 0}},
      {"page back", text, "<C-f><C-f><C-b>", text, {14, 0}},
      {"half page down", text, "<C-d>", text, {4, 0}},
      {"half page with a count", text, "3<C-d><C-d>", text, {6, 0}},
      {"half page up", text, "G<C-u>", text, {35, 0}},
      {"Ctrl-E pulls the cursor along", text, "3<C-e>", text, {3, 0}},
      {"Ctrl-Y", text, "G<C-y>", text, {38, 0}},
  });
}

// Worked: "d2w" from the first non-blank of "  foo" to the start of "bar" deletes whole lines;
// from the last character of "x foo" it takes that character and the empty line, leaving "x fo"
// and "bar". "lcw" on the blanks of "a   b" removes them all, as dw would.
TEST(OperatorTest, DeleteChangeYank) {
  runCases({
      {"dd", "a\nb\nc", "jdd", "a\nc", {1, 0}},
      {"dd on the last line", "a\nb\nc", "Gdd", "a\nb", {1, 0}},
      {"dj on the last line", "a\nb", "jdj", "a\nb", {1, 0}},
      {"3dd", "a\nb\nc\nd", "3dd", "d", {0, 0}},
      {"d2j", "a\nb\nc\nd", "d2j", "d", {0, 0}},
      {"dw", "foo bar", "dw", "bar", {0, 0}},
      {"dw on the last word", "foo bar", "wdw", "foo ", {0, 3}},
      {"dw does not join lines", "foo bar\nbaz", "wdw", "foo \nbaz", {0, 3}},
      {"de", "foo bar", "de", " bar", {0, 0}},
      {"d$ and D", "foo bar", "wD", "foo ", {0, 3}},
      {"x and 3x", "abcdef", "x3x", "ef", {0, 0}},
      {"x on an empty line", "", "x", "", {0, 0}},
      {"X", "abc", "$X", "ac", {0, 1}},
      {"dfx", "abcxd", "dfx", "d", {0, 0}},
      {"dtx", "abcxd", "dtx", "xd", {0, 0}},
      {"d%", "a(b)c", "ld%", "ac", {0, 1}},
      {"dG linewise", "a\nb\nc", "jdG", "a", {0, 0}},
      {"db", "foo bar", "$db", "foo r", {0, 4}},
      {"d2w from the first non-blank to the start of a later line is linewise", "  foo\n\nbar", "^d2w", "bar", {0, 0}},
      {"d2w to the start of a later line from mid-line stops at a line end", "x foo\n\nbar", "$d2w", "x fo\nbar", {0, 3}},
      {"d2w with the count after the operator", "a b c d", "d2w", "c d", {0, 0}},
      {"cw", "foo bar", "cwxy<Esc>", "xy bar", {0, 1}},
      {"cw on a word's last character", "foo bar", "llcwX<Esc>", "foX bar", {0, 2}},
      {"cw on blanks works like dw", "a   b", "lcwX<Esc>", "aXb", {0, 1}},
      {"cc", "a\nbcd\ne", "jccx<Esc>", "a\nx\ne", {1, 0}},
      {"C", "foo bar", "wCx<Esc>", "foo x", {0, 4}},
      {"S", "foo", "Sbar<Esc>", "bar", {0, 2}},
      {"s", "foo", "sx<Esc>", "xoo", {0, 0}},
      {"s on an empty line", "", "sab<Esc>", "ab", {0, 1}},
      {"yw leaves the text", "foo bar", "wyw", "foo bar", {0, 4}},
      {"yy then p", "a\nb", "yyp", "a\na\nb", {1, 0}},
      {"Y then P", "a\nb", "jYP", "a\nb\nb", {1, 0}},
      {"y with a backward motion moves to its start", "foo bar", "$yb", "foo bar", {0, 4}},
      {"an operator then Escape", "abc", "d<Esc>", "abc", {0, 0}},
      {"an operator with a key that is no motion", "abc", "dz", "abc", {0, 0}},
  });
}

// shiftWidth is 4. ">>" on "\tx" moves the text from column 8 to 12, stored as a tab and four
// blanks with the cursor at index 5. "3rx" needs three characters from the cursor, so with two
// left nothing changes. J puts two blanks after a period and none before ")".
TEST(OperatorTest, PutJoinReplaceToggleShift) {
  runCases({
      {"p after the cursor", "abc", "xp", "bac", {0, 1}},
      {"P before", "abc", "lxP", "abc", {0, 1}},
      {"3p", "ab", "x3p", "baaa", {0, 3}},
      {"p on an empty line", "x\n", "xjp", "\nx", {1, 0}},
      {"p of text with a line feed", "ab\ncd", "ldep", "ab\ncd", {0, 1}},
      {"p of nothing", "ab", "p", "ab", {0, 0}, "E353: Nothing in register \""},
      {"\"bp of nothing", "ab", "\"bp", "ab", {0, 0}, "E353: Nothing in register b"},
      {"linewise 2p", "a\nb", "yy2p", "a\na\na\nb", {1, 0}},
      {"P of a deleted line goes back", "a\nb\nc", "jddP", "a\nb\nc", {1, 0}},
      {"J after a period", "end.\nnext", "J", "end.  next", {0, 4}},
      {"J before a closing parenthesis", "f(a\n)", "J", "f(a)", {0, 3}},
      {"J after a blank", "a \n  b", "J", "a b", {0, 2}},
      {"J on an empty line", "\nb", "J", "b", {0, 0}},
      {"3J", "a\nb\nc\nd", "3J", "a b c\nd", {0, 3}},
      {"J on the last line", "a\nb", "jJ", "a\nb", {1, 0}},
      {"r", "abc", "rx", "xbc", {0, 0}},
      {"3r", "abcd", "3rx", "xxxd", {0, 2}},
      {"3r with two characters left", "abcd", "ll3rx", "abcd", {0, 2}},
      {"r Enter splits", "abcd", "lr<CR>", "a\ncd", {1, 0}},
      {"r Escape", "abc", "r<Esc>", "abc", {0, 0}},
      {"~", "aB1", "3~", "Ab1", {0, 2}},
      {"~ stops at the end", "ab", "l5~", "aB", {0, 1}},
      {">>", "\tx", ">>", "\t    x", {0, 5}, },
      {"<lt><lt> on blanks", "   ", "<lt><lt>", "", {0, 0}},
      {">j", "a\n\nb", ">2j", "    a\n\n    b", {0, 4}},
  }, [](Options& o) { o.shiftWidth = 4; });
}

// reg lists registers, one character each, matched by position with want. Worked: "$dw" on "ab"
// deletes only "b" because dw does not cross the line end, so it goes to - and register 1 stays
// empty; "\"5x" stores in - and leaves register 5 empty.
TEST(OperatorTest, Registers) {
  struct RegCase {
    std::string name, text, keys;
    std::string reg;  // registers to check, one character each
    std::vector<std::string> want;
  };
  const RegCase cases[] = {
      {"a yank then a delete", "foo bar\nline", "ywjdd", "\"01-", {"line\n", "foo ", "line\n", "<none>"}},
      {"deletes shift the numbered registers", "a\nb\nc", "dddd", "12", {"b\n", "a\n"}},
      {"x fills -", "abc", "x", "-1", {"a", "<none>"}},
      {"a character delete with a line feed goes to 1", "ab\ncd", "$dw", "1-", {"<none>", "b"}},
      {"append to a named register", "one\ntwo", "\"addj\"Ayy", "a\"", {"one\ntwo\n", "one\ntwo\n"}},
      {"append text to lines", "one\ntwo", "\"ayyj\"Ayw", "a", {"one\ntwo\n"}},
      {"append lines to text", "one\ntwo", "\"aywj\"Ayy", "a", {"one\ntwo\n"}},
      {"a register digit with an operator means none", "ab", "\"5x", "5-", {"<none>", "a"}},
      {"* without a clipboard is stored by name", "ab", "\"*x", "*\"", {"a", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(c.text);
    h.Keys(c.keys);
    h.Run();
    for (size_t i = 0; i < c.reg.size(); ++i) EXPECT_EQ(h.Reg(static_cast<char32_t>(c.reg[i])), c.want[i]) << c.reg[i];
  }
}

// In "ywjddp\"0p", p brings the deleted "line" back below "end", then "0p puts the yanked "foo "
// after the l, giving "lfoo ine" with the cursor at 4.
TEST(OperatorTest, PuttingRegisters) {
  runCases({
      {"p puts the deleted line, \"0p the yanked word", "foo bar\nline\nend", "ywjddp\"0p", "foo bar\nend\nlfoo ine", {2, 4}},
      {"both appended lines go back", "one\ntwo\nx", "\"add\"AyyG\"ap", "two\nx\none\ntwo", {2, 0}},
      {"\"1p after two deletes", "a\nb\nc", "dddd\"2p", "c\na", {1, 0}},
  });
}

// Three copies of a 4,194,304-character register, 12,582,912 characters in all, are refused with
// E1240 and the text is kept.
TEST(OperatorTest, TooLongPut) {
  Harness h("x");
  EditorAccess::SetRegister(*h.editor, '"', Register{std::u32string(4 * 1024 * 1024, U'a'), false});
  h.Keys("3p");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "E1240: Resulting text too long");
  EXPECT_EQ(h.Text(), "x");
}

// A count on . replaces a count given before the operator but multiplies one typed after it:
// "d3w2." deletes three words then six, leaving "10", while "3dw2." deletes three then two. In
// "xjdj.", dj fails on the last line and does not replace the x that . repeats.
TEST(RepeatTest, Dot) {
  runCases({
      {"d3w then 2. deletes six words", "1 2 3 4 5 6 7 8 9 10", "d3w2.", "10", {0, 0}},
      {"3dw then . deletes three again", "1 2 3 4 5 6 7 8 9 10", "3dw.", "7 8 9 10", {0, 0}},
      {"3dw then 2. deletes two", "1 2 3 4 5 6 7 8 9 10", "3dw2.", "6 7 8 9 10", {0, 0}},
      {". repeats an insert", "a\nb", "Ix<Esc>j.", "xa\nxb", {1, 0}},
      {". repeats a change", "foo bar", "cwxy<Esc>w.", "xy xy", {0, 4}},
      {". repeats x with its count", "abcdef", "2x.", "ef", {0, 0}},
      {". after a failed motion does not change dot", "abc\nd", "xjdj.", "bc\n", {1, 0}},
      {"u then . repeats again", "abc", "xu.", "bc", {0, 0}},
      {". with nothing to repeat", "abc", ".", "abc", {0, 0}},
      {"a yank is not repeated", "abc", "xyl.", "c", {0, 0}},
      {". of an open line", "a", "ob<Esc>.", "a\nb\nb", {2, 0}},
      {". of p", "a\nb", "yyp.", "a\na\na\nb", {2, 0}},
  });
}

// "add then . deletes into register a again, replacing "one\n" with "two\n".
TEST(RepeatTest, DotKeepsTheRegister) {
  Harness h("one\ntwo\nthree");
  h.Keys("\"add.");
  h.Run();
  EXPECT_EQ(h.Reg('a'), "two\n");
  EXPECT_EQ(h.Text(), "three");
}

// "3ixy<BS>" replays the typed keys, backspace included, so each copy is "x"; "2ia<CR>b" gives
// "a", "ba" and "b".
TEST(InsertTest, Keys) {
  runCases({
      {"3i", "", "3iab<Esc>", "ababab", {0, 5}},
      {"a", "ab", "axy<Esc>", "axyb", {0, 2}},
      {"a on an empty line", "", "ax<Esc>", "x", {0, 0}},
      {"A", "ab", "Axy<Esc>", "abxy", {0, 3}},
      {"2A", "ab", "2Ax<Esc>", "abxx", {0, 3}},
      {"I", "  ab", "$Ix<Esc>", "  xab", {0, 2}},
      {"I on a blank line goes to its end", "  ", "Ix<Esc>", "  x", {0, 2}},
      {"2o", "", "2ox<Esc>", "\nx\nx", {2, 0}},
      {"O", "a", "Ob<Esc>", "b\na", {0, 0}},
      {"Insert key", "a", "<Ins>b<Esc>", "ba", {0, 0}},
      {"Escape in column 0", "abc", "i<Esc>", "abc", {0, 0}},
      {"Enter splits", "abcd", "lli<CR><Esc>", "ab\ncd", {1, 0}},
      {"Backspace", "abc", "A<BS><BS><Esc>", "a", {0, 0}},
      {"Backspace in column 0 joins", "ab\ncd", "ji<BS><Esc>", "abcd", {0, 1}},
      {"Backspace at the start does nothing", "ab", "i<BS>x<Esc>", "xab", {0, 0}},
      {"Delete", "abc", "i<Del><Del><Esc>", "c", {0, 0}},
      {"Delete at the end", "ab", "A<Del><Esc>", "ab", {0, 1}},
      {"arrows", "abc\nde", "i<Right><Right><Down>x<Up><Left>y<Esc>", "abyc\ndex", {0, 2}},
      {"Home and End", "abc", "ix<End>y<Home>z<Esc>", "zxabcy", {0, 0}},
      {"Ctrl-U", "abcd", "llli<C-u><Esc>", "d", {0, 0}},
      {"Ctrl-W over blanks and a word", "foo bar  ", "A<C-w><Esc>", "foo ", {0, 3}},
      {"Ctrl-W over punctuation", "foo..", "A<C-w><Esc>", "foo", {0, 2}},
      {"Ctrl-A types a control character", "", "i<C-a><Esc>", "\x01", {0, 0}},
      {"Ctrl-V Escape", "", "i<C-v><Esc><Esc>", "\x1b", {0, 0}},
      {"Tab", "", "i<Tab>x<Esc>", "\tx", {0, 1}},
      {"2i with Enter replays plain text", "", "2ia<CR>b<Esc>", "a\nba\nb", {2, 0}},
      {"keys that are not plain text replay", "", "3ixy<BS><Esc>", "xxx", {0, 2}},
      {"u undoes the whole insert", "ab", "3ix<Esc>u", "ab", {0, 0}},
      {"Ctrl-C leaves insert mode", "abc", "Ax<C-c>", "abcx", {0, 3}},
      {"Ctrl-C repeats for a count as Escape does", "", "3iab<C-c>", "ababab", {0, 5}},
      {". repeats an insert left with Ctrl-C", "a\nb", "Ix<C-c>j.", "xa\nxb", {1, 0}},
      {"Ctrl-V Ctrl-C types the control character", "", "i<C-v><C-c><Esc>", "\x03", {0, 0}},
  });
}

// With autoindent, "3ia<CR>b" gives four lines. With expandtab, tabstop 4 and shiftwidth 6, Tab
// after "ab" pads to column 4 and >> indents by six blanks, while Ctrl-V Tab still types a real
// tab.
TEST(InsertTest, Options) {
  runCases({
      {"3i with Enter and autoindent replays the keys", "", "3ia<CR>b<Esc>", "a\nba\nba\nb", {3, 0}},
      {"autoindent copies the indent", "  x", "A<CR>y<Esc>", "  x\n  y", {1, 2}},
      {"o with autoindent", "\tx", "oy<Esc>", "\tx\n\ty", {1, 1}},
      {"cc with autoindent keeps the indent", "  abc", "ccx<Esc>", "  x", {0, 2}},
  }, [](Options& o) { o.autoIndent = true; });
  runCases({
      {"Tab with expandtab", "ab", "A<Tab>x<Esc>", "ab  x", {0, 4}},
      {"Ctrl-V Tab with expandtab", "", "i<C-v><Tab><Esc>", "\t", {0, 0}},
      {">> with expandtab", "x", ">>", "      x", {0, 6}},
  }, [](Options& o) {
    o.expandTab = true;
    o.tabStop = 4;
    o.shiftWidth = 6;
  });
}

// 99999999 copies of "ab" are refused, and the text keeps the first insert only.
TEST(InsertTest, TooLongRepeat) {
  Harness h("");
  h.Keys("99999999iab<Esc>");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "E1240: Resulting text too long");
  EXPECT_EQ(h.Text(), "ab");
}

// Run returns true only for the quitting keys; ZQ quits though x modified the text.
TEST(NormalTest, OtherCommands) {
  struct QuitCase {
    std::string name, keys;
    bool quits;
    std::string msg;
  };
  const QuitCase cases[] = {
      {"ZQ quits even when modified", "xZQ", true, ""},
      {"ZZ quits when not modified", "ZZ", true, ""},
      {"Z with another key", "Zx", false, ""},
      {"Ctrl-G on a new text", "<C-g>", false, "\"[No Name]\" 1 line --100%--"},
      {"Ctrl-G when modified", "x<C-g>", false, "\"[No Name]\" [Modified] 1 line --100%--"},
      {"an unknown key does nothing", "\\", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("abc");
    h.Keys(c.keys);
    EXPECT_EQ(h.Run(), c.quits);
    EXPECT_EQ(h.editor->Message(), c.msg);
  }
}

TEST(NormalTest, FileInformationWithAName) {
  Harness h("a\nb\nc");
  h.editor->SetName("notes \"x\".txt");
  h.Keys("j<C-g>");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "\"notes \\\"x\\\".txt\" 3 lines --66%--");
}

constexpr duzevavad::ErrorKind ErrNoClipboard{"clipboard locked"};

// Both calls fail while fail is set; otherwise text is the clipboard's contents.
class FakeClipboard final : public Clipboard {
 public:
  Result<std::string> Get() override {
    if (fail) return Error(ErrNoClipboard);
    return text;
  }
  Result<void> Set(std::string_view t) override {
    if (fail) return Error(ErrNoClipboard);
    text = t;
    return {};
  }
  std::string text;
  bool fail = false;
};

// A put cleans the clipboard text: in "a\r\nb\x01\rc\n" the CR LF and the lone CR end lines and
// \x01 goes, giving a, b and c, and the final line feed makes the put linewise, below "x". An
// empty clipboard falls back to the unnamed register, empty here, so nothing changes.
TEST(ClipboardTest, PutReadsTheClipboardCleaned) {
  struct Case {
    std::string name, clip, keys, want;
  };
  const Case cases[] = {
      {"line ends become line feeds, controls go", "a\r\nb\x01\rc\n", "p", "x\na\nb\nc"},
      {"text without a final line feed is characterwise", "yz", "p", "xyz"},
      {"an empty clipboard means the unnamed register", "", "p", "x"},
      {"* reads the clipboard too", "q", "\"*p", "xq"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("x");
    FakeClipboard clip;
    clip.text = c.clip;
    h.editor->SetClipboard(&clip);
    h.Keys(c.keys);
    h.Run();
    EXPECT_EQ(h.Text(), c.want);
  }
}

// x sends "a" to the clipboard, while "qx stores "b" only in q. Once the clipboard fails, x still
// deletes "c" into the unnamed register and reports the failure; p then puts that "c" without a
// message.
TEST(ClipboardTest, StoresAndFailures) {
  Harness h("abc");
  FakeClipboard clip;
  h.editor->SetClipboard(&clip);
  h.Keys("x");
  h.Run();
  EXPECT_EQ(clip.text, "a");
  // A named register leaves the unnamed register and the clipboard alone.
  h.Keys("\"qx");
  h.Run();
  EXPECT_EQ(clip.text, "a");
  EXPECT_EQ(h.Reg('"'), "a");
  EXPECT_EQ(h.Reg('q'), "b");
  clip.fail = true;
  h.Keys("x");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "The computer's clipboard can't be used: clipboard locked");
  EXPECT_TRUE(h.editor->MessageIsError());
  h.Keys("p");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "");  // reported once per editor
  EXPECT_EQ(h.Text(), "c");  // a failing clipboard leaves the unnamed register, which holds "c"
}

// Ctrl-L ends with the in-memory screen reporting itself synced.
TEST(NormalTest, Redraw) {
  Harness h("abc");
  h.Keys("<C-l>");
  h.Run();
  EXPECT_TRUE(h.screen.Synced());
}

}  // namespace
}  // namespace corrik

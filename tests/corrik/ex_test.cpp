// Ex commands: the command line, addresses and ranges, the command table, the listing
// and :set, as tables of keys with the text, cursor and message they leave.
#include <gtest/gtest.h>

#include "harness.h"

namespace corrik {
namespace {

using testing::Harness;
using testing::KeyCase;
using testing::RunKeyCases;

const char kEight[] = "1\n2\n3\n4\n5\n6\n7\n8";

// Each case gives a name, the starting text, the keys, the expected text, the expected cursor and,
// where present, the expected message.
TEST(ExTest, RangesAndAddresses) {
  RunKeyCases({
      {"a backward range is turned round", kEight, ":5,3d<CR>", "1\n2\n6\n7\n8", {2, 0}, "3 fewer lines"},
      {".,$ on the last line", kEight, ":$<CR>:.,$d<CR>", "1\n2\n3\n4\n5\n6\n7", {6, 0}},
      {"address 0 counts as 1", kEight, ":0d<CR>", "2\n3\n4\n5\n6\n7\n8", {0, 0}},
      {"; makes the next address relative", kEight, ":3;+1d<CR>", "1\n2\n5\n6\n7\n8", {2, 0}},
      {", keeps the cursor line as the base", kEight, ":3,+1d<CR>", "1\n4\n5\n6\n7\n8", {1, 0}},
      {"% is every line", kEight, ":%d<CR>", "", {0, 0}, "8 fewer lines"},
      {"a left-out address is the cursor line", kEight, ":3<CR>:,5d<CR>", "1\n2\n6\n7\n8", {2, 0}, "3 fewer lines"},
      {"blanks around the separator", kEight, ": 2 , 3 d<CR>", "1\n4\n5\n6\n7\n8", {1, 0}},
      {"$ and offsets", kEight, ":$-2<CR>", kEight, {5, 0}},
      {"offsets without digits", kEight, ":++<CR>", kEight, {2, 0}},
      {"an address alone jumps", kEight, ":6<CR>", kEight, {5, 0}},
      {"an address beyond the last line", kEight, ":99<CR>", kEight, {0, 0}, "E16: Invalid range"},
      {"a jump sets the previous mark", kEight, ":3<CR>''", kEight, {0, 0}},
      {"a jump goes to the first non-blank", "a\n  b", ":2<CR>", "a\n  b", {1, 2}},
      {"below line 0", kEight, ":--<CR>", kEight, {0, 0}, "E16: Invalid range"},
      {"beyond the last line", kEight, ":7,9d<CR>", kEight, {0, 0}, "E16: Invalid range"},
      {"a number too big", kEight, ":99999999999999999999<CR>", kEight, {0, 0}, "E16: Invalid range"},
      {"a mark", kEight, "3Gma1G:'ad<CR>", "1\n2\n4\n5\n6\n7\n8", {2, 0}},
      {"a mark not set", kEight, ":'z<CR>", kEight, {0, 0}, "E20: Mark not set"},
      {"a lone quote", kEight, ":'<CR>", kEight, {0, 0}, "E20: Mark not set"},
      {"a pattern forward", kEight, ":/5/<CR>", kEight, {4, 0}},
      {"a pattern without its closing delimiter", kEight, ":/5<CR>", kEight, {4, 0}},
      {"a pattern with offsets", kEight, ":/5/+2<CR>", kEight, {6, 0}},
      {"a pattern backward wraps round", kEight, ":?3?<CR>", kEight, {2, 0}},
      {"a pattern forward wraps to the line itself", "x\ny", ":/x/<CR>", "x\ny", {0, 0}},
      {"an empty pattern reuses the last one", kEight, ":/4/<CR>:1<CR>://<CR>", kEight, {3, 0}},
      {"no previous pattern", kEight, "://<CR>", kEight, {0, 0}, "E35: No previous regular expression"},
      {"pattern not found", kEight, ":/zz/<CR>", kEight, {0, 0}, "E486: Pattern not found: zz"},
      {"a bad pattern", kEight, ":/\\(/<CR>", kEight, {0, 0}, "E383: Invalid search string: \\("},
      {"an escaped delimiter", "a/b\nc", ":2<CR>:/a\\/b/<CR>", "a/b\nc", {0, 0}},
  });
}

TEST(ExTest, CommandLineEditing) {
  RunKeyCases({
      {"Backspace deletes a character", kEight, ":dx<BS><CR>", "2\n3\n4\n5\n6\n7\n8", {0, 0}},
      {"Backspace on an empty line cancels", "12", ":<BS>x", "2", {0, 0}},
      {"Escape cancels", kEight, ":d<Esc>", kEight, {0, 0}},
      {"Ctrl-C cancels", kEight, ":d<C-c>", kEight, {0, 0}},
      {"Ctrl-U empties the line", kEight, ":abc<C-u>2d<CR>", "1\n3\n4\n5\n6\n7\n8", {1, 0}},
      {"Ctrl-W deletes words", kEight, ":foo bar <C-w><C-w>3d<CR>", "1\n2\n4\n5\n6\n7\n8", {2, 0}},
      {"Ctrl-V takes the next key", "a\tb", ":s/<C-v>\t/-<CR>", "a-b", {0, 0}},
      {"Ctrl-J accepts", kEight, ":2d<C-j>", "1\n3\n4\n5\n6\n7\n8", {1, 0}},
      {"other special keys are ignored", kEight, ":2<Left><Tab>d<CR>", "1\n3\n4\n5\n6\n7\n8", {1, 0}},
      {"a count gives a range", kEight, "3:d<CR>", "4\n5\n6\n7\n8", {0, 0}, "3 fewer lines"},
      {"leading colons and blanks", kEight, ": :: 2d<CR>", "1\n3\n4\n5\n6\n7\n8", {1, 0}},
      {"a comment", kEight, ":\" 2d<CR>", kEight, {0, 0}},
  });
}

// In the shift cases each '>' adds one tab, since shiftwidth and tabstop both default to 8 with
// noexpandtab, and the cursor lands on the first non-blank; <lt> in a key string stands for '<'.
TEST(ExTest, CommandNamesAndErrors) {
  RunKeyCases({
      {"unknown command", kEight, ":xy<CR>", kEight, {0, 0}, "E492: Not an editor command: xy"},
      {"n alone is no command", kEight, ":n<CR>", kEight, {0, 0}, "E492: Not an editor command: n"},
      {"c alone is no command", kEight, ": c <CR>", kEight, {0, 0}, "E492: Not an editor command: c"},
      {"no letters", kEight, ":2@<CR>", kEight, {0, 0}, "E492: Not an editor command: 2@"},
      {"upper case is no command", kEight, ":D<CR>", kEight, {0, 0}, "E492: Not an editor command: D"},
      {"too long for its name", kEight, ":deletex<CR>", kEight, {0, 0}, "E492: Not an editor command: deletex"},
      {"the full name", kEight, ":2delete<CR>", "1\n3\n4\n5\n6\n7\n8", {1, 0}},
      {"= is the number of lines", kEight, ":=<CR>", kEight, {0, 0}, "8"},
      {".= is the cursor line", kEight, ":3<CR>:.=<CR>", kEight, {2, 0}, "3"},
      {"0= stays 0", kEight, ":0=<CR>", kEight, {0, 0}, "0"},
      {"one line printed is a message", kEight, ":2p<CR>", kEight, {1, 0}, "2"},
      {"# numbers the line", kEight, ":3#<CR>", kEight, {2, 0}, "     3  3"},
      {"number", kEight, ":nu<CR>", kEight, {0, 0}, "     1  1"},
      {"list shows tabs and the end", "a\tb\x01", ":l<CR>", "a\tb\x01", {0, 0}, "a^Ib^A$"},
      {"quit refused when modified", kEight, "x:q<CR>", "\n2\n3\n4\n5\n6\n7\n8", {0, 0},
       "E37: No write since last change (add ! to override)"},
      {"undo and redo", kEight, "dd:u<CR>", kEight, {0, 0}},
      {"redo", kEight, "dd:u<CR>:red<CR>", "2\n3\n4\n5\n6\n7\n8", {0, 0}},
      {"nohlsearch does nothing", kEight, ":noh<CR>", kEight, {0, 0}},
      {"shift right twice", "a\nb", ":>><CR>", "\t\ta\nb", {0, 2}},
      {"shift with blanks between", "a\nb", ":%> ><CR>", "\t\ta\n\t\tb", {1, 2}},
      {"shift left", "\t\ta\n\tb", ":%<lt><CR>", "\ta\nb", {1, 0}},
  });
}

TEST(ExTest, DeleteYankJoinMark) {
  RunKeyCases({
      {":d with a count", kEight, ":d 3<CR>", "4\n5\n6\n7\n8", {0, 0}, "3 fewer lines"},
      {"a count counts from the last address", kEight, ":2,4d 2<CR>", "1\n2\n3\n6\n7\n8", {3, 0}},
      {"a count is cut at the last line", kEight, ":7d 5<CR>", "1\n2\n3\n4\n5\n6", {5, 0}},
      {"a count of 0", kEight, ":d 0<CR>", kEight, {0, 0}, "E488: Trailing characters: 0"},
      {"trailing characters", kEight, ":d x y<CR>", kEight, {0, 0}, "E488: Trailing characters: y"},
      {"two lines delete without a report", kEight, ":1,2d<CR>", "3\n4\n5\n6\n7\n8", {0, 0}},
      {"yank reports three lines", kEight, ":3,5y<CR>", kEight, {0, 0}, "3 lines yanked"},
      {"join a range", kEight, ":1,3j<CR>", "1 2 3\n4\n5\n6\n7\n8", {0, 0}},
      {"join one line with the next", kEight, ":2j<CR>", "1\n2 3\n4\n5\n6\n7\n8", {1, 0}},
      {"join with a count", kEight, ":2j 3<CR>", "1\n2 3 4\n5\n6\n7\n8", {1, 0}},
      {"join a bad count", kEight, ":j x<CR>", kEight, {0, 0}, "E488: Trailing characters: x"},
      {"join the last line does nothing", kEight, ":$j<CR>", kEight, {7, 0}},
      {"join keeps the cursor on the first non-blank", "  a\nb", ":j<CR>", "  a b", {0, 2}},
      {":ka then 'a", kEight, ":3ka<CR>G'a", kEight, {2, 0}},
      {":mark then 'a", kEight, ":4mark b<CR>'b", kEight, {3, 0}},
      {":mark with two letters", kEight, ":mark ab<CR>", kEight, {0, 0},
       "E191: Argument must be a letter or forward/backward quote"},
      {":k with a digit", kEight, ":k 1<CR>", kEight, {0, 0}, "E191: Argument must be a letter or forward/backward quote"},
  });
}

TEST(ExTest, DeleteAndYankRegisters) {
  Harness h(kEight);
  h.Keys(":2d x<CR>:y<CR>:2,3y A<CR>");
  h.Run();
  // Register x holds the deleted line with its line feed and is marked linewise.
  EXPECT_EQ(h.Reg('x'), "2\n");
  EXPECT_TRUE(h.Linewise('x'));
  EXPECT_EQ(h.Reg('0'), "3\n");  // the cursor stayed on line 2, which now holds 3
  EXPECT_EQ(h.Reg('a'), "3\n4\n");
  EXPECT_EQ(h.Reg('"'), "3\n4\n");
}

TEST(ExTest, CopyAndMove) {
  RunKeyCases({
      {"m0 moves the line to the top", kEight, ":3<CR>:m0<CR>", "3\n1\n2\n4\n5\n6\n7\n8", {0, 0}},
      {"m$ moves it to the end", kEight, ":m$<CR>", "2\n3\n4\n5\n6\n7\n8\n1", {7, 0}},
      {"a range moved down", kEight, ":1,2m4<CR>", "3\n4\n1\n2\n5\n6\n7\n8", {3, 0}},
      {"a range moved up", kEight, ":6,7m1<CR>", "1\n6\n7\n2\n3\n4\n5\n8", {2, 0}},
      {"into itself", kEight, ":1,3m2<CR>", kEight, {0, 0}, "E134: Cannot move a range of lines into itself"},
      {"onto its last line changes nothing", kEight, ":1,3m3<CR>", kEight, {2, 0}},
      {"just above itself changes nothing", kEight, ":2,3m1<CR>", kEight, {2, 0}},
      {"t copies", kEight, ":2,3t0<CR>", "2\n3\n1\n2\n3\n4\n5\n6\n7\n8", {1, 0}},
      {"co copies below", kEight, ":1co$<CR>", "1\n2\n3\n4\n5\n6\n7\n8\n1", {8, 0}},
      {"copy into its own range", "a\nb", ":1,2t1<CR>", "a\na\nb\nb", {2, 0}},
      {"no address", kEight, ":t<CR>", kEight, {0, 0}, "E14: Invalid address"},
      {"something after the address", kEight, ":t 1x<CR>", kEight, {0, 0}, "E14: Invalid address"},
      {"beyond the last line", kEight, ":t 9<CR>", kEight, {0, 0}, "E16: Invalid range"},
      {"a relative target", kEight, ":m+2<CR>", "2\n3\n1\n4\n5\n6\n7\n8", {2, 0}},
  });
}

// Marks follow the line itself, not its number.
TEST(ExTest, MovedLinesKeepTheirMarks) {
  Harness h(kEight);
  h.Keys("2Gma:2m$<CR>gg'a");
  h.Run();
  EXPECT_EQ(h.Text(), "1\n3\n4\n5\n6\n7\n8\n2");
  EXPECT_EQ(h.editor->Cursor(), (Pos{7, 0}));
  // A copy is a new line: the mark stays with the original.
  h.Keys(":1t$<CR>:3ma a<CR>:3t0<CR>'a");
  h.Run();
  EXPECT_EQ(h.editor->Cursor(), (Pos{3, 0}));
}

// Run returns true once the editor has quit and false otherwise.
TEST(ExTest, QuitAndFile) {
  Harness q("a");
  // x modifies the text, yet ":q!" still quits.
  q.Keys("x:q!<CR>");
  EXPECT_TRUE(q.Run());
  Harness q2("a");
  q2.Keys(":quit<CR>");
  EXPECT_TRUE(q2.Run());
  Harness x("a");
  x.Keys(":x<CR>");
  EXPECT_TRUE(x.Run());  // nothing to write
  Harness f(kEight);
  f.Keys(":f notes.txt<CR>");
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(f.editor->Message(), "\"notes.txt\" 8 lines --12%--");
}

// One hundred numbered lines on a 40 by 25 screen, so a page of the listing is 24 lines plus the
// prompt row.
TEST(ExTest, Listing) {
  std::string hundred;
  for (int i = 1; i <= 100; ++i) hundred += (i > 1 ? "\n" : "") + std::to_string(i);
  {
    Harness h(hundred, 40, 25);
    h.Keys(":%p<CR>");
    h.Run();
    std::string want;
    for (int i = 1; i <= 24; ++i) want += std::to_string(i) + "\n";
    EXPECT_EQ(h.screen.Dump(), want + "-- More --\n");
    // "-- More --" is ten characters long, so the cursor waits just after it at column 10.
    EXPECT_EQ(h.screen.ShownCursor().x, 10);
  }
  {
    Harness h(hundred, 40, 25);
    h.Keys(":%p<CR>x");
    h.Run();
    std::string want;
    for (int i = 25; i <= 48; ++i) want += std::to_string(i) + "\n";
    EXPECT_EQ(h.screen.Dump(), want + "-- More --\n");
  }
  {
    // q ends the listing; the cursor went to the last line printed.
    Harness h(hundred, 40, 25);
    h.Keys(":%p<CR>q");
    h.Run();
    EXPECT_EQ(h.editor->Cursor(), (Pos{99, 0}));
    // Ending the listing leaves no message and the text unchanged.
    EXPECT_EQ(h.editor->Message(), "");
    EXPECT_EQ(h.Text(), hundred);
  }
  {
    // The last page; a key other than Enter, space or Escape is the next command.
    Harness h(hundred, 40, 25);
    h.Keys(":1,3p<CR>");
    h.Run();
    auto dump = h.screen.Dump();
    EXPECT_NE(dump.find("1\n2\n3\nPress ENTER or type command to continue"), std::string::npos) << dump;
    Harness j(hundred, 40, 25);
    j.Keys(":1,3p<CR>k");
    j.Run();
    EXPECT_EQ(j.editor->Cursor(), (Pos{1, 0}));
    Harness e(hundred, 40, 25);
    // Enter only dismisses the prompt, so the cursor stays on row 2.
    e.Keys(":1,3p<CR><CR>");
    e.Run();
    EXPECT_EQ(e.editor->Cursor(), (Pos{2, 0}));
  }
  {
    // One line that holds a tab is listed, with tabs at multiples of 8.
    Harness h("a\tb", 40, 5);
    h.Keys(":p<CR>");
    h.Run();
    // The screen scrolls up one row so that the listed line, its tab expanded to column 8 as "a"
    // plus seven blanks, and the prompt fit below the text row and two tildes.
    EXPECT_EQ(h.screen.Dump(), "a       b\n~\n~\na       b\nPress ENTER or type command to continue\n");
  }
}

// A 10-column, 3-row screen gives the command line ten cells, the cursor's cell included.
TEST(ExTest, CommandLineOnTheScreen) {
  Harness h("abc", 10, 3);
  h.Keys(":s/abc/x");
  h.Run();
  EXPECT_EQ(h.screen.Dump(), "abc\n~\n:s/abc/x\n");
  // ":s/abc/x" is eight characters, so the cursor sits at column 8 just after it.
  EXPECT_EQ(h.screen.ShownCursor().x, 8);
  h.Keys(":s/abc/xyz");
  h.Run();
  // ":s/abc/xyz" is ten characters; since the cursor needs a cell, the leading ':' scrolls off and
  // nine characters show.
  EXPECT_EQ(h.screen.Dump(), "abc\n~\ns/abc/xyz\n");
  // Too long for the row: the end shows, the cursor in the last column.
  EXPECT_EQ(h.screen.ShownCursor().x, 9);
  // On the command line the cursor is shown as an underline.
  EXPECT_EQ(h.screen.ShownCursor().shape, duzevavad::screen::Cursor::Underline);
  Harness s("abc", 10, 3);
  s.Keys(":s/abc/xyz/g");
  s.Run();
  // Twelve characters leave the last nine, "abc/xyz/g", on the row.
  EXPECT_EQ(s.screen.Dump(), "abc\n~\nabc/xyz/g\n");
}

TEST(ExTest, FilterOperatorOpensTheCommandLine) {
  struct Case {
    std::string keys, shown;
  };
  // Each key sequence must leave the command line open with the range filled in: "3!!" covers the
  // cursor line and the two below, "j!k" covers two lines from the upper one, shown as ".,.+1"
  // because the cursor moves there, and "2:" fills in the range without '!'.
  const Case cases[] = {
      {"!!", ":.!"},
      {"3!!", ":.,.+2!"},
      {"!j", ":.,.+1!"},
      {"j!k", ":.,.+1!"},
      {"2:", ":.,.+1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Harness h("a\nb\nc\nd", 20, 6);
    h.Keys(c.keys);
    h.Run();
    std::string dump = h.screen.Dump();
    // The bottom row is cut out by searching back from just before the final line feed for the
    // previous one.
    EXPECT_EQ(dump.substr(dump.rfind('\n', dump.size() - 2) + 1), c.shown + "\n");
  }
  // The cursor went to the first line; cancelling changes nothing.
  Harness h("a\n  b\nc");
  h.Keys("jj!k<Esc>");
  h.Run();
  // From row 2, "!k" puts the cursor on row 1 at its first non-blank, column 2.
  EXPECT_EQ(h.editor->Cursor(), (Pos{1, 2}));
  EXPECT_EQ(h.Text(), "a\n  b\nc");
  // A cancelled filter is no change for . to repeat.
  Harness d("abc");
  // x deletes "a"; the cancelled filter leaves x as the last change, so '.' deletes "b" and "c"
  // remains.
  d.Keys("x!!<Esc>.");
  d.Run();
  EXPECT_EQ(d.Text(), "c");
}

TEST(SetTest, Forms) {
  // ":set" alone lists only options that differ from their defaults, "all" lists every option, and
  // a query or a bare numeric option prints name=value after two blanks. 0, 1001 and a word are
  // all refused for ts with E487; an unknown name keeps its "no" prefix in the message.
  RunKeyCases({
      {"nothing changed", "a", ":set<CR>", "a", {0, 0}, "--- Options ---"},
      {"what changed", "a", ":set nu ts=4<CR>:set<CR>", "a", {0, 0}, "number tabstop=4"},
      {"all", "a", ":set all<CR>", "a", {0, 0},
       "noautoindent noexpandtab fileformat=unix noignorecase nolist nonumber noreadonly shiftwidth=8 tabstop=8 wrap"},
      {"a query", "a", ":set ts?<CR>", "a", {0, 0}, "  tabstop=8"},
      {"a number without a value", "a", ":se ts<CR>", "a", {0, 0}, "  tabstop=8"},
      {"an on/off query", "a", ":set list?<CR>", "a", {0, 0}, "  nolist"},
      {"a text option", "a", ":set ff<CR>", "a", {0, 0}, "  fileformat=unix"},
      {"the colon form", "a", ":set sw:3<CR>:set sw?<CR>", "a", {0, 0}, "  shiftwidth=3"},
      {"0 is refused", "a", ":set ts=0<CR>", "a", {0, 0}, "E487: Argument must be positive: ts=0"},
      {"1001 is refused", "a", ":set ts=1001<CR>", "a", {0, 0}, "E487: Argument must be positive: ts=1001"},
      {"a word is refused", "a", ":set ts=x<CR>", "a", {0, 0}, "E487: Argument must be positive: ts=x"},
      {"an unknown text value", "a", ":set ff=mac<CR>", "a", {0, 0}, "E474: Invalid argument: ff=mac"},
      {"a value for an on/off option", "a", ":set nu=1<CR>", "a", {0, 0}, "E474: Invalid argument: nu=1"},
      {"an unknown option", "a", ":set bogus<CR>", "a", {0, 0}, "E518: Unknown option: bogus"},
      {"no with an unknown option", "a", ":set nobogus<CR>", "a", {0, 0}, "E518: Unknown option: nobogus"},
  });
}

TEST(SetTest, ChangesOptions) {
  struct Case {
    std::string keys;
    bool wrap;
  };
  // "wrap!" and "invwrap" both toggle the option.
  const Case cases[] = {{":set nowrap<CR>", false}, {":set nowrap<CR>:set wrap!<CR>", true},
                        {":set invwrap<CR>", false}, {":set wrap<CR>", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Harness h("a");
    h.Keys(c.keys);
    h.Run();
    EXPECT_EQ(h.editor->Opt().wrap, c.wrap);
  }
  Harness h("a");
  // Options before the unknown name are applied and those after it are not: ai turns on while sw
  // stays at its default 8.
  h.Keys(":set ai xyz sw=4<CR>");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "E518: Unknown option: xyz");
  EXPECT_TRUE(h.editor->Opt().autoIndent);
  EXPECT_EQ(h.editor->Opt().shiftWidth, 8);

  Harness ff("a");
  // Setting fileformat to the value it already has leaves the text unmodified; switching to dos
  // marks it modified.
  ff.Keys(":set ff=unix<CR>");
  ff.Run();
  EXPECT_FALSE(ff.editor->Modified());
  ff.Keys(":set ff=dos<CR>");
  ff.Run();
  EXPECT_TRUE(ff.editor->Modified());
  EXPECT_EQ(ff.editor->Opt().fileFormat, "dos");

  Harness many("a");
  // One :set line can carry several on/off and numeric options together.
  many.Keys(":set ic et list nu ro ts=2 sw=3<CR>");
  many.Run();
  const Options& o = many.editor->Opt();
  EXPECT_TRUE(o.ignoreCase && o.expandTab && o.list && o.number && o.readOnly);
  EXPECT_EQ(o.tabStop, 2);
  EXPECT_EQ(o.shiftWidth, 3);
}

}  // namespace
}  // namespace corrik

// Searches (/, ?, n, N and counts), :substitute with its flags, repeats and replacement
// escapes, and :global / :vglobal, as tables of keys with the text, cursor and message.
#include <gtest/gtest.h>

#include "harness.h"

namespace corrik {
namespace {

using testing::Harness;
using testing::RunKeyCases;

// Drives the editor with key strings and checks the text, cursor and message left by searches,
// :substitute and :global. Most tests give RunKeyCases a table whose rows hold a name, the
// starting text, the keys, the expected text, the expected {line, column} cursor counted from
// zero, and for some rows the expected message. Tests that need more build a Harness themselves:
// they queue keys with Keys, process them with Run, and then inspect Text, Cursor, Message or the
// screen dump. A Harness keeps its state between runs, so later keys act on what the earlier ones
// left.
TEST(SearchTest, Searches) {
  RunKeyCases({
      {"forward", "abc\nxbz", "/z<CR>", "abc\nxbz", {1, 2}},
      {"forward in the same line", "abcb", "/b<CR>", "abcb", {0, 1}},
      {"wraps to the top", "foo\nbar\nbaz", "G/foo<CR>", "foo\nbar\nbaz", {0, 0},
       "search hit BOTTOM, continuing at TOP"},
      {"backward wraps to the bottom", "foo\nbar\nfoo", "?foo<CR>", "foo\nbar\nfoo", {2, 0},
       "search hit TOP, continuing at BOTTOM"},
      {"backward in the line", "abcb", "$?b<CR>", "abcb", {0, 1}},
      {"the only match is under the cursor", "xab", "/x<CR>", "xab", {0, 0}, "search hit BOTTOM, continuing at TOP"},
      {"n repeats", "a x a x a", "/a<CR>n", "a x a x a", {0, 8}},
      {"N goes the other way", "a x a x a", "/a<CR>nN", "a x a x a", {0, 4}},
      {"n after ? goes backward", "a x a x a", "$?a<CR>n", "a x a x a", {0, 0}},
      {"a count", "x x x x", "3/x<CR>", "x x x x", {0, 6}},
      {"a huge count goes round", "ab\nab\nab", "/a<CR>1000000n", "ab\nab\nab", {2, 0}},
      {"a count with no match", "ab", "5/q<CR>", "ab", {0, 0}, "E486: Pattern not found: q"},
      {"not found", "abc", "l/zz<CR>", "abc", {0, 1}, "E486: Pattern not found: zz"},
      {"no previous pattern", "abc", "/<CR>", "abc", {0, 0}, "E35: No previous regular expression"},
      {"n with no previous pattern", "abc", "n", "abc", {0, 0}, "E35: No previous regular expression"},
      {"an empty pattern reuses the last", "a b a b", "/b<CR>/<CR>", "a b a b", {0, 6}},
      {"a bad pattern", "abc", "/\\(<CR>", "abc", {0, 0}, "E383: Invalid search string: \\("},
      {"cancelled", "abc", "/c<Esc>", "abc", {0, 0}},
      {"the whole text is the pattern", "a/b", "/a/<CR>", "a/b", {0, 0}, "search hit BOTTOM, continuing at TOP"},
      {"an empty match at a line's end", "abc\ndef", "/$<CR>", "abc\ndef", {0, 2}},
      {"... and the next one", "abc\ndef", "/$<CR>n", "abc\ndef", {1, 2}},
      {"d with a search", "abc foo", "d/foo<CR>", "foo", {0, 0}},
      {"a search is a jump", "a\nb\nc", "/c<CR>''", "a\nb\nc", {0, 0}},
  });
}

// :set ic makes /FOO find foo. A \C in the pattern makes case count even with ic set, and \c
// ignores case without it.
TEST(SearchTest, Case) {
  RunKeyCases({
      {"ignorecase", "x foo", ":set ic<CR>/FOO<CR>", "x foo", {0, 2}},
      {"\\C respects case", "foo Foo", ":set ic<CR>/\\CFoo<CR>", "foo Foo", {0, 4}},
      {"\\c ignores it", "x FOO", "/\\cfoo<CR>", "x FOO", {0, 2}},
  });
}

TEST(SearchTest, ManyLines) {
  // More lines than one look at the text takes at a time.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + " of the text\n";
  text += "the end";
  RunKeyCases({
      {"the last line", text, "/end<CR>", text, {20000, 4}},
      {"backward from the top", text, "?line 19998 <CR>", text, {19998, 0}, "search hit TOP, continuing at BOTTOM"},
      {"a count over all lines", text, "2/^line 1<CR>", text, {10, 0}},
      {"anchors in the middle", text, "/^line 15000 of$<CR>", text, {0, 0}, "E486: Pattern not found: ^line 15000 of$"},
      {"a pattern that spans a line feed is no match", "ab\ncd", "/b[^x]c<CR>", "ab\ncd", {0, 0},
       "E486: Pattern not found: b[^x]c"},
  });
}

TEST(SubstituteTest, Replacements) {
  RunKeyCases({
      {"the empty match at the end is dropped", "abc", ":s/x*/-/g<CR>", "-a-b-c", {0, 0}, "3 substitutions on 1 line"},
      {"g twice is the first match only", "aaa", ":s/a/b/gg<CR>", "baa", {0, 0}},
      {"groups swap words", "hello world", ":s/\\(\\w\\+\\) \\(\\w\\+\\)/\\2 \\1/<CR>", "world hello", {0, 0}},
      {"\\u capitalises", "foo", ":s/foo/\\u&/<CR>", "Foo", {0, 0}},
      {"\\U upper-cases", "abc", ":s/.*/\\U&/<CR>", "ABC", {0, 0}},
      {"\\E ends it", "x", ":s/x/\\Uab\\Ecd/<CR>", "ABcd", {0, 0}},
      {"\\r splits the line", "a,b,c", ":s/,/\\r/g<CR>", "a\nb\nc", {2, 0}},
      {"splits move the range's end", "a,b\nc,d", ":%s/,/\\r/<CR>", "a\nb\nc\nd", {3, 0}},
      {"~ is the last replacement", "x\nx", ":s/x/yz/<CR>:2s/x/~/<CR>", "yz\nyz", {1, 0}},
      {"\\~ is a tilde", "x", ":s/x/a\\~/<CR>", "a~", {0, 0}},
      {"& and \\&", "ab", ":s/a/[&\\&]/<CR>", "[a&]b", {0, 0}},
      {"another delimiter", "a/b", ":s#/#-#<CR>", "a-b", {0, 0}},
      {"an escaped delimiter", "a/b", ":s/\\//-/<CR>", "a-b", {0, 0}},
      {"no closing delimiter deletes", "abc", ":s/b<CR>", "ac", {0, 0}},
      {"an empty pattern is the last search", "axa", "/x<CR>:s//y/<CR>", "aya", {0, 0}},
      {"the cursor goes to the first non-blank", "  ab", ":s/b/c/<CR>", "  ac", {0, 2}},
      {"a count", "a\na\na\na\na\na\na\na", "5G:s/a/b/ 3<CR>", "a\na\na\na\nb\nb\nb\na", {6, 0},
       "3 substitutions on 3 lines"},
      {"a count cut at the end", "a\na\na", "2G:s/a/b/ 9<CR>", "a\nb\nb", {2, 0}},
      {"trailing characters", "a", ":s/a/b/ x<CR>", "a", {0, 0}, "E488: Trailing characters: x"},
      {"a count of 0", "a", ":s/a/b/ 0<CR>", "a", {0, 0}, "E488: Trailing characters: 0"},
      {"four on two lines", "aa\naa", ":%s/a/b/g<CR>", "bb\nbb", {1, 0}, "4 substitutions on 2 lines"},
      {"two show nothing", "a\na", ":%s/a/b/<CR>", "b\nb", {1, 0}},
      {"p shows the last line", "a\na\tx", ":%s/a/b/p<CR>", "b\nb\tx", {1, 0}, "b\tx"},
      {"n counts", "aa\na\nc", ":%s/a/b/gn<CR>", "aa\na\nc", {0, 0}, "3 matches on 2 lines"},
      {"n without g counts a match a line", "aa\na\nc", ":%s/a/b/n<CR>", "aa\na\nc", {0, 0}, "2 matches on 2 lines"},
      {"n counts one", "a", ":s/a/b/n<CR>", "a", {0, 0}, "1 match on 1 line"},
      {"i ignores case", "A", ":s/a/b/i<CR>", "b", {0, 0}},
      {"I respects it", "A", ":set ic<CR>:s/a/b/I<CR>", "A", {0, 0}, "E486: Pattern not found: a"},
      {"not found", "a", ":s/q/y/<CR>", "a", {0, 0}, "E486: Pattern not found: q"},
      {"e keeps quiet", "a", ":s/q/y/e<CR>", "a", {0, 0}},
      {"c is refused", "a", ":s/a/b/c<CR>", "a", {0, 0}, "E474: Invalid argument: Corrik has no :s///c"},
      {"a letter delimits nothing", "a", ":s\"a\"b\"<CR>", "a", {0, 0},
       "E146: Regular expressions can't be delimited by letters"},
      {"nor does a bar", "a", ":s|a|b|<CR>", "a", {0, 0}, "E146: Regular expressions can't be delimited by letters"},
      {"a bad pattern", "a", ":s/\\(/b/<CR>", "a", {0, 0}, "E383: Invalid search string: \\("},
      {"\\n gives a NUL", "a", ":s/a/x\\ny/<CR>", std::string("x\0y", 3), {0, 0}},
      {"\\t gives a tab", "a", ":s/a/\\t/<CR>", "\t", {0, 0}},
      {"characters beyond ASCII", "\u00e9a\u4e2da\nb\u00e9", ":%s/a\\|\u00e9/<lt>\\U&>/g<CR>",
       "<\u00c9><A>\u4e2d<A>\nb<\u00c9>", {1, 0}, "4 substitutions on 2 lines"},
      {"a group beyond ASCII", "x\u00e9\u00e9y", ":s/\\(\u00e9*\\)y/[\\1]/<CR>", "x[\u00e9\u00e9]", {0, 0}},
      {"the first match of each line only", "aa\naa\naa", ":%s/a/b/<CR>", "ba\nba\nba", {2, 0},
       "3 substitutions on 3 lines"},
      {"^ on every line", "a\nb", ":%s/^/> /<CR>", "> a\n> b", {1, 0}},
      {"$ on every line", "a\nb", ":%s/$/;/<CR>", "a;\nb;", {1, 0}},
      {"an empty match after a match is skipped", "abc", ":s/b*/-/g<CR>", "-a-c", {0, 0}},
  });
}

TEST(SubstituteTest, LinesHoldingALineFeed) {
  // A line may hold a line feed of its own; . and [^x] match it there.
  Harness h("ab\nxy\ncd");
  // SetLine places a line feed inside a single line, which typed keys cannot do, so the table
  // still has three lines.
  EditorAccess::SetLine(*h.editor, 1, Line(U"x\ny"));
  h.Keys("/x[^a]y<CR>");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "");
  EXPECT_EQ(h.editor->Cursor(), (Pos{1, 0}));
  h.Keys(":%s/x.y/Z/<CR>");
  h.Run();
  EXPECT_EQ(h.Text(), "ab\nZ\ncd");
  // x, the inner line feed and y became one Z, so no split happens and three lines remain.
  EXPECT_EQ(h.editor->Text().Size(), 3u);
  // A changed line is split at every line feed it holds.
  EditorAccess::SetLine(*h.editor, 1, Line(U"x\ny"));
  h.Keys(":g/x.y/s/y/Y/<CR>");
  h.Run();
  EXPECT_EQ(h.editor->Text().Size(), 4u);
  EXPECT_EQ(h.Text(), "ab\nx\nY\ncd");
}

TEST(SubstituteTest, ManyLines) {
  // More lines than one block of the walk, with lines split on the way.
  std::string text, want;
  // The 100-character pad lengthens every line. Each line's single comma becomes a line break.
  const std::string pad(100, '-');
  for (int i = 0; i < 3000; ++i) {
    text += pad + std::to_string(i) + " a,b\n";
    want += pad + std::to_string(i) + " a\nb\n";
  }
  text += "end";
  want += "end";
  Harness h(text);
  h.Keys(":%s/,/\\r/<CR>");
  h.Run();
  EXPECT_EQ(h.Text(), want);
  EXPECT_EQ(h.editor->Message(), "3000 substitutions on 3000 lines");
  EXPECT_EQ(h.editor->Cursor(), (Pos{5999, 0}));
  // A single u restores all 3000 splits, showing that the whole :%s is one undo step.
  h.Keys("u");
  h.Run();
  EXPECT_EQ(h.Text(), text);
}

TEST(SubstituteTest, Repeats) {
  // A bare :s reuses the last pattern and replacement but drops their flags; :&& and :s& keep
  // them, and :s g adds flags to the repeat. :~ and normal-mode & repeat on the current line, and
  // :%& repeats over a range. A / search made between keeps :& on the substitute's own pattern.
  RunKeyCases({
      {"no earlier substitute", "a", ":s<CR>", "a", {0, 0}, "E35: No previous regular expression"},
      {"& with none", "a", ":&<CR>", "a", {0, 0}, "E35: No previous regular expression"},
      {":s repeats without flags", "aa\naa", ":s/a/b/g<CR>j:s<CR>", "bb\nba", {1, 0}},
      {":&& keeps the flags", "aa\naa", ":s/a/b/g<CR>j:&&<CR>", "bb\nbb", {1, 0}},
      {":s& keeps them too", "aa\naa", ":s/a/b/g<CR>j:s&<CR>", "bb\nbb", {1, 0}},
      {":~ repeats", "aa\naa", ":s/a/b/<CR>j:~<CR>", "ba\nba", {1, 0}},
      {"flags on a repeat", "aa\naa", ":s/a/b/<CR>j:s g<CR>", "ba\nbb", {1, 0}},
      {"& in normal mode", "aa\naa", ":s/a/b/<CR>j&", "ba\nba", {1, 0}},
      {"a repeat over a range", "a\na\na", ":s/a/b/<CR>:%&<CR>", "b\nb\nb", {2, 0}},
      {"a search in between does not change the pattern", "ab\nab", ":s/a/x/<CR>/b<CR>n:&<CR>", "xb\nxb", {1, 0}},
      {"undo takes back a whole :s", "a\na\na", ":%s/a/b/<CR>u", "a\na\na", {0, 0}},
  });
}

TEST(GlobalTest, Commands) {
  RunKeyCases({
      {"deletes empty lines", "a\n\nb\n\n\nc", ":g/^$/d<CR>", "a\nb\nc", {2, 0}},
      {"as one undo step", "a\n\nb\n\n\nc", ":g/^$/d<CR>u", "a\n\nb\n\n\nc", {1, 0}},
      {"redone as one step", "a\n\nb\n\n\nc", ":g/^$/d<CR>u<C-r>", "a\nb\nc", {1, 0}},
      {"v keeps the matching lines", "ax\nb\ncx\nd", ":v/x/d<CR>", "ax\ncx", {1, 0}},
      {"g! is v", "ax\nb\ncx\nd", ":g!/x/d<CR>", "ax\ncx", {1, 0}},
      {"recursion", "x", ":g/x/g/y/d<CR>", "x", {0, 0}, "E147: Cannot do :global recursive"},
      {"the pattern serves :s", "axa\nb", ":g/x/s//y/<CR>", "aya\nb", {0, 0}},
      {"no argument", "x", ":g<CR>", "x", {0, 0}, "E476: Invalid command"},
      {"a letter delimiter", "x", ":gxaxd<CR>", "x", {0, 0}, "E492: Not an editor command: gxaxd"},
      {"a digit delimiter", "x", ":g1a1d<CR>", "x", {0, 0}, "E146: Regular expressions can't be delimited by letters"},
      {"no match", "x", ":g/zz/d<CR>", "x", {0, 0}, "Pattern not found: zz"},
      {"every line matches", "a\nb", ":v/./d<CR>", "a\nb", {0, 0}, "Pattern found in every line: ."},
      {"moving to the top reverses", "a1\na2\na3", ":g/a/m0<CR>", "a3\na2\na1", {0, 0}},
      {"copies made are not marked", "a\nb\na", ":g/a/t$<CR>", "a\nb\na\na\na", {4, 0}},
      {"a range", "a\na\na\na", ":2,3g/a/s/a/b/<CR>", "a\nb\nb\na", {2, 0}},
      {"lines deleted before their turn are skipped", "a\na\na\nb\nc", ":g/a/.,+1d<CR>", "c", {0, 0}},
      {"an error stops it and keeps what was done", "a\na\nb", ":g/a/s/a/x/|<CR>", "a\na\nb", {0, 0},
       "E488: Trailing characters: |"},
      {"joins", "a\n1\na\n2", ":g/a/j<CR>", "a 1\na 2", {1, 0}},
      {"a marked line moved before its turn still runs", "a1\na2\nb", ":g/a/.+1m0<CR>", "a1\na2\nb", {0, 0}},
  });
}

TEST(GlobalTest, ManyLines) {
  // Every other line is deleted by the command run on the line before it.
  std::string text, want;
  for (int i = 0; i < 5000; ++i) {
    text += "a" + std::to_string(i) + "\nb" + std::to_string(i) + "\n";
    if (i % 2 == 1) want += "a" + std::to_string(i) + "\nb" + std::to_string(i) + "\n";
  }
  text += "end";
  want += "end";
  Harness h(text);
  // Every a line is marked, and each one deletes itself with its b line, leaving only "end".
  h.Keys(":g/^a/.,+1d<CR>");
  h.Run();
  EXPECT_EQ(h.Text(), "end");
  // After u restores all 10001 lines, only a lines whose number ends in an even digit are marked.
  // The pairs with odd numbers therefore survive, which matches want.
  h.Keys("u:g/^a[0-9]*[02468]$/.,+1d<CR>");
  h.Run();
  EXPECT_EQ(h.Text(), want);
}

TEST(GlobalTest, PrintsTheMatchingLines) {
  Harness h("x1\ny\nx2", 20, 6);
  // With no command after the pattern, :g prints each matching line below the text and then waits
  // at the prompt.
  h.Keys(":g/x/<CR>");
  h.Run();
  EXPECT_EQ(h.screen.Dump(), "x1\ny\nx2\nx1\nx2\nPress ENTER or type\n");
  h.Keys(":g/x/<CR><CR>");
  h.Run();
  EXPECT_EQ(h.editor->Cursor(), (Pos{2, 0}));
  EXPECT_EQ(h.editor->Message(), "");
}

}  // namespace
}  // namespace corrik

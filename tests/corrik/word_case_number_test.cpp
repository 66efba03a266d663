// Searching for the word under the cursor (* # g* g#), the case operators (gu gU g~)
// and adding to numbers (Ctrl-A, Ctrl-X), as tables of key sequences with the text,
// cursor and message they leave.
#include <gtest/gtest.h>

#include "harness.h"

namespace corrik {
namespace {

// Each case gives a name, the starting text, the keys, the text and the {line, column} cursor they
// leave, and an optional message. Columns count characters, not bytes: in "été x été" the second
// word starts at character 6, though it starts at byte 8. The first case shows that * matches
// whole words only, skipping "foobar" at 4 to reach the "foo" at 11. The "g*" case shows the
// opposite: in "foo foobar" it stops at 4.
TEST(WordSearchTest, StarAndHash) {
  testing::RunKeyCases({
      {"* skips a longer word", "foo foobar foo", "*", "foo foobar foo", {0, 11}},
      {"* from inside the word", "foo x foo", "l*", "foo x foo", {0, 6}},
      {"* takes the first word after the cursor", "  (foo) x foo", "*", "  (foo) x foo", {0, 10}},
      {"* wraps", "foo bar\nfoo", "j*", "foo bar\nfoo", {0, 0}, "search hit BOTTOM, continuing at TOP"},
      {"* on the only occurrence comes back to it", "foo bar", "w*", "foo bar", {0, 4},
       "search hit BOTTOM, continuing at TOP"},
      {"n repeats *", "foo a foo b foo", "*n", "foo a foo b foo", {0, 12}},
      {"N goes the other way", "foo a foo b foo", "*N", "foo a foo b foo", {0, 0}},
      {"* sets the pattern / reuses", "foo a foo b foo", "*/<CR>", "foo a foo b foo", {0, 12}},
      {"2*", "x foo x foo x", "2*", "x foo x foo x", {0, 12}},
      {"# goes back", "foo a foo", "$#", "foo a foo", {0, 0}},
      {"# wraps", "foo a foo", "#", "foo a foo", {0, 6}, "search hit TOP, continuing at BOTTOM"},
      {"n after # goes back again", "foo a foo b foo", "$#n", "foo a foo b foo", {0, 0}},
      {"g* matches inside longer words", "foo foobar", "g*", "foo foobar", {0, 4}},
      {"g# matches inside longer words", "barfoo foo", "$g#", "barfoo foo", {0, 3}},
      {"a word of other letters", "été x été", "*", "été x été", {0, 6}},
      {"without a word, the characters that are not blank", "x == ==", "ll*", "x == ==", {0, 5}},
      {"special characters are taken literally", "x .* .*", "ll*", "x .* .*", {0, 5}},
      {"nothing under the cursor", "\nfoo", "*", "\nfoo", {0, 0}, "E348: No string under cursor"},
      {"gg still moves after the g commands", "a\nb\nc", "G2gg", "a\nb\nc", {1, 0}},
  });
}

// Cursors end at the start of the changed text. For "gub", $ puts the cursor on F at 6 and b moves
// it to 4. The motion is exclusive, so only "DE" is lowered and F stays. For "g~w from the
// middle", ll puts the cursor at 2 and only "cd" is toggled.
TEST(CaseOperatorTest, Motions) {
  testing::RunKeyCases({
      {"gUw", "hello world", "gUw", "HELLO world", {0, 0}},
      {"g~w from the middle", "abcd efg", "llg~w", "abCD efg", {0, 2}},
      {"gub goes back", "ABC DEF", "$gub", "ABC deF", {0, 4}},
      {"gUfc is inclusive", "abcd", "gUfc", "ABCd", {0, 0}},
      {"gUj is linewise", "a\nb\nc", "gUj", "A\nB\nc", {0, 0}},
      {"guu", "HeLLo World", "3lguu", "hello world", {0, 0}},
      {"gUU", "abc\ndef", "gUU", "ABC\ndef", {0, 0}},
      {"g~~", "aBc", "g~~", "AbC", {0, 0}},
      {"gugu", "ABC", "gugu", "abc", {0, 0}},
      {"gUgU", "abc", "gUgU", "ABC", {0, 0}},
      {"3guu", "A\nB\nC\nD", "3guu", "a\nb\nc\nD", {0, 0}},
      {"letters beyond ASCII", "été ñ", "gU$", "ÉTÉ Ñ", {0, 0}},
      {"g~ beyond ASCII", "Ωmega", "g~~", "ωMEGA", {0, 0}},
      {"a failed motion does nothing", "abc", "gUj", "abc", {0, 0}},
      {"Escape cancels", "abc", "gU<Esc>", "abc", {0, 0}},
      {"u undoes", "abc\ndef", "gUju", "abc\ndef", {0, 0}},
      {". repeats with the motion", "abc def", "gUew.", "ABC DEF", {0, 4}},
      {". repeats the doubled form", "AB\nCD", "guuj.", "ab\ncd", {1, 0}},
      {". with a count", "a\nb\nc\nd", "gUUj2.", "A\nB\nC\nd", {1, 0}},
  });
}

// The cursor ends on the last character of the changed number. For example, "x 199 y" becomes "x
// 200 y" with the cursor at 4. When -1 becomes 0, the number shrinks to one character and the
// cursor ends at 0.
TEST(NumberTest, AddAndSubtract) {
  testing::RunKeyCases({
      {"Ctrl-A on the number after the cursor", "x 7 y", "<C-a>", "x 8 y", {0, 2}},
      {"a count", "9", "5<C-a>", "14", {0, 1}},
      {"Ctrl-X below zero", "0", "<C-x>", "-1", {0, 1}},
      {"Ctrl-A from minus one", "-1", "<C-a>", "0", {0, 0}},
      {"a negative number", "a -5", "<C-a>", "a -4", {0, 3}},
      {"3 Ctrl-X below zero", "a 2", "3<C-x>", "a -1", {0, 3}},
      {"digits after letters", "abc123", "<C-a>", "abc124", {0, 5}},
      {"cursor inside the number", "x 199 y", "3l<C-a>", "x 200 y", {0, 4}},
      {"the first number after the cursor", "ab 5 6", "<C-a>", "ab 6 6", {0, 3}},
      {"no number at or after the cursor", "12 ab", "$<C-a>", "12 ab", {0, 4}},
      {"leading zeros keep the width", "007", "<C-a>", "008", {0, 2}},
      {"a carry past the leading zeros", "0099", "<C-a>", "0100", {0, 3}},
      {"hexadecimal", "0x0f", "<C-a>", "0x10", {0, 3}},
      {"hexadecimal grows", "0xff", "<C-a>", "0x100", {0, 4}},
      {"hexadecimal keeps upper case", "n=0xFE;", "<C-a>", "n=0xFF;", {0, 5}},
      {"hexadecimal keeps its width", "0x00fe", "2<C-a>", "0x0100", {0, 5}},
      {"hexadecimal below zero wraps", "0x0", "<C-x>", "0xffffffffffffffff", {0, 17}},
      {"cursor on the x of a hexadecimal number", "0x9", "l<C-a>", "0xa", {0, 2}},
      {"the largest number stays", "9223372036854775807", "<C-a>", "9223372036854775807", {0, 18}},
      {"letters beyond ASCII before", "é 4", "<C-a>", "é 5", {0, 2}},
      {". repeats", "1", "3<C-a>.", "7", {0, 0}},
      {"u undoes", "5", "<C-a>u", "5", {0, 0}},
  });
}

// Screen lines of a 40-column window: a line of 100 characters takes three rows.
const std::string kLong = std::string(40, 'a') + std::string(40, 'b') + std::string(20, 'c') + "\nxyz\n\tz";

TEST(ScreenLineTest, GjAndGk) {
  testing::RunKeyCases({
      {"gj goes one row down in the line", kLong, "5lgj", kLong, {0, 45}},
      {"2gj", kLong, "5l2gj", kLong, {0, 85}},
      {"gj from the last row goes to the next line", kLong, "5l3gj", kLong, {1, 2}},
      {"gk from a line goes to the last row above", kLong, "jgk", kLong, {0, 80}},
      {"gk stops at the first row", kLong, "5l9gk", kLong, {0, 5}},
      {"gj stops at the last line", kLong, "Gllgj", kLong, {2, 1}},
      {"gj aims at the screen column past a tab", "abcdefghij\n\tz", "9lgj", "abcdefghij\n\tz", {1, 1}},
  });
  // The same keys run with wrapping turned off through the options callback, so gj and gk move by
  // whole lines. The cursor is then kept within the shorter line.
  testing::RunKeyCases({
      {"without wrapping gj is j", kLong, "5lgj", kLong, {1, 2}},
      {"without wrapping gk is k", kLong, "jgk", kLong, {0, 0}},
  }, [](Options& o) { o.wrap = false; });
}

}  // namespace
}  // namespace corrik

// Find, Find Next and Previous, Replace with and without questions, and Go To Line,
// driven by their keys and dialogs on the in-memory screen.
#include <gtest/gtest.h>

#include "events.h"

namespace quendrix {
namespace {

using testing::Rig;
using Pos = Editor::Pos;

struct Case {
  const char* text;
  const char* keys;
  Pos anchor;        // the selection afterwards (anchor == cursor: none)
  Pos cursor;
  const char* shows;  // a text the last frame holds ("" for none)
  const char* after;  // the text afterwards (null: unchanged)
};

void check(const Case& c) {
  SCOPED_TRACE(std::string(c.text) + " / " + c.keys);
  Rig r(c.text);
  ASSERT_TRUE(r.Do(c.keys));
  EXPECT_EQ(r.ed.Cursor(), c.cursor);
  if (c.anchor == c.cursor) {
    EXPECT_FALSE(r.ed.SelectionActive());
  } else {
    EXPECT_TRUE(r.ed.SelectionActive());
    EXPECT_EQ(r.ed.Anchor(), c.anchor);
  }
  if (*c.shows) {
    EXPECT_NE(r.scr.Dump().find(c.shows), std::string::npos) << r.scr.Dump();
  }
  EXPECT_EQ(r.ed.Text(), c.after ? c.after : c.text);
}

TEST(Find, SearchesAndOptions) {
  const Case kCases[] = {
      // On the first character of the only occurrence: found again after going round.
      {"foo bar\nbaz", "<C-f><Enter>", {0, 0}, {3, 0}, "", nullptr},
      {"foo x foo", "<C-f><Enter>", {6, 0}, {9, 0}, "", nullptr},
      {"foo x foo", "<C-f><Enter><F3>", {0, 0}, {3, 0}, "", nullptr},
      // The only occurrence before the cursor on its line, found through the other lines.
      {"ab cd\nx\ny", "<End><C-f>ab<Enter>", {0, 0}, {2, 0}, "", nullptr},
      // Whole words: not inside a longer word or next to an underscore; before a full
      // stop and at the line end.
      {"foobar foo_x foo. foo", "<C-f>foo<A-h><Enter>", {13, 0}, {16, 0}, "", nullptr},
      {"foobar foo_x foo. foo", "<C-f>foo<A-h><Enter><F3>", {18, 0}, {21, 0}, "", nullptr},
      {"foobar foo_x foo. foo", "<C-f>foo<A-h><Enter><F3><F3>", {13, 0}, {16, 0}, "", nullptr},
      {"foobar", "<C-f>foo<A-h><Enter>", {0, 0}, {0, 0}, "Match not found", nullptr},
      // Case: ignored unless asked for.
      {"x Foo foo", "<C-f>foo<Enter>", {2, 0}, {5, 0}, "", nullptr},
      {"x Foo foo", "<C-f>foo<A-u><Enter>", {6, 0}, {9, 0}, "", nullptr},
      {"x \u00c9t\u00e9 \u00e9t\u00e9", "<C-f>\u00e9t\u00e9<Enter>", {2, 0}, {5, 0}, "", nullptr},
      {"abc", "<C-f>zz<Enter>", {0, 0}, {0, 0}, "Match not found", nullptr},
      {"abc", "<C-f><BS><Enter>", {0, 0}, {0, 0}, "", nullptr},  // empty: nothing
      {"abc", "<C-f>b<Esc>", {0, 0}, {0, 0}, "", nullptr},
      // F3 with no search yet takes the word at the cursor, or the one before it.
      {"alpha beta alpha", "<Right><F3>", {11, 0}, {16, 0}, "", nullptr},
      {"alpha beta alpha", "<Right><Right><Right><Right><Right><F3>", {11, 0}, {16, 0}, "", nullptr},
      {"alpha beta alpha", "<Right><Right><Right><Right><Right><Right><F3>", {6, 0}, {10, 0}, "", nullptr},
      {"  alpha", "<F3>", {0, 0}, {0, 0}, "", nullptr},
      {"alpha beta alpha", "<S-F3>", {11, 0}, {16, 0}, "", nullptr},
      {"alpha beta alpha", "<End><S-F3><S-F3>", {0, 0}, {5, 0}, "", nullptr},
      {"ab\nab ab", "<Down><End><S-F3>", {3, 1}, {5, 1}, "", nullptr},
      {"ab\nab ab", "<Down><End><S-F3><S-F3><S-F3>", {0, 0}, {2, 0}, "", nullptr},
      // A selection within a line is the search text; the next match is after its start.
      {"ab abab", "<S-Right><S-Right><C-f><Enter>", {3, 0}, {5, 0}, "", nullptr},
      // The last search text is offered when the cursor is on no word.
      {"  \nfoo foo", "<Down><C-f>foo<Enter><Up><C-f><Enter>", {0, 1}, {3, 1}, "", nullptr},
      // Tabs: the selection is in display columns.
      {"\tfoo", "<C-f>foo<Enter>", {8, 0}, {11, 0}, "", nullptr},
  };
  for (const auto& c : kCases) check(c);
}

TEST(Replace, AllAndWithQuestions) {
  const Case kCases[] = {
      // Inserted text is not scanned again.
      {"aaa", "<C-h>a<Tab>aa<A-a>", {0, 0}, {0, 0}, "Change complete", "aaaaaa"},
      {"a b\nb a", "<C-h>a<Tab>xy<A-a>", {0, 0}, {0, 0}, "Change complete", "xy b\nb xy"},
      {"abc", "<C-h>z<Tab>xy<A-a>", {0, 0}, {0, 0}, "Match not found", nullptr},
      {"Ab ab_x ab", "<C-h>ab<Tab>c<A-h><A-a>", {0, 0}, {0, 0}, "Change complete", "c ab_x c"},
      {"Ab ab", "<C-h>ab<Tab>c<A-u><A-a>", {0, 0}, {0, 0}, "Change complete", "Ab c"},
      // The cursor stays on a character start of its changed line.
      {"ab\u4e00", "<Right><Right><C-h>b<Tab><A-a>", {1, 0}, {1, 0}, "Change complete", "a\u4e00"},
      // Skipping every match visits each once, then the change is complete.
      {"a a a", "<C-h>a<Tab>b<Enter>sss", {5, 0}, {5, 0}, "Change complete", nullptr},
      {"a a a", "<C-h>a<Tab>b<Enter>ss", {5, 0}, {5, 0}, "< Replace >", nullptr},
      {"a a a", "<C-h>a<Tab>bb<Enter>rrr", {8, 0}, {8, 0}, "Change complete", "bb bb bb"},
      // From the middle: round the end of the text and back to the first match.
      {"a a a", "<Right><Right><C-h>a<Tab>b<Enter>rrr", {1, 0}, {1, 0}, "Change complete", "b b b"},
      {"a a a", "<Right><Right><C-h>a<Tab>b<Enter>srr", {1, 0}, {1, 0}, "Change complete", "b a b"},
      {"a a", "<C-h>a<Tab>b<Enter>r<Esc>", {3, 0}, {3, 0}, "", "b a"},
      {"a a", "<C-h>a<Tab>b<Enter><A-r><A-s>", {3, 0}, {3, 0}, "Change complete", "b a"},
      // Replacing by a shorter text: the next match right at the cursor is still asked.
      {"aaaa", "<C-h>aa<Tab><BS><Enter>rr", {0, 0}, {0, 0}, "Change complete", ""},
      {"abc", "<C-h>z<Tab>y<Enter>", {0, 0}, {0, 0}, "Match not found", nullptr},
      {"abc", "<C-h>b<Tab>y<Esc>", {0, 0}, {0, 0}, "", nullptr},
  };
  for (const auto& c : kCases) check(c);
}

TEST(Replace, TheQuestionHoldsItsButtons) {
  Rig r("a a a");
  ASSERT_TRUE(r.Do("<C-h>a<Tab>b<Enter>"));
  EXPECT_EQ(r.Row(13), "│            │  < Replace >   < Skip >   < Cancel >   < Help >   │             ░");
  EXPECT_EQ(r.Row(24), " F1=Help  Enter=Execute  Esc=Cancel  Tab=Next Field");
}

TEST(Replace, UndoTakesBackReplaceAllInOneStep) {
  Rig r("a\nb a\na");
  ASSERT_TRUE(r.Do("<C-h>a<Tab>cc<A-a><Enter>"));
  EXPECT_EQ(r.ed.Text(), "cc\nb cc\ncc");
  EXPECT_TRUE(r.ed.Modified());
  ASSERT_TRUE(r.Do("<C-z>"));
  EXPECT_EQ(r.ed.Text(), "a\nb a\na");
  EXPECT_FALSE(r.ed.Modified());
}

TEST(GoToLine, NumbersAndTheRangeMessage) {
  const Case kCases[] = {
      {"a\nb\nc", "<C-g>3<Enter>", {0, 2}, {0, 2}, "", nullptr},
      {"a\nb\nc", "<Down><Down><End><C-g> 1 <Enter>", {0, 0}, {0, 0}, "", nullptr},
      {"a\nb\nc", "<C-g>0<Enter>", {0, 0}, {0, 0}, "Line number must be from 1 to 3", nullptr},
      {"a\nb\nc", "<C-g>4<Enter>", {0, 0}, {0, 0}, "Line number must be from 1 to 3", nullptr},
      {"a\nb\nc", "<C-g>x<Enter>", {0, 0}, {0, 0}, "Line number must be from 1 to 3", nullptr},
      {"a\nb\nc", "<C-g>-1<Enter>", {0, 0}, {0, 0}, "Line number must be from 1 to 3", nullptr},
      // After the message the dialog runs again with the text as it was.
      {"a\nb\nc", "<C-g>0<Enter><Enter>", {0, 0}, {0, 0}, "│0 ", nullptr},
      {"a\nb\nc", "<C-g>0<Enter><Enter>2<Enter>", {0, 1}, {0, 1}, "", nullptr},
      {"a\nb\nc", "<C-g>2<Esc>", {0, 0}, {0, 0}, "", nullptr},
  };
  for (const auto& c : kCases) check(c);
}

TEST(DialogKeys, TextFieldsAndCheckBoxes) {
  const struct {
    const char* keys;
    const char* row;  // row 9 holds the field, row 11 the check boxes
    int y;
  } kCases[] = {
      {"<C-f>", "│abc ", 9},                                    // the word at the cursor
      {"<C-f>q", "│q ", 9},                                     // typing replaces it
      {"<C-f><Left>q", "│abqc ", 9},                            // Left keeps it
      {"<C-f><Home><Del>", "│bc ", 9},
      {"<C-f><BS>", "│   ", 9},
      {"<C-f>xyz<Tab><Tab><Tab><Tab><Tab><Tab>q", "│q ", 9},   // Tab round into the field selects it
      {"<C-f>xyz<S-Tab><S-Tab><S-Tab><S-Tab><S-Tab><S-Tab><Left>q", "│xyqz ", 9},
      {"<C-f>u", "│u ", 9},                                     // a letter in a field is typed
      {"<C-f><A-u>", "[X] Match Upper/Lowercase", 11},
      {"<C-f><A-u>h", "[X] Whole Word", 11},                   // on a check box: a hot letter
      {"<C-f><A-u>h", "[X] Match Upper/Lowercase", 11},
      {"<C-f><Tab> ", "[X] Match Upper/Lowercase", 11},
      {"<C-f><Tab>  ", "[ ] Match Upper/Lowercase", 11},
      {"<C-f><A-u><A-w>q", "│q ", 9},                           // the label's letter goes to the field
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    Rig r("abc");
    ASSERT_TRUE(r.Do(c.keys));
    EXPECT_NE(r.Row(c.y).find(c.row), std::string::npos) << r.Row(c.y);
  }
  // A field's most code points.
  Rig r("abc");
  ASSERT_TRUE(r.Do("<C-g>1234567890"));
  EXPECT_NE(r.Row(10).find("│123456789 │"), std::string::npos) << r.Row(10);
  // A long text scrolls in the field.
  Rig s("abc");
  ASSERT_TRUE(s.Do("<C-f>" + std::string(50, 'x') + "yz"));
  EXPECT_NE(s.Row(9).find("│" + std::string(43, 'x') + "yz │"), std::string::npos) << s.Row(9);
}

}  // namespace
}  // namespace quendrix

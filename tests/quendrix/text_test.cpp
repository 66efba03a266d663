// The buffer's invariants and the column helpers.
#include "quendrix/text.h"

#include <gtest/gtest.h>

namespace quendrix {
namespace {

TEST(Buffer, AlwaysHoldsALineAndCountsRevisions) {
  Buffer b("one\ntwo\r\nthree");
  EXPECT_EQ(b.Lines(), 3);
  EXPECT_EQ(b.At(1).Str(), U"two\r");
  EXPECT_EQ(b.String(), U"one\ntwo\r\nthree");
  uint64_t rev = b.Rev();
  b.DeleteLines(0, 3);
  EXPECT_EQ(b.Lines(), 1);
  EXPECT_EQ(b.String(), U"");
  EXPECT_GT(b.Rev(), rev);
  EXPECT_EQ(Buffer("").Lines(), 1);
  EXPECT_EQ(Buffer("a\n").Lines(), 2);
}

TEST(Columns, WidthsTabsAndIndexes) {
  struct Case {
    std::u32string line;
    int col;
    int index, start;
  };
  const Case cases[] = {
      {U"abc", 1, 1, 1},        {U"abc", 5, 3, 3},        {U"\tx", 3, 0, 0},  {U"\tx", 8, 1, 8},
      {U"a\u4e00b", 2, 1, 1},   {U"a\u4e00b", 3, 2, 3},   {U"e\u0301x", 2, 2, 2},  // a mark takes a column
      {U"ab\tc", 7, 2, 2},      {U"", 4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.col);
    Line l(c.line);
    IndexCol ic = ColIndex(l, c.col, 8);
    EXPECT_EQ(ic.index, c.index);
    EXPECT_EQ(ic.col, c.start);
  }
  EXPECT_EQ(LineWidth(Line(U"a\u4e00\t"), 8), 8);
  EXPECT_EQ(Width(U'\t', 3, 0), 5);  // a stop distance of 0 counts as 8
  EXPECT_EQ(Width(U'\U00020000', 0, 8), 2);
  EXPECT_TRUE(IsWord(U'\u00e9'));
  EXPECT_TRUE(IsWord(U'_'));
  EXPECT_FALSE(IsWord(U'-'));
  EXPECT_TRUE(IsWord(U'\u0663'));   // ARABIC-INDIC DIGIT THREE
  EXPECT_FALSE(IsWord(U'\u00bd'));  // a fraction is a number, not a digit
}

}  // namespace
}  // namespace quendrix

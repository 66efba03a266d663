// The line table against a plain vector model, snapshots that stay unchanged, the buffer's
// invariants and the column helpers.
#include "quendrix/text.h"

#include <gtest/gtest.h>

#include <random>

namespace quendrix {
namespace {

std::vector<std::u32string> contents(const LineTable& t) {
  std::vector<std::u32string> out;
  for (size_t i = 0; i < t.Size(); ++i) out.push_back(t[i].Str());
  return out;
}

TEST(LineTable, MatchesAVectorAcrossChunkBoundariesAndKeepsSnapshots) {
  std::mt19937 rng(7);
  LineTable t;
  std::vector<std::u32string> model;
  std::vector<std::pair<LineTable, std::vector<std::u32string>>> snaps;
  int serial = 0;
  for (int step = 0; step < 3000; ++step) {
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % (n + 1)); };
    switch (rng() % 4) {
      case 0: {  // insert a batch, sometimes bigger than a chunk
        size_t at = pick(model.size());
        size_t n = rng() % 8 == 0 ? 700 + rng() % 900 : 1 + rng() % 5;
        std::vector<LineRef> refs;
        std::vector<std::u32string> strs;
        for (size_t k = 0; k < n; ++k) {
          std::u32string s = U"line " + std::u32string(1, static_cast<char32_t>(U'a' + serial % 26)) +
                             (serial % 3 == 0 ? U"\u4e00\U0001F600" : U"");
          ++serial;
          refs.push_back(MakeLine(s));
          strs.push_back(s);
        }
        t.Insert(at, refs);
        model.insert(model.begin() + static_cast<ptrdiff_t>(at), strs.begin(), strs.end());
        break;
      }
      case 1: {
        size_t a = pick(model.size()), b = a + pick(std::min<size_t>(model.size() - a, rng() % 3 == 0 ? 2000 : 4));
        t.Erase(a, b);
        model.erase(model.begin() + static_cast<ptrdiff_t>(a), model.begin() + static_cast<ptrdiff_t>(b));
        break;
      }
      case 2:
        if (!model.empty()) {
          size_t i = pick(model.size() - 1);
          model[i] = U"set " + std::u32string(1, static_cast<char32_t>(U'A' + step % 26));
          t.Set(i, MakeLine(model[i]));
        }
        break;
      default:
        if (snaps.size() < 20) snaps.emplace_back(t, model);
    }
    ASSERT_EQ(t.Size(), model.size());
  }
  EXPECT_EQ(contents(t), model);
  for (const auto& [snap, want] : snaps) EXPECT_EQ(contents(snap), want);
}

TEST(Buffer, AlwaysHoldsALineAndCountsRevisions) {
  Buffer b("one\ntwo\r\nthree");
  EXPECT_EQ(b.Lines(), 3);
  EXPECT_EQ(b.Line(1).Str(), U"two\r");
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
    LineRef l = MakeLine(c.line);
    IndexCol ic = ColIndex(l, c.col, 8);
    EXPECT_EQ(ic.index, c.index);
    EXPECT_EQ(ic.col, c.start);
  }
  EXPECT_EQ(LineWidth(MakeLine(U"a\u4e00\t"), 8), 8);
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

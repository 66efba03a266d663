// Lines and the chunked table: contents, sharing, and snapshots that never change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duzevavad/base/utf8.h"
#include "duzevavad/text/chunked_table.h"
#include "duzevavad/text/line.h"
#include "duzevavad/text/paste.h"

namespace duzevavad::text {
namespace {

TEST(Line, KeepsEveryWidthOfCodePoint) {
  const std::u32string cases[] = {U"", U"abc", U"\u00ff\u00e9", U"a\u4e2db", U"\uffff", U"x\U0010FFFFy", U"\0a"};
  for (const auto& text : cases) {
    Line l(text);
    EXPECT_EQ(l.Str(), text);
    EXPECT_EQ(l.Size(), text.size());
    Line copy = l;
    EXPECT_TRUE(copy == l);
    EXPECT_EQ(l.Sub(1, 2), text.substr(std::min<size_t>(1, text.size()), 1));
  }
  EXPECT_FALSE(Line(U"ab") == Line(U"ac"));
  EXPECT_TRUE(Line(U"a\u4e2d") == Line(U"a\u4e2d"));  // equal contents in separate storage
  EXPECT_EQ(Line(U"abc").Sub(2), U"c");
  EXPECT_EQ(Line(U"abc").Sub(5), U"");
}

TEST(Line, FromBytesAndNarrowBytes) {
  const std::string cases[] = {"", "abc", std::string("a\0\xff\x80", 4)};
  for (const auto& bytes : cases) {
    Line l = Line::FromBytes(bytes);
    ASSERT_TRUE(l.Narrow());
    EXPECT_EQ(l.NarrowBytes(), bytes);
    std::u32string wide;
    for (char c : bytes) wide += static_cast<unsigned char>(c);
    EXPECT_TRUE(l == Line(wide));
  }
  EXPECT_TRUE(Line(U"\u00e9").Narrow());
  EXPECT_FALSE(Line(U"\u20ac").Narrow());
}

// Lines from a builder hold the same code points as ordinary ones, whatever their width or
// size (the biggest take an allocation of their own), across many blocks, and live on,
// shared, after the builder and after most of their block's other lines are gone.
TEST(LineBuilder, LinesEqualOrdinaryOnesAndOutliveTheBuilder) {
  const std::string big(70000, 'x');
  // Latin-1 letters (two bytes each, read into one byte a character), what is near them
  // but is not one (a cut or broken pair, U+0100, bytes that are not UTF-8), wider ones.
  const std::string cases[] = {"",
                               "abc",
                               "caf\xc3\xa9",
                               "\xc2\x80\xc3\xbf",
                               "long enough ascii \xc3\xa9",
                               "\xc3",
                               "a\xc3",
                               "\xc3" "A",
                               "\xc3\xa9\xc4\x80",
                               "\xff\xc3\xa9",
                               "\xe2\x82\xac 5",
                               "\xf0\x9f\x98\x80",
                               std::string("a\0b", 3),
                               big};
  std::vector<Line> kept;
  std::vector<std::u32string> want;
  {
    LineBuilder b;
    for (int round = 0; round < 3000; ++round) {
      for (const auto& c : cases) {
        if (c.size() == big.size() && round % 500 > 1) continue;
        Line l = round % 2 ? b.FromUtf8(c) : b.FromBytes(c);
        std::u32string w;
        if (round % 2) {
          for (std::string_view v = c; !v.empty();) {
            auto d = utf8::Decode(v);
            w += d.rune;
            v.remove_prefix(d.size);
          }
        } else {
          for (char ch : c) w += static_cast<unsigned char>(ch);
        }
        ASSERT_EQ(l.Str(), w);
        ASSERT_TRUE(l == Line(w));
        // Every seventh line stays, copied; the rest go at once.
        if ((round + static_cast<int>(kept.size())) % 7 == 0) {
          kept.push_back(l);
          want.push_back(w);
        }
      }
    }
    Line wide = b.FromCodePoints(U"a\u4e2d\U0001F600");
    kept.push_back(wide);
    want.push_back(U"a\u4e2d\U0001F600");
  }
  std::vector<Line> copies = kept;
  kept.clear();
  ASSERT_EQ(copies.size(), want.size());
  for (size_t i = 0; i < copies.size(); ++i) ASSERT_EQ(copies[i].Str(), want[i]) << i;
}

// Appending builds the same table as inserting, and never changes a copy taken before.
TEST(ChunkedTable, AppendBuildsInPlaceAndLeavesCopiesAlone) {
  ChunkedTable<int> t;
  std::vector<ChunkedTable<int>> kept;
  for (int i = 0; i < 3000; ++i) {
    t.Append(i);
    if (i % 100 == 0) kept.push_back(t);
  }
  ASSERT_EQ(t.Size(), 3000u);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(t[static_cast<size_t>(i)], i);
  for (size_t k = 0; k < kept.size(); ++k) {
    ASSERT_EQ(kept[k].Size(), k * 100 + 1);
    EXPECT_EQ(kept[k][k * 100], static_cast<int>(k * 100));
    // A copy walks only its own items.
    EXPECT_EQ(kept[k].FindIf([&](int v) { return v == static_cast<int>(k * 100 + 1); }), kept[k].Size());
  }
  t.Splice(10, 2990, {-1});
  ASSERT_EQ(t.Size(), 21u);
  EXPECT_EQ(t[10], -1);
  EXPECT_EQ(t[11], 2990);
  t.Append(7);
  EXPECT_EQ(t[21], 7);
}

// Random splices and sets, from single items to runs that split chunks and erasures that
// empty them, agree with the same changes on a plain vector; every kept copy still holds
// what the vector held when it was taken.
TEST(ChunkedTable, RandomChangesMatchAPlainListAndSnapshotsStay) {
  uint64_t seed = 12345;
  auto rnd = [&](size_t n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>((seed >> 33) % n);
  };
  ChunkedTable<int> t;
  std::vector<int> model;
  std::vector<std::pair<ChunkedTable<int>, std::vector<int>>> kept;
  int next = 0;
  for (int step = 0; step < 3000; ++step) {
    size_t size = model.size();
    if (size > 0 && rnd(4) == 0) {
      size_t i = rnd(size);
      t.Set(i, ++next);
      model[i] = next;
    } else {
      size_t a = rnd(size + 1);
      size_t b = a + rnd(std::min<size_t>(size - a, rnd(10) == 0 ? 3000 : 3) + 1);
      size_t n = rnd(10) == 0 ? rnd(2500) : rnd(3);
      std::vector<int> items;
      for (size_t k = 0; k < n; ++k) items.push_back(++next);
      model.erase(model.begin() + static_cast<ptrdiff_t>(a), model.begin() + static_cast<ptrdiff_t>(b));
      model.insert(model.begin() + static_cast<ptrdiff_t>(a), items.begin(), items.end());
      t.Splice(a, b, std::move(items));
    }
    ASSERT_EQ(t.Size(), model.size());
    if (step % 10 == 0) kept.emplace_back(t, model);
  }
  for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(t[i], model[i]) << i;
  // Ranges visited in order, across chunk bounds.
  for (int k = 0; k < 50; ++k) {
    size_t a = rnd(model.size() + 1), b = a + rnd(model.size() - a + 1);
    std::vector<int> seen;
    t.ForRange(a, b, [&](int v) { seen.push_back(v); });
    ASSERT_EQ(seen, std::vector<int>(model.begin() + static_cast<ptrdiff_t>(a), model.begin() + static_cast<ptrdiff_t>(b)));
  }
  for (const auto& [table, list] : kept) {
    ASSERT_EQ(table.Size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(table[i], list[i]) << i;
  }
}

TEST(ChunkedTable, CopiesAreTheSameVersionUntilOneChanges) {
  ChunkedTable<Line> t;
  t.Insert(0, {Line(U"one"), Line(U"two"), Line(U"three")});
  ChunkedTable<Line> copy = t;
  EXPECT_TRUE(copy.SameAs(t));
  t.Set(1, Line(U"TWO"));
  EXPECT_FALSE(copy.SameAs(t));
  EXPECT_EQ(copy[1].Str(), U"two");
  EXPECT_EQ(t[1].Str(), U"TWO");
  EXPECT_EQ(t.FindIf([](const Line& l) { return l == Line(U"three"); }), 2u);
  EXPECT_EQ(t.FindIf([](const Line& l) { return l.Empty(); }), 3u);
  t.Erase(0, 3);
  EXPECT_EQ(t.Size(), 0u);
  EXPECT_EQ(copy.Size(), 3u);
}

TEST(Line, AppendUtf8) {
  const std::u32string cases[] = {U"", U"plain ascii text", U"caf\u00e9", U"\u00ff\u0080x", U"\u4e2d\u6587",
                                  U"a\U0001F600b", U"\U0010FF85raw", U"exactly eight", U"12345678"};
  for (const auto& c : cases) {
    std::string out = "prefix:";
    EXPECT_FALSE(Line(c).AppendUtf8(out));
    EXPECT_EQ(out, "prefix:" + utf8::EncodeAll(c));
  }
  // Whether the line holds a line feed, wherever it stands and whatever the line's width.
  const std::u32string feeds[] = {U"\n", U"abcdefgh\n", U"abcdefghijkl\nmnop", U"\u00e9\n", U"\u4e2d\n",
                                  U"\n\U0001F600"};
  for (const auto& c : feeds) {
    std::string out;
    EXPECT_TRUE(Line(c).AppendUtf8(out));
    EXPECT_EQ(out, utf8::EncodeAll(c));
  }
}

TEST(ChunkedTable, VisitWalksARangeAndStops) {
  ChunkedTable<int> t;
  std::vector<int> items(3000);
  for (int i = 0; i < 3000; ++i) items[static_cast<size_t>(i)] = i;
  t.Insert(0, items);
  std::vector<int> seen;
  t.Visit(500, 2100, [&](size_t i, const int& v) {
    EXPECT_EQ(static_cast<size_t>(v), i);
    seen.push_back(v);
    return true;
  });
  ASSERT_EQ(seen.size(), 1600u);
  EXPECT_EQ(seen.front(), 500);
  EXPECT_EQ(seen.back(), 2099);
  seen.clear();
  t.Visit(10, 3000, [&](size_t, const int& v) {
    seen.push_back(v);
    return v < 1030;  // stops after the item that returns false
  });
  EXPECT_EQ(seen.size(), 1021u);
  seen.clear();
  t.Visit(7, 7, [&](size_t, const int& v) {
    seen.push_back(v);
    return true;
  });
  EXPECT_TRUE(seen.empty());
}

TEST(CleanPasted, LineEndsBecomeLineFeedsAndControlsGo) {
  struct Case {
    std::string_view bytes;
    std::u32string want;
  };
  const Case cases[] = {
      {"a\r\nb\rc\n", U"a\nb\nc\n"},
      {"\r\r\n", U"\n\n"},
      {"t\tab\x01\x1b[m\x7f", U"t\tab[m"},
      {"\xc2\x85x\xc2\xa0", U"x\u00a0"},  // C1 control dropped, no-break space kept
      {"bad\xff\xfe!", U"bad!"},              // invalid bytes decode to U+FFFD and go
      {"\xef\xbf\xbd\xe4\xb8\xad", U"\u4e2d"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanPasted(c.bytes), c.want) << c.bytes;
}

}  // namespace
}  // namespace duzevavad::text

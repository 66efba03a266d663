// The line table, identities, undo and redo, and marks.
#include <gtest/gtest.h>

#include <set>

#include "harness.h"

namespace corrik {
namespace {

using testing::Harness;

std::vector<Line> numbered(size_t from, size_t n) {
  std::vector<Line> out;
  for (size_t i = from; i < from + n; ++i) {
    std::string s = std::to_string(i);
    out.emplace_back(std::u32string(s.begin(), s.end()));
  }
  return out;
}

std::vector<uint64_t> ids(size_t from, size_t n) {
  std::vector<uint64_t> out;
  for (size_t i = from; i < from + n; ++i) out.push_back(i + 1);
  return out;
}

TEST(LineTest, KeepsNarrowAndWideCharacters) {
  struct Case {
    std::u32string text;
  };
  const Case cases[] = {{U""}, {U"abc"}, {U"\u00ff\u00e9"}, {U"a\u4e2db"}, {U"\U0010FFFF"}};
  for (const auto& c : cases) {
    Line l(c.text);
    EXPECT_EQ(l.Str(), c.text);
    Line copy = l;
    EXPECT_TRUE(copy == l);
    EXPECT_EQ(l.Sub(1, 2), c.text.substr(std::min<size_t>(1, c.text.size()), 1));
  }
}

// Splices over a table big enough for many chunks agree with the same splices on a
// plain vector, and a copy taken before them never changes.
TEST(LineTableTest, SplicesMatchAPlainListAndCopiesStayAsTheyWere) {
  LineTable t;
  t.Splice(0, 0, numbered(0, 5000), ids(0, 5000));
  std::vector<uint64_t> want = ids(0, 5000);
  LineTable before = t;
  struct Case {
    size_t a, b, n;
  };
  const Case cases[] = {{0, 0, 3}, {10, 2000, 1}, {500, 500, 3000}, {0, 1, 0}, {4000, 4500, 2}, {100, 101, 1}};
  uint64_t next = 100000;
  for (const auto& c : cases) {
    std::vector<uint64_t> fresh;
    for (size_t i = 0; i < c.n; ++i) fresh.push_back(++next);
    t.Splice(c.a, c.b, numbered(next, c.n), fresh);
    want.erase(want.begin() + static_cast<long>(c.a), want.begin() + static_cast<long>(c.b));
    want.insert(want.begin() + static_cast<long>(c.a), fresh.begin(), fresh.end());
  }
  ASSERT_EQ(t.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(t.id(i), want[i]) << i;
  EXPECT_EQ(t.Find(want[3333]), 3333);
  EXPECT_EQ(t.Find(999999999), -1);
  ASSERT_EQ(before.size(), 5000u);
  for (size_t i = 0; i < 5000; i += 97) EXPECT_EQ(before.id(i), i + 1);
  t.Splice(0, t.size(), {}, {});
  EXPECT_EQ(t.size(), 0u);
}

// Random splices and sets, from single lines to runs that split chunks, against a plain
// list; every tenth table is kept and must still match the list it was taken from.
TEST(LineTableTest, RandomChangesMatchAPlainList) {
  uint64_t seed = 12345;
  auto rnd = [&](size_t n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>((seed >> 33) % n);
  };
  LineTable t;
  std::vector<uint64_t> model;
  std::vector<std::pair<LineTable, std::vector<uint64_t>>> kept;
  uint64_t next = 0;
  for (int step = 0; step < 800; ++step) {
    size_t a = rnd(model.size() + 1);
    if (!model.empty() && rnd(4) == 0) {
      size_t i = rnd(model.size());
      t.Set(i, Line(U"set"));
      EXPECT_EQ(t.line(i).Str(), U"set");
    } else {
      size_t b = a + rnd(std::min<size_t>(model.size() - a, 1500) + 1);
      size_t n = rnd(3) == 0 ? rnd(2500) : rnd(4);
      std::vector<uint64_t> fresh;
      for (size_t i = 0; i < n; ++i) fresh.push_back(++next);
      t.Splice(a, b, numbered(0, n), fresh);
      model.erase(model.begin() + static_cast<long>(a), model.begin() + static_cast<long>(b));
      model.insert(model.begin() + static_cast<long>(a), fresh.begin(), fresh.end());
    }
    ASSERT_EQ(t.size(), model.size());
    if (step % 10 == 0) kept.emplace_back(t, model);
  }
  for (const auto& [table, ids] : kept) {
    ASSERT_EQ(table.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(table.id(i), ids[i]);
  }
}

TEST(LineTableTest, SetLeavesCopiesAlone) {
  LineTable t;
  t.Splice(0, 0, numbered(0, 3), ids(0, 3));
  LineTable copy = t;
  t.Set(1, Line(U"changed"));
  t.Set(1, Line(U"again"));
  EXPECT_EQ(t.line(1).Str(), U"again");
  EXPECT_EQ(copy.line(1).Str(), U"1");
  EXPECT_EQ(t.id(1), copy.id(1));
}

TEST(EditorTextTest, DeletingEveryLineLeavesOneEmptyLineWithANewIdentity) {
  Harness h("a\nb");
  uint64_t old0 = h.editor->Text().id(0), old1 = h.editor->Text().id(1);
  h.Keys("dG");
  h.Run();
  ASSERT_EQ(h.editor->Text().size(), 1u);
  EXPECT_EQ(h.Text(), "");
  EXPECT_NE(h.editor->Text().id(0), old0);
  EXPECT_NE(h.editor->Text().id(0), old1);
  EXPECT_TRUE(h.editor->Modified());
}

TEST(EditorTextTest, ReplacingThreeLinesByTwoKeepsTheFirstTwoIdentities) {
  Harness h("a\nb\nc\nd");
  const LineTable& t = h.editor->Text();
  uint64_t a = t.id(0), b = t.id(1), d = t.id(3);
  h.Keys("jjmbjmdgg");  // b on "c", d on "d"
  h.Run();
  EditorAccess::NewCommand(*h.editor);
  EditorAccess::ReplaceLines(*h.editor, 0, 3, {Line(U"x"), Line(U"y")});
  EXPECT_EQ(h.Text(), "x\ny\nd");
  EXPECT_EQ(t.id(0), a);
  EXPECT_EQ(t.id(1), b);
  EXPECT_EQ(t.id(2), d);
  h.Keys("'b");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "E20: Mark not set");
  EXPECT_TRUE(h.editor->MessageIsError());
  h.Keys("gg'd");
  h.Run();
  EXPECT_EQ(h.editor->Cursor(), (Pos{2, 0}));
}

TEST(EditorTextTest, UndoAndRedo) {
  struct Case {
    std::string name, text, keys, want, msg;
    Pos cur;
    bool modified;
  };
  const Case cases[] = {
      {"nothing to undo", "abc", "u", "abc", "Already at oldest change", {0, 0}, false},
      {"3u with two states", "abc", "xx3u", "abc", "", {0, 0}, false},
      {"redo after undo", "abc", "xxuu<C-r>", "bc", "", {0, 0}, true},
      {"a new change empties redo", "abc", "xux<C-r>", "bc", "Already at newest change", {0, 0}, true},
      {"undo puts the cursor where the change was", "one\ntwo\nthree", "jjlxggu", "one\ntwo\nthree", "", {2, 1}, false},
      {"redo puts it at the same place", "one\ntwo\nthree", "jjlxggu<C-r>", "one\ntwo\ntree", "", {2, 1}, true},
      {"an insert is one step", "abc", "ixyz<CR>q<Esc>u", "abc", "", {0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(c.text);
    h.Keys(c.keys);
    h.Run();
    EXPECT_EQ(h.Text(), c.want);
    EXPECT_EQ(h.editor->Message(), c.msg);
    EXPECT_EQ(h.editor->Cursor(), c.cur);
    EXPECT_EQ(h.editor->Modified(), c.modified);
  }
}

TEST(EditorTextTest, TheOldestSnapshotGoesAfterAThousandChanges) {
  Harness h(std::string(1100, 'a') + "b");
  std::string keys;
  for (int i = 0; i < 1001; ++i) keys += 'x';
  for (int i = 0; i < 1000; ++i) keys += 'u';
  h.Keys(keys);
  h.Run();
  EXPECT_EQ(h.Text(), std::string(1099, 'a') + "b");  // the state after the first change
  EXPECT_EQ(h.editor->Message(), "");
  h.Keys("u");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "Already at oldest change");
}

TEST(EditorTextTest, MarksFollowTheirLines) {
  struct Case {
    std::string name, keys;
    Pos cur;
    std::string msg;
  };
  const Case cases[] = {
      {"a line inserted above", "jjmaggOnew<Esc>'a", {3, 0}, ""},
      {"backquote keeps the column", "jjllmaggOnew<Esc>`a", {3, 2}, ""},
      {"a deleted line", "jjmaddgg'a", {0, 0}, "E20: Mark not set"},
      {"an unset mark", "'z", {0, 0}, "E20: Mark not set"},
      {"the previous place after a jump", "jjlG''", {2, 0}, ""},
      {"backquote twice goes back with the column", "jjlG``", {2, 1}, ""},
      {"m with another key does nothing", "m1'1", {0, 0}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h("one\ntwo\nthree\nfour");
    h.Keys(c.keys);
    h.Run();
    EXPECT_EQ(h.editor->Cursor(), c.cur);
    EXPECT_EQ(h.editor->Message(), c.msg);
  }
}

TEST(EditorTextTest, IdentitiesStayUniqueThroughEdits) {
  Harness h("a\nb\nc\nd\ne");
  h.Keys("yyp3Pjdd2jJu<C-r>ddpo x<Esc>");
  h.Run();
  const LineTable& t = h.editor->Text();
  std::set<uint64_t> seen;
  for (size_t i = 0; i < t.size(); ++i) EXPECT_TRUE(seen.insert(t.id(i)).second);
}

}  // namespace
}  // namespace corrik

// Line identities, undo and redo, and marks.
#include <gtest/gtest.h>

#include <set>

#include "harness.h"

namespace corrik {
namespace {

using testing::Harness;

// Checks the editor's line table, where each Line carries a 64-bit id. An id must survive changes
// to its line and through undo, stay with the kept positions when a range is replaced, and never
// repeat. The tests also cover undo and redo limits, the Modified flag and marks that follow their
// lines. Keys go through a Harness, while EditorAccess calls such as SetLine and ReplaceLines edit
// the table directly. NewCommand is called before such a direct edit, and a later u takes that
// edit back.
TEST(EditorTextTest, DeletingEveryLineLeavesOneEmptyLineWithANewIdentity) {
  Harness h("a\nb");
  uint64_t old0 = h.editor->Text()[0].id, old1 = h.editor->Text()[1].id;
  h.Keys("dG");
  h.Run();
  ASSERT_EQ(h.editor->Text().Size(), 1u);
  EXPECT_EQ(h.Text(), "");
  EXPECT_NE(h.editor->Text()[0].id, old0);
  EXPECT_NE(h.editor->Text()[0].id, old1);
  EXPECT_TRUE(h.editor->Modified());
}

TEST(EditorTextTest, ReplacingThreeLinesByTwoKeepsTheFirstTwoIdentities) {
  Harness h("a\nb\nc\nd");
  const LineTable& t = h.editor->Text();
  uint64_t a = t[0].id, b = t[1].id, d = t[3].id;
  h.Keys("jjmbjmdgg");  // b on "c", d on "d"
  h.Run();
  EditorAccess::NewCommand(*h.editor);
  EditorAccess::ReplaceLines(*h.editor, 0, 3, {Line(U"x"), Line(U"y")});
  EXPECT_EQ(h.Text(), "x\ny\nd");
  // t is a reference to the editor's table, so it shows the table after the edit.
  EXPECT_EQ(t[0].id, a);
  EXPECT_EQ(t[1].id, b);
  EXPECT_EQ(t[2].id, d);
  h.Keys("'b");
  h.Run();
  EXPECT_EQ(h.editor->Message(), "E20: Mark not set");
  EXPECT_TRUE(h.editor->MessageIsError());
  h.Keys("gg'd");
  h.Run();
  EXPECT_EQ(h.editor->Cursor(), (Pos{2, 0}));
}

TEST(EditorTextTest, ChangingALineKeepsItsIdentityThroughUndo) {
  Harness h("a\nb\nc");
  const LineTable& t = h.editor->Text();
  uint64_t b = t[1].id;
  EditorAccess::NewCommand(*h.editor);
  EditorAccess::SetLine(*h.editor, 1, Line(U"B"));
  EXPECT_EQ(h.Text(), "a\nB\nc");
  EXPECT_EQ(t[1].id, b);
  h.Keys("u");
  h.Run();
  EXPECT_EQ(h.Text(), "a\nb\nc");
  EXPECT_EQ(t[1].id, b);
}

TEST(EditorTextTest, UndoAndRedo) {
  struct Case {
    std::string name, text, keys, want, msg;
    Pos cur;
    bool modified;
  };
  // 3u with only two changes stops at the oldest state without a message. A new change after an
  // undo drops the redo branch. Undo and redo both put the cursor where the change was, {2, 1},
  // not where the keys left it. A whole insert, including its line break, is one step. Modified is
  // false again once undo is back at the loaded text.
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
  // 1001 changes against a history of 1000 means the first change can no longer be undone. After
  // 1000 u, 1099 a remain, and one more u reports the oldest change.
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
  // The keys mix yanks, puts, deletes, a join, undo, redo and an insert.
  h.Keys("yyp3Pjdd2jJu<C-r>ddpo x<Esc>");
  h.Run();
  const LineTable& t = h.editor->Text();
  std::set<uint64_t> seen;
  // std::set::insert returns false in second on a repeated id, so any duplicate fails the check.
  for (size_t i = 0; i < t.Size(); ++i) EXPECT_TRUE(seen.insert(t[i].id).second);
}

}  // namespace
}  // namespace corrik

// Drawing, menus and the mouse, checked on the in-memory screen.
#include <gtest/gtest.h>

#include "events.h"

namespace quendrix {
namespace {

using testing::Keys;
using testing::Mouse;
using testing::Rig;
namespace scr = duzevavad::screen;

TEST(Drawing, WindowDump) {
  Rig r("hello\n\tx\n\u4e00b \x01\x7f e\u0301\nabc", {}, 40, 10);
  ASSERT_TRUE(r.Do("<Down><Down><S-Right>"));
  EXPECT_EQ(r.scr.Dump(),
            "  File  Edit  Search  Options     Help\n"
            "┌────────────── Untitled ──────────────┐\n"
            "│hello                                 ↑\n"
            "│        x                             ░\n"
            "│一b ☺⌂ e◌                             ░\n"
            "│abc                                   ■\n"
            "│                                      ░\n"
            "│                                      ↓\n"
            "└←■░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░→┘\n"
            " Quendrix  <F1=Help> Press E│C00003:003a\n");
  auto c = r.scr.ShownCursor();
  EXPECT_EQ(c.x, 3);
  EXPECT_EQ(c.y, 4);
  EXPECT_EQ(c.shape, scr::Cursor::Underline);
  // The selected wide character is drawn in the selection's colours, with its second cell.
  EXPECT_EQ(r.scr.At(1, 4), (scr::Cell{0x4e00, 1, 7, 0}));
  EXPECT_EQ(r.scr.At(2, 4), (scr::Cell{0, 1, 7, 0}));
  EXPECT_EQ(r.scr.At(3, 4), (scr::Cell{'b', 7, 1, 0}));
  ASSERT_TRUE(r.Do("<Ins>"));
  EXPECT_EQ(r.scr.ShownCursor().shape, scr::Cursor::Block);
}

// A screen whose n-th flush fails.
class FailingScreen final : public scr::Screen {
 public:
  FailingScreen(scr::testing::MemScreen& mem, int failAt) : mem_(mem), failAt_(failAt) {}
  scr::Caps Caps() override { return mem_.Caps(); }
  duzevavad::Result<void> Flush() override {
    if (++flushes_ == failAt_) return duzevavad::Error(kGone);
    return mem_.Flush();
  }
  duzevavad::Result<scr::Event> PollEvent() override { return mem_.PollEvent(); }
  void SetCell(int x, int y, scr::Cell c) override { mem_.SetCell(x, y, c); }
  void ShowCursor(int x, int y, scr::Cursor shape) override { mem_.ShowCursor(x, y, shape); }
  scr::Dims Size() override { return mem_.Size(); }
  static constexpr duzevavad::ErrorKind kGone{"terminal gone"};

 private:
  scr::testing::MemScreen& mem_;
  int failAt_;
  int flushes_ = 0;
};

TEST(Loop, ResizesRedrawAndScreenFailuresEndTheRun) {
  Rig r("abc", {}, 40, 10);
  r.scr.Resize(30, 8);
  ASSERT_TRUE(r.Do("x"));
  EXPECT_EQ(r.Row(7).substr(0, 9), " Quendrix");
  EXPECT_EQ(r.Row(5), "│                            ↓");
  // A flush failing in the editing loop, in the menus and in a message box ends the run
  // with that error; the text stays.
  const char* keys[] = {"y", "<Esc>y", "<F1>y", "<C-f>y", "<C-h>y"};
  for (const char* k : keys) {
    SCOPED_TRACE(k);
    scr::testing::MemScreen mem(80, 25);
    FailingScreen failing(mem, 2);
    Editor ed(failing, nullptr, {});
    ed.SetText("abc");
    for (const auto& ev : Keys(k)) mem.Push(ev);
    auto got = ed.Run();
    ASSERT_FALSE(got);
    EXPECT_TRUE(got.error().Is(FailingScreen::kGone));
    EXPECT_EQ(ed.Text(), k[0] == 'y' ? "yabc" : "abc");
  }
}

TEST(Drawing, SmallScreensAreLaidOutAsTwentyBySix) {
  Rig r("0\n1\n2\n3\n4", {}, 10, 4);
  ASSERT_TRUE(r.Do("<Down><Down><Down>"));
  EXPECT_EQ(r.ed.WindowOrigin(), (Editor::Pos{0, 2}));  // a window of two lines
  EXPECT_EQ(r.Row(2), "│2");
  EXPECT_EQ(r.Row(3), "│3");
}

TEST(Drawing, TabsWideCharactersAtTheEdgeAndSelections) {
  Rig r("\tab\n" + std::string(77, 'a') + "\u4e00\nxy\nz");
  ASSERT_TRUE(r.Do("<S-Down><S-Down>"));
  EXPECT_EQ(r.Row(2).find("│        ab "), 0u);
  EXPECT_EQ(r.scr.At(78, 3).r, ' ');  // the wide character would pass the right edge
  // A line selection covers whole rows, past the text, but not the row of its later end.
  EXPECT_EQ(r.scr.At(60, 2), (scr::Cell{' ', 1, 7, 0}));
  EXPECT_EQ(r.scr.At(60, 3), (scr::Cell{'a', 1, 7, 0}));
  EXPECT_EQ(r.scr.At(60, 4), (scr::Cell{' ', 7, 1, 0}));
  EXPECT_EQ(r.scr.At(1, 4), (scr::Cell{'x', 7, 1, 0}));
  ASSERT_TRUE(r.Do("<C-Home><Down><End>"));  // scrolled right: the cut wide character shows a space
  EXPECT_EQ(r.ed.WindowOrigin().x, 2);
  EXPECT_EQ(r.scr.At(76, 3).r, 0x4e00);
}

TEST(Drawing, ScrollBarThumbs) {
  struct Case {
    int lines;
    const char* keys;
    int vRow;  // row of the vertical thumb
    int hCol;  // column of the horizontal thumb
  };
  std::string longLine(100, 'a');
  const Case cases[] = {
      {1, "", 3, 2},
      {100, "<C-End>", 21, 2},
      {100, "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>", 5, 2},
      {1, "<End>", 3, 2 + 75 * 100 / 255},  // a short line counts as 255 columns
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string text = c.lines == 1 ? longLine : "";
    for (int i = 1; i < c.lines; ++i) text += "\n";
    Rig r(text);
    ASSERT_TRUE(r.Do(c.keys));
    for (int y = 3; y <= 21; ++y) EXPECT_EQ(r.scr.At(79, y).r == 0x25A0, y == c.vRow) << y;
    for (int x = 2; x <= 77; ++x) EXPECT_EQ(r.scr.At(x, 23).r == 0x25A0, x == c.hCol) << x;
  }
}

TEST(Drawing, ColourSchemes) {
  {
    Options o;
    o.noHi = true;  // an 8-colour screen
    Rig r("abc", o);
    ASSERT_TRUE(r.Do("<A-e>"));
    EXPECT_EQ(r.scr.At(2, 0), (scr::Cell{'F', 7, 7, 2}));      // hot letter: 15 on 7 is bold 7 on 7
    EXPECT_EQ(r.scr.At(3, 0), (scr::Cell{'i', 0, 7, 0}));
    EXPECT_EQ(r.scr.At(8, 0), (scr::Cell{'E', 7, 0, 0}));      // highlighted title: 15 on 0 is 7 on 0
    EXPECT_EQ(r.scr.At(9, 2), (scr::Cell{'U', 7, 0, 2}));      // highlighted disabled item: 8 on 0
    EXPECT_EQ(r.scr.At(9, 5), (scr::Cell{'C', 0, 7, 0}));      // disabled Cut: 8 on 7 is 0 on 7
  }
  {
    Options o;
    o.mono = true;
    Rig r("abc", o);
    ASSERT_TRUE(r.Do("<S-Right>"));
    EXPECT_EQ(r.scr.At(1, 2), (scr::Cell{'a', 0, 0, scr::kAttrReverse}));
    EXPECT_EQ(r.scr.At(2, 2), (scr::Cell{'b', 0, 0, 0}));
    EXPECT_EQ(r.scr.At(1, 24), (scr::Cell{'Q', 0, 0, scr::kAttrReverse}));
  }
  {
    Options o;
    o.readOnly = true;
    Rig r("abc", o);
    r.scr.SetCaps({16, true, false});
    ASSERT_TRUE(r.Do(""));
    EXPECT_NE(r.Row(1).find(" Untitled (READ-ONLY) "), std::string::npos);
    EXPECT_EQ(r.Row(24).find(" Quendrix  <F1=Help> Press ALT to activate menus "), 0u);
    EXPECT_EQ(r.scr.At(1, 0), (scr::Cell{' ', 0, 7, 0}));
  }
}

TEST(Menus, KeysInTheMenuBarAndTheActionsTheyReach) {
  struct Case {
    const char* keys;
    int row;           // the screen row of the last frame that holds `has`; -1: any row
    const char* has;
    const char* text;  // the text afterwards
    bool quit = false;
  };
  const Case cases[] = {
      {"<Esc>", 24, " F1=Help  Enter=Display Menu  Esc=Cancel  Arrow=Next Item", "abc"},
      {"<Esc><Esc>", 24, " Quendrix  <F1=Help> Press ESC to activate menus", "abc"},
      {"<F10><F10>x", 2, "│xabc", "xabc"},
      {"<AltTap><Down>", 2, " New ", "abc"},
      {"<Esc><Enter><F10>", 2, " New ", "abc"},  // F10 with a menu open does nothing
      {"<A-f><A-e>", 2, " Undo ", "abc"},
      {"<A-f><Left>", 2, " Getting Started ", "abc"},
      {"<A-h><Right><Up>", 24, " Leaves the editor", "abc"},
      {"<A-e><Down>", 24, " Puts back what Undo took", "abc"},
      {"<A-e><Down><Down>", 24, " Moves the selected text to the Clipboard", "abc"},
      {"<A-e><Up><Up>", 24, " Selects the whole file", "abc"},
      {"<A-e>t", 24, " Takes back the last change", "abc"},  // Cut is disabled: not chosen
      {"<A-e><Enter>", 24, " Takes back the last change", "abc"},
      {"x<A-e>u", 2, "│abc", "abc"},
      {"x<A-e>u<A-e>d", 2, "│xabc", "xabc"},
      {"<A-e>a<Del>", 2, "│ ", ""},
      {"<S-Right><A-e>t", 2, "│bc", "bc"},
      {"<A-f>n", 1, " Untitled ", ""},
      {"<A-s>f", 9, "│ Find What:  │abc ", "abc"},
      {"<A-o>k", 10, "(•) Modern: Ctrl+N", "abc"},
      {"<F1>", -1, "Help on Getting Started is not available in this version yet.", "abc"},
      {"<A-e><F1>", -1, "Help on Undo is not available in this version yet.", "abc"},
      {"<Esc><Right><Right><Right><F1>", -1, "Help on Options menu is not available in this version yet.", "abc"},
      {"<A-h>a", -1, "Version 0.1.0", "abc"},
      {"<C-s>", -1, "Saving files is not available in this version yet.", "abc"},
      {"<C-q>", -1, "", "abc", true},
      {"<A-x>", -1, "", "abc", true},
      {"<A-f>x", -1, "", "abc", true},
      {"x<C-q>", -1, "Loaded file is not saved. Save it now?", "xabc"},
      {"x<C-q>n", -1, "", "xabc", true},
      {"x<C-q><Esc>", 2, "│xabc", "xabc"},
      {"x<C-q>y", -1, "Saving files is not available in this version yet.", "xabc"},  // no save: no quit
      {"x<C-k>q<Tab><Enter>", -1, "", "xabc", true},  // the focus moved to No
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Rig r("abc");
    ASSERT_TRUE(r.Do(c.keys));
    EXPECT_EQ(r.ed.Text(), c.text);
    EXPECT_EQ(r.ed.Quit(), c.quit);
    if (c.row >= 0) {
      EXPECT_NE(r.Row(c.row).find(c.has), std::string::npos) << r.Row(c.row);
    } else {
      EXPECT_NE(r.scr.Dump().find(c.has), std::string::npos) << r.scr.Dump();
    }
  }
}

TEST(Menus, OptionCharactersStandForAltLettersOnlyInMenus) {
  Rig r("");
  r.scr.SetCaps({16, false, true});
  ASSERT_TRUE(r.Do("<A-e>\u0192"));  // Option+F
  EXPECT_NE(r.Row(2).find(" New "), std::string::npos);
  ASSERT_TRUE(r.Do("\u0192"));
  EXPECT_EQ(r.ed.Text(), "\u0192");
}

TEST(Mouse, TextScrollBarsAndMenus) {
  using K = scr::MouseKind;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  Rig r(text);
  ASSERT_TRUE(r.Do("<C-k>"));
  ASSERT_TRUE(r.Do({Mouse(K::Press, 3, 3)}));  // drops the pending prefix
  EXPECT_EQ(r.ed.Cursor(), (Editor::Pos{2, 1}));
  ASSERT_TRUE(r.Do("1"));  // typed, not taken as a mark
  EXPECT_TRUE(r.ed.Modified());
  ASSERT_TRUE(r.Do("<C-z>"));
  EXPECT_FALSE(r.ed.Modified());
  ASSERT_TRUE(r.Do({Mouse(K::Drag, 5, 3), Mouse(K::Release, 5, 3)}));
  EXPECT_EQ(r.ed.Selection(), "ne");
  ASSERT_TRUE(r.Do({Mouse(K::Press, 2, 5, scr::kModShift)}));  // Shift extends to a line selection
  EXPECT_EQ(r.ed.Selection(), "line 1\nline 2\n");
  ASSERT_TRUE(r.Do({Mouse(K::Press, 60, 2)}));  // past the end of the line: virtual space
  EXPECT_EQ(r.ed.Cursor(), (Editor::Pos{59, 0}));
  EXPECT_FALSE(r.ed.SelectionActive());

  ASSERT_TRUE(r.Do({Mouse(K::WheelDown, 10, 10)}));
  EXPECT_EQ(r.ed.WindowOrigin(), (Editor::Pos{0, 3}));
  EXPECT_EQ(r.ed.Cursor().y, 3);
  ASSERT_TRUE(r.Do({Mouse(K::Press, 79, 22), Mouse(K::Press, 79, 22)}));  // the down arrow
  EXPECT_EQ(r.ed.WindowOrigin(), (Editor::Pos{0, 5}));
  ASSERT_TRUE(r.Do({Mouse(K::Press, 79, 2)}));  // the up arrow
  EXPECT_EQ(r.ed.WindowOrigin(), (Editor::Pos{0, 4}));
  ASSERT_TRUE(r.Do({Mouse(K::Press, 79, 15)}));  // below the thumb: a page down
  EXPECT_EQ(r.ed.WindowOrigin(), (Editor::Pos{0, 25}));
  EXPECT_EQ(r.ed.Cursor().y, 26);

  // Dragging the vertical thumb to the bottom of the track.
  ASSERT_TRUE(r.Do("<C-Home>"));
  ASSERT_TRUE(r.Do({Mouse(K::Press, 79, 3), Mouse(K::Drag, 79, 21), Mouse(K::Release, 79, 21)}));
  EXPECT_EQ(r.ed.Cursor(), (Editor::Pos{0, 100}));
  ASSERT_TRUE(r.Do({Mouse(K::Press, 79, 21), Mouse(K::Drag, 79, 12)}));
  EXPECT_EQ(r.ed.Cursor().y, 100 * 9 / 18);

  // The horizontal bar: the right arrow scrolls one column and pulls the cursor along.
  ASSERT_TRUE(r.Do({Mouse(K::Press, 78, 23)}));
  EXPECT_EQ(r.ed.WindowOrigin().x, 1);
  EXPECT_EQ(r.ed.Cursor().x, 1);
  ASSERT_TRUE(r.Do({Mouse(K::Press, 40, 23)}));  // right of the thumb: a window right
  EXPECT_EQ(r.ed.WindowOrigin().x, 79);
  ASSERT_TRUE(r.Do({Mouse(K::Press, 2 + 75 * 79 / 255, 23), Mouse(K::Drag, 2, 23)}));  // the thumb, to the left end
  EXPECT_EQ(r.ed.Cursor().x, 0);

  // A press on a menu title pulls the menu down; a release on an item chooses it.
  ASSERT_TRUE(r.Do({Mouse(K::Press, 8, 0), Mouse(K::Drag, 9, 10), Mouse(K::Release, 9, 10)}));
  EXPECT_EQ(r.ed.Selection(), text + "\n");  // Select All: every line, the last (empty) one too
  ASSERT_TRUE(r.Do({Mouse(K::Press, 8, 0), Mouse(K::Release, 9, 5)}));  // Cut is enabled now
  EXPECT_EQ(r.ed.Text(), "");
  ASSERT_TRUE(r.Do({Mouse(K::Press, 8, 0), Mouse(K::Release, 9, 5)}));  // and disabled again
  EXPECT_EQ(r.ed.Text(), "");
  EXPECT_NE(r.Row(2).find(" Undo "), std::string::npos);  // the menu is still open
}

}  // namespace
}  // namespace quendrix

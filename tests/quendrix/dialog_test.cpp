// Dialogs and message boxes, checked on the in-memory screen through the editor's menus
// and keys.
#include <gtest/gtest.h>

#include "events.h"

namespace quendrix {
namespace {

using testing::Keys;
using testing::Mouse;
using testing::Rig;
namespace scr = duzevavad::screen;

TEST(MessageBox, DrawingWithTheDefaultButtonLit) {
  Rig r("abc", {}, 60, 14);
  ASSERT_TRUE(r.Do("x<C-n>"));
  EXPECT_EQ(r.Row(3), "│     ┌─────────────────────────────────────────────┐      ■");
  EXPECT_EQ(r.Row(5), "│     │   Loaded file is not saved. Save it now?    │      ░");
  EXPECT_EQ(r.Row(6), "│     ├─────────────────────────────────────────────┤      ░");
  EXPECT_EQ(r.Row(8), "│     │  < Yes >   < No >   < Cancel >   < Help >   │      ░");
  EXPECT_EQ(r.Row(13), " F1=Help  Enter=Execute  Esc=Cancel  Tab=Next Field  Arrow=N");
  // The default button is lit while no button has the focus; its hot letter has its own slot.
  EXPECT_EQ(r.scr.At(9, 8), (scr::Cell{'<', 15, 7, 0}));
  EXPECT_EQ(r.scr.At(11, 8), (scr::Cell{'Y', 15, 7, 0}));
  EXPECT_EQ(r.scr.At(21, 8), (scr::Cell{'N', 15, 7, 0}));
  EXPECT_EQ(r.scr.At(22, 8), (scr::Cell{'o', 0, 7, 0}));
  ASSERT_TRUE(r.Do("<C-n><Tab>"));
  EXPECT_EQ(r.scr.At(9, 8), (scr::Cell{'<', 0, 7, 0}));
  EXPECT_EQ(r.scr.At(19, 8), (scr::Cell{'<', 15, 7, 0}));
}

// New on a changed text asks whether to save it: No clears the text, Cancel and Escape
// keep it.
TEST(MessageBox, ButtonsByHotLetterEnterTabArrowsAndMouse) {
  const struct {
    const char* keys;
    const char* text;
  } kCases[] = {
      {"<C-n>n", ""},                 // hot letter without Alt on a button
      {"<C-n>N", ""},                 // capital
      {"<C-n><A-n>", ""},             // with Alt
      {"<C-n><Esc>", "x"},            // cancel
      {"<C-n>q", "x"},                // a letter that is no hot letter
      {"<C-n><Tab><Enter>", ""},      // Tab to No
      {"<C-n><Tab><Tab><Enter>", "x"},
      {"<C-n><S-Tab><S-Tab><Enter>", "x"},  // wrapping back to Cancel
      {"<C-n><Right> ", ""},          // space chooses the focused button
      {"<C-n><Left><Left><Enter>", "x"},
      {"<C-n><Right><Up><Enter>", "x"},  // back to Yes: saving is not possible here
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    Rig r("", {}, 60, 14);
    ASSERT_TRUE(r.Do(std::string("x") + c.keys));
    EXPECT_EQ(r.ed.Text(), c.text);
  }
  // The mouse on a button's face chooses it; presses beside it do nothing.
  auto clicks = [](std::vector<int> xs) {
    auto evs = Keys("x<C-n>");
    for (int x : xs) evs.push_back(Mouse(scr::MouseKind::Press, x, 8));
    return evs;
  };
  Rig r("", {}, 60, 14);
  ASSERT_TRUE(r.Do(clicks({17, 18})));
  EXPECT_EQ(r.ed.Text(), "x");
  EXPECT_EQ(r.Row(8), "│     │  < Yes >   < No >   < Cancel >   < Help >   │      ░");
  Rig r2("", {}, 60, 14);
  ASSERT_TRUE(r2.Do(clicks({17, 19})));
  EXPECT_EQ(r2.ed.Text(), "");
}

TEST(MessageBox, AboutBox) {
  Rig r("", {}, 60, 14);
  ASSERT_TRUE(r.Do("<A-h>a"));
  EXPECT_EQ(r.Row(4), "│    │                 Version 0.1.0                 │     ░");
  EXPECT_EQ(r.Row(10), "│    │                    < OK >                     │     ░");
}

// The Display dialog (corner at (10, 3)) and the Keys dialog (corner at (9, 6)) on 80 x 25.
TEST(Dialogs, ListKeysAndTheMouse) {
  const struct {
    std::vector<scr::Event> events;
    int fg;
    bool bars;
    int tabs;
  } kCases[] = {
      {Keys("<A-o>d<A-f>b<Enter>"), 9, true, 8},  // the next entry after White starting with b
      {Keys("<A-o>d<A-f>bb<Enter>"), 10, true, 8},
      {Keys("<A-o>d<A-f>y<Enter>"), 14, true, 8},
      {Keys("<A-o>d<A-f>q<Enter>"), 7, true, 8},
      {Keys("<A-o>d<A-f><Home><Up><Enter>"), 0, true, 8},
      {Keys("<A-o>d<A-f><End><Down><PgUp><Enter>"), 10, true, 8},
      {Keys("<A-o>d<A-f><Home><PgDn><PgDn><PgDn><PgDn><Enter>"), 15, true, 8},
      {Keys("<A-o>d<A-s><Enter>"), 7, false, 8},
      {Keys("<A-o>d<A-s>s<Enter>"), 7, true, 8},  // a plain hot letter on a check box
      {Keys("<A-o>d<A-f><Tab><Tab> <Enter>"), 7, false, 8},
      {Keys("<A-o>d<A-t>12<Enter>"), 7, true, 12},
      {Keys("<A-o>d<A-t>123<Enter>"), 7, true, 12},
  };
  for (const auto& c : kCases) {
    Rig r("");
    ASSERT_TRUE(r.Do(c.events));
    EXPECT_EQ(r.ed.CurrentSettings().text, c.fg);
    EXPECT_EQ(r.ed.CurrentSettings().scrollBars, c.bars);
    EXPECT_EQ(r.ed.CurrentSettings().tabStops, c.tabs);
  }
  auto press = [](int x, int y) { return Mouse(scr::MouseKind::Press, x, y); };
  // The foreground list shows Cyan to White: a click on its third row picks Magenta, the
  // wheel moves on to Brown; the check box and the field take clicks; OK ends the dialog.
  auto evs = Keys("<A-o>d");
  for (auto ev : {press(36, 10), Mouse(scr::MouseKind::WheelDown, 0, 0), Mouse(scr::MouseKind::Drag, 36, 8),
                  Mouse(scr::MouseKind::Release, 36, 8), press(16, 16), press(52, 16)})
    evs.push_back(ev);
  for (auto ev : Keys("2")) evs.push_back(ev);
  evs.push_back(press(26, 19));
  Rig r("");
  ASSERT_TRUE(r.Do(evs));
  EXPECT_EQ(r.ed.CurrentSettings().text, 6);
  EXPECT_FALSE(r.ed.CurrentSettings().scrollBars);
  EXPECT_EQ(r.ed.CurrentSettings().tabStops, 82);
  // A click on the second option of the Keys dialog, then Enter.
  auto keys = Keys("<A-o>k");
  keys.push_back(press(14, 11));
  keys.push_back(Keys("<Enter>")[0]);
  Rig k("");
  ASSERT_TRUE(k.Do(keys));
  EXPECT_EQ(k.ed.CurrentSettings().keys, KeyMode::WordStar);
}

// On keyboards whose Option key types accented characters, those stand for the dialog's
// hot letters; other characters are typed into the field.
TEST(Dialogs, OptionCharactersStandForHotLetters) {
  Rig r("");
  r.scr.SetCaps({16, false, true});
  ASSERT_TRUE(r.Do("<A-o>d\u00df<Enter>"));  // Option+S: Scroll Bars
  EXPECT_FALSE(r.ed.CurrentSettings().scrollBars);
  ASSERT_TRUE(r.Do("<C-f>\u00df\u00e5"));  // no hot letter s or a in Find: typed
  EXPECT_NE(r.Row(9).find("│\u00df\u00e5 "), std::string::npos) << r.Row(9);
}

// F1 and the Help button open help on the dialog's topic, and the dialog goes on.
TEST(Dialogs, HelpKeepsTheDialog) {
  Rig r("a\nb\nc\nd\ne");
  ASSERT_TRUE(r.Do("<C-g><F1><Esc>4<Enter>"));
  EXPECT_EQ(r.ed.Cursor(), (Editor::Pos{0, 3}));
  // The Help button keeps the focus; the label's letter leads back to the field.
  ASSERT_TRUE(r.Do("<C-g><A-h><Esc><A-l>2<Enter>"));
  EXPECT_EQ(r.ed.Cursor(), (Editor::Pos{0, 1}));
}

}  // namespace
}  // namespace quendrix

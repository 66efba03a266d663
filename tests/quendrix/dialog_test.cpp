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

}  // namespace
}  // namespace quendrix

// The settings text, loading and saving it through the host's store, and the Display and
// Keys dialogs.
#include <gtest/gtest.h>

#include "events.h"

namespace quendrix {
namespace {

using testing::Rig;
namespace scr = duzevavad::screen;

// Keeps the config in memory. Load returns text, or the kNone error while has is false. Every Save
// succeeds and appends its text to saves, so a test can count and read the writes.
class MemConfig final : public Config {
 public:
  duzevavad::Result<std::string> Load() override {
    if (!has) return duzevavad::Error(kNone);
    return text;
  }
  duzevavad::Result<void> Save(std::string_view t) override {
    saves.push_back(std::string(t));
    return {};
  }
  static constexpr duzevavad::ErrorKind kNone{"no settings"};
  bool has = true;
  std::string text;
  std::vector<std::string> saves;
};

// Defaults are 7, 1, bars on, 8 and modern. Out-of-range values (TabStops 0 or 100, TextColor 16,
// BackColor -1, ScrollBars 2) and malformed ones (x, 4x, empty, 3=4) are ignored. A later valid
// line replaces an earlier one, key names match case but the Keys value does not, spaces around
// '=' and CRLF are accepted, and +5 reads as 5.
TEST(Settings, ParseAndEncode) {
  const struct {
    const char* text;
    int fg, bg;
    bool bars;
    int tabs;
    KeyMode keys;
  } kCases[] = {
      {"", 7, 1, true, 8, KeyMode::Modern},
      {"[Quendrix]\nTextColor=14\nBackColor=0\nScrollBars=0\nTabStops=4\nKeys=wordstar\n", 14, 0, false, 4,
       KeyMode::WordStar},
      {"TabStops=0\nTextColor=16\nBackColor=-1\n", 7, 1, true, 8, KeyMode::Modern},
      {"TabStops=100\nScrollBars=2\n", 7, 1, true, 8, KeyMode::Modern},
      {"ScrollBars=0\nTabStops=99\nTabStops=1\n", 7, 1, false, 1, KeyMode::Modern},
      {"keys=wordstar\n", 7, 1, true, 8, KeyMode::Modern},  // keys match case
      {"Keys = WordStar \n", 7, 1, true, 8, KeyMode::WordStar},
      {"Keys=WORDSTAR\nKeys=other\n", 7, 1, true, 8, KeyMode::WordStar},
      {"[Quendrix]\r\nTextColor=2\r\nTabStops=3\r\n", 2, 1, true, 3, KeyMode::Modern},
      {"; comment\n\nTextColor = 3\nTextColor=x\nTabStops=4x\nTabStops=\nOther=5\n=4\n", 3, 1, true, 8,
       KeyMode::Modern},
      {"TextColor=3=4\nBackColor=+5\n", 7, 5, true, 8, KeyMode::Modern},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    Settings s = ParseSettings(c.text);
    EXPECT_EQ(s.text, c.fg);
    EXPECT_EQ(s.back, c.bg);
    EXPECT_EQ(s.scrollBars, c.bars);
    EXPECT_EQ(s.tabStops, c.tabs);
    EXPECT_EQ(s.keys, c.keys);
    // What is written reads back the same.
    Settings t = ParseSettings(EncodeSettings(s));
    EXPECT_EQ(EncodeSettings(t), EncodeSettings(s));
  }
  EXPECT_EQ(EncodeSettings(ParseSettings("")),
            "[Quendrix]\nTextColor=7\nBackColor=1\nScrollBars=1\nTabStops=8\nKeys=modern\n");
}

// With TabStops=4 the tab spans columns 0 to 3, x sits at 4, and End puts the cursor at 5. Without
// scroll bars the right frame edge shows.
TEST(Settings, LoadedWhenTheEditorStartsAndTheForcedKeySet) {
  MemConfig cfg;
  cfg.text = "TextColor=0\nBackColor=7\nScrollBars=0\nTabStops=4\nKeys=wordstar\n";
  Options opts;
  opts.config = &cfg;
  Rig r("\tx", opts, 40, 10);
  EXPECT_EQ(r.ed.CurrentSettings().keys, KeyMode::WordStar);
  ASSERT_TRUE(r.Do("<End>"));
  EXPECT_EQ(r.ed.Cursor(), (Editor::Pos{5, 0}));
  EXPECT_EQ(r.scr.At(1, 2), (scr::Cell{' ', 0, 7, 0}));
  EXPECT_EQ(r.Row(2), "│    x                                 │");  // no scroll bars
  EXPECT_TRUE(cfg.saves.empty());

  // A key set given in the options overrides the file's Keys line, while the file still supplies
  // the tab stops.
  opts.keys = KeyMode::Modern;
  opts.keysSet = true;
  Rig forced("", opts);
  EXPECT_EQ(forced.ed.CurrentSettings().keys, KeyMode::Modern);
  EXPECT_EQ(forced.ed.CurrentSettings().tabStops, 4);
  EXPECT_TRUE(cfg.saves.empty());

  cfg.has = false;
  Rig none("", opts);
  EXPECT_EQ(EncodeSettings(none.ed.CurrentSettings()), EncodeSettings(Settings{}));
}

TEST(Settings, DisplayDialogChangesColoursBarsAndTabStops) {
  MemConfig cfg;
  Options opts;
  opts.config = &cfg;
  Rig r("\tx", opts);
  // Down takes the text colour from 7 to 8, Up takes the background from 1 to 0, and Alt+S turns
  // the bars off. Enter applies everything and saves once.
  ASSERT_TRUE(r.Do("<End><A-o>d<A-f><Down><A-b><Up><A-s><A-t>4<Enter>"));
  const Settings& s = r.ed.CurrentSettings();
  EXPECT_EQ(s.text, 8);
  EXPECT_EQ(s.back, 0);
  EXPECT_FALSE(s.scrollBars);
  EXPECT_EQ(s.tabStops, 4);
  ASSERT_EQ(cfg.saves.size(), 1u);
  EXPECT_EQ(cfg.saves[0], "[Quendrix]\nTextColor=8\nBackColor=0\nScrollBars=0\nTabStops=4\nKeys=modern\n");
  // Drawn at once: the new colours, the tab at its new width with the cursor after it.
  EXPECT_EQ(r.scr.At(1, 2), (scr::Cell{' ', 8, 0, 0}));
  EXPECT_EQ(r.scr.At(5, 2), (scr::Cell{'x', 8, 0, 0}));
  EXPECT_EQ(r.ed.Cursor(), (Editor::Pos{5, 0}));
  ASSERT_TRUE(r.Do("<A-o>d<Esc>"));
  EXPECT_EQ(cfg.saves.size(), 1u);
  // A selection keeps its characters; an old anchor on a line since removed is no harm.
  Rig t("\tab\n\tcd\nx", opts);
  // The selection is anchored on the third line. Ctrl+K Y twice removes the first two lines, so
  // the anchor's line is gone when the tab stops change.
  ASSERT_TRUE(t.Do("<Down><Down><S-Right><Home><Up><Up><C-k>y<C-k>y<A-o>d<A-t>4<Enter>"));
  EXPECT_EQ(t.ed.Text(), "x");
  EXPECT_EQ(t.ed.CurrentSettings().tabStops, 4);
  // With tab stops of 2 the tab takes columns 0 and 1, a sits at 2 and b at 3. The cursor
  // therefore moves to column 3 while the selection still holds b.
  ASSERT_TRUE(t.Do("<C-z><End><S-Left><A-o>d<A-t>2<Enter>"));
  EXPECT_EQ(t.ed.Selection(), "b");
  EXPECT_EQ(t.ed.Cursor(), (Editor::Pos{3, 0}));
}

TEST(Settings, BadTabStopsKeepTheDialogAndItsChoices) {
  for (const char* tabs : {"ab", "0", " ", "-1"}) {
    SCOPED_TRACE(tabs);
    MemConfig cfg;
    Options opts;
    opts.config = &cfg;
    Rig r("", opts);
    ASSERT_TRUE(r.Do(std::string("<A-o>d<A-f><Down><A-t>") + tabs + "<Enter>"));
    EXPECT_NE(r.scr.Dump().find("Tab Stops must be a number from 1 to 99"), std::string::npos);
    // Dismissing the message with Enter returns to the dialog, with the foreground still on the
    // colour chosen with Down.
    ASSERT_TRUE(r.Do(std::string("<A-o>d<A-f><Down><A-t>") + tabs + "<Enter><Enter>"));
    // The dialog again, the foreground list still on Gray, nothing changed or saved.
    EXPECT_NE(r.scr.Dump().find("│Gray      │"), std::string::npos) << r.scr.Dump();
    EXPECT_NE(r.scr.Dump().find("Display Options"), std::string::npos);
    EXPECT_EQ(r.ed.CurrentSettings().text, 7);
    EXPECT_TRUE(cfg.saves.empty());
  }
}

// Down, w or Alt+W picks WordStar, while Esc or moving back up keeps modern. Ctrl+Y tells the sets
// apart: WordStar cuts the first line, and modern has nothing to redo.
TEST(Settings, KeysDialogSwitchesTheKeySet) {
  MemConfig cfg;
  Options opts;
  opts.config = &cfg;
  const struct {
    const char* keys;
    KeyMode mode;
    const char* text;
  } kCases[] = {
      {"<A-o>k<Down><Enter><C-y>", KeyMode::WordStar, "b"},  // WordStar: Ctrl+Y cuts the line
      {"<A-o>kw<Enter><C-y>", KeyMode::WordStar, "b"},
      {"<A-o>k<A-w><Tab><Enter>", KeyMode::WordStar, "a\nb"},
      {"<A-o>k<Down><Esc><C-y>", KeyMode::Modern, "a\nb"},    // modern: Ctrl+Y redoes
      {"<A-o>k<Down><Up><Enter>", KeyMode::Modern, "a\nb"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    // The config is shared by every case, so its saves are cleared before each one.
    cfg.saves.clear();
    Rig r("a\nb", opts);
    ASSERT_TRUE(r.Do(c.keys));
    EXPECT_EQ(r.ed.CurrentSettings().keys, c.mode);
    EXPECT_EQ(r.ed.Text(), c.text);
    if (c.mode == KeyMode::WordStar) {
      ASSERT_EQ(cfg.saves.size(), 1u);
      EXPECT_NE(cfg.saves[0].find("Keys=wordstar\n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace quendrix

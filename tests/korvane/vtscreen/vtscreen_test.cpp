// The VT screen over string streams: what it writes and the keys it decodes.
#include "korvane/vtscreen/vtscreen.h"

#include <gtest/gtest.h>

namespace korvane::vtscreen {
namespace {

namespace screen = duzevavad::screen;
using screen::Key;

// Connects a Screen to in-memory input and output. The host size is read from hostSize at each
// request, so a test can change it partway through. The raw-mode hook counts how often raw mode is
// entered and left, or fails with rawErr.
struct Rig {
  explicit Rig(std::string input = "", std::optional<Dims> hostSize = Dims{10, 3})
      : reader(std::move(input)), in(reader), hostSize(hostSize) {}
  // With withRaw false the hook is empty, which tests a screen that never touches raw mode.
  Screen Make(bool withRaw = true) {
    RawHook raw;
    if (withRaw) {
      raw = [this]() -> Result<std::function<void()>> {
        if (rawErr) return *rawErr;
        ++rawOn;
        // The returned function is the restore step, and rawOff counts how many times Stop calls
        // it.
        return std::function<void()>([this] { ++rawOff; });
      };
    }
    return Screen(in, out, [this] { return hostSize; }, raw);
  }
  // Returns and clears the output, so each expectation sees only what one step wrote.
  std::string Take() {
    std::string s = out.Text();
    out.Clear();
    return s;
  }
  duzevavad::StringReader reader;
  duzevavad::BufferedReader in;
  duzevavad::StringWriter out;
  std::optional<Dims> hostSize;
  std::optional<duzevavad::Error> rawErr;
  int rawOn = 0;
  int rawOff = 0;
};

// The first Flush clears the whole screen and writes only cells that are not blank. Later flushes
// send only cells changed since the last one. Cells outside the 10×3 grid, set in the loop below,
// are ignored: no 'X' appears in the output.
TEST(VtScreen, StartFlushAndStop) {
  Rig rig;
  Screen s = rig.Make();
  ASSERT_TRUE(s.Start());
  EXPECT_EQ(rig.rawOn, 1);
  EXPECT_EQ(rig.Take(), "\033[?1049h\033[H\033[2J");
  EXPECT_EQ(s.Size(), (Dims{10, 3}));
  s.SetCell(1, 0, {'h'});
  s.SetCell(2, 0, {'i'});
  s.SetCell(5, 1, {' ', 0, 0, screen::kAttrReverse});
  s.SetCell(0, 2, {7, 2, 0, screen::kAttrBold});
  for (auto [x, y] : {std::pair{-1, 0}, {10, 0}, {0, 3}, {0, -1}}) s.SetCell(x, y, {'X'});
  s.ShowCursor(3, 2, Cursor::Block);
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(rig.Take(),
            "\033[?25l\033[m\033[H\033[2J\033[m"
            "\033[1;2Hhi"
            "\033[2;6H\033[0;7m "
            "\033[3;1H\033[0;1;32;40m "
            "\033[m\033[1 q\033[3;4H\033[?25h");
  // Nothing changed: only the cursor is hidden, placed and shown.
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(rig.Take(), "\033[?25l\033[m\033[3;4H\033[?25h");
  // One cell changes: one move and one character; the cursor shape is not sent again.
  s.SetCell(2, 0, {'o'});
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(rig.Take(), "\033[?25l\033[m\033[1;3Ho\033[3;4H\033[?25h");
  ASSERT_TRUE(s.Stop());
  // Stop resets attributes, shows the cursor, moves to the last row, ends the line and leaves the
  // alternate screen. The second Stop below writes no restore again and leaves rawOff at 1.
  EXPECT_EQ(rig.Take(), "\033[m\033[?25h\033[3;1H\r\n\033[?1049l");
  EXPECT_EQ(rig.rawOff, 1);
  ASSERT_TRUE(s.Stop());
  EXPECT_EQ(rig.rawOff, 1);
}

// The wide rune 0x4E2D takes two columns, so cell 1 (rune 0) is covered and not written. 'x', with
// the same colours, follows at once with no new attribute sequence. The control runes 1 and 127
// are drawn as spaces that keep their attributes.
TEST(VtScreen, WideCellsColoursAndControls) {
  Rig rig("", Dims{8, 2});
  Screen s = rig.Make();
  ASSERT_TRUE(s.Start());
  ASSERT_TRUE(s.Flush());
  rig.Take();
  s.SetCell(0, 0, {0x4E2D, 9, 1});
  s.SetCell(1, 0, {0});
  s.SetCell(2, 0, {'x', 9, 1});
  s.SetCell(3, 0, {' '});
  s.SetCell(4, 0, {1, 15, 14, screen::kAttrUnderline});
  s.SetCell(5, 0, {127});
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(rig.Take(),
            "\033[?25l\033[m"
            "\033[1;1H\033[0;94;44m\xE4\xB8\xADx"
            "\033[0m \033[0;4;97;103m \033[0m "
            "\033[1;1H\033[?25h");
}

// When raw mode fails, Start returns that error before writing a single byte, so the terminal is
// never switched to the alternate screen.
TEST(VtScreen, RawModeFailureWritesNothing) {
  Rig rig;
  static constexpr duzevavad::ErrorKind kNoRaw{"no raw mode"};
  rig.rawErr = duzevavad::Error(kNoRaw);
  Screen s = rig.Make();
  EXPECT_TRUE(s.Start().error().Is(kNoRaw));
  EXPECT_EQ(rig.out.Text(), "");
}

// A host size with zero width is not used, so the screen starts at 80×24. The host's later 1×1
// becomes 1×2, so the height is raised to 2. A terminal report of 40 rows by 100 columns then
// replaces the host's answer; after it, host changes are no longer seen. Stop places the cursor on
// row 40.
TEST(VtScreen, SizeChecks) {
  Rig rig("\033[8;40;100t\033[8;40;100tq", Dims{0, 30});
  Screen s = rig.Make(false);
  ASSERT_TRUE(s.Start());
  EXPECT_EQ(s.Size(), (Dims{80, 24}));
  rig.hostSize = Dims{1, 1};
  EXPECT_TRUE(s.PollEvent()->resize);
  EXPECT_EQ(s.Size(), (Dims{1, 2}));
  EXPECT_TRUE(s.PollEvent()->resize);
  EXPECT_EQ(s.Size(), (Dims{100, 40}));
  // The same report again gives no event, and the host is no longer asked.
  rig.hostSize = Dims{50, 20};
  auto ev = s.PollEvent();
  EXPECT_EQ(ev->key, Key::Rune);
  EXPECT_EQ(ev->rune, 'q');
  EXPECT_EQ(s.Size(), (Dims{100, 40}));
  ASSERT_TRUE(s.Stop());
  EXPECT_NE(rig.out.Text().find("\033[40;1H"), std::string::npos);
}

// A lone escape at the end of input is Escape, and an escape before a plain character gives Escape
// and then that character. Sequences with modifiers and function keys give no event. Bytes 8 and
// 127 are Backspace, 1 to 26 are Ctrl with a letter, and NUL is Ctrl+@. Malformed or truncated
// UTF-8 becomes U+FFFD.
TEST(VtScreen, Keys) {
  auto key = [](Key k, screen::Mod m = 0) {
    Event ev;
    ev.key = k;
    ev.mod = m;
    return ev;
  };
  auto rune = [&](int32_t r, screen::Mod m = 0) {
    Event ev = key(Key::Rune, m);
    ev.rune = r;
    return ev;
  };
  struct Case {
    std::string in;
    std::vector<Event> want;
  };
  const Case cases[] = {
      {"\033", {key(Key::Escape)}},
      {"\033x", {key(Key::Escape), rune('x')}},
      {"\033[5~\033OH\033[1;5Ax", {key(Key::PgUp), key(Key::Home), rune('x')}},
      {"\033[A\033[B\033[C\033[D\033[F\033[1~\033[7~\033[4~\033[8~\033[6~\033[2~\033[3~",
       {key(Key::Up), key(Key::Down), key(Key::Right), key(Key::Left), key(Key::End), key(Key::Home), key(Key::Home),
        key(Key::End), key(Key::End), key(Key::PgDn), key(Key::Insert), key(Key::Delete)}},
      {"\033[15~\033OPz", {rune('z')}},
      {std::string("\10\177\r\t\1\32\0", 7), {key(Key::Backspace), key(Key::Backspace), key(Key::Enter), key(Key::Tab), rune('a', screen::kModCtrl),
                               rune('z', screen::kModCtrl), rune('@', screen::kModCtrl)}},
      {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {rune(0xE9), rune(0x4E2D), rune(0x1F600)}},
      {"\xC3" "A\x80", {rune(0xFFFD), rune(0xFFFD)}},
      {"\xE4\xB8", {rune(0xFFFD)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    Rig rig(c.in, Dims{10, 3});
    Screen s = rig.Make();
    ASSERT_TRUE(s.Start());
    for (const Event& want : c.want) {
      auto ev = s.PollEvent();
      ASSERT_TRUE(ev);
      EXPECT_EQ(*ev, want);
    }
    // Once the expected events are read, the input is used up, so any extra event produced would
    // appear here in place of ErrEndOfInput.
    EXPECT_TRUE(s.PollEvent().error().Is(duzevavad::ErrEndOfInput));
  }
}

}  // namespace
}  // namespace korvane::vtscreen

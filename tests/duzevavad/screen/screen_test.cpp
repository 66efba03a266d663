// Key codes, their conversions to and from events, and the in-memory screen.
#include "duzevavad/screen/screen.h"

#include <gtest/gtest.h>

#include "duzevavad/base/io.h"
#include "duzevavad/screen/testing/mem_screen.h"
#include "duzevavad/screen/width.h"

namespace duzevavad::screen {
namespace {

// Builds an event for a named key with the given modifiers; rune() starts from it with Key::Rune
// and adds the code point.
Event key(Key k, Mod m = 0) {
  Event ev;
  ev.key = k;
  ev.mod = m;
  return ev;
}

Event rune(int32_t r, Mod m = 0) {
  Event ev = key(Key::Rune, m);
  ev.rune = r;
  return ev;
}

TEST(CodesOf, Table) {
  Event resize;
  resize.resize = true;
  Event mouse = key(Key::Mouse);
  mouse.x = 3;
  struct Case {
    const char* name;
    Event ev;
    std::vector<Code> want;
  };
  // Alt goes out as a separate leading code 0xA00000, the same code that Ctrl-[ gives; Ctrl with a
  // letter uses the lowercase letter, so Ctrl-A shares 0x40000061 with Ctrl-a; mouse, AltTap, None
  // and resize events give no codes.
  const Case cases[] = {
      {"plain x", rune('x'), {'x'}},
      {"alt x", rune('x', kModAlt), {0xA00000, 'x'}},
      {"ctrl A", rune('A', kModCtrl), {0x40000061}},
      {"ctrl ?", rune('?', kModCtrl), {0x800000}},
      {"ctrl [", rune('[', kModCtrl), {0xA00000}},
      {"ctrl enter", key(Key::Enter, kModCtrl), {0x4000006A}},
      {"enter", key(Key::Enter), {0x400000}},
      {"shift tab", key(Key::Tab, kModShift), {0x600000}},
      {"ctrl up", key(Key::Up, kModCtrl), {0x40C00000}},
      {"F12", key(Key::F12), {0x3600000}},
      {"alt ctrl left", key(Key::Left, kModAlt | kModCtrl), {0xA00000, 0x41000000}},
      {"mouse", mouse, {}},
      {"alt tap", key(Key::AltTap), {}},
      {"none", key(Key::None), {}},
      {"resize", resize, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodesOf(c.ev), c.want);
  }
}

TEST(EventOfKey, Table) {
  struct Case {
    Code code;
    Event want;
  };
  // Control characters other than 9, 13 and 27 come back as Ctrl runes of the code with 0x40 set,
  // with letters lowercased: 8 gives 'h', 0 '@', 28 '\\' and 31 '_'; the negative code -5 follows
  // the same rule.
  const Case cases[] = {
      {8, rune('h', kModCtrl)},
      {0, rune(0x40, kModCtrl)},
      {28, rune('\\', kModCtrl)},
      {31, rune('_', kModCtrl)},
      {13, key(Key::Enter)},
      {9, key(Key::Tab)},
      {27, key(Key::Escape)},
      {127, key(Key::Backspace)},
      {'x', rune('x')},
      {0x1F600, rune(0x1F600)},
      {0x40000061, rune('a', kModCtrl)},
      {0xC00000, key(Key::Up)},
      {0x40C00000 | kCodeShift | kCodeAlt, key(Key::Up, kModShift | kModCtrl | kModAlt)},
      {-5, rune(-5 | 0x40, kModCtrl)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(EventOfKey(c.code), c.want);
  }
}

TEST(Rune, Table) {
  struct Case {
    Code code;
    int32_t rune;
    bool ok;
  };
  // Ctrl codes give their control character ('a' gives 1, 'j' 10, '@' 0, '_' 31, '?' 127), and
  // named keys give theirs, so 0x400000 gives 13; the arrow code, Ctrl with a digit and the
  // flagged codes give none, with rune 0.
  const Case cases[] = {
      {'x', 'x', true},         {0x1FFFFF, 0x1FFFFF, true}, {0x400000, 13, true},     {0x600000, 9, true},
      {0x800000, 127, true},    {0xA00000, 27, true},       {0xC00000, 0, false},     {0x40000061, 1, true},
      {0x4000006A, 10, true},   {0x40000040, 0, true},      {0x4000005F, 31, true},   {0x4000003F, 127, true},
      {0x40000031, 0, false},   {0x40400000, 0, false},     {0x20000061, 0, false},   {kCodeAlt | 'a', 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    RuneOf r = Rune(c.code);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.rune, c.rune);
  }
}

// Every key a screen can report, with every modifier set, comes back from its codes as
// the same key with Shift dropped (Alt as a separate Escape code in front).
TEST(CodesOf, RoundTripOverEveryKey) {
  std::vector<Event> events;
  // The loop takes every numeric value from Enter through F12 as a key to test.
  for (int k = static_cast<int>(Key::Enter); k <= static_cast<int>(Key::F12); ++k) events.push_back(key(static_cast<Key>(k)));
  for (int32_t r : std::initializer_list<int32_t>{'a', 'z', '0', ' ', '~', 0xE9, 0x4E2D, 0x1F600}) events.push_back(rune(r));
  for (Mod m = 0; m < 8; ++m) {
    for (Event ev : events) {
      ev.mod = m;
      SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(ev.key) << " rune " << ev.rune << " mod " << int(m));
      std::vector<Code> codes = CodesOf(ev);
      ASSERT_FALSE(codes.empty());
      Event want = ev;
      want.mod = static_cast<Mod>(m & kModCtrl);
      if (m & kModAlt) {
        ASSERT_EQ(codes.size(), 2u);
        EXPECT_EQ(EventOfKey(codes[0]), key(Key::Escape));
      } else {
        ASSERT_EQ(codes.size(), 1u);
      }
      // The key's own code comes last, after the Escape that carries Alt.
      Event got = EventOfKey(codes.back());
      // Ctrl-Enter is sent as the code of Ctrl-j, 0x4000006A in the CodesOf table, so it comes
      // back as that rune.
      if (want.key == Key::Enter && (m & kModCtrl)) want = rune('j', kModCtrl);
      EXPECT_EQ(got, want);
    }
  }
}

// Names follow palette order and end after 15 with an empty string; index 17 maps to the same ANSI
// number as index 1.
TEST(ColorNames, PaletteOrder) {
  EXPECT_STREQ(ColorName(0), "Black");
  EXPECT_STREQ(ColorName(6), "Brown");
  EXPECT_STREQ(ColorName(15), "BrWhite");
  EXPECT_STREQ(ColorName(16), "");
  EXPECT_EQ(AnsiIndex(1), 4);
  EXPECT_EQ(AnsiIndex(12), 9);
  EXPECT_EQ(AnsiIndex(16 + 1), 4);
}

TEST(MemScreen, DrawsFlushesAndDumps) {
  testing::MemScreen s(6, 2);
  s.SetCell(0, 0, {'h'});
  s.SetCell(1, 0, {'i'});
  s.SetCell(2, 0, {0x4E2D});
  s.SetCell(3, 0, {0});
  s.SetCell(4, 0, {'!'});
  // Each of these lies one step outside the 6 by 2 grid and must leave no mark.
  for (auto [x, y] : {std::pair{-1, 0}, {6, 0}, {0, 2}, {0, -1}}) s.SetCell(x, y, {'X'});
  s.ShowCursor(4, 1, Cursor::Block);
  // Dump shows only what was flushed, so before Flush it is two empty lines; after Flush, the zero
  // cell behind the wide character adds nothing.
  EXPECT_EQ(s.Dump(), "\n\n");
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(s.Dump(), "hi\xE4\xB8\xAD!\n\n");
  EXPECT_EQ(s.ShownCursor().x, 4);
  EXPECT_EQ(s.ShownCursor().shape, Cursor::Block);
  EXPECT_EQ(s.Flushes(), 1);
}

TEST(MemScreen, EventsResizeAndFailures) {
  testing::MemScreen s(4, 2);
  // The typed text and the resize are queued in that order, with "\r" arriving as Enter; once the
  // queue is empty, it answers ErrEndOfInput.
  s.Type("a\r");
  s.Resize(10, 3);
  EXPECT_EQ(*s.PollEvent(), rune('a'));
  EXPECT_EQ(*s.PollEvent(), key(Key::Enter));
  EXPECT_TRUE(s.PollEvent()->resize);
  EXPECT_EQ(s.Size(), (Dims{10, 3}));
  EXPECT_TRUE(s.PollEvent().error().Is(ErrEndOfInput));
  static constexpr ErrorKind kBroken{"broken"};
  // FailFlush affects only the next Flush; the one after it succeeds again.
  s.FailFlush(Error(kBroken));
  EXPECT_TRUE(s.Flush().error().Is(kBroken));
  EXPECT_TRUE(s.Flush());
}

TEST(Width, WideAndZeroWidthCodePoints) {
  struct Case { char32_t r; bool wide; bool zero; };
  // The combining accent and the zero-width space take no column, and tab counts as neither wide
  // nor zero width.
  const Case cases[] = {
      {U'a', false, false},      {U'\u00e9', false, false}, {U'\u1100', true, false},  // Hangul choseong
      {U'\u4e2d', true, false}, {U'\uff21', true, false},  {U'\U0001F600', true, false},
      {U'\u0301', false, true}, {U'\u200b', false, true},  {U'\t', false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWide(c.r), c.wide) << std::hex << static_cast<uint32_t>(c.r);
    EXPECT_EQ(IsZeroWidth(c.r), c.zero) << std::hex << static_cast<uint32_t>(c.r);
  }
}

}  // namespace
}  // namespace duzevavad::screen

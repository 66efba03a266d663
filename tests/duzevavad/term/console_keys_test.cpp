// Decoding of Windows console input records (plain data, so it runs everywhere).
#include "duzevavad/term/console_keys.h"

#include <gtest/gtest.h>

namespace duzevavad::term {
namespace {

using screen::Event;
using screen::Key;
using screen::kModAlt;
using screen::kModCtrl;
using screen::kModShift;

// Builds the event a case expects; the rune stays 0 unless given, so keys that are not characters
// compare with a zero rune.
Event key(Key k, screen::Mod m = 0, int32_t r = 0) {
  Event ev;
  ev.key = k;
  ev.mod = m;
  ev.rune = r;
  return ev;
}

// Braced in the record's field order: pressed, repeat count, virtual key, character unit,
// control-key state. The default repeat of 1 gives one event per press.
ConsoleKeyRecord down(uint16_t vk, uint16_t ch = 0, uint32_t state = 0, uint16_t repeat = 1) { return {true, repeat, vk, ch, state}; }
// A release always carries a repeat count of 1.
ConsoleKeyRecord up(uint16_t vk, uint16_t ch = 0, uint32_t state = 0) { return {false, 1, vk, ch, state}; }

TEST(ConsoleKeys, Sequences) {
  struct Case {
    const char* name;
    std::vector<ConsoleKeyRecord> records;
    std::vector<Event> want;
  };
  // Alt pressed and released alone gives AltTap, but another key in between cancels it, except
  // caps lock (20). A character unit of 1 with Ctrl maps back to 'a'. Right Alt with Left Ctrl
  // yields the character with no modifiers. A high surrogate 0xD83D waits for 0xDE00, and the two
  // give 0x1F600; a lone low surrogate becomes U+FFFD. A repeat count of 3 gives three events.
  const Case cases[] = {
      {"alt alone", {down(18, 0, kLeftAlt), up(18)}, {key(Key::AltTap)}},
      {"alt+f", {down(18, 0, kLeftAlt), down(70, 'f', kLeftAlt), up(70, 'f', kLeftAlt), up(18)}, {key(Key::Rune, kModAlt, 'f')}},
      {"ctrl+alt", {down(17, 0, kLeftCtrl), down(18, 0, kLeftCtrl | kLeftAlt), up(18, 0, kLeftCtrl), up(17)}, {}},
      {"alt then shift", {down(18, 0, kLeftAlt), down(16, 0, kLeftAlt | kShiftDown), up(16), up(18)}, {}},
      {"alt with caps lock", {down(18, 0, kLeftAlt), down(20, 0, kLeftAlt), up(18)}, {key(Key::AltTap)}},
      {"altgr+q", {down(81, '@', kRightAlt | kLeftCtrl)}, {key(Key::Rune, 0, '@')}},
      {"ctrl+a", {down(65, 1, kLeftCtrl)}, {key(Key::Rune, kModCtrl, 'a')}},
      {"shift+a", {down(65, 'A', kShiftDown)}, {key(Key::Rune, 0, 'A')}},
      {"alt+shift+a", {down(65, 'A', kLeftAlt | kShiftDown)}, {key(Key::Rune, kModAlt, 'a')}},
      {"ctrl+[", {down(219, 27, kRightCtrl)}, {key(Key::Escape)}},
      {"ctrl+\\", {down(220, 28, kLeftCtrl)}, {key(Key::Rune, kModCtrl, '\\')}},
      {"ctrl+alt+a without a character", {down(65, 0, kLeftCtrl | kLeftAlt)}, {key(Key::Rune, kModCtrl | kModAlt, 'a')}},
      {"ctrl+2", {down(50, 0, kLeftCtrl)}, {key(Key::Rune, kModCtrl, '2')}},
      {"shift+f5", {down(116, 0, kShiftDown)}, {key(Key::F5, kModShift)}},
      {"ctrl+up", {down(38, 0, kRightCtrl)}, {key(Key::Up, kModCtrl)}},
      {"shift+tab", {down(9, 9, kShiftDown)}, {key(Key::Tab, kModShift)}},
      {"escape", {down(27, 27)}, {key(Key::Escape)}},
      {"surrogate pair", {down(0, 0xD83D), down(0, 0xDE00)}, {key(Key::Rune, 0, 0x1F600)}},
      {"lone low surrogate", {down(0, 0xDE00)}, {key(Key::Rune, 0, 0xFFFD)}},
      {"repeat count", {down(88, 'x', 0, 3)}, {key(Key::Rune, 0, 'x'), key(Key::Rune, 0, 'x'), key(Key::Rune, 0, 'x')}},
      {"key up and windows key", {up(88, 'x'), down(91)}, {}},
  };
  // Each case gets a fresh decoder, since it carries state between records: a pending Alt tap and
  // a waiting high surrogate.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleKeys keys;
    std::vector<Event> got;
    for (const auto& r : c.records) {
      // One record may yield no events or several, so all of them are collected in order.
      for (const Event& ev : keys.Decode(r)) got.push_back(ev);
    }
    EXPECT_EQ(got, c.want);
  }
}

TEST(ConsoleMice, Sequences) {
  // One decoder serves every call, so each expectation depends on the records before it.
  ConsoleMice mice;
  auto ev = [](screen::MouseKind k, int x, int y, screen::Mod m = 0) {
    Event e = key(Key::Mouse, m);
    e.mouse = k;
    e.x = x;
    e.y = y;
    return std::optional<Event>(e);
  };
  EXPECT_EQ(mice.Decode({3, 4, 1, 0, 0}), ev(screen::MouseKind::Press, 3, 4));
  // Movement flag 1 with the button still down is a drag, and the Left Ctrl state becomes
  // kModCtrl.
  EXPECT_EQ(mice.Decode({5, 4, 1, kLeftCtrl, 1}), ev(screen::MouseKind::Drag, 5, 4, kModCtrl));
  // The same position and button with no flags changes nothing and yields no event.
  EXPECT_EQ(mice.Decode({5, 4, 1, 0, 0}), std::nullopt);
  EXPECT_EQ(mice.Decode({6, 4, 0, kShiftDown, 0}), ev(screen::MouseKind::Release, 6, 4, kModShift));
  EXPECT_EQ(mice.Decode({6, 4, 0, 0, 1}), std::nullopt);
  EXPECT_EQ(mice.Decode({6, 4, 2, 0, 0}), std::nullopt);
  // The high 16 bits hold the wheel delta. 120 << 16 is +120, which is up; 0xFF880000 carries
  // 0xFF88, which is -120 as a signed 16-bit value, which is down.
  EXPECT_EQ(mice.Decode({1, 1, 120u << 16, 0, 4}), ev(screen::MouseKind::WheelUp, 1, 1));
  EXPECT_EQ(mice.Decode({1, 1, 0xFF880000u, kLeftAlt, 4}), ev(screen::MouseKind::WheelDown, 1, 1, kModAlt));
  EXPECT_EQ(mice.Decode({1, 1, 1, 0, 2}), ev(screen::MouseKind::Press, 1, 1));
  // This flag value yields no event, even with a button down.
  EXPECT_EQ(mice.Decode({1, 1, 1, 0, 8}), std::nullopt);
}

}  // namespace
}  // namespace duzevavad::term

// Decoding of the Windows console's input records.
#include "duzevavad/term/console_keys.h"

namespace duzevavad::term {

using screen::Event;
using screen::Key;

namespace {

// Virtual-key codes of the modifier and lock keys that type nothing themselves.
constexpr uint16_t kVkShift = 16, kVkCtrl = 17, kVkAlt = 18, kVkCapsLock = 20, kVkLeftWin = 91, kVkRightWin = 92;

Key tableKey(uint16_t vk) {
  switch (vk) {
    case 38: return Key::Up;
    case 40: return Key::Down;
    case 37: return Key::Left;
    case 39: return Key::Right;
    case 36: return Key::Home;
    case 35: return Key::End;
    case 33: return Key::PgUp;
    case 34: return Key::PgDn;
    case 45: return Key::Insert;
    case 46: return Key::Delete;
    case 8: return Key::Backspace;
    case 9: return Key::Tab;
    case 13: return Key::Enter;
    case 27: return Key::Escape;
    default: break;
  }
  // The twelve function keys have consecutive codes: vk 115 gives F1+3, F4.
  if (vk >= 112 && vk <= 123) return static_cast<Key>(static_cast<int>(Key::F1) + vk - 112);
  return Key::None;
}

Event make(Key k, screen::Mod m, int32_t rune = 0) {
  Event ev;
  ev.key = k;
  ev.mod = m;
  ev.rune = rune;
  return ev;
}

}  // namespace

std::vector<Event> ConsoleKeys::Decode(const ConsoleKeyRecord& r) {
  std::optional<Event> ev = one(r);
  if (!ev) return {};
  // one runs once, so surrogate and Alt state change once, and its event is copied; a repeat of 0
  // counts as 1.
  return std::vector<Event>(r.repeat == 0 ? 1 : r.repeat, *ev);
}

std::optional<Event> ConsoleKeys::one(const ConsoleKeyRecord& r) {
  // An Alt press without Ctrl arms AltTap; the release gives AltTap only if no other key was
  // pressed in between.
  bool ctrlHeld = r.state & (kRightCtrl | kLeftCtrl);
  if (r.vk == kVkAlt) {
    if (r.down) {
      if (!ctrlHeld) altAlone_ = true;
      return std::nullopt;
    }
    if (!altAlone_) return std::nullopt;
    altAlone_ = false;
    return make(Key::AltTap, 0);
  }
  // Key releases other than Alt end here; of the presses, Shift and Ctrl disarm AltTap at once, as
  // does any key past the CapsLock and Windows check.
  if (!r.down) return std::nullopt;
  if (r.vk == kVkShift || r.vk == kVkCtrl) {
    altAlone_ = false;
    return std::nullopt;
  }
  if (r.vk == kVkCapsLock || r.vk == kVkLeftWin || r.vk == kVkRightWin) return std::nullopt;
  altAlone_ = false;

  // AltGr arrives as right Alt with left Ctrl; a character typed with it is just that character.
  bool altGr = (r.state & kRightAlt) && (r.state & kLeftCtrl);
  bool typed = altGr && r.ch >= 32;
  screen::Mod mod = 0;
  if (r.state & kShiftDown) mod |= screen::kModShift;
  if (ctrlHeld && !typed) mod |= screen::kModCtrl;
  if ((r.state & (kRightAlt | kLeftAlt)) && !typed) mod |= screen::kModAlt;

  // Table keys keep every modifier, whatever character the record carries.
  if (Key k = tableKey(r.vk); k != Key::None) return make(k, mod);
  bool letter = r.vk >= 65 && r.vk <= 90;
  if (r.ch != 0) {
    if (r.ch >= 0xD800 && r.ch <= 0xDBFF) {
      high_ = r.ch;
      return std::nullopt;
    }
    if (r.ch >= 0xDC00 && r.ch <= 0xDFFF) {
      // Joins a stored high half with this low half: 0xD83D then 0xDE00 gives 0x10000 + (0x3D <<
      // 10) + 0x200 = 0x1F600; a low half alone gives U+FFFD.
      int32_t rune = high_ ? 0x10000 + ((high_ - 0xD800) << 10) + (r.ch - 0xDC00) : 0xFFFD;
      high_ = 0;
      return make(Key::Rune, 0, rune);
    }
    // Character 27 arrives as Escape with Ctrl removed.
    if (r.ch == 27) return make(Key::Escape, static_cast<screen::Mod>(mod & ~screen::kModCtrl));
    if (r.ch >= 32) {
      if (!(mod & (screen::kModCtrl | screen::kModAlt))) return make(Key::Rune, 0, r.ch);
      // With Ctrl or Alt, a letter comes from the vk, lower-cased, and Shift is dropped:
      // Alt+Shift+A gives 'a' with Alt.
      int32_t rune = letter ? r.vk - 'A' + 'a' : r.ch;
      return make(Key::Rune, static_cast<screen::Mod>(mod & ~screen::kModShift), rune);
    }
    // Control characters always carry Ctrl; a non-letter becomes its symbol, e.g. 28 + 64 gives
    // '\'.
    int32_t rune = letter ? r.vk - 'A' + 'a' : r.ch + 64;
    return make(Key::Rune, static_cast<screen::Mod>(mod | screen::kModCtrl), rune);
  }
  // No character typed: letters and digits are rebuilt from the vk, with all modifiers kept.
  if (letter) return make(Key::Rune, mod, r.vk - 'A' + 'a');
  if (r.vk >= 48 && r.vk <= 57) return make(Key::Rune, mod, r.vk);
  return std::nullopt;
}

std::optional<Event> ConsoleMice::Decode(const ConsoleMouseRecord& r) {
  screen::Mod mod = 0;
  if (r.state & kShiftDown) mod |= screen::kModShift;
  if (r.state & (kRightCtrl | kLeftCtrl)) mod |= screen::kModCtrl;
  if (r.state & (kRightAlt | kLeftAlt)) mod |= screen::kModAlt;
  Event ev = make(Key::Mouse, mod);
  ev.x = r.x;
  ev.y = r.y;
  bool left = r.buttons & 1;
  bool was = left_;
  // Left-button state is updated on every record, wheel records included, before the flags are
  // checked.
  left_ = left;
  constexpr uint32_t kMoved = 1, kDoubleClick = 2, kWheeled = 4;
  if (r.flags & kWheeled) {
    // The high 16 bits are a signed wheel delta; a positive one is WheelUp.
    ev.mouse = static_cast<int16_t>(r.buttons >> 16) > 0 ? screen::MouseKind::WheelUp : screen::MouseKind::WheelDown;
    return ev;
  }
  if (r.flags == 0 || r.flags == kDoubleClick) {
    // Clicks give events only when the left button changes state; other buttons are ignored.
    if (left == was) return std::nullopt;
    ev.mouse = left ? screen::MouseKind::Press : screen::MouseKind::Release;
    return ev;
  }
  // Moves give Drag only while the left button was and still is held; other flag combinations give
  // nothing.
  if (r.flags == kMoved && left && was) {
    ev.mouse = screen::MouseKind::Drag;
    return ev;
  }
  return std::nullopt;
}

}  // namespace duzevavad::term

// Turns the Windows console's key and mouse input records into events. Kept apart from
// the console calls, in plain types, so that the decoding is tested on every platform.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "duzevavad/screen/screen.h"

namespace duzevavad::term {

// Control-key state bits of console input records.
inline constexpr uint32_t kRightAlt = 0x1;
inline constexpr uint32_t kLeftAlt = 0x2;
inline constexpr uint32_t kRightCtrl = 0x4;
inline constexpr uint32_t kLeftCtrl = 0x8;
inline constexpr uint32_t kShiftDown = 0x10;

struct ConsoleKeyRecord {
  bool down;
  uint16_t repeat;
  uint16_t vk;  // virtual-key code
  uint16_t ch;  // UTF-16 unit, 0 for keys that type nothing
  uint32_t state;
};

struct ConsoleMouseRecord {
  int x;  // relative to the visible window
  int y;
  uint32_t buttons;
  uint32_t state;
  uint32_t flags;
};

// Key records to events: Alt pressed and released alone is Key::AltTap; AltGr characters
// come without modifiers; surrogate pairs are joined; a record's repeat count repeats its
// events.
class ConsoleKeys {
 public:
  std::vector<screen::Event> Decode(const ConsoleKeyRecord& r);

 private:
  std::optional<screen::Event> one(const ConsoleKeyRecord& r);
  uint16_t high_ = 0;  // a high surrogate waiting for its low half
  bool altAlone_ = false;
};

// Mouse records to events of the left button and the wheel.
class ConsoleMice {
 public:
  std::optional<screen::Event> Decode(const ConsoleMouseRecord& r);

 private:
  bool left_ = false;
};

}  // namespace duzevavad::term

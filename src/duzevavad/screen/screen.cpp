// Colour names and the conversions between events and packed key codes.
#include "duzevavad/screen/screen.h"

namespace duzevavad::screen {
namespace {

// Indexed by the colour number in PC palette order, so entry 1 is the palette's blue; ColorName
// guards the index, so only 0-15 reach this table.
constexpr const char* kColorNames[16] = {"Black", "Blue",   "Green",   "Cyan",   "Red",   "Magenta", "Brown",  "White",
                                         "Gray",  "BrBlue", "BrGreen", "BrCyan", "BrRed", "Pink",    "Yellow", "BrWhite"};
// PC palette order to ANSI order: the PC swaps blue with red and cyan with brown.
constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// The 21-bit character field of a Code; any larger code has Key or modifier bits set.
constexpr Code kCharMask = 0x1FFFFF;

}  // namespace

// Every value from 16 up, kColorDefault among them, gives "".
const char* ColorName(Color c) { return c < 16 ? kColorNames[c] : ""; }

// Masking keeps the index in range for any value: kColorDefault (255) becomes 15 and shows as ANSI
// 15.
int AnsiIndex(Color c) { return kAnsi[c & 15]; }

RuneOf Rune(Code c) {
  if (c >= 0 && c <= kCharMask) return {static_cast<int32_t>(c), true};
  if (c == KeyCode(Key::Enter)) return {13, true};
  if (c == KeyCode(Key::Tab)) return {9, true};
  if (c == KeyCode(Key::Backspace)) return {127, true};
  if (c == KeyCode(Key::Escape)) return {27, true};
  // Only the Ctrl bit is cleared, so a code that still has Shift, Alt or Key bits falls outside
  // the mask and fails.
  Code rest = c & ~kCodeCtrl;
  if (rest < 0 || rest > kCharMask) return {0, false};
  // Folds to the control character by keeping the low five bits: Ctrl+'a' (97) gives 1, Ctrl+'['
  // (0x5B) gives 27.
  if ((rest >= 'a' && rest <= 'z') || (rest >= 0x40 && rest <= 0x5F)) return {static_cast<int32_t>(rest & 0x1F), true};
  if (rest == '?') return {127, true};
  return {0, false};
}

std::vector<Code> CodesOf(const Event& ev) {
  if (ev.resize) return {};
  int k = static_cast<int>(ev.key);
  // Only Ctrl and Alt are read from mod; Shift never reaches the code.
  bool ctrl = ev.mod & kModCtrl;
  Code code;
  if (ev.key == Key::Rune) {
    int32_t r = ev.rune;
    if (!ctrl) {
      code = r;
    } else if (r == '?') {
      code = KeyCode(Key::Backspace);
    } else if (r == '[') {
      code = KeyCode(Key::Escape);
    } else {
      // Capitals fold to lower case so Ctrl+A and Ctrl+a both give 'a'|kCodeCtrl.
      if (r >= 'A' && r <= 'Z') r += 'a' - 'A';
      code = r | kCodeCtrl;
    }
  } else if (ev.key == Key::Enter) {
    // Ctrl+Enter is sent as Ctrl+j, whose character is 10.
    code = ctrl ? ('j' | kCodeCtrl) : KeyCode(Key::Enter);
  } else if (k >= static_cast<int>(Key::Tab) && k <= static_cast<int>(Key::F12)) {
    code = KeyCode(ev.key) | (ctrl ? kCodeCtrl : 0);
  } else {
    return {};
  }
  // Alt is never a bit of the code: an Escape code comes first, then the key itself.
  if (ev.mod & kModAlt) return {KeyCode(Key::Escape), code};
  return {code};
}

Event EventOfKey(Code c) {
  Event ev;
  // A packed code: bits 29-31 shift down onto Mod's 1, 2 and 4, so kCodeCtrl becomes kModCtrl (2).
  if (c > kCharMask) {
    int key = static_cast<int>((c >> 21) & 0xFF);
    ev.mod = static_cast<Mod>((c >> 29) & 7);
    if (key != 0) {
      ev.key = static_cast<Key>(key);
      return ev;
    }
    // Modifier bits without key bits: a character with its modifiers, e.g. 'a'|kCodeCtrl gives
    // rune 'a' with kModCtrl.
    ev.key = Key::Rune;
    ev.rune = static_cast<int32_t>(c & kCharMask);
    return ev;
  }
  switch (c) {
    case 13: ev.key = Key::Enter; return ev;
    case 9: ev.key = Key::Tab; return ev;
    case 27: ev.key = Key::Escape; return ev;
    case 127: ev.key = Key::Backspace; return ev;
    default: break;
  }
  ev.key = Key::Rune;
  // 1-26 are Ctrl with a letter: 1+96 is 'a'.
  if (c >= 1 && c <= 26) {
    ev.rune = static_cast<int32_t>(c + 96);
    ev.mod = kModCtrl;
  } else if (c >= 32) {
    ev.rune = static_cast<int32_t>(c);
  } else {
    // Control codes 0 and 28-31 become Ctrl with their symbol by setting bit 6: 0 gives '@', 28
    // gives '\'.
    ev.rune = static_cast<int32_t>(c | 0x40);
    ev.mod = kModCtrl;
  }
  return ev;
}

}  // namespace duzevavad::screen

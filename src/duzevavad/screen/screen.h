// The vocabulary the full-screen editors draw and read keys through: cells, colours,
// key events, the packed key codes of the vi key queue, and the Screen and Terminal
// interfaces that the in-memory, VT and terminal screens implement.
#pragma once

#include <cstdint>
#include <vector>

#include "duzevavad/base/result.h"

namespace duzevavad::screen {

// Colours 0-15 of the PC text palette; kColorDefault leaves the terminal's own colour.
using Color = uint8_t;
inline constexpr Color kColorDefault = 255;

// The user-facing name of colour c (0-15), "" for any other value.
const char* ColorName(Color c);
// The ANSI colour index that shows colour c; only the low four bits of c count.
int AnsiIndex(Color c);

// Attribute bits of a cell.
using Attr = uint8_t;
inline constexpr Attr kAttrReverse = 1;
inline constexpr Attr kAttrBold = 2;
inline constexpr Attr kAttrUnderline = 4;

// One character cell. R is 0 in a cell covered by a double-width character to its left.
struct Cell {
  int32_t r = 0;  // the code point
  Color fg = 0;
  Color bg = 0;
  Attr attr = 0;
  bool operator==(const Cell&) const = default;
};

// The cursor shape asked for by ShowCursor.
enum class Cursor : uint8_t { Hidden = 0, Underline = 1, Block = 2 };

// The kind of a key event; the values are those packed into a Code.
enum class Key : int {
  None = 0, Rune, Enter, Tab, Backspace, Escape, Up, Down, Left, Right, Home, End, PgUp, PgDn,
  Insert, Delete, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, AltTap, Mouse,
};

// Modifier bits.
using Mod = uint8_t;
inline constexpr Mod kModShift = 1;
inline constexpr Mod kModCtrl = 2;
inline constexpr Mod kModAlt = 4;

enum class MouseKind : uint8_t { Press = 0, Drag, Release, WheelUp, WheelDown };

// One input event. A control character typed with Ctrl and a letter is KeyRune with the
// lower-case letter and kModCtrl, except Enter, Tab, Escape and Backspace, which are keys
// of their own; Shift+Tab is Key::Tab with kModShift. A resize has Resize set and all
// else zero.
struct Event {
  Key key = Key::None;
  int32_t rune = 0;  // the character when key is Key::Rune
  Mod mod = 0;
  bool resize = false;
  MouseKind mouse = MouseKind::Press;  // when key is Key::Mouse
  int x = 0;                           // zero-based column and row of a mouse event
  int y = 0;
  bool operator==(const Event&) const = default;
};

// What a screen can do: 16, 8 or 0 colours; whether it reports Key::AltTap; whether the
// keyboard's Option key types characters instead of acting as Alt.
struct Caps {
  int colors = 16;
  bool altTap = false;
  bool optionChars = false;
};

// One keystroke packed into a number: bits 0-20 a character when bits 21-28 (a Key) are
// 0; bit 29 Shift, bit 30 Ctrl, bit 31 Alt.
using Code = int64_t;
inline constexpr Code kCodeShift = Code{1} << 29;
inline constexpr Code kCodeCtrl = Code{1} << 30;
inline constexpr Code kCodeAlt = Code{1} << 31;
inline constexpr Code KeyCode(Key k) { return Code{static_cast<int>(k)} << 21; }

// The character a keystroke types (Enter 13, Tab 9, Backspace 127, Escape 27, Ctrl with
// a letter or one of @[\]^_ its control character, Ctrl+? 127), or ok false.
struct RuneOf {
  int32_t rune;
  bool ok;
};
RuneOf Rune(Code c);

// The codes one event stands for: empty for resizes, mouse events, AltTap and Key::None;
// Shift is dropped; Alt becomes a separate Escape code in front.
std::vector<Code> CodesOf(const Event& ev);

// The event for one code: packed keys with their modifiers, 13/9/27/127 as Enter, Tab,
// Escape and Backspace, other control codes as Ctrl with a letter or symbol.
Event EventOfKey(Code c);

// A screen's size in cells.
struct Dims {
  int cols;
  int rows;
  bool operator==(const Dims&) const = default;
};

// The operations an editor draws and reads through. Implementations guard their state
// with their own lock: PollEvent may block on one thread while another draws.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual screen::Caps Caps() = 0;
  // Makes the terminal show the pending frame and the cursor.
  virtual Result<void> Flush() = 0;
  // Blocks until the next input event; an error (end of input among them) ends reading.
  virtual Result<Event> PollEvent() = 0;
  // Puts a cell into the pending frame; positions outside it change nothing.
  virtual void SetCell(int x, int y, Cell c) = 0;
  // Where the cursor stands after the next Flush, and its shape.
  virtual void ShowCursor(int x, int y, Cursor shape) = 0;
  virtual Dims Size() = 0;
};

// A screen over a real terminal, which Close gives back in its earlier state.
class Terminal : public Screen {
 public:
  virtual Result<void> Close() = 0;
};

// Optional: the screen reads keys ahead on its own thread (ReadAhead true) and can be
// told to repaint every cell on the next Flush.
class ReadAheadScreen {
 public:
  virtual ~ReadAheadScreen() = default;
  virtual bool ReadAhead() = 0;
  virtual void Sync() = 0;
};

}  // namespace duzevavad::screen

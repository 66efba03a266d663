// Key codes the editor's commands compare against.
#pragma once

#include <string>

#include "duzevavad/screen/screen.h"

namespace corrik::keys {

using duzevavad::screen::Code;
using duzevavad::screen::Key;
using duzevavad::screen::KeyCode;

inline constexpr Code Ctrl(char c) { return Code{c} | duzevavad::screen::kCodeCtrl; }

inline constexpr Code kEnter = KeyCode(Key::Enter);
inline constexpr Code kTab = KeyCode(Key::Tab);
inline constexpr Code kBackspace = KeyCode(Key::Backspace);
inline constexpr Code kEscape = KeyCode(Key::Escape);
inline constexpr Code kUp = KeyCode(Key::Up);
inline constexpr Code kDown = KeyCode(Key::Down);
inline constexpr Code kLeft = KeyCode(Key::Left);
inline constexpr Code kRight = KeyCode(Key::Right);
inline constexpr Code kHome = KeyCode(Key::Home);
inline constexpr Code kEnd = KeyCode(Key::End);
inline constexpr Code kPgUp = KeyCode(Key::PgUp);
inline constexpr Code kPgDn = KeyCode(Key::PgDn);
inline constexpr Code kInsert = KeyCode(Key::Insert);
inline constexpr Code kDelete = KeyCode(Key::Delete);

// Escape arrives as its key code or, through the key queue, as the character 27.
inline constexpr bool IsEscape(Code k) { return k == kEscape || k == 27; }

// Ctrl-W on a typed line: trailing spaces, then the characters back to the previous space.
inline void EraseWordBack(std::u32string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.back() != ' ') text.pop_back();
}

}  // namespace corrik::keys

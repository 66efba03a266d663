// Display widths of code points, shared by everything that lays text out in cells.
#pragma once

namespace duzevavad::screen {

// True when the code point takes two cells: East Asian Wide or Fullwidth.
bool IsWide(char32_t r);

// True when the code point takes no cell of its own: combining marks and other
// zero-width characters that attach to the character before them.
bool IsZeroWidth(char32_t r);

}  // namespace duzevavad::screen

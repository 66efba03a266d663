// Display widths from utf8proc's tables, so both editors and the terminal agree.
#include "duzevavad/screen/width.h"

#include <utf8proc.h>

namespace duzevavad::screen {

bool IsWide(char32_t r) { return r >= 0x1100 && utf8proc_charwidth(static_cast<utf8proc_int32_t>(r)) == 2; }

bool IsZeroWidth(char32_t r) {
  if (r < 0x300) return false;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(r)) == 0;
}

}  // namespace duzevavad::screen

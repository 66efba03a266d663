// Cleaning pasted text.
#include "duzevavad/text/paste.h"

#include "duzevavad/base/utf8.h"

namespace duzevavad::text {

// Each pass decodes one code point from the front and removes its bytes before the CR check, so
// that bytes[0] there is the byte right after the CR.
std::u32string CleanPasted(std::string_view bytes) {
  std::u32string out;
  while (!bytes.empty()) {
    auto d = utf8::Decode(bytes);
    bytes.remove_prefix(d.size);
    char32_t r = d.rune;
    if (r == U'\r') {
      // The LF of a CR LF pair is skipped here, and the CR itself becomes LF, so both CR LF and a
      // lone CR give one line feed.
      if (!bytes.empty() && bytes[0] == '\n') bytes.remove_prefix(1);
      r = U'\n';
    }
    bool control = (r < 32 && r != U'\t' && r != U'\n') || (r >= 127 && r <= 159);
    if (control || r == utf8::kReplacement) continue;
    out += r;
  }
  return out;
}

}  // namespace duzevavad::text

// Wildcard matching of host names and the upper-casing it shares with device names.
// Wild runs for every entry of every directory listing, so it does not allocate and does
// not retry every split at every asterisk.
#include "korvane/spec/spec.h"

#include <utf8proc.h>

#include "duzevavad/base/utf8.h"

namespace korvane::spec {

namespace {

// One character of a text: its code point, or for a byte that is not UTF-8 a value above
// the code point range, so that such bytes match only themselves.
struct Char {
  char32_t code;
  size_t size;
};

constexpr char32_t kInvalidBase = 0x110000;

Char charAt(std::string_view text, size_t i) {
  auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) return {b, 1};
  auto d = duzevavad::utf8::Decode(text.substr(i));
  if (!d.valid) return {kInvalidBase + b, 1};
  return {d.rune, d.size};
}

char32_t upperRune(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  if (c >= kInvalidBase) return c;
  return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

}  // namespace

std::string Upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    Char c = charAt(text, i);
    if (c.code >= kInvalidBase) {
      out += text[i];
    } else {
      duzevavad::utf8::Append(out, upperRune(c.code));
    }
    i += c.size;
  }
  return out;
}

namespace {

// Walks pattern and text together. At an asterisk it first lets the asterisk take nothing;
// on a later mismatch it returns to the most recent asterisk and lets it take one character
// more. Going back to an earlier asterisk is never needed: whatever an earlier one could
// take, the most recent one can take as well, so the result is the same as trying every
// split at every asterisk, in time of pattern length times text length at most. With
// escapes, a caret makes the pattern character after it ordinary.
template <bool Escapes>
bool wild(std::string_view pattern, std::string_view text) {
  size_t p = 0;
  size_t t = 0;
  size_t starP = std::string_view::npos;  // pattern position just after the last asterisk
  size_t starT = 0;  // text position where that asterisk's run ends for now
  while (t < text.size()) {
    if (p < pattern.size()) {
      if (pattern[p] == '*') {
        starP = ++p;
        starT = t;
        continue;
      }
      const bool escaped = Escapes && pattern[p] == '^' && p + 1 < pattern.size();
      const size_t at = escaped ? p + 1 : p;
      Char pc = charAt(pattern, at);
      Char tc = charAt(text, t);
      if ((!escaped && pattern[p] == '%') || upperRune(pc.code) == upperRune(tc.code)) {
        p = at + pc.size;
        t += tc.size;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    starT += charAt(text, starT).size;
    p = starP;
    t = starT;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool Wild(std::string_view pattern, std::string_view text) { return wild<false>(pattern, text); }

bool WildPattern(std::string_view pattern, std::string_view text) { return wild<true>(pattern, text); }

}  // namespace korvane::spec

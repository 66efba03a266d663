// UTF-8 decoding and encoding.
#include "duzevavad/base/utf8.h"

namespace duzevavad::utf8 {

Decoded Decode(std::string_view text) {
  // An empty text is the only case that gives size 0, so loops that advance by size must stop on
  // an empty text themselves.
  if (text.empty()) return {kReplacement, 0, false};
  const auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char c = b(0);
  if (c < 0x80) return {c, 1, true};
  size_t need;
  char32_t rune;
  char32_t min;
  // The lead byte sets how many continuation bytes follow and which of its bits carry payload; min
  // is the smallest value that needs this length, so overlong forms can be rejected below.
  if ((c & 0xE0) == 0xC0) {
    need = 1, rune = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    need = 2, rune = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    need = 3, rune = c & 0x07, min = 0x10000;
  } else {
    // A stray continuation byte (10xxxxxx), or a byte from F8 up, cannot start a sequence.
    return {kReplacement, 1, false};
  }
  // Fewer than need bytes after the lead means the sequence is truncated.
  if (text.size() <= need) return {kReplacement, 1, false};
  for (size_t i = 1; i <= need; ++i) {
    if ((b(i) & 0xC0) != 0x80) return {kReplacement, 1, false};
    // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6) | 0x29
    // = 0xE9.
    rune = (rune << 6) | (b(i) & 0x3F);
  }
  // C0 80 decodes to 0, which is below min 0x80, so it is rejected as overlong; leads F5 to F7
  // give values above 0x10FFFF.
  if (rune < min || rune > 0x10FFFF || (rune >= 0xD800 && rune <= 0xDFFF)) {
    return {kReplacement, 1, false};
  }
  return {rune, need + 1, true};
}

void Append(std::string& out, char32_t rune) {
  // Surrogates and values past U+10FFFF have no UTF-8 form, so they are written as U+FFFD.
  if (rune > 0x10FFFF || (rune >= 0xD800 && rune <= 0xDFFF)) rune = kReplacement;
  if (rune < 0x80) {
    out += static_cast<char>(rune);
  } else if (rune < 0x800) {
    out += static_cast<char>(0xC0 | (rune >> 6));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  } else if (rune < 0x10000) {
    // U+20AC gives 0xE2, 0x82 and 0xAC: the top four bits first, then two groups of six.
    out += static_cast<char>(0xE0 | (rune >> 12));
    out += static_cast<char>(0x80 | ((rune >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (rune >> 18));
    out += static_cast<char>(0x80 | ((rune >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((rune >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  }
}

bool Valid(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    // ASCII bytes skip Decode; any other byte is checked as the start of a sequence.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    Decoded d = Decode(text.substr(i));
    if (!d.valid) return false;
    i += d.size;
  }
  return true;
}

size_t Count(std::string_view text) {
  size_t n = 0;
  size_t i = 0;
  while (i < text.size()) {
    // Decode gives size 1 for an invalid byte, so each such byte counts as one code point.
    i += static_cast<unsigned char>(text[i]) < 0x80 ? 1 : Decode(text.substr(i)).size;
    ++n;
  }
  return n;
}

std::u32string DecodeAll(std::string_view text) {
  std::u32string out;
  // The byte count is an upper bound on the number of code points.
  out.reserve(text.size());
  while (!text.empty()) {
    Decoded d = Decode(text);
    out += d.rune;
    // Decode never returns size 0 for a non-empty text, so the loop always advances.
    text.remove_prefix(d.size);
  }
  return out;
}

std::string EncodeAll(std::u32string_view runes) {
  std::string out;
  out.reserve(runes.size());
  for (char32_t r : runes) Append(out, r);
  return out;
}

}  // namespace duzevavad::utf8

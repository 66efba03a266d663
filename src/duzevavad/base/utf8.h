// UTF-8 decoding and encoding helpers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace duzevavad::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t rune;  // kReplacement when not valid
  size_t size;    // bytes taken: at least 1 for a non-empty text, 0 for an empty one
  bool valid;
};

// Decodes the first code point of text. An invalid or truncated sequence, an overlong
// form, a surrogate or a value above U+10FFFF gives kReplacement with size 1.
Decoded Decode(std::string_view text);

// Appends the UTF-8 form of rune (kReplacement for values that are not code points).
void Append(std::string& out, char32_t rune);

// True when the whole text is valid UTF-8.
bool Valid(std::string_view text);

// The number of code points, counting each invalid byte as one.
size_t Count(std::string_view text);

// The code points of text, each invalid byte as kReplacement.
std::u32string DecodeAll(std::string_view text);

// The UTF-8 form of runes (kReplacement for values that are not code points).
std::string EncodeAll(std::u32string_view runes);

}  // namespace duzevavad::utf8

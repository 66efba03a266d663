// Labels of menus, menu items and buttons: "&" marks the hot letter that follows it.
#pragma once

#include <string>
#include <string_view>

#include "quendrix/text.h"

namespace quendrix {

// The lower-case form of an ASCII capital; other code points unchanged.
inline char32_t LowerAscii(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }

// The hot letter of a label, lowered: the character after the first "&"; 0 for none.
// "&&" shows one "&" and marks nothing.
inline char32_t HotOf(std::string_view label) {
  size_t amp = label.find('&');
  while (amp != std::string_view::npos && amp + 1 < label.size() && label[amp + 1] == '&') amp = label.find('&', amp + 2);
  if (amp == std::string_view::npos || amp + 1 >= label.size()) return 0;
  return LowerAscii(DecodeAll(label.substr(amp + 1))[0]);
}

// The label as shown: without its "&" marks ("&&" shows one "&").
inline std::u32string LabelText(std::string_view label) {
  std::u32string t = DecodeAll(label), out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == U'&' && i + 1 < t.size()) {
      out += t[++i];
    } else if (t[i] != U'&') {
      out += t[i];
    }
  }
  return out;
}

inline int LabelWidth(std::string_view label) { return static_cast<int>(LabelText(label).size()); }

}  // namespace quendrix

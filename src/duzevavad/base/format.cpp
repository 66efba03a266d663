// printf-style formatting and %q quoting.
#include "duzevavad/base/format.h"

#include <cstdarg>
#include <cstdio>

#include "duzevavad/base/utf8.h"

namespace duzevavad {
namespace {

// Formats into a 256-byte stack buffer first; vsnprintf returns the full length, so a longer text
// is formatted again into out itself, from the copy again since the first pass used up args. A
// negative result appends nothing.
void appendV(std::string& out, const char* fmt, va_list args) {
  char small[256];
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, fmt, args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    va_end(again);
    return;
  }
  size_t at = out.size();
  // One byte more for the terminator vsnprintf writes, trimmed after: a 300-byte text grows out by
  // 301, then back to 300.
  out.resize(at + static_cast<size_t>(n) + 1);
  std::vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, fmt, again);
  out.resize(at + static_cast<size_t>(n));
  va_end(again);
}

}  // namespace

std::string Format(const char* fmt, ...) {
  std::string out;
  va_list args;
  va_start(args, fmt);
  appendV(out, fmt, args);
  va_end(args);
  return out;
}

void AppendFormat(std::string& out, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  appendV(out, fmt, args);
  va_end(args);
}

std::string Quote(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // A byte from 0x80 up starts a sequence that is copied whole when Decode finds it valid;
    // otherwise it falls through and, like 0x7f and the control bytes without a C escape, becomes
    // \xHH from its two hex digits, so byte 0x01 gives \x01.
    if (c >= 0x80) {
      utf8::Decoded d = utf8::Decode(text.substr(i));
      if (d.valid) {
        out.append(text.substr(i, d.size));
        i += d.size;
        continue;
      }
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      default:
        if (c < 0x20 || c >= 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
  return out;
}

}  // namespace duzevavad

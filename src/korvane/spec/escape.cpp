// The caret escape of host names, and the displayed names built from it: every name shown
// to the user passes through Escape so that it can be typed back.
#include "korvane/spec/spec.h"

#include "duzevavad/base/utf8.h"

namespace korvane::spec {

namespace {

constexpr size_t npos = std::string_view::npos;

// Characters with a meaning in a specification or on a command line; they are shown with
// a caret in front of them.
constexpr std::string_view kCaretBefore = ".,;[]%*^&:!'()<>=+\"/";

constexpr char kHex[] = "0123456789ABCDEF";

// "^HH" for the codes 0 to 255.
void appendByteEscape(std::string& out, char32_t code) {
  out += '^';
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

// "^UHHHH" for the codes up to U+FFFF.
void appendWideEscape(std::string& out, char32_t code) {
  out += "^U";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads four hex digits at the start of text into code; false when there are fewer.
bool readHex4(std::string_view text, char32_t& code) {
  if (text.size() < 4) return false;
  char32_t v = 0;
  for (size_t i = 0; i < 4; ++i) {
    int h = hexValue(text[i]);
    if (h < 0) return false;
    v = v * 16 + static_cast<char32_t>(h);
  }
  code = v;
  return true;
}

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      if (b == ' ') {
        out += "^_";
      } else if (b < 0x20 || b == 0x7F) {
        appendByteEscape(out, b);
      } else {
        if (kCaretBefore.find(static_cast<char>(b)) != npos) out += '^';
        out += static_cast<char>(b);
      }
      continue;
    }
    // A byte that is not UTF-8 decodes to the replacement character, one byte at a time.
    auto d = duzevavad::utf8::Decode(text.substr(i));
    i += d.size;
    char32_t c = d.rune;
    if (c <= 0xFF) {
      appendByteEscape(out, c);
    } else if (c <= 0xFFFF) {
      appendWideEscape(out, c);
    } else {
      // Four hex digits cannot hold it; the surrogate pair can, and no name below U+10000
      // escapes to a surrogate, so Unescape can tell the pair apart.
      c -= 0x10000;
      appendWideEscape(out, 0xD800 + (c >> 10));
      appendWideEscape(out, 0xDC00 + (c & 0x3FF));
    }
  }
  return out;
}

namespace {

// Unescape, and with pattern set the pattern form: a character that an escape gave and
// that a pattern reads as a wildcard or an escape (*, %, ^) gets a caret in front.
std::string unescape(std::string_view text, bool pattern) {
  size_t caret = text.find('^');
  if (caret == npos) return std::string(text);
  std::string out(text.substr(0, caret));
  auto put = [&](char32_t code) {
    if (pattern && (code == '*' || code == '%' || code == '^')) out += '^';
    duzevavad::utf8::Append(out, code);
  };
  for (size_t i = caret; i < text.size();) {
    if (text[i] != '^') {
      out += text[i++];
      continue;
    }
    if (i + 1 == text.size()) {
      put('^');
      break;
    }
    char next = text[i + 1];
    if (next == '_') {
      out += ' ';
      i += 2;
      continue;
    }
    char32_t code;
    if (next == 'U' && readHex4(text.substr(i + 2), code)) {
      i += 6;
      char32_t low;
      if (isHighSurrogate(code) && text.substr(i, 2) == "^U" && readHex4(text.substr(i + 2), low) &&
          isLowSurrogate(low)) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        i += 6;
      }
      // A surrogate on its own has no UTF-8 form; Append writes U+FFFD for it.
      put(code);
      continue;
    }
    if (i + 2 < text.size() && hexValue(next) >= 0 && hexValue(text[i + 2]) >= 0) {
      put(static_cast<char32_t>(hexValue(next) * 16 + hexValue(text[i + 2])));
      i += 3;
      continue;
    }
    if (static_cast<unsigned char>(next) < 0x80) {
      put(static_cast<unsigned char>(next));
    } else {
      out += next;
    }
    i += 2;
  }
  return out;
}

}  // namespace

std::string Unescape(std::string_view text) { return unescape(text, false); }

std::string UnescapePattern(std::string_view text) { return unescape(text, true); }

std::string EscapePattern(std::string_view pattern) {
  std::string out;
  size_t plain = 0;  // start of the run of characters not yet escaped
  auto flush = [&](size_t end) { out += Escape(pattern.substr(plain, end - plain)); };
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c != '*' && c != '%' && c != '^') continue;
    flush(i);
    if (c == '^' && i + 1 < pattern.size()) {
      ++i;  // an escaped *, % or ^: shown with its escape
      out += '^';
    }
    out += pattern[i];
    plain = i + 1;
  }
  flush(pattern.size());
  return out;
}

NameVersion SplitVersion(std::string_view hostName) {
  const NameVersion whole{hostName, 1};
  size_t semi = hostName.rfind(';');
  if (semi == npos || semi + 1 == hostName.size()) return whole;
  int version = 0;
  for (char c : hostName.substr(semi + 1)) {
    if (c < '0' || c > '9') return whole;
    version = version * 10 + (c - '0');
    if (version > 32767) return whole;
  }
  if (version < 1) return whole;
  return {hostName.substr(0, semi), version};
}

NameType SplitName(std::string_view hostName) {
  size_t dot = hostName.rfind('.');
  if (dot == npos) return {hostName, "."};
  return {hostName.substr(0, dot), hostName.substr(dot)};
}

std::string DisplayVersion(std::string_view name, std::string_view type, int version) {
  if (!type.empty() && type.front() == '.') type.remove_prefix(1);
  std::string out = Escape(name);
  out += '.';
  out += Escape(type);
  out += ';';
  out += std::to_string(version);
  return out;
}

std::string EntryName(std::string_view hostName, bool isDir) {
  if (isDir) return Escape(hostName) + ".DIR;1";
  auto [name, type] = SplitName(hostName);
  return DisplayVersion(name, type, 1);
}

}  // namespace korvane::spec

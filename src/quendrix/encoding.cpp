// Decoding and encoding whole files in one pass each.
#include "quendrix/encoding.h"

#include <array>
#include <cstring>
#include <unordered_map>

#include "duzevavad/base/utf8.h"

namespace quendrix {

namespace {

// Bytes 128 to 255 of code page 437.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Code page 437's byte for a code point, or -1.
int cp437Byte(char32_t r) {
  if (r < 128) return static_cast<int>(r);
  static const std::unordered_map<char32_t, unsigned char> inverse = [] {
    std::unordered_map<char32_t, unsigned char> m;
    for (int b = 128; b < 256; ++b) m.emplace(kHigh[b - 128], static_cast<unsigned char>(b));
    return m;
  }();
  auto it = inverse.find(r);
  return it == inverse.end() ? -1 : it->second;
}

// Whether the bytes are valid UTF-8, taking runs of ASCII eight bytes at a time.
bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    if (s.size() - i >= 8) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      if ((w & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    auto d = duzevavad::utf8::Decode(s.substr(i));
    if (!d.valid) return false;
    i += d.size;
  }
  return true;
}

// Every line feed preceded by a carriage return, and at least one line feed.
bool allCrlf(std::string_view s) {
  size_t at = s.find('\n');
  if (at == std::string_view::npos) return false;
  for (; at != std::string_view::npos; at = s.find('\n', at + 1))
    if (at == 0 || s[at - 1] != '\r') return false;
  return true;
}

// The text with every CR LF made LF.
std::string dropCr(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (;;) {
    size_t at = s.find("\r\n");
    if (at == std::string_view::npos) break;
    out.append(s.substr(0, at));
    out += '\n';
    s.remove_prefix(at + 2);
  }
  out.append(s);
  return out;
}

}  // namespace

char32_t Cp437Char(unsigned char b) { return b < 128 ? b : kHigh[b - 128]; }

Format NewFileFormat(bool crlf) { return {Encoding::Utf8, false, crlf, true, true}; }

Decoded DecodeFile(std::string bytes) {
  Decoded d;
  std::string_view body = bytes;
  if (body.starts_with(kBom) && validUtf8(body.substr(kBom.size()))) {
    body.remove_prefix(kBom.size());
    d.fmt.bom = true;
  }
  if (d.fmt.bom || validUtf8(body)) {
    d.fmt.crlf = allCrlf(body);
    if (d.fmt.crlf) {
      d.text = dropCr(body);
    } else {
      if (d.fmt.bom) bytes.erase(0, kBom.size());
      d.text = std::move(bytes);
    }
  } else {
    d.fmt.enc = Encoding::Cp437;
    std::string text;
    text.reserve(body.size() + body.size() / 2);
    for (unsigned char c : body) duzevavad::utf8::Append(text, Cp437Char(c));
    d.fmt.crlf = allCrlf(text);
    d.text = d.fmt.crlf ? dropCr(text) : std::move(text);
  }
  if (!d.text.empty() && d.text.back() == '\n') {
    d.text.pop_back();
    d.fmt.finalNL = true;
  }
  return d;
}

Encoded EncodeFile(const LineTable& lines, const Format& fmt, size_t sizeHint) {
  Encoded e;
  std::string& out = e.bytes;
  const bool cp = fmt.enc == Encoding::Cp437;
  if (!cp && fmt.bom) out += kBom;
  const size_t n = lines.Size();
  const bool empty = n == 1 && lines[0].Empty();
  out.reserve(sizeHint + sizeHint / 16 + 64);
  std::string_view nl = fmt.crlf ? "\r\n" : "\n";
  size_t i = 0;
  lines.ForRange(0, n, [&](const Line& l) {
    if (!cp) {
      l.AppendUtf8(out);
    } else {
      for (size_t k = 0, size = l.Size(); k < size; ++k) {
        if (int b = cp437Byte(l[k]); b >= 0) {
          out += static_cast<char>(b);
        } else {
          out += '?';
          ++e.lost;
        }
      }
    }
    if (++i < n || (fmt.finalNL && !(fmt.fresh && empty))) out += nl;
  });
  return e;
}

}  // namespace quendrix

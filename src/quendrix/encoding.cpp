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

}  // namespace

char32_t Cp437Char(unsigned char b) { return b < 128 ? b : kHigh[b - 128]; }

Format NewFileFormat(bool crlf) { return {Encoding::Utf8, false, crlf, true, true}; }

namespace {

// True when every byte is below 0x80.
bool ascii(std::string_view s) {
  size_t i = 0;
  uint64_t high = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    high |= w;
  }
  for (; i < s.size(); ++i) high |= static_cast<unsigned char>(s[i]);
  return (high & 0x8080808080808080ULL) == 0;
}

}  // namespace

Line FileDecoder::cp437Line(std::string_view bytes) {
  if (ascii(bytes)) return make_.FromBytes(bytes);
  wide_.clear();
  for (unsigned char c : bytes) wide_ += Cp437Char(c);
  return make_.FromCodePoints(wide_);
}

Line FileDecoder::lineOf(std::string_view bytes) {
  if (d_.fmt.enc == Encoding::Cp437) return cp437Line(bytes);
  if (ascii(bytes)) return make_.FromBytes(bytes);
  if (!validUtf8(bytes)) {
    toCp437();
    return cp437Line(bytes);
  }
  return make_.FromUtf8(bytes);
}

void FileDecoder::toCp437() {
  d_.fmt.enc = Encoding::Cp437;
  for (size_t i = 0; i < d_.lines.Size(); ++i) {
    bytes_.clear();
    if (i == 0 && d_.fmt.bom) bytes_ += kBom;
    d_.lines[i].AppendUtf8(bytes_);
    d_.lines.Set(i, cp437Line(bytes_));
  }
  d_.fmt.bom = false;
}

void FileDecoder::notCrlf() {
  d_.fmt.crlf = false;
  for (size_t i = 0; i < d_.lines.Size(); ++i) d_.lines.Set(i, make_.FromCodePoints(d_.lines[i].Str() + U'\r'));
}

void FileDecoder::take(std::string_view part, bool ended) {
  if (!started_) {
    started_ = true;
    if (part.starts_with(kBom) && validUtf8(part)) {
      part.remove_prefix(kBom.size());
      d_.fmt.bom = true;
    }
  }
  if (ended) {
    // Whether lines end in CR LF is known only at the end of the file: every line feed
    // must have a CR before it. The first line feed decides until one proves otherwise.
    const bool cr = !part.empty() && part.back() == '\r';
    if (!ended_) {
      ended_ = true;
      d_.fmt.crlf = cr;
    } else if (d_.fmt.crlf && !cr) {
      notCrlf();
    }
    if (d_.fmt.crlf) part.remove_suffix(1);
  }
  Line l = lineOf(part);
  d_.lines.Append(std::move(l));
}

void FileDecoder::Feed(std::string_view piece) {
  lines_.Feed(piece, [this](std::string_view line) { take(line, true); });
}

Decoded FileDecoder::Finish() {
  // A last line feed ends the last line; without one the bytes after the last line feed
  // are a line of their own, and an empty file (or one of only a byte-order mark) is one
  // empty line.
  d_.fmt.finalNL = ended_ && lines_.Rest().empty();
  if (!d_.fmt.finalNL) take(lines_.Rest(), false);
  return std::move(d_);
}

Decoded DecodeFile(std::string_view bytes) {
  FileDecoder decoder;
  decoder.Feed(bytes);
  return decoder.Finish();
}

duzevavad::Result<size_t> WriteEncoded(const LineTable& lines, const Format& fmt, duzevavad::Writer& out) {
  constexpr size_t kPiece = size_t{1} << 20;
  std::string piece;
  piece.reserve(kPiece + kPiece / 4);
  size_t lost = 0;
  const bool cp = fmt.enc == Encoding::Cp437;
  if (!cp && fmt.bom) piece += kBom;
  const size_t n = lines.Size();
  const bool empty = n == 1 && lines[0].Empty();
  std::string_view nl = fmt.crlf ? "\r\n" : "\n";
  duzevavad::Result<void> written;
  lines.Visit(0, n, [&](size_t i, const Line& l) {
    if (!cp) {
      l.AppendUtf8(piece);
    } else {
      for (size_t k = 0, size = l.Size(); k < size; ++k) {
        if (int b = cp437Byte(l[k]); b >= 0) {
          piece += static_cast<char>(b);
        } else {
          piece += '?';
          ++lost;
        }
      }
    }
    if (i + 1 < n || (fmt.finalNL && !(fmt.fresh && empty))) piece += nl;
    if (piece.size() < kPiece) return true;
    written = out.Write(piece);
    piece.clear();
    return bool(written);
  });
  if (written && !piece.empty()) written = out.Write(piece);
  if (!written) return written.error();
  return lost;
}

Encoded EncodeFile(const LineTable& lines, const Format& fmt) {
  duzevavad::StringWriter out;
  auto lost = WriteEncoded(lines, fmt, out);
  return {out.Text(), lost ? *lost : 0};
}

}  // namespace quendrix

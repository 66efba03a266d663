// How a file's bytes become the editor's text and back: UTF-8 with or without a
// byte-order mark, or IBM code page 437 when the bytes are not valid UTF-8; CR LF or LF
// line ends; with or without a line end after the last line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quendrix/text.h"

namespace quendrix {

enum class Encoding : uint8_t { Utf8 = 0, Cp437 = 1 };

// The shape of a file on disk. The all-zero format means none has been set yet.
struct Format {
  Encoding enc = Encoding::Utf8;
  bool bom = false;      // UTF-8 byte-order mark in front
  bool crlf = false;     // lines end in CR LF
  bool finalNL = false;  // the last line ends with a line end
  bool fresh = false;    // not read from an existing file; a fresh empty text is written as zero bytes
  bool operator==(const Format&) const = default;
};

// The format of a text that was never on disk.
Format NewFileFormat(bool crlf);

struct Decoded {
  std::string text;  // UTF-8, lines joined with single line feeds
  Format fmt;
};
// Decodes a file's bytes, detecting the encoding, the byte-order mark and the line ends.
// Mixed line ends are left alone: the carriage returns stay in their lines.
Decoded DecodeFile(std::string bytes);

struct Encoded {
  std::string bytes;
  // Characters that code page 437 cannot hold, written as "?".
  size_t lost = 0;
};
// The bytes of the lines in the given format; sizeHint, the size they are likely to have,
// saves growing the result step by step.
Encoded EncodeFile(const LineTable& lines, const Format& fmt, size_t sizeHint = 0);

// The character code page 437 shows for a byte (control bytes below 32 and 127 stay
// themselves).
char32_t Cp437Char(unsigned char b);

}  // namespace quendrix

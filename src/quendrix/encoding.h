// How a file's bytes become the editor's text and back: UTF-8 with or without a
// byte-order mark, or IBM code page 437 when the bytes are not valid UTF-8; CR LF or LF
// line ends; with or without a line end after the last line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"
#include "duzevavad/text/line_splitter.h"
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
  LineTable lines;  // at least one
  Format fmt;
};
// Decodes a file's bytes handed over a piece at a time, detecting the encoding, the
// byte-order mark and the line ends; the result is the same however the bytes are cut.
// Mixed line ends are left alone: the carriage returns stay in their lines. Lines are
// taken as UTF-8 until a line proves the file is not; the lines before it are then made
// again from their bytes as code page 437, and likewise a line feed without a CR before
// it gives back the CRs taken off the lines before.
class FileDecoder {
 public:
  void Feed(std::string_view piece);
  // The text, once the last piece is fed.
  Decoded Finish();

 private:
  // One line's bytes without its line feed; ended: a line feed followed them.
  void take(std::string_view bytes, bool ended);
  Line lineOf(std::string_view bytes);
  Line cp437Line(std::string_view bytes);
  // A line that is not UTF-8: the lines so far become code page 437.
  void toCp437();
  // A line feed without a CR before it after lines whose CR was taken off.
  void notCrlf();

  Decoded d_;
  duzevavad::text::LineSplitter lines_;
  duzevavad::text::LineBuilder make_;
  bool started_ = false;     // the first line is taken (its byte-order mark looked at)
  bool ended_ = false;       // some line was ended by a line feed
  std::u32string wide_;
  std::string bytes_;
};

Decoded DecodeFile(std::string_view bytes);

struct Encoded {
  std::string bytes;
  // Characters that code page 437 cannot hold, written as "?".
  size_t lost = 0;
};
// The bytes of the lines in the given format.
Encoded EncodeFile(const LineTable& lines, const Format& fmt);
// The same bytes written to out a piece of about a megabyte at a time; the number of
// characters code page 437 could not hold, or the first error of writing.
duzevavad::Result<size_t> WriteEncoded(const LineTable& lines, const Format& fmt, duzevavad::Writer& out);

// The character code page 437 shows for a byte (control bytes below 32 and 127 stay
// themselves).
char32_t Cp437Char(unsigned char b);

}  // namespace quendrix

// How a file's bytes become the editor's lines and back: line ends (LF, or CR LF for the
// whole file), a missing final line end, and bytes that are not UTF-8, which lines hold
// as U+10FF00 + byte so that writing gives back exactly the bytes read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corrik/text.h"
#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"
#include "duzevavad/text/line_splitter.h"

namespace corrik {

// The lines of a file and what was noticed while reading them.
struct DecodedFile {
  std::vector<Line> lines;
  bool dos = false;      // every line ended by a line feed ended with CR LF, and there was one
  bool noeol = false;    // the last byte is not a line feed
  bool nul = false;      // some line holds the character 0
  int64_t badLine = 0;   // the 1-based number of the first line with a byte that is not UTF-8
  int64_t size = 0;      // the bytes read
};

// The first code point of the range that stands for raw bytes: U+10FF00 + byte.
inline constexpr char32_t kRawBase = 0x10FF00;
inline bool IsRawByte(char32_t c) { return c >= kRawBase + 0x80 && c <= kRawBase + 0xFF; }

// Decodes a file's bytes handed over a piece at a time (as a file is read); the lines are
// the same however the bytes are cut into pieces.
class FileDecoder {
 public:
  void Feed(std::string_view piece);
  // The lines, once the last piece is fed.
  DecodedFile Finish();

 private:
  // One line's bytes without its line feed; ended: a line feed followed them.
  void take(std::string_view bytes, bool ended);
  // A line feed without a CR before it, after lines whose CR was taken off as dos: the
  // file is not dos after all, and those lines get their CR back.
  void notDos();

  DecodedFile d_;
  duzevavad::text::LineSplitter lines_;
  duzevavad::text::LineBuilder make_;
  bool ended_ = false;  // some line was ended by a line feed
  std::string narrow_;
  std::u32string wide_;
};

DecodedFile DecodeFile(std::string_view bytes);
// Appends the characters of one line's bytes to out; sets nul and, for the first line
// with a byte that is not UTF-8, badLine to lineNo.
void DecodeLine(std::string_view bytes, std::u32string& out, DecodedFile& notes, int64_t lineNo);
// Appends the bytes of lines first..last-1 (0-based), each followed by CR LF when dos,
// else by LF.
void EncodeLines(const LineTable& lines, size_t first, size_t last, bool dos, std::string& out);
// The same bytes written to out a piece of about a megabyte at a time; the number of
// bytes written, or the first error of writing.
duzevavad::Result<int64_t> WriteLines(const LineTable& lines, size_t first, size_t last, bool dos, duzevavad::Writer& out);
// The text shown after a read: " [noeol]", " [dos]", " [NUL bytes: not text?]" and
// " [ILLEGAL BYTE in line N]", each when it applies; empty when none does.
std::string Notes(const DecodedFile& d);

// A name in double quotes, with backslash, double quote and unprintable characters
// escaped, as the editor's file messages show names.
std::string Quoted(std::string_view name);

}  // namespace corrik

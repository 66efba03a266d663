// The menu editor's text: the buffer that holds a table of shared immutable lines with
// its revision counter. Display columns of code points and the column helpers that
// every editing operation uses live here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "duzevavad/base/utf8.h"
#include "duzevavad/text/chunked_table.h"
#include "duzevavad/text/line.h"

namespace quendrix {

using duzevavad::text::Line;
// The lines of a text; copies are snapshots that share everything unchanged.
using LineTable = duzevavad::text::ChunkedTable<Line>;

// The text: at least one line, each stored line never changed in place; rev grows with
// every change of a line or of the table.
class Buffer {
 public:
  Buffer();  // one empty line
  // Splits UTF-8 text at every line feed (a carriage return stays part of its line),
  // decoding one line at a time so that a big text is never held as code points whole.
  explicit Buffer(std::string_view text);
  // The given lines (at least one).
  explicit Buffer(LineTable lines) : table_(std::move(lines)) {}

  int Lines() const { return static_cast<int>(table_.Size()); }
  const Line& At(int i) const { return table_[static_cast<size_t>(i)]; }
  // The lines joined with single line feeds, no line feed after the last.
  std::u32string String() const;
  uint64_t Rev() const { return rev_; }

  void SetLine(int i, std::u32string_view text);
  void InsertLines(int at, const std::vector<std::u32string>& lines);
  // Removes lines first up to but not including end; an empty text keeps one empty line.
  void DeleteLines(int first, int end);

  const LineTable& Table() const { return table_; }
  // Puts back a table taken earlier by Table().
  void SetTable(LineTable t);

 private:
  LineTable table_;
  uint64_t rev_ = 0;
};

// The display width of code point r at column col: tabs reach the next tab stop (a stop
// distance of 0 or less counts as 8); wide and fullwidth characters take 2; everything
// else, zero-width marks included, takes 1.
int Width(char32_t r, int col, int tabStop);

struct IndexCol {
  int index;
  int col;
};
// The first code point whose span ends after column col, and its start column; at or past
// the line's end, the line's length and total width.
IndexCol ColIndex(const Line& line, int col, int tabStop);
// The display column at which code point n starts.
int IndexToCol(const Line& line, int n, int tabStop);
int LineWidth(const Line& line, int tabStop);
// A letter or digit in the Unicode sense, or the underscore.
bool IsWord(char32_t r);
// The simple lower-case mapping of one code point.
char32_t Lower(char32_t r);

// UTF-8 conversions at the editor's edges (invalid bytes become U+FFFD).
using duzevavad::utf8::DecodeAll;
using duzevavad::utf8::EncodeAll;

}  // namespace quendrix

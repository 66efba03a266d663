// The menu editor's text: immutable lines of code points, a line table whose chunks are
// shared between copies and copied only when written, and the buffer that holds the table
// with its revision counter. Display columns of code points and the column helpers that
// every editing operation uses live here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quendrix {

class LineBlock;

// A counted reference to an immutable line; the null reference is the empty line. Lines
// are shared by the buffer and every undo snapshot, on the editor's one thread.
class LineRef {
 public:
  LineRef() = default;
  LineRef(const LineRef& o) : p_(o.p_) { retain(); }
  LineRef(LineRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  LineRef& operator=(LineRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~LineRef() { release(); }

  // The number of code points.
  size_t Size() const;
  // Code point i (i < Size()).
  char32_t At(size_t i) const;
  std::u32string Str() const;

 private:
  friend class LineBlock;
  explicit LineRef(LineBlock* p) : p_(p) { retain(); }
  void retain();
  void release();
  LineBlock* p_ = nullptr;
};

// Stores the code points of text in one block, one, two or four bytes each as the largest
// code point needs, so that plain text costs about a byte a character.
LineRef MakeLine(std::u32string_view text);

// An ordered table of lines. Copies share everything; a write copies only the chunk of
// lines it touches (and the small list of chunks), so a copy is a cheap snapshot.
class LineTable {
 public:
  LineTable();
  size_t Size() const { return d_->total; }
  const LineRef& operator[](size_t i) const;
  void Set(size_t i, LineRef line);
  // Inserts lines before line i (i == Size() appends).
  void Insert(size_t i, std::vector<LineRef> lines);
  // Removes lines first up to but not including end.
  void Erase(size_t first, size_t end);
  // Calls f with each line in order.
  template <typename F>
  void ForEach(F f) const {
    for (const auto& c : d_->chunks)
      for (const LineRef& l : c->lines) f(l);
  }

 private:
  struct Chunk {
    std::vector<LineRef> lines;
  };
  struct Data {
    std::vector<std::shared_ptr<Chunk>> chunks;
    std::vector<size_t> starts;  // index of each chunk's first line
    size_t total = 0;
  };
  Data& mut();
  Chunk& mutChunk(size_t k);
  std::pair<size_t, size_t> locate(size_t i) const;
  void reindex(Data& d, size_t from);
  std::shared_ptr<Data> d_;
};

// The text: at least one line, each stored line never changed in place; rev grows with
// every change of a line or of the table.
class Buffer {
 public:
  Buffer();  // one empty line
  // Splits UTF-8 text at every line feed (a carriage return stays part of its line),
  // decoding one line at a time so that a big text is never held as code points whole.
  explicit Buffer(std::string_view text);

  int Lines() const { return static_cast<int>(table_.Size()); }
  const LineRef& Line(int i) const { return table_[static_cast<size_t>(i)]; }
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
IndexCol ColIndex(const LineRef& line, int col, int tabStop);
// The display column at which code point n starts.
int IndexToCol(const LineRef& line, int n, int tabStop);
int LineWidth(const LineRef& line, int tabStop);
// A letter or digit in the Unicode sense, or the underscore.
bool IsWord(char32_t r);

// UTF-8 conversions at the editor's edges (invalid bytes become U+FFFD).
std::u32string FromUtf8(std::string_view text);
std::string ToUtf8(std::u32string_view text);

}  // namespace quendrix

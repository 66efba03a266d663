// An immutable line of code points, shared by counting references: the editors keep a
// text as a table of these, and every undo snapshot shares them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace duzevavad::text {

class LineBuilder;

// Lines store each code point in one, two or four bytes, as the largest of the line
// needs, so that plain text costs about a byte a character. The empty line holds no
// storage. Copies share the characters; lines are used on one thread.
class Line {
 public:
  Line() = default;
  explicit Line(std::u32string_view text);
  // The line whose code points are the bytes of text, each one below 0x100: made without
  // a wide copy, for readers of plain text.
  static Line FromBytes(std::string_view bytes);
  // The line of valid UTF-8 text (invalid bytes become U+FFFD), made without a copy in
  // code points when the text is ASCII.
  static Line FromUtf8(std::string_view text);
  Line(const Line& o) : rep_(o.rep_) { retain(); }
  Line(Line&& o) noexcept : rep_(std::exchange(o.rep_, nullptr)) {}
  Line& operator=(Line o) noexcept {
    std::swap(rep_, o.rep_);
    return *this;
  }
  ~Line() { release(); }

  size_t Size() const { return rep_ ? rep_->size : 0; }
  bool Empty() const { return Size() == 0; }
  // Code point i; i < Size().
  char32_t operator[](size_t i) const;
  // The code points from..to, to cut to the size.
  std::u32string Sub(size_t from, size_t to = SIZE_MAX) const;
  std::u32string Str() const { return Sub(0); }
  // Appends the line's UTF-8 form (every code point encoded, as utf8::Append does);
  // returns whether the line holds a line feed, which a caller that joins lines with
  // line feeds needs to know.
  bool AppendUtf8(std::string& out) const;
  // True when the line stores one byte a code point (every one is below 0x100); then
  // NarrowBytes gives them without a copy, valid while the line lives.
  bool Narrow() const { return rep_ == nullptr || rep_->unit == 1; }
  std::string_view NarrowBytes() const {
    return rep_ == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data()), rep_->size);
  }
  // Same code points (lines that share storage compare at once).
  bool operator==(const Line& o) const;

 private:
  friend class LineBuilder;
  struct Rep {
    uint32_t refs;
    uint32_t size;
    uint8_t unit;    // bytes per code point: 1, 2 or 4
    bool pooled;     // lives in a LineBuilder's block, not in an allocation of its own
  };
  // The lines made by the public constructors and by a builder (pool null: an allocation
  // of their own).
  static Line fromBytes(std::string_view bytes, LineBuilder* pool);
  static Line fromUtf8(std::string_view text, LineBuilder* pool);
  static Line fromCodePoints(std::u32string_view text, LineBuilder* pool);
  // A line of size code points of the given unit whose storage is not filled yet.
  static Line make(size_t size, uint8_t unit, LineBuilder* pool);
  unsigned char* storage() { return reinterpret_cast<unsigned char*>(rep_ + 1); }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(rep_ + 1); }
  void retain() {
    if (rep_) ++rep_->refs;
  }
  void release();
  Rep* rep_ = nullptr;
};

// Makes many lines at once, as a reader of a file does: their storage is cut from large
// blocks instead of taken by one allocation each, which makes reading a big file and
// freeing it several times faster. Each line keeps its own count of sharers and can
// outlive the builder; a block is freed when the last of its lines goes. Lines made
// later by edits are ordinary ones.
class LineBuilder {
 public:
  LineBuilder() = default;
  LineBuilder(const LineBuilder&) = delete;
  LineBuilder& operator=(const LineBuilder&) = delete;
  ~LineBuilder();

  Line FromBytes(std::string_view bytes) { return Line::fromBytes(bytes, this); }
  Line FromUtf8(std::string_view text) { return Line::fromUtf8(text, this); }
  Line FromCodePoints(std::u32string_view text) { return Line::fromCodePoints(text, this); }

 private:
  friend class Line;
  // Blocks are aligned to their size, so a line finds its block's header by masking its
  // own address. The size is that of a huge page: a builder that fills more than one
  // block is reading a big file, and its later blocks ask to be backed by huge pages,
  // since faulting fresh memory in 4 KiB at a time costs more than filling it.
  static constexpr size_t kBlock = size_t{2} << 20;
  // Lines bigger than this take an allocation of their own, so that a block is not
  // mostly left empty.
  static constexpr size_t kMaxPooled = kBlock / 16;
  struct Block {
    size_t live;  // lines in the block, and one more while it is the builder's current
  };
  // Room for a line of the given bytes (header included), or null when it is too big to
  // pool.
  void* take(size_t bytes);
  // Drops one count of the block that holds p; frees the block at the last.
  static void drop(const void* p);
  Block* block_ = nullptr;
  size_t used_ = 0;
  size_t blocks_ = 0;  // blocks made so far
};

}  // namespace duzevavad::text

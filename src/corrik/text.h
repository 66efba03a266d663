// The text model: immutable lines of code points, and the chunked copy-on-write table
// of lines and their identities that the text and every undo snapshot share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corrik {

// One line: an immutable, shared list of code points. Lines whose characters are all
// below 256 keep one byte per character, others four, so a big text of mostly ASCII
// costs little more than its size. Copies share the characters; the count of sharers
// is not atomic, so lines belong to the editor's own thread.
class Line {
 public:
  Line() = default;
  explicit Line(std::u32string_view text);
  Line(const Line& o) : rep_(o.rep_) { ref(); }
  Line(Line&& o) noexcept : rep_(o.rep_) { o.rep_ = nullptr; }
  Line& operator=(Line o) noexcept {
    std::swap(rep_, o.rep_);
    return *this;
  }
  ~Line() { unref(); }

  size_t size() const { return rep_ ? rep_->size : 0; }
  bool empty() const { return size() == 0; }
  char32_t operator[](size_t i) const {
    return rep_->wide ? reinterpret_cast<const char32_t*>(rep_ + 1)[i] : reinterpret_cast<const unsigned char*>(rep_ + 1)[i];
  }
  // The characters from..to (to cut to the size).
  std::u32string Sub(size_t from, size_t to = SIZE_MAX) const;
  std::u32string Str() const { return Sub(0); }
  bool operator==(const Line& o) const;

 private:
  struct Rep {
    uint32_t refs;
    uint32_t size;
    bool wide;
  };
  void ref() {
    if (rep_) ++rep_->refs;
  }
  void unref();
  Rep* rep_ = nullptr;
};

// The lines of a text with one identity each, in chunks of a few hundred shared
// between copies: a copy is one reference; a change copies the table's index and the
// chunks it touches, so its cost follows the size of the change, not of the text.
class LineTable {
 public:
  LineTable();  // no lines
  size_t size() const { return index_->total; }
  const Line& line(size_t i) const;
  uint64_t id(size_t i) const;
  // Replaces lines a..b-1 with the given lines and identities (same number of each).
  void Splice(size_t a, size_t b, const std::vector<Line>& lines, const std::vector<uint64_t>& ids);
  // Replaces the content of line i, keeping its identity.
  void Set(size_t i, Line line);
  // The index of the line with this identity, or -1 when it is gone.
  long long Find(uint64_t id) const;

 private:
  struct Chunk {
    std::vector<Line> lines;
    std::vector<uint64_t> ids;
  };
  struct Index {
    std::vector<std::shared_ptr<const Chunk>> chunks;
    std::vector<size_t> ends;  // lines up to and including each chunk
    size_t total = 0;
  };
  // The chunk holding line i and the line's place in it.
  std::pair<size_t, size_t> locate(size_t i) const;
  Index& own();
  void reindex(Index& ix, size_t from);

  std::shared_ptr<const Index> index_;
};

}  // namespace corrik

// Lines, the shared line table, the buffer and display columns.
#include "quendrix/text.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include <utf8proc.h>

#include "duzevavad/base/utf8.h"
#include "duzevavad/screen/width.h"

namespace quendrix {

// The header of a line block; the code points follow it, unit_ bytes each.
class LineBlock {
 public:
  static LineRef Make(std::u32string_view text) {
    char32_t top = 0;
    for (char32_t c : text) top = std::max(top, c);
    uint8_t unit = top < 0x100 ? 1 : top < 0x10000 ? 2 : 4;
    void* mem = ::operator new(sizeof(LineBlock) + text.size() * unit);
    LineBlock* l = new (mem) LineBlock(static_cast<uint32_t>(text.size()), unit);
    unsigned char* d = l->data();
    for (size_t i = 0; i < text.size(); ++i) {
      uint32_t c = text[i];
      if (unit == 1) {
        d[i] = static_cast<unsigned char>(c);
      } else if (unit == 2) {
        uint16_t v = static_cast<uint16_t>(c);
        std::memcpy(d + 2 * i, &v, 2);
      } else {
        std::memcpy(d + 4 * i, &c, 4);
      }
    }
    return LineRef(l);
  }
  size_t size() const { return size_; }
  char32_t at(size_t i) const {
    const unsigned char* d = data();
    if (unit_ == 1) return d[i];
    if (unit_ == 2) {
      uint16_t v;
      std::memcpy(&v, d + 2 * i, 2);
      return v;
    }
    uint32_t v;
    std::memcpy(&v, d + 4 * i, 4);
    return v;
  }
  void retain() { ++refs_; }
  void release() {
    if (--refs_ > 0) return;
    this->~LineBlock();
    ::operator delete(this);
  }

 private:
  LineBlock(uint32_t size, uint8_t unit) : size_(size), unit_(unit) {}
  unsigned char* data() { return reinterpret_cast<unsigned char*>(this + 1); }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(this + 1); }
  uint32_t refs_ = 0;
  uint32_t size_;
  uint8_t unit_;
};

void LineRef::retain() {
  if (p_) p_->retain();
}
void LineRef::release() {
  if (p_) p_->release();
  p_ = nullptr;
}
size_t LineRef::Size() const { return p_ ? p_->size() : 0; }
char32_t LineRef::At(size_t i) const {
  assert(i < Size() && "code point index inside the line");
  return p_->at(i);
}
std::u32string LineRef::Str() const {
  std::u32string s(Size(), U'\0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = p_->at(i);
  return s;
}
LineRef MakeLine(std::u32string_view text) {
  if (text.empty()) return LineRef();
  return LineBlock::Make(text);
}

// Chunks hold up to kChunk lines after a split; an insert may let one grow to twice that
// before it is split again.
constexpr size_t kChunk = 512;

LineTable::LineTable() : d_(std::make_shared<Data>()) {}

LineTable::Data& LineTable::mut() {
  if (d_.use_count() > 1) d_ = std::make_shared<Data>(*d_);
  return *d_;
}

LineTable::Chunk& LineTable::mutChunk(size_t k) {
  Data& d = mut();
  if (d.chunks[k].use_count() > 1) d.chunks[k] = std::make_shared<Chunk>(*d.chunks[k]);
  return *d.chunks[k];
}

std::pair<size_t, size_t> LineTable::locate(size_t i) const {
  const auto& starts = d_->starts;
  size_t k = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), i) - starts.begin()) - 1;
  return {k, i - starts[k]};
}

void LineTable::reindex(Data& d, size_t from) {
  d.starts.resize(d.chunks.size());
  size_t at = from == 0 ? 0 : d.starts[from - 1] + d.chunks[from - 1]->lines.size();
  for (size_t k = from; k < d.chunks.size(); ++k) {
    d.starts[k] = at;
    at += d.chunks[k]->lines.size();
  }
  d.total = at;
}

const LineRef& LineTable::operator[](size_t i) const {
  assert(i < Size() && "line index inside the table");
  auto [k, off] = locate(i);
  return d_->chunks[k]->lines[off];
}

void LineTable::Set(size_t i, LineRef line) {
  assert(i < Size() && "line index inside the table");
  auto [k, off] = locate(i);
  mutChunk(k).lines[off] = std::move(line);
}

void LineTable::Insert(size_t i, std::vector<LineRef> lines) {
  assert(i <= Size() && "insert position inside the table");
  if (lines.empty()) return;
  Data& d = mut();
  size_t k, off;
  if (d.chunks.empty()) {
    d.chunks.push_back(std::make_shared<Chunk>());
    k = off = 0;
  } else if (i == d.total) {
    k = d.chunks.size() - 1;
    off = d.chunks[k]->lines.size();
  } else {
    std::tie(k, off) = locate(i);
  }
  Chunk& c = mutChunk(k);
  c.lines.insert(c.lines.begin() + static_cast<ptrdiff_t>(off), std::make_move_iterator(lines.begin()),
                 std::make_move_iterator(lines.end()));
  if (c.lines.size() > 2 * kChunk) {
    std::vector<LineRef> all = std::move(c.lines);
    std::vector<std::shared_ptr<Chunk>> pieces;
    for (size_t at = 0; at < all.size(); at += kChunk) {
      auto piece = std::make_shared<Chunk>();
      size_t end = std::min(all.size(), at + kChunk);
      piece->lines.assign(std::make_move_iterator(all.begin() + static_cast<ptrdiff_t>(at)),
                          std::make_move_iterator(all.begin() + static_cast<ptrdiff_t>(end)));
      pieces.push_back(std::move(piece));
    }
    d.chunks.erase(d.chunks.begin() + static_cast<ptrdiff_t>(k));
    d.chunks.insert(d.chunks.begin() + static_cast<ptrdiff_t>(k), pieces.begin(), pieces.end());
  }
  reindex(d, k);
}

void LineTable::Erase(size_t first, size_t end) {
  assert(first <= end && end <= Size() && "erase range inside the table");
  if (first == end) return;
  Data& d = mut();
  size_t k = locate(first).first;
  size_t from = k;
  while (first < end) {
    size_t start = d.starts[k];
    size_t n = d.chunks[k]->lines.size();
    size_t a = first - start, b = std::min(end, start + n) - start;
    if (a == 0 && b == n) {
      d.chunks[k].reset();  // wholly removed: no copy needed
    } else {
      Chunk& c = mutChunk(k);
      c.lines.erase(c.lines.begin() + static_cast<ptrdiff_t>(a), c.lines.begin() + static_cast<ptrdiff_t>(b));
    }
    first = start + b;
    ++k;
  }
  d.chunks.erase(std::remove(d.chunks.begin() + static_cast<ptrdiff_t>(from), d.chunks.end(), nullptr),
                 d.chunks.end());
  reindex(d, from);
}

Buffer::Buffer() { table_.Insert(0, {LineRef()}); }

Buffer::Buffer(std::string_view text) {
  std::vector<LineRef> lines;
  for (;;) {
    size_t nl = text.find('\n');
    lines.push_back(MakeLine(FromUtf8(text.substr(0, nl))));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
    // Append in chunk-sized batches so that a big text is not held twice.
    if (lines.size() == kChunk) table_.Insert(table_.Size(), std::exchange(lines, {}));
  }
  table_.Insert(table_.Size(), std::move(lines));
}

std::u32string Buffer::String() const {
  std::u32string out;
  bool first = true;
  table_.ForEach([&](const LineRef& l) {
    if (!first) out += U'\n';
    first = false;
    for (size_t i = 0; i < l.Size(); ++i) out += l.At(i);
  });
  return out;
}

void Buffer::SetLine(int i, std::u32string_view text) {
  table_.Set(static_cast<size_t>(i), MakeLine(text));
  ++rev_;
}

void Buffer::InsertLines(int at, const std::vector<std::u32string>& lines) {
  std::vector<LineRef> refs;
  refs.reserve(lines.size());
  for (const auto& l : lines) refs.push_back(MakeLine(l));
  table_.Insert(static_cast<size_t>(at), std::move(refs));
  ++rev_;
}

void Buffer::DeleteLines(int first, int end) {
  table_.Erase(static_cast<size_t>(first), static_cast<size_t>(end));
  if (table_.Size() == 0) table_.Insert(0, {LineRef()});
  ++rev_;
}

void Buffer::SetTable(LineTable t) {
  table_ = std::move(t);
  ++rev_;
}

int Width(char32_t r, int col, int tabStop) {
  if (r == U'\t') {
    int ts = tabStop <= 0 ? 8 : tabStop;
    return ts - col % ts;
  }
  if (r < 0x1100) return 1;
  return duzevavad::screen::IsWide(r) ? 2 : 1;
}

IndexCol ColIndex(const LineRef& line, int col, int tabStop) {
  int c = 0;
  size_t n = line.Size();
  for (size_t i = 0; i < n; ++i) {
    int w = Width(line.At(i), c, tabStop);
    if (c + w > col) return {static_cast<int>(i), c};
    c += w;
  }
  return {static_cast<int>(n), c};
}

int IndexToCol(const LineRef& line, int n, int tabStop) {
  int c = 0;
  for (int i = 0; i < n && static_cast<size_t>(i) < line.Size(); ++i) c += Width(line.At(static_cast<size_t>(i)), c, tabStop);
  return c;
}

int LineWidth(const LineRef& line, int tabStop) {
  return IndexToCol(line, static_cast<int>(line.Size()), tabStop);
}

bool IsWord(char32_t r) {
  if (r == U'_') return true;
  if (r < 0x80) return (r >= U'0' && r <= U'9') || ((r | 0x20) >= U'a' && (r | 0x20) <= U'z');
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(r))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
      return true;
    default:
      return false;
  }
}

std::u32string FromUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  while (!text.empty()) {
    auto d = duzevavad::utf8::Decode(text);
    out += d.rune;
    text.remove_prefix(d.size);
  }
  return out;
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) duzevavad::utf8::Append(out, c);
  return out;
}

}  // namespace quendrix

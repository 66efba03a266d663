// Lines stored in the narrowest unit that holds their largest code point.
#include "duzevavad/text/line.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "duzevavad/base/utf8.h"
#include "duzevavad/hollin/host.h"

namespace duzevavad::text {

// A null pool gives the line an allocation of its own.
Line::Line(std::u32string_view text) : Line(fromCodePoints(text, nullptr)) {}

Line Line::FromBytes(std::string_view bytes) { return fromBytes(bytes, nullptr); }

Line Line::FromUtf8(std::string_view text) { return fromUtf8(text, nullptr); }

// The header and the code points share one allocation: 10 code points of 2 bytes take sizeof(Rep)
// + 20 bytes. The count of sharers starts at 1. An empty line gets no storage at all, and when the
// pool refuses a size, operator new supplies it instead.
Line Line::make(size_t size, uint8_t unit, LineBuilder* pool) {
  Line l;
  if (size == 0) return l;
  const size_t bytes = sizeof(Rep) + size * unit;
  void* mem = pool ? pool->take(bytes) : nullptr;
  const bool pooled = mem != nullptr;
  if (!pooled) mem = ::operator new(bytes);
  l.rep_ = new (mem) Rep{1, static_cast<uint32_t>(size), unit, pooled};
  return l;
}

Line Line::fromCodePoints(std::u32string_view text, LineBuilder* pool) {
  if (text.empty()) return {};
  char32_t top = *std::max_element(text.begin(), text.end());
  // The unit follows the largest code point: "aé" (U+00E9) takes 1 byte per code point, "a€"
  // (U+20AC) takes 2, and anything past U+FFFF takes 4.
  uint8_t unit = top < 0x100 ? 1 : top < 0x10000 ? 2 : 4;
  Line l = make(text.size(), unit, pool);
  unsigned char* d = l.storage();
  if (unit == 4) {
    std::memcpy(d, text.data(), text.size() * 4);
  } else if (unit == 2) {
    for (size_t i = 0; i < text.size(); ++i) {
      // Exact, since every code point here is below 0x10000.
      auto v = static_cast<uint16_t>(text[i]);
      std::memcpy(d + 2 * i, &v, 2);
    }
  } else {
    for (size_t i = 0; i < text.size(); ++i) d[i] = static_cast<unsigned char>(text[i]);
  }
  return l;
}

Line Line::fromBytes(std::string_view bytes, LineBuilder* pool) {
  Line l = make(bytes.size(), 1, pool);
  if (!bytes.empty()) std::memcpy(l.storage(), bytes.data(), bytes.size());
  return l;
}

Line Line::fromUtf8(std::string_view text, LineBuilder* pool) {
  size_t i = 0;
  // Eight bytes are tested at once for a high bit, then the rest one at a time; i ends at the
  // first non-ASCII byte, or at the end when the text is all ASCII.
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    if ((w & 0x8080808080808080ULL) != 0) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  if (i == text.size()) return fromBytes(text, pool);
  // Text whose characters all lie below U+0100 (ASCII and Latin-1 letters, two bytes
  // each) is decoded straight into one byte a character.
  size_t pairs = 0;
  for (size_t k = i; k < text.size(); ++k) {
    auto c = static_cast<unsigned char>(text[k]);
    if (c < 0x80) continue;
    // Only the lead bytes C2 and C3, each followed by a continuation byte, encode U+0080 to
    // U+00FF; any other byte sends the text to the general decoder.
    if ((c != 0xC2 && c != 0xC3) || k + 1 == text.size() || (static_cast<unsigned char>(text[k + 1]) & 0xC0) != 0x80) {
      pairs = SIZE_MAX;
      break;
    }
    ++pairs;
    ++k;
  }
  if (pairs != SIZE_MAX) {
    // Each two-byte pair becomes one byte, so the line holds pairs fewer code points than the text
    // has bytes.
    Line l = make(text.size() - pairs, 1, pool);
    unsigned char* d = l.storage();
    // The ASCII prefix already scanned is copied in one step.
    std::memcpy(d, text.data(), i);
    d += i;
    for (size_t k = i; k < text.size(); ++k) {
      auto c = static_cast<unsigned char>(text[k]);
      if (c < 0x80) {
        *d++ = c;
      } else {
        *d++ = static_cast<unsigned char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++k]) & 0x3F));
      }
    }
    return l;
  }
  // Decoded into one buffer kept for the next line, so a line costs one allocation.
  thread_local std::u32string runes;
  // Safe to reuse, since fromCodePoints copies the code points into the line.
  runes.clear();
  while (!text.empty()) {
    utf8::Decoded d = utf8::Decode(text);
    runes += d.rune;
    text.remove_prefix(d.size);
  }
  return fromCodePoints(runes, pool);
}

// A pooled line gives its count back to its block instead of freeing itself. rep_ is nulled, so a
// second release does nothing.
void Line::release() {
  if (rep_ && --rep_->refs == 0) {
    if (rep_->pooled) {
      LineBuilder::drop(rep_);
    } else {
      rep_->~Rep();
      ::operator delete(rep_);
    }
  }
  rep_ = nullptr;
}

LineBuilder::~LineBuilder() {
  // Gives up the builder's own count on its current block, so the block is freed when its last
  // line goes.
  if (block_) drop(block_);
}

void* LineBuilder::take(size_t bytes) {
  static_assert(kBlock == duzevavad::hollin::kHugePage, "a block is one huge page");
  if (bytes > kMaxPooled) return nullptr;
  // Each line starts on the alignment of its header.
  constexpr size_t kAlign = alignof(Line::Rep);
  // Rounded up to the header's alignment: with an alignment of 4, a request of 13 bytes takes 16.
  bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
  // A full block loses the builder's count and is freed once its lines are gone, or at once if it
  // holds none. A fresh block starts with its header, and lines follow the header.
  if (block_ == nullptr || used_ + bytes > kBlock) {
    if (block_) drop(block_);
    void* mem = ::operator new(kBlock, std::align_val_t{kBlock});
    // Post-increment: the first block is never advised, only those after it.
    if (blocks_++ > 0) duzevavad::hollin::AdviseHugePages(mem, kBlock);
    block_ = new (mem) Block{1};
    used_ = sizeof(Block);
  }
  void* at = reinterpret_cast<unsigned char*>(block_) + used_;
  used_ += bytes;
  // Each line adds one count to its block; drop removes it again.
  ++block_->live;
  return at;
}

void LineBuilder::drop(const void* p) {
  // kBlock is a power of two and each block is aligned to it, so clearing the low bits of any
  // address inside the block yields the block's header.
  auto* b = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{kBlock - 1});
  if (--b->live == 0) {
    b->~Block();
    ::operator delete(b, std::align_val_t{kBlock});
  }
}

char32_t Line::operator[](size_t i) const {
  assert(i < Size() && "code point index inside the line");
  const unsigned char* d = data();
  // The memcpy reads below avoid unaligned loads, since code points follow a header of any size.
  if (rep_->unit == 1) return d[i];
  if (rep_->unit == 2) {
    uint16_t v;
    std::memcpy(&v, d + 2 * i, 2);
    return v;
  }
  char32_t v;
  std::memcpy(&v, d + 4 * i, 4);
  return v;
}

std::u32string Line::Sub(size_t from, size_t to) const {
  // to is cut to the size, and an empty range gives an empty string.
  to = std::min(to, Size());
  std::u32string s;
  if (from >= to) return s;
  s.resize(to - from);
  if (rep_->unit == 1) {
    std::copy(data() + from, data() + to, s.begin());
    return s;
  }
  for (size_t i = from; i < to; ++i) s[i - from] = (*this)[i];
  return s;
}

bool Line::AppendUtf8(std::string& out) const {
  // The empty line appends nothing and reports no line feed.
  if (!rep_) return false;
  const unsigned char* d = data();
  const size_t n = rep_->size;
  bool lineFeed = false;
  if (rep_->unit != 1) {
    for (size_t i = 0; i < n; ++i) {
      char32_t c = (*this)[i];
      lineFeed = lineFeed || c == '\n';
      utf8::Append(out, c);
    }
    return lineFeed;
  }
  // One byte a code point: ASCII is copied as it is, a line at a time when it can be.
  // Eight bytes at a time: any with the high bit, any that is a line feed.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  uint64_t high = 0, feeds = 0;
  size_t w = 0;
  for (; w + 8 <= n; w += 8) {
    uint64_t v;
    std::memcpy(&v, d + w, 8);
    high |= v;
    const uint64_t x = v ^ (kOnes * '\n');
    // Each byte of x is zero where v held a line feed. The expression is nonzero exactly when some
    // byte of x is zero, and feeds collects that over every word.
    feeds |= (x - kOnes) & ~x & kHigh;
  }
  for (; w < n; ++w) {
    high |= d[w];
    lineFeed = lineFeed || d[w] == '\n';
  }
  lineFeed = lineFeed || feeds != 0;
  // When no byte has its high bit set, the bytes are already UTF-8 and go out in one append.
  if ((high & kHigh) == 0) {
    out.append(reinterpret_cast<const char*>(d), n);
    return lineFeed;
  }
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && d[j] < 0x80) ++j;
    out.append(reinterpret_cast<const char*>(d + i), j - i);
    if (j < n) {
      // A byte of 0x80 or more becomes two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
      // 0xA9.
      out += static_cast<char>(0xC0 | (d[j] >> 6));
      out += static_cast<char>(0x80 | (d[j] & 0x3F));
      ++j;
    }
    i = j;
  }
  return lineFeed;
}

bool Line::operator==(const Line& o) const {
  if (rep_ == o.rep_) return true;
  // Otherwise the code points are compared one by one through operator[], so the two lines need
  // not share a storage unit.
  if (Size() != o.Size()) return false;
  for (size_t i = 0; i < Size(); ++i)
    if ((*this)[i] != o[i]) return false;
  return true;
}

}  // namespace duzevavad::text

// Lines stored in the narrowest unit that holds their largest code point.
#include "duzevavad/text/line.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "duzevavad/base/utf8.h"

namespace duzevavad::text {

Line::Line(std::u32string_view text) {
  if (text.empty()) return;
  char32_t top = *std::max_element(text.begin(), text.end());
  uint8_t unit = top < 0x100 ? 1 : top < 0x10000 ? 2 : 4;
  void* mem = ::operator new(sizeof(Rep) + text.size() * unit);
  rep_ = new (mem) Rep{1, static_cast<uint32_t>(text.size()), unit};
  auto* d = reinterpret_cast<unsigned char*>(rep_ + 1);
  if (unit == 4) {
    std::memcpy(d, text.data(), text.size() * 4);
  } else if (unit == 2) {
    for (size_t i = 0; i < text.size(); ++i) {
      auto v = static_cast<uint16_t>(text[i]);
      std::memcpy(d + 2 * i, &v, 2);
    }
  } else {
    for (size_t i = 0; i < text.size(); ++i) d[i] = static_cast<unsigned char>(text[i]);
  }
}

Line Line::FromBytes(std::string_view bytes) {
  Line l;
  if (bytes.empty()) return l;
  void* mem = ::operator new(sizeof(Rep) + bytes.size());
  l.rep_ = new (mem) Rep{1, static_cast<uint32_t>(bytes.size()), 1};
  std::memcpy(l.rep_ + 1, bytes.data(), bytes.size());
  return l;
}

Line Line::FromUtf8(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    if ((w & 0x8080808080808080ULL) != 0) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  if (i == text.size()) return FromBytes(text);
  // Decoded into one buffer kept for the next line, so a line costs one allocation.
  thread_local std::u32string runes;
  runes.clear();
  while (!text.empty()) {
    utf8::Decoded d = utf8::Decode(text);
    runes += d.rune;
    text.remove_prefix(d.size);
  }
  return Line(runes);
}

void Line::release() {
  if (rep_ && --rep_->refs == 0) {
    rep_->~Rep();
    ::operator delete(rep_);
  }
  rep_ = nullptr;
}

char32_t Line::operator[](size_t i) const {
  assert(i < Size() && "code point index inside the line");
  const unsigned char* d = data();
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
    feeds |= (x - kOnes) & ~x & kHigh;
  }
  for (; w < n; ++w) {
    high |= d[w];
    lineFeed = lineFeed || d[w] == '\n';
  }
  lineFeed = lineFeed || feeds != 0;
  if ((high & kHigh) == 0) {
    out.append(reinterpret_cast<const char*>(d), n);
    return lineFeed;
  }
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && d[j] < 0x80) ++j;
    out.append(reinterpret_cast<const char*>(d + i), j - i);
    if (j < n) {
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
  if (Size() != o.Size()) return false;
  for (size_t i = 0; i < Size(); ++i)
    if ((*this)[i] != o[i]) return false;
  return true;
}

}  // namespace duzevavad::text

// Lines and the chunked line table.
#include "corrik/text.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

namespace corrik {
namespace {

// A chunk splits when it passes kMaxChunk lines; new runs are cut into kChunk lines.
constexpr size_t kChunk = 512;
constexpr size_t kMaxChunk = 1024;

}  // namespace

// An empty text allocates nothing. Otherwise one malloc block holds a Rep, then the characters: a
// byte each unless one is above 0xFF, then a char32_t each.
Line::Line(std::u32string_view text) {
  if (text.empty()) return;
  bool wide = std::any_of(text.begin(), text.end(), [](char32_t c) { return c > 0xFF; });
  size_t bytes = sizeof(Rep) + text.size() * (wide ? sizeof(char32_t) : 1);
  void* mem = std::malloc(bytes);
  if (!mem) throw std::bad_alloc();
  // The block starts with one sharer; unref releases it with std::free, so no Rep destructor runs.
  rep_ = new (mem) Rep{1, static_cast<uint32_t>(text.size()), wide};
  if (wide) {
    std::memcpy(rep_ + 1, text.data(), text.size() * sizeof(char32_t));
    return;
  }
  auto* out = reinterpret_cast<unsigned char*>(rep_ + 1);
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<unsigned char>(text[i]);
}

// Frees the block when this was its last sharer; rep_ is cleared either way, so a second call does
// nothing.
void Line::unref() {
  if (rep_ && --rep_->refs == 0) std::free(rep_);
  rep_ = nullptr;
}

std::u32string Line::Sub(size_t from, size_t to) const {
  // Sub(2, 100) on a 5-character line gives characters 2 to 4; from at or past the clamped end
  // gives an empty string.
  to = std::min(to, size());
  std::u32string s;
  if (from >= to) return s;
  s.resize(to - from);
  for (size_t i = from; i < to; ++i) s[i - from] = (*this)[i];
  return s;
}

bool Line::operator==(const Line& o) const {
  if (size() != o.size()) return false;
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i] != o[i]) return false;
  return true;
}

LineTable::LineTable() : index_(std::make_shared<Index>()) {}

std::pair<size_t, size_t> LineTable::locate(size_t i) const {
  assert(i < index_->total && "line beyond the text");
  const auto& ends = index_->ends;
  size_t c = std::upper_bound(ends.begin(), ends.end(), i) - ends.begin();
  return {c, i - (c == 0 ? 0 : ends[c - 1])};
}

const Line& LineTable::line(size_t i) const {
  auto [c, k] = locate(i);
  return index_->chunks[c]->lines[k];
}

uint64_t LineTable::id(size_t i) const {
  auto [c, k] = locate(i);
  return index_->chunks[c]->ids[k];
}

// Scans every chunk in order: the first line holding id, counted as the lines of earlier chunks
// plus its offset; -1 when none does.
long long LineTable::Find(uint64_t id) const {
  size_t base = 0;
  for (const auto& ch : index_->chunks) {
    auto it = std::find(ch->ids.begin(), ch->ids.end(), id);
    if (it != ch->ids.end()) return static_cast<long long>(base + (it - ch->ids.begin()));
    base += ch->ids.size();
  }
  return -1;
}

// The copy still shares every chunk with the snapshots; only the index's own vectors are
// duplicated.
LineTable::Index& LineTable::own() {
  // Snapshots hold the old index; a change works on a copy of it.
  if (index_.use_count() > 1) index_ = std::make_shared<Index>(*index_);
  return const_cast<Index&>(*index_);
}

// Ends before chunk from stay; each later end adds its chunk's line count, and total is the last
// end, 0 with no chunks.
void LineTable::reindex(Index& ix, size_t from) {
  ix.ends.resize(ix.chunks.size());
  size_t n = from == 0 ? 0 : ix.ends[from - 1];
  for (size_t c = from; c < ix.chunks.size(); ++c) {
    n += ix.chunks[c]->lines.size();
    ix.ends[c] = n;
  }
  ix.total = n;
}

void LineTable::Set(size_t i, Line line) {
  auto [c, k] = locate(i);
  Index& ix = own();
  // A chunk no snapshot holds is changed in place: typing into one line copies it once.
  if (ix.chunks[c].use_count() == 1) {
    const_cast<Chunk&>(*ix.chunks[c]).lines[k] = std::move(line);
    return;
  }
  auto copy = std::make_shared<Chunk>(*ix.chunks[c]);
  copy->lines[k] = std::move(line);
  ix.chunks[c] = std::move(copy);
}

// Replaces lines a..b-1 with lines, each taking the id at its place in ids; a == b inserts, an
// empty lines removes.
void LineTable::Splice(size_t a, size_t b, const std::vector<Line>& lines, const std::vector<uint64_t>& ids) {
  assert(a <= b && b <= size() && lines.size() == ids.size() && "bad splice");
  Index& ix = own();
  // The chunks from the one holding a to the one holding b - 1 (or just a's chunk for
  // an insertion) are rebuilt: their head before a, the new lines, their tail from b.
  size_t first, firstOff;
  if (ix.chunks.empty()) {
    first = 0;
    firstOff = 0;
  } else if (a == ix.total) {
    first = ix.chunks.size() - 1;
    firstOff = ix.chunks[first]->lines.size();
  } else {
    std::tie(first, firstOff) = locate(a);
  }
  size_t last = first, lastOff = firstOff;  // b's place: chunk and offset within it
  if (b > a) std::tie(last, lastOff) = locate(b - 1), ++lastOff;
  Chunk merged;
  size_t total = firstOff + lines.size();
  if (!ix.chunks.empty()) total += ix.chunks[last]->lines.size() - lastOff;
  merged.lines.reserve(total);
  merged.ids.reserve(total);
  if (!ix.chunks.empty()) {
    const Chunk& f = *ix.chunks[first];
    merged.lines.insert(merged.lines.end(), f.lines.begin(), f.lines.begin() + firstOff);
    merged.ids.insert(merged.ids.end(), f.ids.begin(), f.ids.begin() + firstOff);
  }
  merged.lines.insert(merged.lines.end(), lines.begin(), lines.end());
  merged.ids.insert(merged.ids.end(), ids.begin(), ids.end());
  if (!ix.chunks.empty()) {
    const Chunk& l = *ix.chunks[last];
    merged.lines.insert(merged.lines.end(), l.lines.begin() + lastOff, l.lines.end());
    merged.ids.insert(merged.ids.end(), l.ids.begin() + lastOff, l.ids.end());
  }
  std::vector<std::shared_ptr<const Chunk>> pieces;
  // At most kMaxChunk lines stay one chunk, or none when everything was removed; more are cut into
  // runs of kChunk, 1025 into 512, 512 and 1.
  if (merged.lines.size() <= kMaxChunk) {
    if (!merged.lines.empty()) pieces.push_back(std::make_shared<Chunk>(std::move(merged)));
  } else {
    for (size_t at = 0; at < merged.lines.size(); at += kChunk) {
      size_t end = std::min(at + kChunk, merged.lines.size());
      auto ch = std::make_shared<Chunk>();
      ch->lines.assign(merged.lines.begin() + at, merged.lines.begin() + end);
      ch->ids.assign(merged.ids.begin() + at, merged.ids.begin() + end);
      pieces.push_back(std::move(ch));
    }
  }
  // With no chunks nothing is erased; otherwise chunks first..last give way to the pieces and ends
  // are redone from first.
  size_t eraseEnd = ix.chunks.empty() ? 0 : last + 1;
  ix.chunks.erase(ix.chunks.begin() + first, ix.chunks.begin() + eraseEnd);
  ix.chunks.insert(ix.chunks.begin() + first, pieces.begin(), pieces.end());
  reindex(ix, first);
}

}  // namespace corrik

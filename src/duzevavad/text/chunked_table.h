// An ordered table whose copies are cheap snapshots: the items live in chunks of a few
// hundred that copies share, and a change copies only the chunks it touches and the
// small list of chunks. An editor's text and each of its undo states are such copies, so
// one edit costs time and memory in proportion to what it changed, not to the text.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace duzevavad::text {

template <class T>
class ChunkedTable {
 public:
  ChunkedTable() : index_(std::make_shared<Index>()) {}

  size_t Size() const { return index_->total; }

  const T& operator[](size_t i) const {
    auto [c, k] = locate(i);
    return index_->chunks[c]->items[k];
  }

  void Set(size_t i, T value) {
    auto [c, k] = locate(i);
    Index& ix = own();
    // A chunk that no snapshot holds is changed in place.
    if (ix.chunks[c].use_count() > 1) ix.chunks[c] = std::make_shared<Chunk>(*ix.chunks[c]);
    ix.chunks[c]->items[k] = std::move(value);
  }

  // Replaces the items a..b-1 with the given ones.
  void Splice(size_t a, size_t b, std::vector<T> items) {
    assert(a <= b && b <= Size() && "splice inside the table");
    if (a == b && items.empty()) return;
    Index& ix = own();
    // The chunks from the one holding a to the one holding b - 1 (or a's chunk alone for
    // an insertion) are rebuilt from their head before a, the new items and their tail
    // from b; a small result takes in the next chunk so that chunks do not dwindle.
    size_t first = 0, firstOff = 0;
    if (!ix.chunks.empty()) {
      if (a == ix.total) {
        first = ix.chunks.size() - 1;
        firstOff = ix.chunks[first]->items.size();
      } else {
        std::tie(first, firstOff) = locate(a);
      }
    }
    size_t last = first, lastOff = firstOff;
    if (b > a) {
      std::tie(last, lastOff) = locate(b - 1);
      ++lastOff;
    }
    std::vector<T> merged;
    if (!ix.chunks.empty()) {
      const auto& head = ix.chunks[first]->items;
      merged.reserve(firstOff + items.size() + (ix.chunks[last]->items.size() - lastOff));
      merged.insert(merged.end(), head.begin(), head.begin() + static_cast<ptrdiff_t>(firstOff));
    }
    merged.insert(merged.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    size_t end = first;  // chunks first..end-1 are replaced
    if (!ix.chunks.empty()) {
      const auto& tail = ix.chunks[last]->items;
      merged.insert(merged.end(), tail.begin() + static_cast<ptrdiff_t>(lastOff), tail.end());
      end = last + 1;
      while (merged.size() < kChunk / 2 && end < ix.chunks.size()) {
        const auto& next = ix.chunks[end++]->items;
        merged.insert(merged.end(), next.begin(), next.end());
      }
    }
    std::vector<std::shared_ptr<Chunk>> pieces;
    size_t per = merged.size() <= kMaxChunk ? kMaxChunk : kChunk;
    for (size_t at = 0; at < merged.size(); at += per) {
      auto piece = std::make_shared<Chunk>();
      size_t stop = std::min(merged.size(), at + per);
      piece->items.assign(std::make_move_iterator(merged.begin() + static_cast<ptrdiff_t>(at)),
                          std::make_move_iterator(merged.begin() + static_cast<ptrdiff_t>(stop)));
      pieces.push_back(std::move(piece));
    }
    ix.chunks.erase(ix.chunks.begin() + static_cast<ptrdiff_t>(first), ix.chunks.begin() + static_cast<ptrdiff_t>(end));
    ix.chunks.insert(ix.chunks.begin() + static_cast<ptrdiff_t>(first), pieces.begin(), pieces.end());
    reindex(ix, first);
  }

  void Insert(size_t i, std::vector<T> items) { Splice(i, i, std::move(items)); }

  // Adds one item at the end: the way to build a big table, with no copy of what it
  // holds (the last chunk is filled in place while no snapshot shares it).
  void Append(T item) {
    Index& ix = own();
    if (ix.chunks.empty() || ix.chunks.back()->items.size() >= kChunk || ix.chunks.back().use_count() > 1) {
      auto chunk = std::make_shared<Chunk>();
      chunk->items.reserve(kChunk);
      ix.chunks.push_back(std::move(chunk));
      ix.ends.push_back(ix.total);
    }
    ix.chunks.back()->items.push_back(std::move(item));
    ++ix.ends.back();
    ++ix.total;
  }
  void Erase(size_t a, size_t b) { Splice(a, b, {}); }

  // True when both are the same version: one is an unchanged copy of the other.
  bool SameAs(const ChunkedTable& o) const { return index_ == o.index_; }

  // Calls f(i, item) for the items from..to-1 in order, walking the chunks instead of
  // finding each item; stops early when f returns false.
  template <class F>
  void Visit(size_t from, size_t to, F f) const {
    if (from >= to) return;
    auto [c, k] = locate(from);
    for (size_t i = from; i < to; ++c, k = 0) {
      const auto& items = index_->chunks[c]->items;
      for (; k < items.size() && i < to; ++k, ++i)
        if (!f(i, items[k])) return;
    }
  }

  // The index of the first item for which pred holds, or Size().
  template <class Pred>
  size_t FindIf(Pred pred) const {
    size_t base = 0;
    for (const auto& chunk : index_->chunks) {
      auto it = std::find_if(chunk->items.begin(), chunk->items.end(), pred);
      if (it != chunk->items.end()) return base + static_cast<size_t>(it - chunk->items.begin());
      base += chunk->items.size();
    }
    return base;
  }

  // Calls f with items a..b-1 in order, finding the first one only.
  template <class F>
  void ForRange(size_t a, size_t b, F f) const {
    Visit(a, b, [&](size_t, const T& item) {
      f(item);
      return true;
    });
  }

 private:
  // New runs are cut into kChunk items; a chunk grows to kMaxChunk before it is cut.
  static constexpr size_t kChunk = 512;
  static constexpr size_t kMaxChunk = 1024;

  struct Chunk {
    std::vector<T> items;
  };
  struct Index {
    std::vector<std::shared_ptr<Chunk>> chunks;  // shared with copies: never written when shared
    std::vector<size_t> ends;                    // items up to and including each chunk
    size_t total = 0;
  };

  // The chunk holding item i and the item's place in it.
  std::pair<size_t, size_t> locate(size_t i) const {
    assert(i < Size() && "index inside the table");
    const auto& ends = index_->ends;
    size_t c = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), i) - ends.begin());
    return {c, i - (c == 0 ? 0 : ends[c - 1])};
  }

  // The index, copied first when a snapshot shares it.
  Index& own() {
    if (index_.use_count() > 1) index_ = std::make_shared<Index>(*index_);
    return *index_;
  }

  static void reindex(Index& ix, size_t from) {
    ix.ends.resize(ix.chunks.size());
    size_t n = from == 0 ? 0 : ix.ends[from - 1];
    for (size_t c = from; c < ix.chunks.size(); ++c) {
      n += ix.chunks[c]->items.size();
      ix.ends[c] = n;
    }
    ix.total = n;
  }

  std::shared_ptr<Index> index_;
};

}  // namespace duzevavad::text

// The block reader of the line commands and their view of the command's own input.
#include "korvane/shell/files/lines.h"

#include <algorithm>
#include <cassert>

#include "duzevavad/base/format.h"

namespace korvane::shell {
namespace {

// A reader that borrows another (the PIPE segment's input, which the shell owns), and
// lends what that one lends.
class Borrowed final : public duzevavad::Reader, public duzevavad::LendingReader {
 public:
  explicit Borrowed(duzevavad::BufferedReader& in) : in_(in) {}
  duzevavad::Result<size_t> Read(char* buf, size_t size) override { return in_.Read(buf, size); }
  duzevavad::Result<std::string_view> Lend() override { return in_.Lend(); }

 private:
  duzevavad::BufferedReader& in_;
};

}  // namespace

std::string tooLongLine() {
  return duzevavad::Format("-RMS-E-RTB, record longer than %zu bytes, too large for user's buffer", kMaxTextLine);
}

LineBlocks::LineBlocks(duzevavad::Reader& in, size_t chunk)
    : in_(in), lender_(dynamic_cast<duzevavad::LendingReader*>(&in)), chunk_(chunk), buf_(new char[chunk]),
      cap_(chunk) {}

void LineBlocks::hold(std::string_view bytes) {
  if (cap_ - end_ < bytes.size()) {
    size_t cap = std::max(cap_ * 2, end_ + bytes.size());
    std::unique_ptr<char[]> bigger(new char[cap]);
    std::memcpy(bigger.get(), buf_.get(), end_);
    buf_ = std::move(bigger);
    cap_ = cap;
  }
  std::memcpy(buf_.get() + end_, bytes.data(), bytes.size());
  end_ += bytes.size();
}

duzevavad::Result<std::string_view> LineBlocks::nextLent() {
  // The buffer holds only the start of a line that a lent piece left unfinished, or the
  // joined line handed out last time.
  if (joined_) {
    end_ = 0;
    joined_ = false;
  }
  for (;;) {
    if (tooLong_) return std::string_view();
    if (lent_.empty()) {
      if (eof_) {
        joined_ = end_ > 0;  // a last line without a line feed
        return std::string_view(buf_.get(), end_);
      }
      auto piece = lender_->Lend();
      if (!piece) return piece.error();
      // Lent pieces are buffers, so a line too long shows only once joined.
      assert(piece->size() <= kMaxTextLine && "a lent piece is smaller than the longest line");
      if (piece->empty()) eof_ = true;
      lent_ = *piece;
      continue;
    }
    if (end_ > 0) {
      // Finish the line begun in an earlier piece.
      size_t lf = lent_.find('\n');
      size_t take = lf == std::string_view::npos ? lent_.size() : lf + 1;
      if (end_ + (lf == std::string_view::npos ? take : lf) > kMaxTextLine) {
        tooLong_ = true;
        return std::string_view();
      }
      hold(lent_.substr(0, take));
      lent_.remove_prefix(take);
      if (lf == std::string_view::npos) continue;
      joined_ = true;
      return std::string_view(buf_.get(), end_);
    }
    // The whole lines of the piece where they lie; the unfinished last one is kept.
    size_t last = lent_.rfind('\n');
    if (last == std::string_view::npos) {
      hold(lent_);
      lent_ = {};
      continue;
    }
    std::string_view block = lent_.substr(0, last + 1);
    lent_.remove_prefix(last + 1);
    return block;
  }
}

duzevavad::Result<std::string_view> LineBlocks::Next() {
  if (lender_ != nullptr) return nextLent();
  for (;;) {
    if (tooLong_) return std::string_view();
    std::string_view held(buf_.get() + begin_, end_ - begin_);
    // Only the bytes read since the last look can hold a line feed.
    size_t lf = held.substr(noLf_).rfind('\n');
    if (lf != std::string_view::npos) lf += noLf_;
    noLf_ = held.size();
    // A line grows past kMaxTextLine only while it is the first one held, since shorter lines
    // before it are handed out first: only the first line can be too long.
    size_t whole = lf != std::string_view::npos ? lf + 1 : eof_ ? held.size() : 0;
    if (held.size() > kMaxTextLine &&
        held.substr(0, std::min(held.size(), kMaxTextLine + 1)).find('\n') == std::string_view::npos) {
      tooLong_ = true;
      begin_ = end_;
      return std::string_view();
    }
    if (whole > 0) {
      begin_ += whole;
      noLf_ = 0;
      return held.substr(0, whole);
    }
    if (eof_) return std::string_view();
    if (begin_ > 0) {
      std::memmove(buf_.get(), buf_.get() + begin_, held.size());
      end_ = held.size();
      begin_ = 0;
    }
    if (cap_ - end_ < chunk_ && end_ > 0 && cap_ < kMaxTextLine + 1 + chunk_) {
      // A line longer than the buffer: grow it so that the line and a chunk more fit.
      size_t cap = std::min(std::max(cap_ * 2, end_ + chunk_), kMaxTextLine + 1 + chunk_);
      std::unique_ptr<char[]> bigger(new char[cap]);
      std::memcpy(bigger.get(), buf_.get(), end_);
      buf_ = std::move(bigger);
      cap_ = cap;
    }
    auto n = in_.Read(buf_.get() + end_, std::min(chunk_, cap_ - end_));
    if (!n) return n.error();
    if (*n == 0) eof_ = true;
    end_ += *n;
  }
}

duzevavad::Result<void> readWhole(duzevavad::Reader& in, std::string& text, size_t hint) {
  constexpr size_t kChunk = 1 << 20;
  // Room for the expected size and a last read that finds the end, without growing.
  text.resize(std::max(hint + kChunk / 2, kChunk));
  size_t used = 0;
  for (;;) {
    if (text.size() - used < kChunk / 4) text.resize(text.size() * 2);
    auto n = in.Read(text.data() + used, text.size() - used);
    if (!n) return n.error();
    if (*n == 0) break;
    used += *n;
  }
  text.resize(used);
  return {};
}

namespace {

std::string dataText(Shell& sh) {
  std::string text;
  for (auto line = sh.readData(""); line; line = sh.readData("")) {
    text += *line;
    text += '\n';
  }
  return text;
}

}  // namespace

std::unique_ptr<duzevavad::Reader> inputReader(Shell& sh) {
  if (sh.pipeIn != nullptr) return std::make_unique<Borrowed>(*sh.pipeIn);
  return std::make_unique<duzevavad::StringReader>(dataText(sh));
}

std::unique_ptr<duzevavad::Reader> procedureData(Shell& sh) {
  if (sh.pipeIn != nullptr || !sh.frames.back().lines) return nullptr;
  std::string text = dataText(sh);
  if (text.empty()) return nullptr;
  return std::make_unique<duzevavad::StringReader>(std::move(text));
}

}  // namespace korvane::shell

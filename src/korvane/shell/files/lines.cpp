// The block reader of the line commands and their view of the command's own input.
#include "korvane/shell/files/lines.h"

#include <algorithm>

namespace korvane::shell {
namespace {

// A reader that borrows another (the PIPE segment's input, which the shell owns).
class Borrowed final : public duzevavad::Reader {
 public:
  explicit Borrowed(duzevavad::Reader& in) : in_(in) {}
  duzevavad::Result<size_t> Read(char* buf, size_t size) override { return in_.Read(buf, size); }

 private:
  duzevavad::Reader& in_;
};

}  // namespace

LineBlocks::LineBlocks(duzevavad::Reader& in, size_t chunk)
    : in_(in), chunk_(chunk), buf_(new char[chunk]), cap_(chunk) {}

duzevavad::Result<std::string_view> LineBlocks::Next() {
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

std::unique_ptr<duzevavad::Reader> inputReader(Shell& sh) {
  if (sh.pipeIn != nullptr) return std::make_unique<Borrowed>(*sh.pipeIn);
  std::string text;
  for (auto line = sh.readData(""); line; line = sh.readData("")) {
    text += *line;
    text += '\n';
  }
  return std::make_unique<duzevavad::StringReader>(std::move(text));
}

}  // namespace korvane::shell

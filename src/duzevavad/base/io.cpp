// Readers over strings and the buffered reader.
#include "duzevavad/base/io.h"

#include <algorithm>
#include <cstring>

namespace duzevavad {

Result<size_t> StringReader::Read(char* buf, size_t size) {
  size_t n = std::min(size, text_.size() - at_);
  std::memcpy(buf, text_.data() + at_, n);
  at_ += n;
  return n;
}

Result<bool> BufferedReader::fill() {
  // The buffer is emptied before the read, so after a failure it holds nothing; true when bytes
  // came, false at the end.
  begin_ = end_ = 0;
  auto n = in_.Read(buf_.data(), buf_.size());
  if (!n) return n.error();
  end_ = *n;
  return end_ > 0;
}

Result<bool> BufferedReader::ReadLine(std::string& line, size_t limit) {
  bool any = false;
  size_t taken = 0;
  for (;;) {
    if (begin_ == end_) {
      auto more = fill();
      if (!more) {
        // A failing read after part of a line returns true with that part.
        if (any) return true;
        return more.error();
      }
      if (!*more) return any;
    }
    const char* start = buf_.data() + begin_;
    size_t avail = end_ - begin_;
    size_t room = limit - taken;  // bytes that may still come before the LF
    // Looking one byte past the room lets an LF right at the limit end the line: with limit 10,
    // ten bytes and an LF come back whole; an eleventh byte that is not an LF fails.
    size_t look = room < avail ? room + 1 : avail;
    const void* lf = std::memchr(start, '\n', look);
    size_t take = lf ? static_cast<size_t>(static_cast<const char*>(lf) - start) + 1 : std::min(avail, room);
    line.append(start, take);
    begin_ += take;
    taken += take;
    any = true;
    if (lf) return true;
    if (avail > room) return Error(ErrLineTooLong);
  }
}

Result<size_t> BufferedReader::Read(char* buf, size_t size) {
  // Buffered bytes are given alone; only an empty buffer reads from below, straight into buf.
  if (begin_ == end_) return in_.Read(buf, size);
  size_t n = std::min(size, end_ - begin_);
  std::memcpy(buf, buf_.data() + begin_, n);
  begin_ += n;
  return n;
}

Result<std::string_view> BufferedReader::Lend() {
  if (begin_ == end_) {
    if (auto* below = dynamic_cast<LendingReader*>(&in_)) return below->Lend();
    auto more = fill();
    if (!more) return more.error();
  }
  // Everything buffered is taken at once; at the end fill left it empty, so the view is empty.
  std::string_view bytes(buf_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return bytes;
}

Result<char> BufferedReader::ReadByte() {
  if (begin_ == end_) {
    auto more = fill();
    if (!more) return more.error();
    if (!*more) return Error(ErrEndOfInput);
  }
  return buf_[begin_++];
}

}  // namespace duzevavad

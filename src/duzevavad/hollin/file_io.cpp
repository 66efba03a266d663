// Buffered writing to an open File.
#include "duzevavad/hollin/file_io.h"

#include <memory>
#include <utility>

namespace duzevavad::hollin {

// When the text does not fit beside what is buffered, the buffer is flushed first, so bytes reach
// the file in the order they were given. A text of kCapacity or more then goes straight to the
// file, and anything shorter is buffered. For example, 60 KiB buffered plus 10 KiB flushes the 60
// KiB and buffers the 10 KiB.
Result<void> FileWriter::Write(std::string_view text) {
  if (!file_) return Error(ErrFile, "write: file already closed");
  if (buf_.size() + text.size() > kCapacity) {
    if (auto r = Flush(); !r) return r;
    if (text.size() >= kCapacity) {
      auto n = file_->Write(text);
      // keep records only the first error, which Close reports even when later writes succeed.
      if (!n) return keep(n.error());
      return {};
    }
  }
  buf_.append(text);
  return {};
}

Result<void> FileWriter::Flush() {
  if (!file_ || buf_.empty()) return {};
  auto n = file_->Write(buf_);
  // The buffer is emptied even when the write fails, so a later Flush or Close does not write the
  // same bytes again.
  buf_.clear();
  if (!n) return keep(n.error());
  return {};
}

Error FileWriter::keep(Error err) {
  if (!failed_) failed_ = err;
  return err;
}

Result<void> FileWriter::Close() {
  // A second Close, or the destructor's Close after one, finds no file and succeeds.
  if (!file_) return {};
  (void)Flush();  // a failure is kept in failed_
  auto closed = file_->Close();
  // Dropping the file makes a later Write fail with "already closed" and turns later Flush calls
  // into no-ops.
  file_.reset();
  // std::exchange clears the kept error, so it is returned by one Close only, and it takes
  // precedence over the close's own result.
  if (failed_) return *std::exchange(failed_, std::nullopt);
  return closed;
}

Result<void> ReadPieces(File& file, const PieceTaker& take) {
  constexpr size_t kPiece = size_t{1} << 20;
  auto buf = std::make_unique_for_overwrite<char[]>(kPiece);
  for (;;) {
    auto n = file.Read(buf.get(), kPiece);
    if (!n) return n.error();
    if (*n == 0) return {};
    if (auto taken = take(std::string_view(buf.get(), *n)); !taken) return taken;
  }
}

Result<void> DirectWriter::Write(std::string_view text) {
  auto n = file_.Write(text);
  if (!n) return n.error();
  return {};
}

}  // namespace duzevavad::hollin

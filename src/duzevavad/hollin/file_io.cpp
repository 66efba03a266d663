// Buffered writing to an open File.
#include "duzevavad/hollin/file_io.h"

namespace duzevavad::hollin {

Result<void> FileWriter::Write(std::string_view text) {
  if (!file_) return Error(ErrFile, "write: file already closed");
  if (buf_.size() + text.size() > kCapacity) {
    if (auto r = Flush(); !r) return r;
    if (text.size() >= kCapacity) {
      auto n = file_->Write(text);
      if (!n) return n.error();
      return {};
    }
  }
  buf_.append(text);
  return {};
}

Result<void> FileWriter::Flush() {
  if (!file_ || buf_.empty()) return {};
  auto n = file_->Write(buf_);
  buf_.clear();
  if (!n) return n.error();
  return {};
}

Result<void> FileWriter::Close() {
  if (!file_) return {};
  auto flushed = Flush();
  auto closed = file_->Close();
  file_.reset();
  if (!flushed) return flushed;
  return closed;
}

}  // namespace duzevavad::hollin

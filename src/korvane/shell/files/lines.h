// Reading text files and the command's own input a block of whole lines at a time, for
// the commands that work on lines (SEARCH, SORT, DIFFERENCES). One buffer is reused for
// the whole text; lines are views into it, never copied one by one.
#pragma once

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "duzevavad/base/io.h"
#include "duzevavad/hollin/files.h"
#include "korvane/shell/shell.h"

namespace korvane::shell {

// The longest line SEARCH, SORT and DIFFERENCES take (longer than the 1 MiB of READ and
// procedure lines: these commands hold only a block of lines at a time); a longer one ends
// the reading of its text, and the command says so (tooLongLine).
inline constexpr size_t kMaxTextLine = 16 * 1024 * 1024;

// The second line of the message of a command that met a line longer than kMaxTextLine,
// in the form READ gives for a record too large for its buffer.
std::string tooLongLine();

// Cuts a reader's text into blocks of whole lines. A reader that lends its bytes (a PIPE
// buffer) has its blocks handed out where they lie; only a line that runs from one lent
// piece into the next is copied, to join it.
class LineBlocks {
 public:
  // in must outlive the reader. chunk is the size of each read (and the buffer's first size).
  explicit LineBlocks(duzevavad::Reader& in, size_t chunk = 256 * 1024);

  // The next block: whole lines, each ending with a line feed, except that the text's last
  // line may lack one. Empty at the end of the text and at a line longer than kMaxTextLine
  // (which ends the reading; TooLong tells). The view is valid until the next call. The
  // reader's error when a read fails.
  duzevavad::Result<std::string_view> Next();

  // The reading stopped at a line longer than kMaxTextLine.
  bool TooLong() const { return tooLong_; }

 private:
  // Next for a reader that lends its bytes.
  duzevavad::Result<std::string_view> nextLent();
  // Appends bytes to the buffer, growing it.
  void hold(std::string_view bytes);

  duzevavad::Reader& in_;
  duzevavad::LendingReader* lender_;  // in_ when it lends its bytes, else null
  std::string_view lent_;  // the part of the piece last lent not yet handed out
  bool joined_ = false;    // the last block handed out was a joined line in the buffer
  size_t chunk_;
  std::unique_ptr<char[]> buf_;
  size_t cap_;
  size_t begin_ = 0;  // the unread bytes are buf_[begin_, end_)
  size_t end_ = 0;
  size_t noLf_ = 0;  // the first bytes of the unread ones known to hold no line feed
  bool eof_ = false;
  bool tooLong_ = false;
};

// The line without one carriage return at its end.
inline std::string_view dropCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Calls fn(line) for each line of a block from LineBlocks, with its line feed removed
// (a carriage return before it stays: each command decides). fn returns false to stop;
// the result is false when it did.
template <typename Fn>
bool forEachLine(std::string_view block, Fn&& fn) {
  const char* p = block.data();
  const char* end = p + block.size();
  while (p < end) {
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
    const char* stop = lf != nullptr ? static_cast<const char*>(lf) : end;
    if (!fn(std::string_view(p, static_cast<size_t>(stop - p)))) return false;
    p = stop + 1;
  }
  return true;
}

// A reader over another that fails with hollin::ErrInterrupted once Ctrl-C came, so that
// reading a whole file (or a device without end) stops there.
class StoppableReader final : public duzevavad::Reader {
 public:
  StoppableReader(duzevavad::Reader& in, const std::atomic<bool>& interrupted) : in_(in), interrupted_(interrupted) {}
  duzevavad::Result<size_t> Read(char* buf, size_t size) override {
    if (interrupted_.load()) return duzevavad::Error(duzevavad::hollin::ErrInterrupted);
    return in_.Read(buf, size);
  }

 private:
  duzevavad::Reader& in_;
  const std::atomic<bool>& interrupted_;
};

// Reads the rest of a reader's text into text (replacing what it held); hint is the
// expected size, so that a file of known size is read without growing. The read's error.
duzevavad::Result<void> readWhole(duzevavad::Reader& in, std::string& text, size_t hint);

// The command's own input as a reader: a PIPE segment's input when there is one, else
// the data lines (a procedure's following lines, or lines typed at level 0), each
// followed by a line feed, gathered before the first byte is read.
std::unique_ptr<duzevavad::Reader> inputReader(Shell& sh);

// The data lines that follow the command in a procedure, each followed by a line feed,
// as a reader: a host program's standard input. None at level 0 and where no data line
// follows.
std::unique_ptr<duzevavad::Reader> procedureData(Shell& sh);

}  // namespace korvane::shell

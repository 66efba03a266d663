// Text writers and readers: the streams every command reads and writes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "duzevavad/base/result.h"

namespace duzevavad {

// The end of an input stream.
inline constexpr ErrorKind ErrEndOfInput{"EOF"};
// A line longer than a reader's limit.
inline constexpr ErrorKind ErrLineTooLong{"line too long"};

// Where text goes. Implementations may buffer; Flush pushes buffered text out.
class Writer {
 public:
  virtual ~Writer() = default;
  virtual Result<void> Write(std::string_view text) = 0;
  virtual Result<void> Flush() { return {}; }
};

// How a file store hands a file over a piece at a time, so that a big file is never
// held whole: the reader gives each piece, in order, to a PieceTaker; the writer gives a
// Writer to a WriterFill, which writes the file's content to it.
using PieceTaker = std::function<Result<void>(std::string_view piece)>;
using WriterFill = std::function<Result<void>(Writer& out)>;

// Collects everything written into a string.
class StringWriter final : public Writer {
 public:
  Result<void> Write(std::string_view text) override {
    text_.append(text);
    return {};
  }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

// Passes text on to another writer and keeps the first failure of a write or a flush,
// so that a failure the writing code did not look at is still found afterwards.
class CheckedWriter final : public Writer {
 public:
  explicit CheckedWriter(Writer& to) : to_(to) {}
  Result<void> Write(std::string_view text) override { return keep(to_.Write(text)); }
  Result<void> Flush() override { return keep(to_.Flush()); }
  // The writer wrapped, for a caller that writes to it by another way (an in-kernel
  // copy); that caller reports its failures through Fail.
  Writer& Target() const { return to_; }
  void Fail(Error err) {
    if (!failure_) failure_ = std::move(err);
  }
  // The first failure since the last call, which clears it; none when all went well.
  std::optional<Error> TakeFailure() {
    if (!failure_) return std::nullopt;  // the common case, checked after every command
    return std::exchange(failure_, std::nullopt);
  }

 private:
  Result<void> keep(Result<void> r) {
    if (!r && !failure_) failure_ = r.error();
    return r;
  }

  Writer& to_;
  std::optional<Error> failure_;
};

// Where bytes come from. Read returns the number of bytes read, 0 only at the end.
class Reader {
 public:
  virtual ~Reader() = default;
  virtual Result<size_t> Read(char* buf, size_t size) = 0;
};

// A writer whose text lives in memory it can lend: a producer reads or formats straight
// into the room it gives, instead of into a buffer of its own that is then copied. An
// optional capability of a Writer, asked for with dynamic_cast.
class RoomWriter {
 public:
  virtual ~RoomWriter() = default;
  // Free space at the end of the text, at least one byte; valid until the next call on
  // the writer.
  virtual std::span<char> Room() = 0;
  // The first n bytes of the room last given now belong to the text.
  virtual void Commit(size_t n) = 0;
};

// A reader whose bytes lie in memory it can lend instead of copying them out. An optional
// capability of a Reader, asked for with dynamic_cast.
class LendingReader {
 public:
  virtual ~LendingReader() = default;
  // The next bytes, taken as read: a view of the reader's own memory, valid until the
  // next call on the reader. Empty at the end; the error of a read from below.
  virtual Result<std::string_view> Lend() = 0;
};

// Reads from a fixed text.
class StringReader final : public Reader {
 public:
  explicit StringReader(std::string text) : text_(std::move(text)) {}
  Result<size_t> Read(char* buf, size_t size) override;

 private:
  std::string text_;
  size_t at_ = 0;
};

// A buffered reader over another reader; lines and single bytes come from one buffer,
// so bytes read ahead are never lost between the two kinds of reads.
class BufferedReader final : public Reader, public LendingReader {
 public:
  explicit BufferedReader(Reader& in, size_t capacity = 4096) : in_(in), buf_(capacity, '\0') {}

  // Bytes already buffered first, then from the underlying reader.
  Result<size_t> Read(char* buf, size_t size) override;
  // The bytes already buffered; else what the underlying reader lends, when it lends;
  // else a buffer filled from it.
  Result<std::string_view> Lend() override;

  // Appends the bytes up to and including the next LF to line. At the end of input
  // returns whether anything was read; ErrEndOfInput is never returned when bytes were read.
  // After limit bytes without an LF, fails with ErrLineTooLong; those bytes are appended
  // and consumed, and the next read goes on after them.
  Result<bool> ReadLine(std::string& line, size_t limit = SIZE_MAX);

  // The next byte, or ErrEndOfInput.
  Result<char> ReadByte();

  // The bytes already read ahead and not yet taken: what can be read without waiting.
  std::string_view Buffered() const { return std::string_view(buf_).substr(begin_, end_ - begin_); }

 private:
  Result<bool> fill();

  Reader& in_;
  std::string buf_;
  size_t begin_ = 0;
  size_t end_ = 0;
};

}  // namespace duzevavad

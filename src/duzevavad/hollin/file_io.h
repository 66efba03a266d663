// A buffered Writer and Reader over an open File, so that commands stream files in
// fixed-size chunks through the same interfaces as the standard streams.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "duzevavad/base/io.h"
#include "duzevavad/hollin/files.h"

namespace duzevavad::hollin {

class FileWriter final : public Writer {
 public:
  explicit FileWriter(std::unique_ptr<File> file) : file_(std::move(file)) { buf_.reserve(kCapacity); }
  // Flushes and closes; errors are lost here, so callers that care call Close first.
  ~FileWriter() override { (void)Close(); }

  Result<void> Write(std::string_view text) override;
  Result<void> Flush() override;
  // Flushes and closes the file; the first error of any write or flush since it was
  // opened, else of the close.
  Result<void> Close();

 private:
  static constexpr size_t kCapacity = 64 * 1024;
  // Remembers the first failure for Close.
  Error keep(Error err);

  std::unique_ptr<File> file_;
  std::string buf_;
  std::optional<Error> failed_;
};

class FileReader final : public Reader {
 public:
  explicit FileReader(std::unique_ptr<File> file) : file_(std::move(file)) {}
  Result<size_t> Read(char* buf, size_t size) override { return file_->Read(buf, size); }

 private:
  std::unique_ptr<File> file_;
};

// Hands the rest of the file to take a megabyte at a time (one buffer, reused), so that a
// big file is never held whole; the first error of reading or of take.
Result<void> ReadPieces(File& file, const PieceTaker& take);

// A Writer straight onto an open file, with no buffer of its own: for writers of large
// pieces.
class DirectWriter final : public Writer {
 public:
  explicit DirectWriter(File& file) : file_(file) {}
  Result<void> Write(std::string_view text) override;

 private:
  File& file_;
};

}  // namespace duzevavad::hollin

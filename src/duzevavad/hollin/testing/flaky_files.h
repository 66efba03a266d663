// FakeFiles behind a wrapper whose open files fail as a real disk does: writes fail once
// the disk's free room is used up (a full disk, shared by every open file), and reads of
// one chosen file fail after so many of its bytes (a bad sector). Files opened through it
// cannot seek or copy inside the host, so callers take their plain read-and-write paths.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "duzevavad/hollin/testing/fake_files.h"

namespace duzevavad::hollin::testing {

class FlakyFiles final : public Files, public Chmoder, public Linker {
 public:
  explicit FlakyFiles(FakeFiles& inner) : inner_(inner) {}

  std::optional<size_t> writeRoom;  // bytes that still fit on the disk; none: no limit
  std::string badRead;              // the path whose reads fail
  size_t readRoom = 0;              // bytes of badRead that can be read first

  Result<void> Chtimes(std::string_view p, std::optional<Time> a, std::optional<Time> m) override {
    return inner_.Chtimes(p, a, m);
  }
  Result<FileInfo> Lstat(std::string_view p) override { return inner_.Lstat(p); }
  Result<void> Mkdir(std::string_view p, FileMode perm) override { return inner_.Mkdir(p, perm); }
  Result<std::vector<DirEntry>> ReadDir(std::string_view p) override { return inner_.ReadDir(p); }
  Result<void> Remove(std::string_view p) override { return inner_.Remove(p); }
  Result<void> Rename(std::string_view a, std::string_view b) override { return inner_.Rename(a, b); }
  Result<void> Truncate(std::string_view p, int64_t size) override { return inner_.Truncate(p, size); }
  Result<FileInfo> Stat(std::string_view p) override { return inner_.Stat(p); }
  Result<void> Chmod(std::string_view p, FileMode perm) override { return inner_.Chmod(p, perm); }
  Result<std::string> Readlink(std::string_view p) override { return inner_.Readlink(p); }
  Result<void> Symlink(std::string_view t, std::string_view l) override { return inner_.Symlink(t, l); }

  Result<std::unique_ptr<File>> OpenFile(std::string_view p, OpenFlag flags, FileMode perm) override {
    auto file = inner_.OpenFile(p, flags, perm);
    if (!file) return file;
    return std::unique_ptr<File>(std::make_unique<FlakyFile>(*this, std::string(p), std::move(*file)));
  }

 private:
  class FlakyFile final : public File {
   public:
    FlakyFile(FlakyFiles& fs, std::string path, std::unique_ptr<File> inner)
        : fs_(fs), path_(std::move(path)), inner_(std::move(inner)) {}
    Result<void> Close() override { return inner_->Close(); }
    Result<size_t> Read(char* buf, size_t size) override {
      if (path_ != fs_.badRead) return inner_->Read(buf, size);
      if (fs_.readRoom == 0) return PathError(ErrFile, "read", path_, "input/output error");
      auto n = inner_->Read(buf, std::min(size, fs_.readRoom));
      if (n) fs_.readRoom -= *n;
      return n;
    }
    Result<size_t> Write(std::string_view data) override {
      if (fs_.writeRoom && *fs_.writeRoom < data.size()) {
        (void)inner_->Write(data.substr(0, *fs_.writeRoom));
        fs_.writeRoom = 0;
        return PathError(ErrFile, "write", path_, "no space left on device");
      }
      if (fs_.writeRoom) *fs_.writeRoom -= data.size();
      return inner_->Write(data);
    }

   private:
    FlakyFiles& fs_;
    std::string path_;
    std::unique_ptr<File> inner_;
  };

  FakeFiles& inner_;
};

}  // namespace duzevavad::hollin::testing

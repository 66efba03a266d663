// An in-memory file store for the editor's tests, with the optional file status and
// recovery capabilities, and switches that make its writes fail.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "quendrix/host.h"

namespace quendrix::testing {

class FileStore : public Files {
 public:
  std::map<std::string, std::string, std::less<>> files;
  std::map<std::string, int64_t, std::less<>> times;
  std::map<std::string, std::string, std::less<>> copies;  // recovery copies
  bool SlashNames() override { return true; }
  bool failWrites = false;   // WriteFile fails as a full disk does
  bool denyWrites = false;   // WriteFile is refused
  int writes = 0;

  duzevavad::Result<std::string> Abs(std::string_view name) override {
    if (name == ".") return std::string("/home");
    return name.starts_with("/") ? std::string(name) : "/home/" + std::string(name);
  }
  std::vector<std::string> Drives() override { return {}; }
  // Only /home is a directory; it lists the files directly in it.
  std::vector<FileEntry> ReadDir(std::string_view dir, duzevavad::Result<void>& err) override {
    std::vector<FileEntry> out;
    if (dir != "/home" && dir != "/home/") {
      err = duzevavad::Error(ErrFileNotFound);
      return out;
    }
    err = {};
    for (const auto& [name, bytes] : files)
      if (name.starts_with("/home/") && name.find('/', 6) == std::string::npos) out.push_back({name.substr(6), false});
    return out;
  }
  duzevavad::Result<std::string> ReadFile(std::string_view name) override {
    auto it = files.find(name);
    if (it == files.end()) return duzevavad::Error(ErrFileNotFound, "open " + std::string(name) + ": no such file");
    return it->second;
  }
  duzevavad::Result<void> WriteFile(std::string_view name, std::string_view bytes) override {
    if (denyWrites) return duzevavad::Error(ErrAccessDenied);
    if (failWrites) return duzevavad::Error(kDiskFull, "write " + std::string(name) + ": no space left on device");
    ++writes;
    files[std::string(name)] = std::string(bytes);
    ++times[std::string(name)];
    return {};
  }
  static constexpr duzevavad::ErrorKind kDiskFull{"no space left on device"};
};

// With file status: sizes and a counter of writes as the time.
class StatFiles : public FileStore, public Stater {
 public:
  duzevavad::Result<FileStat> Stat(std::string_view name) override {
    auto it = files.find(name);
    if (it == files.end()) return duzevavad::Error(ErrFileNotFound);
    return FileStat{static_cast<int64_t>(it->second.size()), times[std::string(name)]};
  }
};

// With a recovery store; failStore makes its writes fail.
class RecoveringFiles : public FileStore, public RecoveryStore {
 public:
  bool failStore = false;
  duzevavad::Result<std::string> LoadRecovery(std::string_view name) override {
    auto it = copies.find(name);
    if (it == copies.end()) return duzevavad::Error(ErrFileNotFound);
    return it->second;
  }
  duzevavad::Result<std::vector<std::string>> RecoveryFiles() override { return std::vector<std::string>{}; }
  duzevavad::Result<void> RemoveRecovery(std::string_view name) override {
    copies.erase(std::string(name));
    return {};
  }
  duzevavad::Result<void> SaveRecovery(std::string_view name, std::string_view bytes) override {
    if (failStore) return duzevavad::Error(kDiskFull);
    copies[std::string(name)] = std::string(bytes);
    return {};
  }
};

}  // namespace quendrix::testing

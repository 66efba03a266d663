// A fresh directory under the host's temporary directory for one test, removed with
// everything in it at the end. Paths are shell paths.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/host.h"
#include "duzevavad/hollin/paths.h"

namespace duzevavad::hollin::testing {

class TempDir {
 public:
  explicit TempDir(Files& files) : files_(files) {
    static std::atomic<int> counter{0};
    auto host = OsHost();
    path_ = ShellPath(host->TempDirectory()) + "/hollin-" + std::to_string(host->ProcessId()) + "-" +
            std::to_string(counter++);
    auto made = files_.Mkdir(path_, 0755);
    EXPECT_TRUE(made) << made.error().Text();
  }
  ~TempDir() { removeAll(path_); }

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  void removeAll(const std::string& path) {
    auto fi = files_.Lstat(path);
    if (fi && fi->isDir) {
      if (auto entries = files_.ReadDir(path)) {
        for (const DirEntry& e : *entries) removeAll(path + "/" + e.Name());
      }
    }
    (void)files_.Remove(path);
  }

  Files& files_;
  std::string path_;
};

}  // namespace duzevavad::hollin::testing

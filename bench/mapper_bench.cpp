// Times Find of a file specification (by default [...]*.TXT) over a directory tree with the
// default directory at its top. Directories are read through the Mapper's ReadDir hook with
// opendir and readdir, taking each entry's kind from d_type so that no entry is stat'ed,
// as the host file layer does.
//
//   mapper_bench DIR [repetitions] [specification]
//
// Prints the best and the mean time of one search and the number of files found.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "korvane/spec/mapper.h"

namespace {

constexpr duzevavad::ErrorKind kCannotList{"cannot list directory"};

duzevavad::Result<std::vector<korvane::spec::DirEntry>> listDirectory(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return duzevavad::Wrap(kCannotList, path + ": " + std::strerror(errno));
  std::vector<korvane::spec::DirEntry> out;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    korvane::spec::DirEntry entry{e->d_name};
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
      // Only file systems that do not fill in d_type pay for a stat.
      struct stat st;
      if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
      }
    }
    entry.isDir = type == DT_DIR;
    entry.isLink = type == DT_LNK;
    out.push_back(std::move(entry));
  }
  closedir(dir);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  if (argc < 2) {
    std::fprintf(stderr, "usage: mapper_bench DIR [repetitions] [specification]\n");
    return 2;
  }
  int reps = argc > 2 ? std::atoi(argv[2]) : 20;
  const char* text = argc > 3 ? argv[3] : "[...]*.TXT";

  korvane::spec::Mapper mapper;
  mapper.defaultDir = argv[1];
  mapper.readDir = listDirectory;
  auto spec = korvane::spec::Parse(text);
  if (!spec) {
    std::fprintf(stderr, "mapper_bench: %s\n", spec.error().Text().c_str());
    return 2;
  }

  // One search first, so that every run finds the directories in the host's cache.
  auto first = mapper.Find(*spec);
  if (!first) {
    std::fprintf(stderr, "mapper_bench: %s\n", first.error().Text().c_str());
    return 1;
  }
  std::vector<double> times;
  size_t count = 0;
  for (int i = 0; i < reps; ++i) {
    auto start = Clock::now();
    auto found = mapper.Find(*spec);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    count = found ? found->size() : 0;
  }
  double best = *std::min_element(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  std::printf("best: %.3f\nmean: %.3f\ncount: %zu\n", best, sum / reps, count);
  return 0;
}

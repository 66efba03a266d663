// The vi editor's file reading and writing on a big file: generates a text of a million
// lines (about 60 MB; every tenth line with an accented letter, every thousandth with a
// euro sign, every hundred-thousandth with a byte that is not UTF-8), then opens it in the editor and writes it back through a file adapter on
// plain host files (the write goes beside the file and is renamed over it, as the VI
// command's writes do). Prints the times of each step; files_run.sh compares them with
// cat. With "hold", reads the file into memory whole and writes it back without making
// lines: the floor for an editor that holds its text.
// Usage: vi_files_bench generate PATH [lines] | vi_files_bench open-write|hold PATH
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "corrik/editor.h"
#include "duzevavad/hollin/file_io.h"
#include "duzevavad/hollin/fsys.h"
#include "duzevavad/screen/testing/mem_screen.h"

namespace {

namespace hollin = duzevavad::hollin;
using Clock = std::chrono::steady_clock;

class HostFiles final : public corrik::Files {
 public:
  explicit HostFiles(hollin::Fsys& fs) : fs_(fs) {}
  duzevavad::Result<std::string> ReadFile(std::string_view name) override {
    auto bytes = fs_.ReadFile(name);
    if (!bytes && bytes.error().Is(hollin::ErrNotExist)) return duzevavad::Error(corrik::kNoSuchFile);
    return bytes;
  }
  duzevavad::Result<corrik::FileInfo> Stat(std::string_view name) override {
    auto info = fs_.Stat(name);
    if (!info) return info.error();
    return corrik::FileInfo{info->size, info->modTime};
  }
  duzevavad::Result<std::string> WriteFile(std::string_view name, std::string_view bytes) override {
    return WritePieces(name, [&](duzevavad::Writer& out) { return out.Write(bytes); });
  }
  // Read and written a megabyte at a time, as the VI command's files are.
  duzevavad::Result<void> ReadPieces(std::string_view name, const duzevavad::PieceTaker& take) override {
    return fs_.ReadPieces(name, take);
  }
  duzevavad::Result<std::string> WritePieces(std::string_view name, const duzevavad::WriterFill& fill) override {
    std::string temp = std::string(name) + ".part";
    auto file = fs_.OpenFile(temp, hollin::OpenFlag::WriteOnly | hollin::OpenFlag::Create | hollin::OpenFlag::Truncate, 0644);
    if (!file) return file.error();
    hollin::DirectWriter out(**file);
    auto filled = fill(out);
    auto closed = (*file)->Close();
    if (!filled) return filled.error();
    if (!closed) return closed.error();
    if (auto r = fs_.Rename(temp, name); !r) return r.error();
    return std::string(name);
  }

 private:
  hollin::Fsys& fs_;
};

const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"};

int generate(const char* path, size_t lines) {
  std::string text;
  text.reserve(lines * 62);
  uint64_t s = 88172645463325252ull;
  for (size_t i = 0; i < lines; ++i) {
    size_t start = text.size();
    text += std::to_string(i);
    while (text.size() - start < 58) {
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      text += ' ';
      text += kWords[s % 10];
    }
    if (i % 10 == 9) text += " caf\xc3\xa9";                // some accented letters,
    if (i % 1000 == 999) text += " \xe2\x82\xac";           // a few wider characters,
    if (i % 100000 == 99999) text += "\xe9";                // and a byte that is not UTF-8
    text += '\n';
  }
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::perror(path);
    return 1;
  }
  return 0;
}

// A field of /proc/self/status in kB (VmHWM: the peak resident memory), or -1.
long statusKB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == field + ":") {
      in >> value;
      return value;
    }
    in.ignore(1 << 12, '\n');
  }
  return -1;
}

double since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

namespace corrik {
// The editor's write of its whole text under its own name, as :w runs it.
struct FilesAccess {
  static Result<void> WriteAll(Editor& e) { return e.write(1, e.lineCount(), 0, "", false); }
};
}  // namespace corrik

// The floor for any editor that holds the text in its memory: the file read whole into
// fresh memory and written back beside itself, then renamed over it, with no lines made.
int hold(HostFiles& files, const char* path) {
  auto info = files.Stat(path);
  if (!info) return 1;
  auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(info->size));
  size_t got = 0;
  auto read = files.ReadPieces(path, [&](std::string_view piece) -> duzevavad::Result<void> {
    if (got + piece.size() > static_cast<size_t>(info->size)) return duzevavad::Error(corrik::kNoSuchFile, "the file grew");
    std::memcpy(bytes.get() + got, piece.data(), piece.size());
    got += piece.size();
    return {};
  });
  auto written = files.WritePieces(path, [&](duzevavad::Writer& out) {
    duzevavad::Result<void> w;
    for (size_t at = 0; w && at < got; at += size_t{1} << 20)
      w = out.Write(std::string_view(bytes.get() + at, std::min(got - at, size_t{1} << 20)));
    return w;
  });
  return read && written ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "generate")
    return generate(argv[2], argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1000000);
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "open-write" && mode != "hold") {
    std::fprintf(stderr, "usage: vi_files_bench generate PATH [lines] | vi_files_bench open-write|hold PATH\n");
    return 2;
  }
  auto os = hollin::OSFiles();
  hollin::Fsys fs(*os, [](std::string_view p) { return std::string(p); });
  HostFiles files(fs);
  if (mode == "hold") return hold(files, argv[2]);
  duzevavad::screen::testing::MemScreen screen(80, 24);
  auto editor = corrik::Editor::New(screen, files, nullptr);
  auto t = Clock::now();
  if (auto opened = editor->Open(argv[2]); !opened) {
    std::fprintf(stderr, "vi_files_bench: %s\n", opened.error().Text().c_str());
    return 1;
  }
  double openMs = since(t);
  t = Clock::now();
  if (auto w = corrik::FilesAccess::WriteAll(*editor); !w) {
    std::fprintf(stderr, "vi_files_bench: %s\n", w.error().Text().c_str());
    return 1;
  }
  double writeMs = since(t);
  std::printf("lines %zu\n", editor->Text().Size());
  std::printf("open_ms %.1f\n", openMs);
  std::printf("write_ms %.1f\n", writeMs);
  std::printf("message %s\n", editor->Message().c_str());
  std::printf("peak_kb %ld\n", statusKB("VmHWM"));
  return 0;
}

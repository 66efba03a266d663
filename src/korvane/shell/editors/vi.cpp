// VI: the vi editor on the interpreter's own console, with its files named by file
// specifications and its shell escapes run as interpreter commands.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "corrik/console.h"
#include "corrik/editor.h"
#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/editors/vi.h"
#include "korvane/shell/files/staged.h"
#include "korvane/shell/host/pipe.h"
#include "korvane/shell/shell.h"
#include "korvane/vtscreen/vtscreen.h"

namespace korvane::shell {
namespace {

using duzevavad::Error;
using duzevavad::Result;
namespace hollin = duzevavad::hollin;

constexpr uint32_t kNotCrt = 0x10000002;
constexpr uint32_t kBadSpec = 0x00038260;
constexpr uint32_t kOpenFailed = 0x1001C04A;
constexpr std::string_view kNonAnsiCrt = "%VI-E-NONANSICRT, SYS$INPUT must be supported CRT";

constexpr duzevavad::ErrorKind ErrViSpec{"file specification syntax error"};

// The editor's files: file specifications mapped to host paths.
class ViFiles final : public corrik::Files {
 public:
  explicit ViFiles(Shell& sh) : sh_(sh) {}

  Result<std::string> ReadFile(std::string_view name) override {
    std::string bytes;
    auto read = ReadPieces(name, [&](std::string_view piece) -> Result<void> {
      bytes.append(piece);
      return {};
    });
    if (!read) return read.error();
    return bytes;
  }

  Result<void> ReadPieces(std::string_view name, const duzevavad::PieceTaker& take) override {
    auto path = hostPath(name);
    if (!path) return path.error();
    // A Ctrl-C ends the reading: a file is read before the terminal becomes raw (and a
    // device such as the zero device has no end).
    auto read = sh_.fs.ReadPieces(*path, [&](std::string_view piece) -> Result<void> {
      if (sh_.interrupted.load()) return Error(hollin::ErrInterrupted);
      return take(piece);
    });
    if (!read && read.error().Is(hollin::ErrNotExist)) return Error(corrik::kNoSuchFile, read.error().Text());
    return read;
  }

  Result<corrik::FileInfo> Stat(std::string_view name) override {
    auto path = hostPath(name);
    if (!path) return path.error();
    auto info = sh_.fs.Stat(*path);
    if (!info) return info.error();
    return corrik::FileInfo{info->size, info->modTime};
  }

  // NOTES.TXT and the full specification the editor opened name the same host file.
  bool SameFile(std::string_view a, std::string_view b) override {
    if (a == b) return true;
    auto pa = hostPath(a);
    auto pb = hostPath(b);
    return pa && pb && *pa == *pb;
  }

  // Written beside the target and renamed into place, so that a failed write (a full
  // disk) leaves the old file whole; with versions, a new version made the same way.
  Result<std::string> WriteFile(std::string_view name, std::string_view bytes) override {
    return WritePieces(name, [&](duzevavad::Writer& out) { return out.Write(bytes); });
  }

  Result<std::string> WritePieces(std::string_view name, const duzevavad::WriterFill& fill) override {
    auto s = parse(name);
    if (!s) return s.error();
    if (auto dir = directoryNamed(*s); !dir) return dir.error();
    auto path = sh_.mapper.File(*s);
    if (!path) return path.error();
    std::string target = *path;
    if (sh_.mapper.versions) {
      auto dir = sh_.mapper.Dir(*s);
      if (!dir) return dir.error();
      std::string file = s->name;
      if (!s->type.empty() && s->type != ".") file += s->type;
      target = sh_.mapper.NextVersion(*dir, file).path;
    }
    auto staged = Staged::Open(sh_, target, 0666);
    if (!staged) return staged.error();
    if (auto w = fill(**staged); !w) return w.error();
    if (auto done = (*staged)->Commit(); !done) return done.error();
    return sh_.mapper.PathName(target);
  }

 private:
  Result<spec::Spec> parse(std::string_view name) {
    auto s = spec::Parse(name);
    if (!s || s->HasWild() || !s->hasName) return Error(ErrViSpec, std::string(name) + ": file specification syntax error");
    return s;
  }
  Result<std::string> hostPath(std::string_view name) {
    auto s = parse(name);
    if (!s) return s.error();
    if (auto dir = directoryNamed(*s); !dir) return dir.error();
    return sh_.mapper.File(*s);
  }
  // A name that finds a directory (DD.DIR for the directory DD) is no text to edit:
  // editing it would start an empty text, and writing it would make a plain file beside
  // the directory.
  Result<void> directoryNamed(const spec::Spec& s) {
    auto found = sh_.mapper.Find(s);
    if (!found) return {};
    for (const spec::Found& f : *found) {
      if (f.entry.isDir) return hollin::PathError(hollin::ErrFile, "open", f.path, "is a directory");
    }
    return {};
  }

  Shell& sh_;
};

// Command lines read from the editor's console: the prompt written to it, one line up to
// its line feed, without the line feed and one carriage return before it.
class ConsoleLines final : public LineReader {
 public:
  ConsoleLines(duzevavad::BufferedReader& in, duzevavad::Writer& out) : in_(in), out_(out) {}

  Result<std::string> ReadLine(std::string_view prompt) override {
    (void)out_.Write(prompt);
    (void)out_.Flush();
    std::string line;
    auto got = in_.ReadLine(line);
    if (!got) {
      if (got.error().Is(corrik::kInterrupt)) return Error(ErrInterrupt);
      if (line.empty()) return got.error();
    } else if (!*got) {
      return Error(duzevavad::ErrEndOfInput);
    }
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

 private:
  duzevavad::BufferedReader& in_;
  duzevavad::Writer& out_;
};

// A shell's streams pointed at the editor's console until the end of the scope.
class OnConsole {
 public:
  OnConsole(Shell& sh, corrik::ShellIO& io)
      : sh_(sh), in_(sh.In), out_(sh.Out), err_(sh.Err), terminal_(sh.Terminal), stdin_(sh.Stdin), pipeIn_(sh.pipeIn) {
    auto* buffered = dynamic_cast<duzevavad::BufferedReader*>(&io.stdinReader);
    if (buffered == nullptr) buffered = &own_.emplace(io.stdinReader, 4096);
    input = buffered;
    lines_.emplace(*buffered, io.stdoutWriter);
    sh.In = &*lines_;
    sh.Out = sh.Err = &io.stdoutWriter;
    sh.Terminal = nullptr;
  }
  ~OnConsole() {
    sh_.In = in_;
    sh_.Out = out_;
    sh_.Err = err_;
    sh_.Terminal = terminal_;
    sh_.Stdin = stdin_;
    sh_.pipeIn = pipeIn_;
  }
  OnConsole(const OnConsole&) = delete;
  OnConsole& operator=(const OnConsole&) = delete;

  duzevavad::BufferedReader* input = nullptr;

 private:
  Shell& sh_;
  LineReader* in_;
  Writer* out_;
  Writer* err_;
  Writer* terminal_;
  duzevavad::Reader* stdin_;
  duzevavad::BufferedReader* pipeIn_;
  std::optional<duzevavad::BufferedReader> own_;
  std::optional<ConsoleLines> lines_;
};

// Passes the editor's Ctrl-C (typed while a command runs, the terminal being raw) on to
// the interpreter as its own interrupt, so that a looping procedure or a long SEARCH run
// from the editor can be stopped instead of holding the unsaved text hostage. The flag is
// cleared again afterwards when it was raised here: the editor goes on.
class ForwardInterrupt {
 public:
  ForwardInterrupt(const std::atomic<bool>& from, Shell& to)
      : to_(to), watcher_([this, &from] {
          std::unique_lock<std::mutex> lock(mu_);
          while (!cv_.wait_for(lock, std::chrono::milliseconds(20), [this] { return finished_; })) {
            if (from.load() && !raised_) {
              raised_ = true;
              to_.interrupted.store(true);
            }
          }
        }) {}
  ~ForwardInterrupt() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      finished_ = true;
    }
    cv_.notify_all();
    watcher_.join();
    if (raised_) to_.interrupted.store(false);
  }
  ForwardInterrupt(const ForwardInterrupt&) = delete;
  ForwardInterrupt& operator=(const ForwardInterrupt&) = delete;

 private:
  Shell& to_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool finished_ = false;
  bool raised_ = false;
  std::thread watcher_;
};

// The editor's shell escapes: interpreter commands.
class ViShell final : public corrik::Shell {
 public:
  explicit ViShell(shell::Shell& sh) : sh_(sh) {}

  Result<void> Run(std::string_view command, corrik::ShellIO& io) override {
    {
      OnConsole on(sh_, io);
      ForwardInterrupt forward(io.interrupt, sh_);
      runSegment(sh_, sh_, command, on.input, &io.stdoutWriter);
    }
    if (sh_.status & 1) return {};
    char code[16];
    std::snprintf(code, sizeof code, "%08X", sh_.status);
    return Error(ErrStatus, std::string(trim(command)) + ": status %X" + code);
  }

  Result<void> Interactive(corrik::ShellIO& io) override {
    auto copy = sh_.clone();
    OnConsole on(*copy, io);
    copy->Stdin = copy->pipeIn = on.input;
    (void)io.stdoutWriter.Write(duzevavad::Format("%%DCL-S-SPAWNED, process %s_1 spawned\n", copy->User.c_str()));
    Result<void> result;
    while (!copy->done) {
      auto line = copy->In->ReadLine(copy->prompt);
      if (!line) {
        if (line.error().Is(ErrInterrupt) || line.error().Is(ErrCtrlZ)) continue;
        if (!line.error().Is(duzevavad::ErrEndOfInput)) result = line.error();
        break;
      }
      copy->Command(*line);
    }
    (void)io.stdoutWriter.Write(
        duzevavad::Format("%%DCL-S-RETURNED, control returned to process %s\n", copy->User.c_str()));
    return result;
  }

 private:
  static constexpr duzevavad::ErrorKind ErrStatus{"command failed"};
  shell::Shell& sh_;
};

}  // namespace

std::unique_ptr<corrik::Files> NewViFiles(Shell& sh) { return std::make_unique<ViFiles>(sh); }
std::unique_ptr<corrik::Shell> NewViShell(Shell& sh) { return std::make_unique<ViShell>(sh); }

void cmdVi(Shell& sh, const cli::Line* line, std::string_view) {
  sh.vi(line != nullptr && !line->params.empty() ? std::string_view(line->params[0]) : std::string_view());
}

void Shell::vi(std::string_view name) {
  auto* keys = dynamic_cast<KeyReader*>(In);
  if (keys == nullptr || Terminal == nullptr || Terminal != Out) return report(kNotCrt, {kNonAnsiCrt});

  std::string full;
  if (!name.empty()) {
    auto s = spec::Parse(name);
    if (!s || s->HasWild()) {
      return report(kBadSpec,
                    {"%VI-E-OPENIN, error opening " + std::string(name), "-RMS-F-SYN, file specification syntax error"});
    }
    full = fullSpec(*s);
    if (full.ends_with(";")) full.pop_back();
    if (!s->version.empty()) full += ";" + s->version;
  }

  vtscreen::Screen screen(
      keys->Input(), *Out,
      [keys]() -> std::optional<duzevavad::screen::Dims> {
        auto s = keys->Size();
        if (!s) return std::nullopt;
        return duzevavad::screen::Dims{s->first, s->second};
      },
      [keys] { return keys->Raw(); });
  ViFiles files(*this);
  ViShell shell(*this);
  auto editor = corrik::Editor::New(screen, files, &shell);
  if (!full.empty()) {
    if (auto opened = editor->Open(full); !opened) {
      if (interrupted.load()) {
        status = status::kAbort;
        return;
      }
      // The editor's text is "open NAME: reason"; the message gives the reason alone.
      std::string reason = opened.error().Text();
      if (std::string prefix = "open " + full + ": "; reason.starts_with(prefix)) reason.erase(0, prefix.size());
      return report(kOpenFailed, {"%VI-E-OPENIN, error opening " + full, "-RMS-E-PRV, " + reason});
    }
  }
  if (auto started = screen.Start(); !started)
    return report(kNotCrt, {kNonAnsiCrt, "-SYSTEM-F-IVDEVNAM, " + started.error().Text()});
  auto ran = editor->Run();
  (void)screen.Stop();
  if (!ran && !ran.error().Is(duzevavad::ErrEndOfInput))
    return report(kNotCrt, {"%VI-F-INPUT, the terminal failed: " + ran.error().Text()});
  status = status::kNormal;
}

}  // namespace korvane::shell

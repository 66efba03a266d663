// The session loop.
#include "korvane/session/session.h"

#include "korvane/shell/shell.h"
#include "korvane/spec/host_path.h"
#include "korvane/spec/spec.h"

namespace korvane::session {
namespace {

using duzevavad::Error;
using duzevavad::Result;

// The interpreter's line source over the line editor: the editor's special errors become
// the interpreter's own.
class Reader final : public shell::LineReader, public shell::KeyReader {
 public:
  Reader(lineedit::Editor& editor, std::function<std::optional<duzevavad::hollin::ConsoleSize>()> size)
      : editor_(editor), size_(std::move(size)) {}

  duzevavad::BufferedReader& Input() override { return editor_.Input(); }
  Result<std::function<void()>> Raw() override { return editor_.Raw(); }
  std::optional<std::pair<int, int>> Size() override {
    auto s = size_ ? size_() : std::nullopt;
    if (!s) return std::nullopt;
    return std::pair{s->columns, s->rows};
  }

  Result<std::string> ReadLine(std::string_view prompt) override {
    auto line = editor_.ReadLine(prompt);
    if (line) return line;
    if (line.error().Is(lineedit::ErrCtrlZ)) return Error(shell::ErrCtrlZ);
    if (line.error().Is(lineedit::ErrInterrupt)) {
      interruptShown = true;
      return Error(shell::ErrInterrupt);
    }
    return line.error();
  }

  // A read ended by Ctrl-C has shown so under its line and left the cursor on a new one.
  bool interruptShown = false;

 private:
  lineedit::Editor& editor_;
  std::function<std::optional<duzevavad::hollin::ConsoleSize>()> size_;
};

std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads one command line, joining continuation lines that end in "-". The history keeps
// the joined line in place of the first one. Returns the error of the first read.
Result<std::string> readCommand(shell::Shell& sh, Reader& reader, lineedit::Editor& editor) {
  // An IF block typed at the prompt and still open is shown as a continuation.
  bool inBlock = !sh.frames.front().ifs.empty();
  auto first = reader.ReadLine(inBlock ? "_" + sh.prompt : sh.prompt);
  if (!first) return first;
  std::string line = std::move(*first);
  size_t historySize = editor.History.size();
  bool continued = false;
  while (!trimEnd(line).empty() && trimEnd(line).back() == '-') {
    line.resize(trimEnd(line).size() - 1);
    auto more = reader.ReadLine("_" + sh.prompt);
    continued = true;
    if (!more) break;
    line += *more;
  }
  if (continued && historySize > 0) {
    editor.History.resize(historySize);
    editor.History.back() = line;
  }
  return line;
}

// The host file of the procedure named on the program's command line. A relative host
// path is taken from the default directory, so that the procedure knows where it lies
// (F$ENVIRONMENT("PROCEDURE")). After "@" the name may also be a file specification
// with the type .COM when none is given, as the @ command reads it. A file found neither
// way is given back as typed, for the message that it cannot be opened.
std::string procedureFile(shell::Shell& sh, std::string_view name) {
  bool atFile = name.starts_with('@');
  if (atFile) name.remove_prefix(1);
  const spec::PathStyle style = sh.mapper.Style();
  std::string path(name);
  if (!path.empty() && !spec::IsSeparator(path.front(), style) && spec::VolumeName(path, style).empty()) {
    path = spec::JoinPath(sh.mapper.defaultDir, path, style);
  }
  auto isFile = [&sh](const std::string& p) {
    auto info = sh.fs.Stat(p);
    return info && !info->isDir;
  };
  if (isFile(path)) return path;
  if (atFile) {
    auto parsed = spec::Parse(name);
    auto file = parsed ? sh.mapper.File(parsed->hasType ? *parsed : parsed->WithDefaults("", ".COM"))
                       : duzevavad::Result<std::string>(parsed.error());
    if (file && isFile(*file)) return *file;
  }
  return std::string(name);
}

}  // namespace

int Run(Streams io, const Options& opts) {
  Reader reader(io.editor, opts.Size);
  shell::Shell sh(io.out, io.err, reader, io.platform);
  if (!opts.Dir.empty()) sh.mapper.defaultDir = opts.Dir;
  // Bytes typed ahead of a command line sit in the editor's buffer: read through it.
  sh.Stdin = &io.editor.Input();
  sh.Interactive = io.inputIsConsole && !opts.HaveCommand && opts.Procedure.empty();
  if (io.inputIsConsole) {
    sh.Terminal = &io.out;
    auto size = opts.Size ? opts.Size() : std::nullopt;
    sh.Rows = size && size->rows >= 3 ? size->rows : 24;
  }
  sh.Highlight = opts.Highlight;
  // Only a person at a console has a history worth recalling.
  if (io.inputIsConsole) sh.Recall = [&io] { return io.editor.History; };

  // Ctrl-C sets the interpreter's flag directly: no thread waits for it.
  if (opts.Interrupts != nullptr) opts.Interrupts->Notify(&sh.interrupted);
  // A channel or an output that cannot be written at the end is a failure of the session.
  auto finish = [&](int code) {
    sh.CloseAll();
    sh.flushOutput();
    if (opts.Interrupts != nullptr) opts.Interrupts->Notify(nullptr);
    return code != 0 ? code : sh.ExitCode();
  };

  if (opts.HaveCommand) {
    sh.Command(opts.Command);
    return finish(sh.ExitCode());
  }
  if (!opts.Procedure.empty()) {
    sh.RunProcedure(procedureFile(sh, opts.Procedure), opts.Params);
    return finish(sh.ExitCode());
  }
  if (opts.Login || sh.Interactive) sh.Login();
  while (!sh.done) {
    auto line = readCommand(sh, reader, io.editor);
    if (!line) {
      const Error& e = line.error();
      // End of input, Ctrl-Z and Ctrl-C abandon an IF block typed at the prompt.
      if (e.Is(duzevavad::ErrEndOfInput)) {
        sh.frames.front().ifs.clear();
        if (sh.Interactive) sh.Command("LOGOUT");
        return finish(sh.ExitCode());
      }
      if (e.Is(shell::ErrCtrlZ) || e.Is(shell::ErrInterrupt)) {
        sh.frames.front().ifs.clear();
        continue;
      }
      (void)io.out.Flush();
      (void)io.err.Write("korvane: " + e.Text() + "\n");
      return finish(4);
    }
    reader.interruptShown = false;
    sh.Command(*line);
    // A command stopped by Ctrl-C may have stopped inside a line, where the terminal
    // echoed ^C: the prompt starts on a line of its own.
    if (sh.Interactive && sh.interrupted.load() && !reader.interruptShown) (void)io.out.Write("\n");
    (void)io.out.Flush();
  }
  return finish(sh.ExitCode());
}

}  // namespace korvane::session

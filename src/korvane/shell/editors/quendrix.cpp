// QUENDRIX and EDIT/QUENDRIX: the menu editor on the interpreter's terminal, with files
// named as the host names them and the settings file under the home directory.
#include "duzevavad/hollin/paths.h"
#include "duzevavad/term/term_screen.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"
#include "korvane/shell/shell.h"
#include "korvane/spec/host_path.h"
#include "korvane/spec/spec.h"
#include "quendrix/host/adapters.h"

namespace korvane::shell {

namespace {

constexpr uint32_t kNonAnsiCrt = 0x10000002;
constexpr uint32_t kEditFail = 0x1001C04A;

void nonAnsiCrt(Shell& sh) { sh.report(kNonAnsiCrt, {"%QUENDRIX-E-NONANSICRT, SYS$INPUT must be supported CRT"}); }

// The full-screen terminal of the process.
duzevavad::Result<std::unique_ptr<duzevavad::screen::Terminal>> editScreen() {
  auto s = duzevavad::term::Open();
  if (!s) return s.error();
  return std::unique_ptr<duzevavad::screen::Terminal>(std::move(*s));
}

}  // namespace

std::string editPath(std::string_view defaultDir, std::string_view name, bool windows) {
  const spec::PathStyle style = windows ? spec::PathStyle::Windows : spec::PathStyle::Slash;
  const bool absolute = !name.empty() && (spec::IsSeparator(name.front(), style) || !spec::VolumeName(name, style).empty());
  return absolute ? spec::CleanPath(name, style) : spec::JoinPath(defaultDir, name, style);
}

std::string editName(std::string_view storePath, bool windows) {
  return windows ? duzevavad::hollin::WindowsHostPath(storePath) : std::string(storePath);
}

void Shell::quendrix(std::string_view name) {
  if (Terminal == nullptr || Out != Terminal) return nonAnsiCrt(*this);
  std::string file;
  if (!name.empty()) {
    auto s = spec::Parse(name);
    if (!s || s->HasWild()) {
      return report(status::kSyntax, {"%QUENDRIX-E-OPENIN, error opening " + std::string(name),
                                      "-RMS-F-SYN, file specification syntax error"});
    }
    auto path = mapper.File(*s);
    if (!path) {
      return report(status::kSyntax, {"%QUENDRIX-E-OPENIN, error opening " + fullSpec(*s),
                                      "-RMS-F-DEV, error in device name or inappropriate device type for operation"});
    }
    file = *path;
    // The editor reads its file whole with the terminal already raw, where Ctrl-C is a
    // key that nothing reads yet: a device or a pipe, which may never end (the zero
    // device), is refused before the screen opens.
    namespace hollin = duzevavad::hollin;
    constexpr hollin::FileMode kNoFile =
        hollin::kModeDevice | hollin::kModeCharDevice | hollin::kModeNamedPipe | hollin::kModeSocket;
    if (auto info = fs.Stat(file); info && (info->mode & kNoFile) != 0) {
      return report(status::kPrivilege, {"%QUENDRIX-E-OPENIN, error opening " + fullSpec(*s),
                                         "-RMS-E-PRV, a device or a pipe is not a file to edit"});
    }
  }
  const bool windows = mapper.windows;
  quendrix::host::EditFiles files(fs.files());
  files.path = [this, windows](std::string_view n) -> duzevavad::Result<std::string> {
    return fs.Name(editPath(mapper.defaultDir, n, windows));
  };
  files.name = [windows](std::string_view p) { return editName(p, windows); };
  // Saved as COPY and the vi editor write: beside the file, then renamed over it.
  files.write = [this](const std::string& storePath, const duzevavad::WriterFill& fill) -> duzevavad::Result<void> {
    auto staged = Staged::Open(*this, duzevavad::hollin::HostPath(storePath), 0666);
    if (!staged) return staged.error();
    if (auto w = fill(**staged); !w) return w.error();
    return (*staged)->Commit();
  };
  // Only HOME is answered, from the interpreter's own home directory.
  std::string configName = quendrix::host::EditConfigName([this](std::string_view var) {
    return var == "HOME" && !home.empty() ? fs.Name(home) : std::string();
  });
  std::optional<quendrix::host::EditConfig> config;
  if (!configName.empty()) config.emplace(fs.files(), configName);
  quendrix::host::Host host;
  host.second = editScreen;
  flushOutput();
  auto ran = quendrix::host::RunEdit(host, &files, config ? &*config : nullptr, {}, file);
  if (!ran && ran.error().Is(quendrix::host::ErrNoTerminal)) return nonAnsiCrt(*this);
  if (!ran) return report(kEditFail, {"%QUENDRIX-E-EDITFAIL, Quendrix failed", "-RMS-E-PRV, " + ran.error().Text()});
  status = status::kNormal;
}

void cmdQuendrix(Shell& sh, const cli::Line* line, std::string_view) {
  sh.quendrix(line->params.empty() ? std::string_view() : std::string_view(line->params[0]));
}

}  // namespace korvane::shell

// EDIT: the vi editor with /VI, the menu editor with /QUENDRIX, otherwise the host's own
// editor named by EDITOR or VISUAL, run on the file's host path.
#include "duzevavad/hollin/files.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/shell.h"
#include "korvane/spec/spec.h"

namespace korvane::shell {

namespace {

// The value of a variable of the environment host programs get; "" when unset.
std::string hostVariable(Shell& sh, std::string_view name) {
  if (sh.osHost) return sh.host().Getenv(std::string(name)).value_or("");
  std::string prefix = std::string(name) + "=";
  for (const std::string& entry : sh.hostEnv)
    if (entry.starts_with(prefix)) return entry.substr(prefix.size());
  return "";
}

}  // namespace

std::string defaultEditor(bool windows) { return windows ? "notepad" : "vi"; }

void cmdEdit(Shell& sh, const cli::Line* line, std::string_view) {
  if (line->params.empty() || line->params[0].empty()) {
    return sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
  }
  const std::string& param = line->params[0];
  if (line->Has("VI")) return sh.vi(param);
  if (line->Has("QUENDRIX")) return sh.quendrix(param);
  auto s = spec::Parse(param);
  if (!s) {
    return sh.report(status::kSyntax,
                     {"%EDIT-E-OPENIN, error opening " + param, "-RMS-F-SYN, file specification syntax error"});
  }
  auto path = sh.mapper.File(*s);
  if (!path) {
    return sh.report(status::kBadDevice,
                     {"%EDIT-E-OPENIN, error opening " + sh.fullSpec(*s),
                      "-RMS-F-DEV, error in device name or inappropriate device type for operation"});
  }
  std::string editor = hostVariable(sh, "EDITOR");
  if (editor.empty()) editor = hostVariable(sh, "VISUAL");
  if (editor.empty()) editor = defaultEditor(sh.mapper.windows);
  std::vector<std::string> args = hostArgs(editor, false);
  auto program = args.empty() ? duzevavad::Result<std::string>(duzevavad::Error(duzevavad::hollin::ErrNotExist))
                              : lookPath(sh, args[0]);
  if (!program) {
    return sh.report(status::kFileNotFound,
                     {"%DCL-W-ACTIMAGE, error activating image " + editor, "-CLI-E-IMAGEFNF, image file not found"});
  }
  args.erase(args.begin());
  args.push_back(*path);
  runProgram(sh, *program, args);
}

}  // namespace korvane::shell

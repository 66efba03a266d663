// Running host programs: RUN, SPAWN, MCR, foreign commands and words that are no verb,
// how a program is found and its argument vector built, and how its exit code becomes
// the status. Arguments always reach a program as a vector; only SPAWN with a command
// hands text to the host's command shell, whose job that is.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "duzevavad/hollin/login_shell.h"
#include "duzevavad/hollin/paths.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/lines.h"
#include "korvane/shell/system/authorize.h"

namespace korvane::shell {

namespace hollin = duzevavad::hollin;
using duzevavad::Error;
using duzevavad::Result;

namespace {

// A program that ended with a code other than 0, and a program that could not be
// started: error severity, message shown.
constexpr uint32_t kProgramFailed = 0x10000002;
// MCR of an image that SYS$SYSTEM does not hold.
constexpr uint32_t kMcrImageNotFound = 0x100388B2;

// How long a program may take to end by itself after a Ctrl-C before it is asked to.
constexpr auto kInterruptGrace = std::chrono::milliseconds(200);
constexpr auto kInterruptPoll = std::chrono::milliseconds(20);

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The image names the interpreter answers itself when the host has no such program:
// a specification whose name is tool, whose type is absent or .EXE and whose device is
// absent or SYS$SYSTEM, all in any case.
bool isTool(std::string_view name, std::string_view tool) {
  auto s = spec::Parse(name);
  if (!s) return false;
  if (cli::Upper(s->name) != tool) return false;
  if (s->hasType && cli::Upper(s->type) != ".EXE") return false;
  return s->device.empty() || s->device == "SYS$SYSTEM";
}

void runMime(Shell& sh, std::string_view) { mimeUtility(sh); }
void runAuthorize(Shell& sh, std::string_view rest) { authorize(sh, rest); }

// A plain program name is searched along PATH; anything with brackets, angle brackets
// or a colon other than a drive letter's is a file specification.
bool plainName(std::string_view name) {
  if (name.find_first_of("[]<>") != std::string_view::npos) return false;
  size_t colon = name.find(':');
  return colon == std::string_view::npos || colon == 1;
}

// The entries of a PATH value (":" between them), in shell-path form.
std::vector<std::string> pathDirs(std::string_view list) {
  std::vector<std::string> dirs;
  while (!list.empty()) {
    size_t colon = list.find(':');
    dirs.emplace_back(list.substr(0, colon));
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return dirs;
}

// The status of a program that ended with code.
uint32_t exitStatus(int code) {
  if (code == 0) return status::kNormal;
  return (static_cast<uint32_t>(code) & 0xFFFF) * 8 + kProgramFailed;
}

void activationFailed(Shell& sh, const std::string& path, const Error& err) {
  sh.report(kProgramFailed, {"%DCL-E-ACTIMAGE, error activating image " + path, "-RMS-E-FNF, " + err.Text()});
}

void imageNotFound(Shell& sh, std::string_view name) {
  sh.report(status::kFileNotFound,
            {"%DCL-W-ACTIMAGE, error activating image " + std::string(name), "-CLI-E-IMAGEFNF, image file not found"});
}

// Waits for a started program. A Ctrl-C meanwhile (the interrupt flag) reaches a
// program on the interpreter's console by itself; one that is still running a moment
// later, or any program when there is no console, is asked to stop, and ended at a
// second Ctrl-C. A program that chose to live on at a console (a shell, an editor) is
// left alone. The flag stays set for the procedure stepper.
Result<int> waitFor(Shell& sh, hollin::Process& proc) {
  std::mutex mu;
  std::condition_variable cv;
  bool finished = false;
  bool seen = false;
  const bool console = sh.Terminal != nullptr;
  std::thread watcher([&] {
    std::unique_lock<std::mutex> lock(mu);
    int requests = 0;
    while (!cv.wait_for(lock, kInterruptPoll, [&] { return finished; })) {
      if (!sh.interrupted.exchange(false)) continue;
      seen = true;
      if (requests == 0 && cv.wait_for(lock, kInterruptGrace, [&] { return finished; })) break;
      if (console) continue;
      // The first request asks politely; where the host cannot ask, or at the second, the
      // program is ended.
      if (requests++ == 0 && proc.Interrupt()) continue;
      (void)proc.Kill();
    }
  });
  Result<int> code = proc.Wait();
  {
    std::lock_guard<std::mutex> lock(mu);
    finished = true;
  }
  cv.notify_all();
  watcher.join();
  if (seen) sh.interrupted.store(true);
  return code;
}

}  // namespace

std::string_view skipQualifiers(std::string_view text) {
  text = trim(text);
  while (!text.empty() && text.front() == '/') {
    size_t end = 1;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '/') ++end;
    text = trim(text.substr(end));
  }
  return text;
}

std::vector<std::string> hostArgs(std::string_view text, bool fold) {
  std::vector<std::string> args;
  std::string arg;
  bool inArg = false;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      // Inside quotes two quotes in a row stand for one.
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        arg += '"';
        ++i;
        continue;
      }
      quoted = !quoted;
      inArg = true;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArg) args.push_back(std::move(arg));
      arg.clear();
      inArg = false;
      continue;
    }
    if (!quoted && fold && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    arg += c;
    inArg = true;
  }
  if (inArg) args.push_back(std::move(arg));
  return args;
}

Result<std::string> lookPath(Shell& sh, std::string_view name) {
  // A relative path is meant from the default directory, not from wherever the
  // interpreter process happens to stand.
  spec::PathStyle style = sh.mapper.Style();
  bool hasDir = name.find('/') != std::string_view::npos ||
                (sh.mapper.windows && name.find_first_of("\\:") != std::string_view::npos);
  std::string target(name);
  if (hasDir && !spec::IsSeparator(name.front(), style) && spec::VolumeName(name, style).empty()) {
    target = spec::JoinPath(sh.mapper.defaultDir, name, style);
  }
  if (sh.osHost) {
    auto found = hollin::HostLookPath(target);
    if (!found) return found.error();
    return hollin::HostPath(*found);
  }
  std::vector<std::string> dirs;
  for (const std::string& entry : sh.hostEnv) {
    if (entry.size() >= 5 && cli::Upper(entry.substr(0, 5)) == "PATH=") {
      dirs = pathDirs(std::string_view(entry).substr(5));
    }
  }
  auto found = sh.procs().LookPath(hasDir ? hollin::ShellPath(target) : target, dirs);
  if (!found) return found.error();
  return hollin::HostPath(*found);
}

Result<std::string> hostProgram(Shell& sh, std::string_view name) {
  if (plainName(name)) return lookPath(sh, name);
  auto s = spec::Parse(name);
  if (!s) return s.error();
  auto path = sh.mapper.File(*s);
  if (!path) return path.error();
  auto info = sh.fs.Stat(*path);
  if (info || s->hasType) {
    if (!info) return info.error();
    return *path;
  }
  // A program named without a type ($SYS$DISK:[]PROG) is also looked for with the type
  // programs have: .EXE, and on Windows each of the host's executable suffixes.
  std::vector<std::string> types = {".EXE"};
  if (sh.mapper.windows) {
    std::string suffixes = sh.host().Getenv("PATHEXT").value_or(".COM;.EXE;.BAT;.CMD");
    for (size_t start = 0; start <= suffixes.size();) {
      size_t end = std::min(suffixes.find(';', start), suffixes.size());
      std::string type = suffixes.substr(start, end - start);
      if (type.size() > 1 && type.front() == '.' && cli::Upper(type) != ".EXE") types.push_back(std::move(type));
      start = end + 1;
    }
  }
  for (const std::string& type : types) {
    auto typed = sh.mapper.File(s->WithDefaults("", type));
    if (typed && sh.fs.Stat(*typed)) return *typed;
  }
  return info.error();
}

void runProgram(Shell& sh, const std::string& path, const std::vector<std::string>& args) {
  hollin::Cmd cmd;
  cmd.Path = hollin::ShellPath(path);
  cmd.Args.reserve(args.size() + 1);
  cmd.Args.push_back(path);
  cmd.Args.insert(cmd.Args.end(), args.begin(), args.end());
  cmd.Dir = hollin::ShellPath(sh.mapper.defaultDir);
  if (!sh.osHost) cmd.Env = sh.hostEnv;
  // Input of a PIPE segment is pumped in, and so are the data lines that follow the
  // command in a procedure (a program's answers); otherwise the program has the
  // interpreter's own standard input, so that a console stays one and no command line is
  // read away.
  std::unique_ptr<duzevavad::Reader> data = procedureData(sh);
  if (sh.pipeIn != nullptr && sh.Stdin != nullptr) cmd.Stdin = hollin::InStream::From(*sh.Stdin);
  else if (data != nullptr) cmd.Stdin = hollin::InStream::From(*data);
  else cmd.Stdin = hollin::InStream::Inherit();
  cmd.Stdout = sh.Out == sh.hostOut ? hollin::OutStream::Inherit() : hollin::OutStream::To(*sh.Out);
  cmd.Stderr = sh.Err == sh.hostErr ? hollin::OutStream::Inherit() : hollin::OutStream::To(*sh.Err);
  cmd.Foreground = true;
  (void)sh.Out->Flush();
  (void)sh.Err->Flush();

  auto proc = sh.procs().Start(cmd);
  if (!proc) return activationFailed(sh, path, proc.error());
  Result<int> code = waitFor(sh, **proc);
  if (auto* owner = dynamic_cast<hollin::TerminalOwner*>(&sh.procs())) owner->TakeTerminal();
  if (!code) return activationFailed(sh, path, code.error());
  int exitCode = *code;
  if (auto* detail = dynamic_cast<hollin::ExitDetail*>(proc->get())) {
    exitCode = detail->ExitCode();
    if (detail->Interrupted() && sh.frames.size() > 1) sh.interrupted.store(true);
  }
  sh.status = exitStatus(exitCode);
}

void foreign(Shell& sh, std::string_view program, std::string_view rest) {
  auto path = hostProgram(sh, program);
  // Programs are usually spelled in lower case on hosts whose names keep case, while a
  // symbol like LS :== $ls holds the name upper-cased.
  if (!path && plainName(program) && lower(program) != program) path = hostProgram(sh, lower(program));
  if (!path) {
    if (isTool(program, "MIME")) return runMime(sh, rest);
    if (isTool(program, "AUTHORIZE")) return runAuthorize(sh, rest);
    return imageNotFound(sh, program);
  }
  runProgram(sh, *path, hostArgs(rest, !sh.extended));
}

bool hostCommand(Shell& sh, std::string_view word, std::string_view rest) {
  if (word.empty() || word.find_first_of("[]<>:") != std::string_view::npos) return false;
  auto path = lookPath(sh, word);
  if (!path) path = lookPath(sh, lower(word));
  if (!path) return false;
  runProgram(sh, *path, hostArgs(rest, !sh.extended));
  return true;
}

HostShell hostShell(Shell& sh) {
  if (sh.mapper.windows) {
    std::string comspec = sh.host().Getenv("ComSpec").value_or("");
    if (comspec.empty()) {
      auto found = lookPath(sh, "cmd.exe");
      comspec = found ? *found : "cmd.exe";
    }
    return {comspec, "/c"};
  }
  std::string login = hollin::LoginShell();
  return {login.empty() ? "/bin/sh" : login, "-c"};
}

// RUN file [arguments]
void cmdRun(Shell& sh, const cli::Line* line, std::string_view) {
  const auto& p = line->params;
  if (p.empty() || p[0].empty()) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  auto path = hostProgram(sh, p[0]);
  if (!path) path = hostProgram(sh, p[0] + ".exe");
  if (!path) {
    if (isTool(p[0], "AUTHORIZE")) return runAuthorize(sh, "");
    return imageNotFound(sh, p[0]);
  }
  runProgram(sh, *path, std::vector<std::string>(p.begin() + 1, p.end()));
}

// SPAWN [/qualifiers] [command]
void cmdSpawn(Shell& sh, const cli::Line*, std::string_view rest) {
  std::string_view command = skipQualifiers(rest);
  HostShell shell = hostShell(sh);
  if (command.empty()) return runProgram(sh, shell.path, {});
  runProgram(sh, shell.path, {shell.commandSwitch, std::string(command)});
}

// MCR image [command text]
void cmdMcr(Shell& sh, const cli::Line*, std::string_view rest) {
  SplitWord sw = splitWord(rest);
  if (sw.word.empty()) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  std::string image = cli::Upper(sw.word);
  std::string file = image.find('.') == std::string::npos ? image + ".EXE" : image;
  std::string specText = "SYS$SYSTEM:" + file;
  if (hostProgram(sh, specText) || isTool(specText, "MIME") || isTool(specText, "AUTHORIZE")) {
    return foreign(sh, specText, sw.rest);
  }
  sh.report(kMcrImageNotFound, {"%DCL-W-ACTIMAGE, error activating image " + image,
                                "-CLI-E-IMAGEFNF, image file not found " + specText + ";"});
}

}  // namespace korvane::shell

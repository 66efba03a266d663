// Starting programs on Windows with CreateProcessW. A Windows program receives one
// command line and splits it itself; cmdline.h writes the line so that the split gives
// back the argument vector exactly (batch files and cmd.exe read it their own way and
// get lines of their own).
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "duzevavad/hollin/cmdline.h"
#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/paths.h"
#include "duzevavad/hollin/process.h"
#include "duzevavad/hollin/pumped_process.h"
#include "duzevavad/hollin/windows/wide.h"

namespace duzevavad::hollin {

const ErrorKind ErrExecutableNotFound{"executable file not found in %PATH%"};

namespace {

Error processError(std::string_view op, std::string_view what, DWORD code) {
  return Error(ErrProcess, std::string(op) + " " + std::string(what) + ": " + SystemMessage(code));
}

std::optional<std::wstring> getenvWide(const wchar_t* name) {
  DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring value(n, L'\0');
  n = GetEnvironmentVariableW(name, value.data(), n);
  value.resize(n);
  return value;
}

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

void closeHandle(HANDLE& h) {
  if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  h = nullptr;
}

class WindowsProcess final : public PumpedProcess {
 public:
  explicit WindowsProcess(HANDLE process) : process_(process) {}

  ~WindowsProcess() override {
    if (!result_) {
      (void)Kill();
      (void)Wait();
    }
    CloseHandle(process_);
  }

  // Starts the helper threads of the pumped streams; they own and close the handles.
  void StartPumps(HANDLE in, Reader* reader, HANDLE out, Writer* outWriter, HANDLE err, Writer* errWriter) {
    if (in != nullptr) pumps_.emplace_back([this, in, reader] { pumpIn(in, *reader); });
    if (out != nullptr) pumps_.emplace_back([this, out, outWriter] { pumpOut(out, *outWriter); });
    if (err != nullptr) pumps_.emplace_back([this, err, errWriter] { pumpOut(err, *errWriter); });
  }

  // Windows has no signal to ask a program to stop; Ctrl-C typed at the console reaches
  // programs that share it by itself.
  Result<void> Interrupt() override { return Error(ErrNoInterrupt); }

  Result<void> Kill() override {
    if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) {
      return Error(ErrProcess, "kill: process already finished");
    }
    if (!TerminateProcess(process_, 1)) return processError("kill", "process", GetLastError());
    return {};
  }

  Result<int> Wait() override {
    if (result_) return *result_;
    Result<int> result = Error(ErrProcess);
    if (WaitForSingleObject(process_, INFINITE) == WAIT_FAILED) {
      result = processError("wait", "process", GetLastError());
    } else {
      DWORD code = 0;
      if (GetExitCodeProcess(process_, &code)) {
        code_ = static_cast<int>(code);
        result = code_ & 0xff;
      } else {
        result = 1;  // no state
      }
    }
    return finish(result);
  }

 private:
  // Copies the reader into the program's input until the reader ends or the program
  // stops reading.
  void pumpIn(HANDLE h, Reader& in) {
    char buf[32 * 1024];
    for (;;) {
      auto n = in.Read(buf, sizeof buf);
      if (!n) {
        notePumpError(n.error());
        break;
      }
      if (*n == 0) break;
      size_t done = 0;
      bool closed = false;
      while (done < *n) {
        DWORD wrote = 0;
        if (!WriteFile(h, buf + done, static_cast<DWORD>(*n - done), &wrote, nullptr)) {
          DWORD code = GetLastError();
          if (code != ERROR_NO_DATA && code != ERROR_BROKEN_PIPE) notePumpError(processError("write", "standard input", code));
          closed = true;
          break;
        }
        done += wrote;
      }
      if (closed) break;
    }
    CloseHandle(h);
  }

  // Copies the program's output to the writer until the pipe ends; after a failed write
  // the rest is read and dropped so that the program never blocks.
  void pumpOut(HANDLE h, Writer& out) {
    char buf[32 * 1024];
    bool failed = false;
    for (;;) {
      DWORD n = 0;
      if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
        DWORD code = GetLastError();
        if (code != ERROR_BROKEN_PIPE && code != ERROR_HANDLE_EOF) notePumpError(processError("read", "program output", code));
        break;
      }
      if (n == 0) break;
      if (failed) continue;
      std::lock_guard<std::mutex> lock(writeMu_);
      if (auto w = out.Write(std::string_view(buf, n)); !w) {
        notePumpError(w.error());
        failed = true;
      }
    }
    CloseHandle(h);
  }

  HANDLE process_;
};

// The handles of one start: the child's ends (inheritable) and this process's ends of
// the pipes. Whatever is still held is closed at the end.
struct Plumbing {
  HANDLE childIn = nullptr, parentIn = nullptr;
  HANDLE childOut = nullptr, parentOut = nullptr;
  HANDLE childErr = nullptr, parentErr = nullptr;
  ~Plumbing() {
    for (HANDLE* h : {&childIn, &parentIn, &childOut, &parentOut, &childErr, &parentErr}) closeHandle(*h);
  }
};

SECURITY_ATTRIBUTES inheritable() {
  SECURITY_ATTRIBUTES sa{};
  sa.nLength = sizeof sa;
  sa.bInheritHandle = TRUE;
  return sa;
}

Result<HANDLE> nulDevice(bool write) {
  SECURITY_ATTRIBUTES sa = inheritable();
  HANDLE h = CreateFileW(L"NUL", write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return processError("open", "NUL", GetLastError());
  return h;
}

// An inheritable copy of one of this process's standard handles; the null device when
// there is none (a program without a console).
Result<HANDLE> ownStream(DWORD which, bool write) {
  HANDLE own = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (own == nullptr || own == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    return nulDevice(write);
  }
  return copy;
}

// A pipe whose child end is inheritable and whose parent end is not.
Result<void> makePipe(HANDLE& childEnd, HANDLE& parentEnd, bool childReads) {
  SECURITY_ATTRIBUTES sa = inheritable();
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return processError("pipe", "for a program", GetLastError());
  childEnd = childReads ? readEnd : writeEnd;
  parentEnd = childReads ? writeEnd : readEnd;
  SetHandleInformation(parentEnd, HANDLE_FLAG_INHERIT, 0);
  return {};
}

Result<void> plumbInput(Plumbing& pl, const InStream& in) {
  switch (in.kind()) {
    case InStream::Kind::Inherit: {
      auto h = ownStream(STD_INPUT_HANDLE, false);
      if (!h) return h.error();
      pl.childIn = *h;
      return {};
    }
    case InStream::Kind::Empty: {
      auto h = nulDevice(false);
      if (!h) return h.error();
      pl.childIn = *h;
      return {};
    }
    case InStream::Kind::Pump: return makePipe(pl.childIn, pl.parentIn, true);
  }
  return {};
}

Result<void> plumbOutput(const OutStream& out, DWORD which, HANDLE& childEnd, HANDLE& parentEnd) {
  switch (out.kind()) {
    case OutStream::Kind::Inherit: {
      auto h = ownStream(which, true);
      if (!h) return h.error();
      childEnd = *h;
      return {};
    }
    case OutStream::Kind::Discard: {
      auto h = nulDevice(true);
      if (!h) return h.error();
      childEnd = *h;
      return {};
    }
    case OutStream::Kind::Pump: return makePipe(childEnd, parentEnd, false);
  }
  return {};
}

// The environment block: "name=value" entries, each ended by a NUL, and one more NUL.
std::wstring environmentBlock(const std::vector<std::string>& env) {
  std::wstring block;
  for (const std::string& entry : WindowsHostEnv(env)) {
    block += Widen(entry);
    block += L'\0';
  }
  if (block.empty()) block += L'\0';
  block += L'\0';
  return block;
}

// The command shell that runs batch files: ComSpec, else cmd.exe of the system folder.
std::wstring commandShell() {
  if (auto spec = getenvWide(L"ComSpec"); spec && !spec->empty()) return *spec;
  wchar_t dir[MAX_PATH];
  UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  return std::wstring(dir, n) + L"\\cmd.exe";
}

Result<std::unique_ptr<Process>> startProcess(const Cmd& cmd) {
  // The host reads these only up to a NUL: another program or directory would be used.
  // (The command line builders refuse arguments that hold one.)
  if (cmd.Path.find('\0') != std::string::npos || cmd.Dir.find('\0') != std::string::npos) {
    return Error(ErrProcess, "start " + PrintableText(cmd.Path) +
                                 ": a program name or directory cannot hold a NUL character");
  }
  std::string path = HostPath(cmd.Path);
  std::vector<std::string> args = cmd.Args;
  if (args.empty()) args.push_back(path);

  std::string base = lower(SlashBase(WindowsShellPath(path)));
  std::wstring application = Widen(path);
  Result<std::string> line = Error(ErrProcess);
  if (base.ends_with(".bat") || base.ends_with(".cmd")) {
    application = commandShell();
    line = WindowsBatchCommandLine(path, args);
  } else if (base == "cmd.exe") {
    line = WindowsShellCommandLine(args);
  } else {
    line = WindowsCommandLine(args);
  }
  if (!line) return line.error();
  std::wstring commandLine = Widen(*line);

  Plumbing pl;
  if (auto r = plumbInput(pl, cmd.Stdin); !r) return r.error();
  if (auto r = plumbOutput(cmd.Stdout, STD_OUTPUT_HANDLE, pl.childOut, pl.parentOut); !r) return r.error();
  bool shared = cmd.Stdout.kind() == OutStream::Kind::Pump && cmd.Stderr.kind() == OutStream::Kind::Pump &&
                cmd.Stdout.writer() == cmd.Stderr.writer();
  if (!shared) {
    if (auto r = plumbOutput(cmd.Stderr, STD_ERROR_HANDLE, pl.childErr, pl.parentErr); !r) return r.error();
  }
  HANDLE childErr = shared ? pl.childOut : pl.childErr;

  // Only these handles reach the program, so that pipes of programs started at the same
  // time from other threads are not held open by this one.
  std::vector<HANDLE> handles = {pl.childIn, pl.childOut};
  if (!shared) handles.push_back(pl.childErr);
  SIZE_T attrSize = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &attrSize);
  std::vector<char> attrBuf(attrSize);
  auto* attrs = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attrBuf.data());
  if (!InitializeProcThreadAttributeList(attrs, 1, 0, &attrSize)) {
    return processError("start", path, GetLastError());
  }
  UpdateProcThreadAttribute(attrs, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                            handles.size() * sizeof(HANDLE), nullptr, nullptr);

  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = pl.childIn;
  si.StartupInfo.hStdOutput = pl.childOut;
  si.StartupInfo.hStdError = childErr;
  si.lpAttributeList = attrs;

  std::wstring envBlock;
  if (cmd.Env) envBlock = environmentBlock(*cmd.Env);
  std::wstring dir = Widen(HostPath(cmd.Dir));
  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                           CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
                           cmd.Env ? envBlock.data() : nullptr, dir.empty() ? nullptr : dir.c_str(),
                           &si.StartupInfo, &pi);
  DWORD code = GetLastError();
  DeleteProcThreadAttributeList(attrs);
  if (!ok) {
    // A working directory that went away fails the start with words about the program;
    // say which directory it is.
    DWORD attrs = dir.empty() ? 0 : GetFileAttributesW(dir.c_str());
    if (!dir.empty() && (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0)) {
      return processError("chdir", PrintableText(HostPath(cmd.Dir)) + " (the working directory)", code);
    }
    return processError("start", path, code);
  }
  CloseHandle(pi.hThread);

  closeHandle(pl.childIn);
  closeHandle(pl.childOut);
  closeHandle(pl.childErr);
  auto proc = std::make_unique<WindowsProcess>(pi.hProcess);
  proc->StartPumps(pl.parentIn, cmd.Stdin.reader(), pl.parentOut, cmd.Stdout.writer(), pl.parentErr,
                   cmd.Stderr.writer());
  pl.parentIn = pl.parentOut = pl.parentErr = nullptr;
  return std::unique_ptr<Process>(std::move(proc));
}

bool isFile(const std::string& shellPath) {
  DWORD attrs = GetFileAttributesW(Widen(HostPath(shellPath)).c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The empty extension, then those of PATHEXT in lower case.
std::vector<std::string> programExtensions() {
  auto pathext = getenvWide(L"PATHEXT");
  std::string list = pathext && !pathext->empty() ? lower(Narrow(*pathext)) : ".com;.exe;.bat;.cmd";
  std::vector<std::string> out = {""};
  size_t at = 0;
  while (at <= list.size()) {
    size_t semi = list.find(';', at);
    if (semi == std::string::npos) semi = list.size();
    if (semi > at) out.push_back(list.substr(at, semi - at));
    at = semi + 1;
  }
  return out;
}

class WindowsProcesses final : public Processes {
 public:
  Result<std::string> LookPath(std::string_view name, const std::vector<std::string>& dirs) override {
    return FindProgram(name, dirs, programExtensions(), isFile);
  }

  // Process groups are a POSIX notion: Group is not used, so the one try serves both.
  Result<std::unique_ptr<Process>> Start(const Cmd& cmd) override { return startProcess(cmd); }
};

}  // namespace

std::unique_ptr<Processes> OSProcesses() { return std::make_unique<WindowsProcesses>(); }

Result<std::string> HostLookPath(std::string_view name) {
  std::vector<std::string> exts = programExtensions();
  if (name.find_first_of(":\\/") != std::string_view::npos) {
    std::string path = WindowsShellPath(name);
    for (const std::string& ext : exts) {
      if (isFile(path + ext)) return path + ext;
    }
    return Wrap(ErrExecutableNotFound, name);
  }
  std::vector<std::string> dirs;
  std::string list = Narrow(getenvWide(L"PATH").value_or(L""));
  size_t at = 0;
  while (at < list.size()) {
    size_t semi = list.find(';', at);
    if (semi == std::string::npos) semi = list.size();
    std::string dir = WindowsShellPath(list.substr(at, semi - at));
    if (dir.starts_with('/')) dirs.push_back(std::move(dir));
    at = semi + 1;
  }
  return FindProgram(name, dirs, exts, isFile);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int n = 0;
  wchar_t** wargv = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wargv == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(Narrow(wargv[i]));
  LocalFree(wargv);
  return out;
}

}  // namespace duzevavad::hollin

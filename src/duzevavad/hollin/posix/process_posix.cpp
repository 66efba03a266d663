// Starting programs on POSIX systems with posix_spawn: the argument vector goes to
// the program as it is, no shell is involved.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/paths.h"
#include "duzevavad/hollin/process.h"
#include "duzevavad/hollin/pumped_process.h"

extern char** environ;

namespace duzevavad::hollin {

const ErrorKind ErrExecutableNotFound{"executable file not found in $PATH"};

namespace {

std::string causeOf(int err) { return std::generic_category().message(err); }

Error processError(std::string_view op, std::string_view what, int err) {
  return Error(ErrProcess, std::string(op) + " " + std::string(what) + ": " + causeOf(err));
}

// Closes a descriptor once, when it is still open.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Writes everything; false when the reader of the pipe went away or on another error
// (errno tells which).
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

class PosixProcess final : public PumpedProcess {
 public:
  explicit PosixProcess(pid_t pid) : pid_(pid) {}

  ~PosixProcess() override {
    if (!result_) {
      (void)Kill();
      (void)Wait();
    }
  }

  pid_t pid() const { return pid_; }

  // Starts the helper threads of the pumped streams. The descriptors are the parent's
  // ends; the threads own and close them.
  void StartPumps(int inFd, Reader* in, int outFd, Writer* out, int errFd, Writer* err) {
    if (inFd >= 0) pumps_.emplace_back([this, inFd, in] { pumpIn(inFd, *in); });
    if (outFd >= 0) pumps_.emplace_back([this, outFd, out] { pumpOut(outFd, *out); });
    if (errFd >= 0) pumps_.emplace_back([this, errFd, err] { pumpOut(errFd, *err); });
  }

  Result<void> Interrupt() override { return signal(SIGINT); }
  Result<void> Kill() override { return signal(SIGKILL); }

  Result<int> Wait() override {
    if (result_) return *result_;
    // Wait for the end without reaping, so that a signal sent meanwhile from another
    // thread can never reach a process that took over the number.
    siginfo_t info{};
    int r;
    do {
      r = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    } while (r != 0 && errno == EINTR);
    Result<int> result = Error(ErrProcess);
    {
      std::lock_guard<std::mutex> lock(mu_);
      int status = 0;
      pid_t done;
      do {
        done = ::waitpid(pid_, &status, 0);
      } while (done < 0 && errno == EINTR);
      reaped_ = true;
      if (done < 0) {
        result = processError("wait", std::to_string(pid_), errno);
      } else {
        if (WIFEXITED(status)) code_ = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) code_ = 128 + WTERMSIG(status);
        result = code_ & 0xff;
      }
    }
    return finish(result);
  }

 private:
  Result<void> signal(int sig) {
    std::lock_guard<std::mutex> lock(mu_);
    if (reaped_) return Error(ErrProcess, "signal " + std::to_string(pid_) + ": process already finished");
    if (::kill(pid_, sig) != 0) return processError("signal", std::to_string(pid_), errno);
    return {};
  }

  // Copies the reader into the program's input until the reader ends or the program
  // stops reading. SIGPIPE is blocked in this thread, and the one a closed pipe raises
  // is taken back, so that it cannot end the interpreter.
  void pumpIn(int fd, Reader& in) {
    sigset_t pipeSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, nullptr);
    char buf[32 * 1024];
    for (;;) {
      Result<size_t> n = in.Read(buf, sizeof buf);
      if (!n) {
        notePumpError(n.error());
        break;
      }
      if (*n == 0) break;
      if (!writeAll(fd, buf, *n)) {
        if (errno == EPIPE) {
          timespec zero{};
          sigtimedwait(&pipeSet, nullptr, &zero);
        } else {
          notePumpError(processError("write", "standard input", errno));
        }
        break;
      }
    }
    ::close(fd);
  }

  // Copies the program's output to the writer until the pipe ends. After a failed
  // write the rest is still read and dropped, so that the program never blocks.
  void pumpOut(int fd, Writer& out) {
    char buf[32 * 1024];
    bool failed = false;
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        notePumpError(processError("read", "program output", errno));
        break;
      }
      if (n == 0) break;
      if (failed) continue;
      std::lock_guard<std::mutex> lock(writeMu_);
      if (auto w = out.Write(std::string_view(buf, static_cast<size_t>(n))); !w) {
        notePumpError(w.error());
        failed = true;
      }
    }
    ::close(fd);
  }

  pid_t pid_;
  std::mutex mu_;  // guards reaped_ against signals sent from other threads
  bool reaped_ = false;
};

// The file actions and descriptors of one start; closes whatever it still holds.
struct Plumbing {
  posix_spawn_file_actions_t actions;
  int childIn = -1, parentIn = -1;
  int childOut = -1, parentOut = -1;
  int childErr = -1, parentErr = -1;

  Plumbing() { posix_spawn_file_actions_init(&actions); }
  ~Plumbing() {
    posix_spawn_file_actions_destroy(&actions);
    for (int* fd : {&childIn, &parentIn, &childOut, &parentOut, &childErr, &parentErr}) closeFd(*fd);
  }
  Plumbing(const Plumbing&) = delete;
  Plumbing& operator=(const Plumbing&) = delete;
};

// A pipe whose both ends close on exec; the child gets its end through dup2, which
// clears the flag on the copy.
Result<void> makePipe(int& readEnd, int& writeEnd) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return processError("pipe", "for a program", errno);
  readEnd = p[0];
  writeEnd = p[1];
  return {};
}

Result<void> plumbInput(Plumbing& pl, const InStream& in) {
  switch (in.kind()) {
    case InStream::Kind::Inherit: return {};
    case InStream::Kind::Empty:
      posix_spawn_file_actions_addopen(&pl.actions, 0, "/dev/null", O_RDONLY, 0);
      return {};
    case InStream::Kind::Pump:
      if (auto r = makePipe(pl.childIn, pl.parentIn); !r) return r;
      posix_spawn_file_actions_adddup2(&pl.actions, pl.childIn, 0);
      return {};
  }
  return {};
}

Result<void> plumbOutput(Plumbing& pl, const OutStream& out, int target, int& childEnd, int& parentEnd) {
  switch (out.kind()) {
    case OutStream::Kind::Inherit: return {};
    case OutStream::Kind::Discard:
      posix_spawn_file_actions_addopen(&pl.actions, target, "/dev/null", O_WRONLY, 0);
      return {};
    case OutStream::Kind::Pump:
      if (auto r = makePipe(parentEnd, childEnd); !r) return r;
      posix_spawn_file_actions_adddup2(&pl.actions, childEnd, target);
      return {};
  }
  return {};
}

std::vector<char*> cStrings(const std::vector<std::string>& list) {
  std::vector<char*> out;
  out.reserve(list.size() + 1);
  for (const std::string& s : list) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

Result<std::unique_ptr<Process>> startOnce(const Cmd& cmd, pid_t group) {
  // The host reads each of these only up to a NUL: another program, directory or
  // argument would be used.
  bool nul = cmd.Path.find('\0') != std::string::npos || cmd.Dir.find('\0') != std::string::npos;
  for (const std::string& arg : cmd.Args) nul = nul || arg.find('\0') != std::string::npos;
  if (nul) {
    return Error(ErrProcess, "start " + PrintableText(cmd.Path) +
                                 ": a program name, argument or directory cannot hold a NUL character");
  }
  std::string path = HostPath(cmd.Path);
  std::string dir = HostPath(cmd.Dir);
  // A working directory that went away would fail the start with words about the
  // program; say which directory it is.
  if (!dir.empty()) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return processError("chdir", PrintableText(dir) + " (the working directory)", errno);
    if (!S_ISDIR(st.st_mode)) {
      return processError("chdir", PrintableText(dir) + " (the working directory)", ENOTDIR);
    }
  }
  // posix_spawn changes the directory before it looks for the program; a relative
  // program path is meant relative to this process's directory.
  if (!dir.empty() && !path.starts_with('/')) {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return processError("getcwd", "for " + path, errno);
    path = std::string(cwd) + "/" + path;
  }

  Plumbing pl;
  if (auto r = plumbInput(pl, cmd.Stdin); !r) return r.error();
  if (auto r = plumbOutput(pl, cmd.Stdout, 1, pl.childOut, pl.parentOut); !r) return r.error();
  bool shared = cmd.Stdout.kind() == OutStream::Kind::Pump && cmd.Stderr.kind() == OutStream::Kind::Pump &&
                cmd.Stdout.writer() == cmd.Stderr.writer();
  if (shared) {
    posix_spawn_file_actions_adddup2(&pl.actions, pl.childOut, 2);
  } else if (auto r = plumbOutput(pl, cmd.Stderr, 2, pl.childErr, pl.parentErr); !r) {
    return r.error();
  }
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&pl.actions, dir.c_str());

  // Signals the interpreter ignores or catches go back to their defaults in the program.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, mask;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ}) {
    sigaddset(&defaults, sig);
  }
  sigemptyset(&mask);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &mask);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (group > 0) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, group);
  }
  posix_spawnattr_setflags(&attr, flags);

  std::vector<std::string> args = cmd.Args;
  if (args.empty()) args.push_back(cmd.Path);
  std::vector<char*> argv = cStrings(args);
  std::vector<char*> envp;
  if (cmd.Env) envp = cStrings(*cmd.Env);

  pid_t pid = 0;
  int err = ::posix_spawn(&pid, path.c_str(), &pl.actions, &attr, argv.data(), cmd.Env ? envp.data() : environ);
  posix_spawnattr_destroy(&attr);
  if (err != 0) return processError("start", path, err);

  closeFd(pl.childIn);
  closeFd(pl.childOut);
  closeFd(pl.childErr);
  auto proc = std::make_unique<PosixProcess>(pid);
  proc->StartPumps(pl.parentIn, cmd.Stdin.reader(), pl.parentOut, cmd.Stdout.writer(), pl.parentErr,
                   cmd.Stderr.writer());
  pl.parentIn = pl.parentOut = pl.parentErr = -1;
  return std::unique_ptr<Process>(std::move(proc));
}

bool isProgramFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && (st.st_mode & 0111) != 0;
}

class PosixProcesses final : public Processes {
 public:
  Result<std::string> LookPath(std::string_view name, const std::vector<std::string>& dirs) override {
    return FindProgram(name, dirs, {""}, isProgramFile);
  }

  Result<std::unique_ptr<Process>> Start(const Cmd& cmd) override {
    pid_t group = 0;
    if (auto* leader = dynamic_cast<PosixProcess*>(cmd.Group)) group = leader->pid();
    auto started = startOnce(cmd, group);
    if (!started && cmd.Group != nullptr) return startOnce(cmd, 0);
    return started;
  }
};

}  // namespace

std::unique_ptr<Processes> OSProcesses() { return std::make_unique<PosixProcesses>(); }

Result<std::string> HostLookPath(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return FindProgram(name, {}, {""}, isProgramFile);
  std::vector<std::string> dirs;
  const char* path = std::getenv("PATH");
  std::string_view list = path == nullptr ? std::string_view() : std::string_view(path);
  while (!list.empty()) {
    size_t colon = list.find(':');
    std::string_view dir = list.substr(0, colon);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    if (dir.starts_with('/')) dirs.emplace_back(dir);
  }
  return FindProgram(name, dirs, {""}, isProgramFile);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

}  // namespace duzevavad::hollin

// The controlling terminal in raw mode. SIGWINCH reaches the size watcher through a pipe;
// a fatal signal first puts the terminal back (modes, attributes, cursor, main screen).
#include "duzevavad/term/tty.h"

#include "duzevavad/base/io.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <atomic>

namespace duzevavad::term {
namespace {

Error sysError(const char* what) { return Wrap(ErrTerminal, std::string(what) + ": " + std::strerror(errno)); }

constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kNumFatal = sizeof kFatalSignals / sizeof kFatalSignals[0];

// What a signal handler needs to put the terminal back. Signal handlers are process-wide,
// so there is one of these, owned by the terminal that is open; handlers only read it.
struct Emergency {
  volatile sig_atomic_t armed = 0;
  int fd = -1;
  termios saved{};
  char text[256] = {};
  size_t textLen = 0;
  int wakeFd = -1;  // write end of the resize pipe
  struct sigaction oldWinch {};
  struct sigaction oldFatal[kNumFatal] = {};
  bool caught[kNumFatal] = {};  // only signals that would have killed the process are caught
};
Emergency g;
std::atomic<bool> gInUse{false};  // one open terminal at a time

void onWinch(int) {
  int saved = errno;
  if (g.wakeFd >= 0) {
    char b = 1;
    (void)!write(g.wakeFd, &b, 1);
  }
  errno = saved;
}

void onFatal(int sig) {
  if (g.armed) {
    g.armed = 0;
    (void)!write(g.fd, g.text, g.textLen);
    tcsetattr(g.fd, TCSANOW, &g.saved);
  }
  for (size_t i = 0; i < kNumFatal; ++i) {
    if (kFatalSignals[i] == sig) sigaction(sig, &g.oldFatal[i], nullptr);
  }
  raise(sig);  // now with the default action: the process ends as it would have
}

class PosixTty final : public Tty {
 public:
  PosixTty(int fd, int wake[2]) : fd_(fd), wakeRead_(wake[0]), wakeWrite_(wake[1]) {}
  ~PosixTty() override { (void)Restore(); }

  Result<size_t> ReadTimeout(char* buf, size_t size, int ms) override {
    pollfd p{fd_, POLLIN, 0};
    int n = poll(&p, 1, ms);
    if (n < 0) return errno == EINTR ? Result<size_t>(size_t{0}) : Result<size_t>(sysError("poll"));
    if (n == 0) return size_t{0};
    ssize_t got = read(fd_, buf, size);
    if (got < 0) return errno == EINTR || errno == EAGAIN ? Result<size_t>(size_t{0}) : Result<size_t>(sysError("read"));
    if (got == 0) return Error(ErrEndOfInput);
    return static_cast<size_t>(got);
  }

  bool WaitResized(int ms) override {
    pollfd p{wakeRead_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char drain[64];
    while (read(wakeRead_, drain, sizeof drain) > 0) {
    }
    return true;
  }

  Result<void> Restore() override {
    if (restored_) return {};
    restored_ = true;
    g.armed = 0;
    sigaction(SIGWINCH, &g.oldWinch, nullptr);
    for (size_t i = 0; i < kNumFatal; ++i) {
      if (g.caught[i]) sigaction(kFatalSignals[i], &g.oldFatal[i], nullptr);
    }
    g.wakeFd = -1;
    Result<void> r;
    if (tcsetattr(fd_, TCSANOW, &g.saved) != 0) r = sysError("tcsetattr");
    close(wakeRead_);
    close(wakeWrite_);
    close(fd_);
    gInUse = false;
    return r;
  }

  Result<screen::Dims> Size() override {
    winsize ws{};
    if (ioctl(fd_, TIOCGWINSZ, &ws) != 0) return sysError("TIOCGWINSZ");
    return screen::Dims{ws.ws_col, ws.ws_row};
  }

  Result<void> Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return sysError("write");
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return {};
  }

  void SetRestoreText(std::string_view text) override {
    g.armed = 0;
    g.textLen = std::min(text.size(), sizeof g.text);
    std::memcpy(g.text, text.data(), g.textLen);
    g.armed = 1;
  }

 private:
  int fd_;
  int wakeRead_;
  int wakeWrite_;
  bool restored_ = false;
};

}  // namespace

Result<std::unique_ptr<Tty>> OpenTty() {
  if (gInUse.exchange(true)) return Wrap(ErrTerminal, "the terminal is already in use");
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    gInUse = false;
    return sysError("no controlling terminal");
  }
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) {
    Error err = sysError("tcgetattr");
    close(fd);
    gInUse = false;
    return err;
  }
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    Error err = sysError("pipe");
    close(fd);
    gInUse = false;
    return err;
  }
  termios raw = saved;
  // Every key reaches the reader as typed (Ctrl-C and Ctrl-Z too); output is sent as is.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g.fd = fd;
  g.saved = saved;
  g.textLen = 0;
  g.wakeFd = wake[1];
  struct sigaction sa {};
  sa.sa_handler = onWinch;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &g.oldWinch);
  struct sigaction fatal {};
  fatal.sa_handler = onFatal;
  sigemptyset(&fatal.sa_mask);
  // A signal the program handles itself is left to it: the program closes its screen.
  for (size_t i = 0; i < kNumFatal; ++i) {
    sigaction(kFatalSignals[i], nullptr, &g.oldFatal[i]);
    g.caught[i] = g.oldFatal[i].sa_handler == SIG_DFL && !(g.oldFatal[i].sa_flags & SA_SIGINFO);
    if (g.caught[i]) sigaction(kFatalSignals[i], &fatal, nullptr);
  }
  g.armed = 1;
  auto tty = std::make_unique<PosixTty>(fd, wake);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    Error err = sysError("tcsetattr");
    (void)tty->Restore();
    return err;
  }
  return std::unique_ptr<Tty>(std::move(tty));
}

TtyTraits PlatformTraits() { return {false, true}; }

bool NoColor() { return std::getenv("NO_COLOR") != nullptr; }

}  // namespace duzevavad::term

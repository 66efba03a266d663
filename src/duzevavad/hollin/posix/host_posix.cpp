// The host interface on POSIX systems.
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#if defined(__GLIBC__)  // known once a C library header is in
#include <malloc.h>
#endif

#include <atomic>
#include <new>
#include <thread>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "duzevavad/hollin/host.h"
#include "duzevavad/hollin/posix/signals_posix.h"

extern char** environ;

namespace duzevavad::hollin {
namespace {

inline constexpr ErrorKind ErrHost{"host error"};

Error errnoError(const char* what) { return Wrap(ErrHost, std::string(what) + ": " + std::strerror(errno)); }

int fdOf(Stream s) {
  switch (s) {
    case Stream::In: return 0;
    case Stream::Out: return 1;
    case Stream::Err: return 2;
  }
  return 2;
}

class PosixHost final : public Host {
 public:
  std::string HostName() const override {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
  }

  Result<std::string> UserName() const override {
    passwd pw{};
    passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) != 0 || found == nullptr) {
      return Wrap(ErrHost, "the current account cannot be read");
    }
    return std::string(found->pw_name);
  }

  Result<std::string> WorkingDirectory() const override {
    std::string dir(PATH_MAX, '\0');
    if (getcwd(dir.data(), dir.size()) == nullptr) return errnoError("getcwd");
    dir.resize(std::strlen(dir.c_str()));
    return dir;
  }

  std::string HomeDirectory() const override {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    passwd pw{};
    passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found != nullptr) return found->pw_dir;
    return "";
  }

  std::string TempDirectory() const override {
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') return tmp;
    return "/tmp";
  }

  std::optional<std::string> Getenv(const std::string& name) const override {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  }

  std::vector<std::string> Environment() const override {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) out.emplace_back(*e);
    return out;
  }

  Time Now() const override { return Clock::now(); }

  CivilTime LocalTime(Time t) const override {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(t.time_since_epoch()).count();
    time_t secs = static_cast<time_t>(ns / 1000000000 - (ns % 1000000000 < 0));
    tm local{};
    if (localtime_r(&secs, &local) == nullptr) return UtcTime(t);
    CivilTime c = UtcTime(t + seconds(local.tm_gmtoff));
    c.offsetSeconds = local.tm_gmtoff;
    return c;
  }

  uint32_t ProcessId() const override { return static_cast<uint32_t>(getpid()); }
  void Sleep(std::chrono::nanoseconds duration) const override { std::this_thread::sleep_for(duration); }
};

// A buffered writer over a file descriptor; where the descriptor is a plain file it takes
// bytes of an open file inside the kernel.
class FdWriter final : public Writer, public FileCopyTarget {
 public:
  explicit FdWriter(int fd) : fd_(fd) { buf_.reserve(kCapacity); }
  ~FdWriter() override { (void)Flush(); }

  Result<void> Write(std::string_view text) override {
    if (buf_.size() + text.size() > kCapacity) {
      if (auto r = Flush(); !r) return r;
      if (text.size() >= kCapacity) return writeAll(text);
    }
    buf_.append(text);
    return {};
  }

  Result<void> Flush() override {
    if (buf_.empty()) return {};
    auto r = writeAll(buf_);
    buf_.clear();
    return r;
  }

  Result<size_t> CopyFileIn(File& from, size_t size) override {
    if (plainFile_ < 0) {
      struct stat st {};
      plainFile_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
    }
    if (plainFile_ == 0) return Error(ErrNotSupported, "copy: the output is not a plain file");
    if (auto r = Flush(); !r) return r.error();
    int outErr = 0;
    auto n = CopyToDescriptor(fd_, from, size, outErr);
    if (outErr != 0) {
      errno = outErr;
      return errnoError("write");
    }
    return n;
  }

 private:
  static constexpr size_t kCapacity = 64 * 1024;

  Result<void> writeAll(std::string_view text) {
    while (!text.empty()) {
      ssize_t n = ::write(fd_, text.data(), text.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return errnoError("write");
      }
      text.remove_prefix(static_cast<size_t>(n));
    }
    return {};
  }

  int fd_;
  std::string buf_;
  int plainFile_ = -1;  // the descriptor is a plain file (1) or not (0); -1 until asked
};

class FdReader final : public Reader {
 public:
  Result<size_t> Read(char* buf, size_t size) override {
    for (;;) {
      ssize_t n = ::read(0, buf, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) return errnoError("read");
    }
  }
};

// Where the signal handler stores a notification; storing to a lock-free atomic is safe
// in a signal handler. The count lets a blocking file operation tell that Ctrl-C came.
std::atomic<std::atomic<bool>*> gInterruptFlag{nullptr};
std::atomic<unsigned> gInterruptCount{0};
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<unsigned>::is_always_lock_free);

extern "C" void onInterrupt(int) {
  gInterruptCount.fetch_add(1);
  if (std::atomic<bool>* flag = gInterruptFlag.load()) flag->store(true);
}

// Partial files: fixed slots, so that the signal handler reads them without allocating.
// A slot is free (0), being filled (1) or holds a path (2).
constexpr int kPartialSlots = 16;
struct PartialSlot {
  std::atomic<int> state{0};
  char path[PATH_MAX]{};
};
// Zeroed by the loader, not written at start-up: the slots span 16 pages, each a page
// fault when touched.
constinit PartialSlot gPartial[kPartialSlots];

// SIGTERM or SIGHUP: the partial files go, then the signal ends the process as it would
// have without the handler.
extern "C" void onTerminate(int sig) {
  for (auto& slot : gPartial) {
    if (slot.state.load() == 2) ::unlink(slot.path);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void installTerminateHandlers() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  struct sigaction sa{};
  sa.sa_handler = onTerminate;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP}) {
    struct sigaction old{};
    // A signal the parent chose to ignore stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

class PosixInterrupts final : public Interrupts {
 public:
  ~PosixInterrupts() override { gInterruptFlag.store(nullptr); }
  void Notify(std::atomic<bool>* flag) override { gInterruptFlag.store(flag); }
};

}  // namespace

unsigned InterruptCount() { return gInterruptCount.load(); }

int MarkPartial(const std::string& path) {
  installTerminateHandlers();
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kPartialSlots; ++i) {
    int free = 0;
    if (!gPartial[i].state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(gPartial[i].path, path.c_str(), path.size() + 1);
    gPartial[i].state.store(2);
    return i;
  }
  return -1;
}

void UnmarkPartial(int slot) {
  if (slot >= 0 && slot < kPartialSlots) gPartial[slot].state.store(0);
}

std::unique_ptr<Host> OsHost() { return std::make_unique<PosixHost>(); }

void KeepFreedMemory() {
#if defined(__GLIBC__)
  // glibc maps every block above its mmap threshold (128 KB to start with) separately and
  // unmaps it when freed, and gives free space at the top of the heap back above its
  // trim threshold; each new block then faults in zero-filled pages. Blocks up to 32 MB
  // (the largest threshold glibc accepts) now come from the heap and are reused, and up
  // to 256 MB of free heap is kept. Larger blocks are still mapped, where growing them
  // moves pages instead of copying bytes.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

Block NewBlock(size_t size) {
  const bool huge = size > 0 && size % kHugePage == 0;
  void* p = huge ? std::aligned_alloc(kHugePage, size) : std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
  if (huge) AdviseHugePages(p, size);
  return Block(static_cast<char*>(p));
}

void AdviseHugePages([[maybe_unused]] void* p, [[maybe_unused]] size_t size) {
#if defined(MADV_HUGEPAGE)
  (void)madvise(p, size, MADV_HUGEPAGE);
#endif
}

void BlockFree::operator()(char* p) const { std::free(p); }

bool IsConsole(Stream s) { return isatty(fdOf(s)) == 1; }

std::optional<ConsoleSize> ConsoleWindowSize(Stream s) {
  winsize ws{};
  if (ioctl(fdOf(s), TIOCGWINSZ, &ws) != 0) return std::nullopt;
  return ConsoleSize{ws.ws_col, ws.ws_row};
}

std::unique_ptr<Writer> StdWriter(Stream s) {
  // A reader that went away must show as a write error, not end the process.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<FdWriter>(fdOf(s));
}

std::unique_ptr<Reader> StdReader() { return std::make_unique<FdReader>(); }

std::unique_ptr<Interrupts> SubscribeInterrupts() {
  struct sigaction sa{};
  sa.sa_handler = onInterrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  return std::make_unique<PosixInterrupts>();
}

}  // namespace duzevavad::hollin

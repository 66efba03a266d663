// The host file system on POSIX systems. Shell paths are host paths here.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/paths.h"
#include "duzevavad/hollin/posix/signals_posix.h"

namespace duzevavad::hollin {
namespace {

const ErrorKind& kindOf(int err) {
  switch (err) {
    case ENOENT: return ErrNotExist;
    case EEXIST: return ErrExist;
    case EACCES:
    case EPERM: return ErrPermission;
    case ENOTDIR: return ErrNotDir;
    case EXDEV: return ErrCrossDevice;
    default: return ErrFile;
  }
}

Error errnoError(std::string_view op, std::string_view path, int err) {
  return PathError(kindOf(err), op, path, std::generic_category().message(err));
}

Time timeOf(const timespec& ts) {
  using namespace std::chrono;
  return Time(duration_cast<Clock::duration>(seconds(ts.tv_sec) + nanoseconds(ts.tv_nsec)));
}

timespec timespecOf(Time t) {
  using namespace std::chrono;
  auto ns = duration_cast<nanoseconds>(t.time_since_epoch()).count();
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1000000000);
  ts.tv_nsec = static_cast<long>(ns % 1000000000);
  if (ts.tv_nsec < 0) {
    ts.tv_nsec += 1000000000;
    --ts.tv_sec;
  }
  return ts;
}

FileMode kindBits(mode_t m) {
  switch (m & S_IFMT) {
    case S_IFDIR: return kModeDir;
    case S_IFLNK: return kModeSymlink;
    case S_IFIFO: return kModeNamedPipe;
    case S_IFSOCK: return kModeSocket;
    case S_IFCHR: return kModeDevice | kModeCharDevice;
    case S_IFBLK: return kModeDevice;
    case S_IFREG: return 0;
    default: return kModeIrregular;
  }
}

FileInfo infoOf(std::string name, const struct stat& st) {
  FileInfo fi;
  fi.name = std::move(name);
  fi.size = st.st_size;
  fi.mode = kindBits(st.st_mode) | (st.st_mode & kModePerm);
  fi.modTime = timeOf(st.st_mtim);
  fi.isDir = S_ISDIR(st.st_mode);
  fi.id = FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return fi;
}

std::string joinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (!out.ends_with('/')) out += '/';
  out += name;
  return out;
}

Result<FileInfo> lstatPath(const std::string& path, std::string name) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errnoError("lstat", path, errno);
  return infoOf(std::move(name), st);
}

// How long a wait on a pipe or a device sleeps before it looks for Ctrl-C again.
constexpr int kPollMillis = 100;

// Waits a little for fd to be ready for events; false when Ctrl-C came since the count
// interrupts was taken.
bool waitReady(int fd, short events, unsigned interrupts) {
  pollfd p{fd, events, 0};
  (void)::poll(&p, 1, kPollMillis);
  return InterruptCount() == interrupts;
}

class PosixFile final : public File {
 public:
  // waits: the file is a pipe, a socket or a device, where reading and writing can wait
  // without end. Its descriptor does not block: each wait is a short poll that watches
  // for Ctrl-C.
  PosixFile(int fd, std::string path, bool waits) : fd_(fd), path_(std::move(path)), waits_(waits) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  Result<void> Close() override {
    if (fd_ < 0) return PathError(ErrFile, "close", path_, "file already closed");
    int fd = fd_;
    fd_ = -1;
    // The descriptor is gone even when close reports an error, so it is never retried.
    if (::close(fd) != 0 && errno != EINTR) return errnoError("close", path_, errno);
    return {};
  }

  Result<size_t> Read(char* buf, size_t size) override {
    if (fd_ < 0) return PathError(ErrFile, "read", path_, "file already closed");
    const unsigned interrupts = InterruptCount();
    for (;;) {
      ssize_t n = ::read(fd_, buf, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno == EINTR) continue;
      if (!waits_ || (errno != EAGAIN && errno != EWOULDBLOCK)) return errnoError("read", path_, errno);
      if (!waitReady(fd_, POLLIN, interrupts)) return PathError(ErrInterrupted, "read", path_, "interrupted");
    }
  }

  Result<size_t> Write(std::string_view data) override {
    if (fd_ < 0) return PathError(ErrFile, "write", path_, "file already closed");
    const unsigned interrupts = InterruptCount();
    size_t done = 0;
    while (done < data.size()) {
      ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (!waits_ || (errno != EAGAIN && errno != EWOULDBLOCK)) return errnoError("write", path_, errno);
        if (!waitReady(fd_, POLLOUT, interrupts)) return PathError(ErrInterrupted, "write", path_, "interrupted");
        continue;
      }
      done += static_cast<size_t>(n);
    }
    return done;
  }

  Result<int64_t> Seek(int64_t offset, bool fromEnd) override {
    if (fd_ < 0) return PathError(ErrFile, "seek", path_, "file already closed");
    if (waits_) return PathError(ErrNotSupported, "seek", path_, "not a file that can seek");
    off_t at = ::lseek(fd_, static_cast<off_t>(offset), fromEnd ? SEEK_END : SEEK_SET);
    if (at < 0) return errno == ESPIPE ? PathError(ErrNotSupported, "seek", path_, "not a file that can seek")
                                       : errnoError("seek", path_, errno);
    return static_cast<int64_t>(at);
  }

  Result<size_t> CopyFrom(File& from, size_t size) override {
    if (fd_ < 0 || waits_) return PathError(ErrNotSupported, "copy", path_, "not supported between these files");
    int outErr = 0;
    auto n = copyTo(fd_, from, size, path_, outErr);
    if (outErr != 0) return errnoError("write", path_, outErr);
    return n;
  }

  // Copies from from (a file of this class, else ErrNotSupported) to the descriptor fd
  // inside the kernel. A failure that is the output's own (a full disk or quota) is left
  // in outErr for the caller to report as a write failure.
  static Result<size_t> copyTo(int fd, File& from, size_t size, std::string_view outPath, int& outErr) {
    auto* source = dynamic_cast<PosixFile*>(&from);
    if (source == nullptr || source->fd_ < 0 || source->waits_) {
      return PathError(ErrNotSupported, "copy", outPath, "not supported between these files");
    }
#ifdef __linux__
    for (;;) {
      ssize_t n = ::copy_file_range(source->fd_, nullptr, fd, nullptr, size, 0);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno == EINTR) continue;
      // A full disk or quota is the target's own failure; every other refusal (another
      // file system, a kind of file the kernel will not copy, an error of either side)
      // is left to reading and writing, which tell which side failed.
      if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
        outErr = errno;
        return size_t{0};
      }
      return PathError(ErrNotSupported, "copy", outPath, std::system_category().message(errno));
    }
#else
    (void)fd, (void)size, (void)outErr;
    return PathError(ErrNotSupported, "copy", outPath, "not supported by this host");
#endif
  }

 private:
  int fd_;
  std::string path_;
  bool waits_;
};

}  // namespace

Result<size_t> CopyToDescriptor(int fd, File& from, size_t size, int& outErr) {
  return PosixFile::copyTo(fd, from, size, "standard output", outErr);
}

namespace {

// Opens a pipe for writing: the host would wait for a reader without end, so the open
// is tried again every little while until a reader comes or Ctrl-C is pressed. The
// descriptor does not block (see PosixFile).
int openPipeForWriting(const std::string& path, int oflags, FileMode perm, int& err) {
  const unsigned interrupts = InterruptCount();
  for (;;) {
    int fd = ::open(path.c_str(), oflags | O_NONBLOCK, perm & kModePerm);
    if (fd >= 0) return fd;
    if (errno != ENXIO && errno != EINTR) {
      err = errno;
      return -1;
    }
    if (InterruptCount() != interrupts) {
      err = EINTR;
      return -1;
    }
    ::poll(nullptr, 0, kPollMillis);
  }
}

// Listed entries read their details from the directory's path when asked.
class PosixDir final : public EntrySource {
 public:
  explicit PosixDir(std::string path) : path_(std::move(path)) {}
  Result<FileInfo> EntryInfo(const std::string& name) const override { return lstatPath(joinPath(path_, name), name); }

 private:
  std::string path_;
};

FileMode kindOfDirent(unsigned char type) {
  switch (type) {
    case DT_DIR: return kModeDir;
    case DT_LNK: return kModeSymlink;
    case DT_REG: return 0;
    case DT_FIFO: return kModeNamedPipe;
    case DT_SOCK: return kModeSocket;
    case DT_CHR: return kModeDevice | kModeCharDevice;
    case DT_BLK: return kModeDevice;
    default: return kModeIrregular;
  }
}

class PosixFiles final : public Files, public Chmoder, public Linker, public PartialMarker {
 public:
  int MarkPartial(std::string_view path) override { return hollin::MarkPartial(std::string(path)); }
  void UnmarkPartial(int mark) override { hollin::UnmarkPartial(mark); }

  Result<void> Chtimes(std::string_view path, std::optional<Time> access, std::optional<Time> modified) override {
    std::string p(path);
    timespec times[2];
    times[0] = access ? timespecOf(*access) : timespec{0, UTIME_OMIT};
    times[1] = modified ? timespecOf(*modified) : timespec{0, UTIME_OMIT};
    if (::utimensat(AT_FDCWD, p.c_str(), times, 0) != 0) return errnoError("chtimes", p, errno);
    return {};
  }

  Result<FileInfo> Lstat(std::string_view path) override {
    std::string p(path);
    return lstatPath(p, SlashBase(p));
  }

  Result<void> Mkdir(std::string_view path, FileMode perm) override {
    std::string p(path);
    if (::mkdir(p.c_str(), perm & kModePerm) != 0) return errnoError("mkdir", p, errno);
    return {};
  }

  Result<std::unique_ptr<File>> OpenFile(std::string_view path, OpenFlag flags, FileMode perm) override {
    std::string p(path);
    int oflags = O_CLOEXEC;
    switch (AccessOf(flags)) {
      case OpenFlag::WriteOnly: oflags |= O_WRONLY; break;
      case OpenFlag::ReadWrite: oflags |= O_RDWR; break;
      default: oflags |= O_RDONLY; break;
    }
    if (Has(flags, OpenFlag::Create)) oflags |= O_CREAT;
    if (Has(flags, OpenFlag::Truncate)) oflags |= O_TRUNC;
    if (Has(flags, OpenFlag::Append)) oflags |= O_APPEND;
    if (Has(flags, OpenFlag::Exclusive)) oflags |= O_EXCL;
    const bool readOnly = AccessOf(flags) == OpenFlag::ReadOnly;
    struct stat before {};
    const bool pipe = !readOnly && ::stat(p.c_str(), &before) == 0 && S_ISFIFO(before.st_mode);
    int fd;
    int err = 0;
    if (pipe) {
      // Both ends of a pipe in one hand would open at once and read back what was written:
      // the data would vanish with no reader ever seen. A pipe is written, never both.
      if (AccessOf(flags) == OpenFlag::ReadWrite) oflags = (oflags & ~O_RDWR) | O_WRONLY;
      fd = openPipeForWriting(p, oflags, perm, err);
    } else {
      // Reading opens without waiting for a pipe's writer; the waits of reading itself
      // watch for Ctrl-C, and a pipe that nobody writes reads as empty.
      if (readOnly) oflags |= O_NONBLOCK;
      do {
        fd = ::open(p.c_str(), oflags, perm & kModePerm);
      } while (fd < 0 && errno == EINTR);
      err = errno;
    }
    if (fd < 0) {
      if (err == EINTR) return PathError(ErrInterrupted, "open", p, "interrupted");
      return errnoError("open", p, err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      err = errno;
      ::close(fd);
      return errnoError("open", p, err);
    }
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      return errnoError("open", p, EISDIR);
    }
    const bool waits = !S_ISREG(st.st_mode);
    int status = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, waits ? status | O_NONBLOCK : status & ~O_NONBLOCK);
    return std::unique_ptr<File>(std::make_unique<PosixFile>(fd, p, waits));
  }

  // One pass over the directory; the kind comes from d_type, and only an entry whose
  // file system leaves d_type unknown costs a stat of its own.
  Result<std::vector<DirEntry>> ReadDir(std::string_view path) override {
    std::string p(path);
    DIR* dir = ::opendir(p.c_str());
    if (dir == nullptr) return errnoError("open", p, errno);
    auto source = std::make_shared<const PosixDir>(p);
    std::vector<DirEntry> entries;
    for (;;) {
      errno = 0;
      dirent* d = ::readdir(dir);
      if (d == nullptr) break;
      std::string_view name = d->d_name;
      if (name == "." || name == "..") continue;
      FileMode type = kindOfDirent(d->d_type);
      if (d->d_type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        type = kindBits(st.st_mode);
      }
      entries.emplace_back(std::string(name), type, source);
    }
    int err = errno;
    ::closedir(dir);
    if (err != 0) return errnoError("readdirent", p, err);
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.Name() < b.Name(); });
    return entries;
  }

  // A file or an empty directory: unlink first; when that fails, rmdir, and the error
  // that fits the thing that is there is returned.
  Result<void> Remove(std::string_view path) override {
    std::string p(path);
    if (::unlink(p.c_str()) == 0) return {};
    int unlinkErr = errno;
    if (::rmdir(p.c_str()) == 0) return {};
    int rmdirErr = errno;
    return errnoError("remove", p, rmdirErr == ENOTDIR ? unlinkErr : rmdirErr);
  }

  Result<void> Rename(std::string_view from, std::string_view to) override {
    std::string f(from), t(to);
    if (::rename(f.c_str(), t.c_str()) != 0) return errnoError("rename", f + " " + t, errno);
    return {};
  }

  Result<void> Truncate(std::string_view path, int64_t size) override {
    std::string p(path);
    int r;
    do {
      r = ::truncate(p.c_str(), static_cast<off_t>(size));
    } while (r != 0 && errno == EINTR);
    if (r != 0) return errnoError("truncate", p, errno);
    return {};
  }

  Result<FileInfo> Stat(std::string_view path) override {
    std::string p(path);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return errnoError("stat", p, errno);
    return infoOf(SlashBase(p), st);
  }

  Result<void> Chmod(std::string_view path, FileMode perm) override {
    std::string p(path);
    if (::chmod(p.c_str(), perm & kModePerm) != 0) return errnoError("chmod", p, errno);
    return {};
  }

  Result<std::string> Readlink(std::string_view path) override {
    std::string p(path);
    std::string buf(256, '\0');
    for (;;) {
      ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
      if (n < 0) return errnoError("readlink", p, errno);
      if (static_cast<size_t>(n) < buf.size()) {
        buf.resize(static_cast<size_t>(n));
        return buf;
      }
      buf.resize(buf.size() * 2);
    }
  }

  Result<void> Symlink(std::string_view target, std::string_view link) override {
    std::string t(target), l(link);
    if (::symlink(t.c_str(), l.c_str()) != 0) return errnoError("symlink", t + " " + l, errno);
    return {};
  }
};

}  // namespace

std::unique_ptr<Files> OSFiles() { return std::make_unique<PosixFiles>(); }

}  // namespace duzevavad::hollin

// The host file system on Windows: slash paths become host paths with WindowsHostPath;
// "/" is a virtual root that lists the drives. Permission bits follow the read-only
// attribute.
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>

#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/paths.h"
#include "duzevavad/hollin/windows/wide.h"

namespace duzevavad::hollin {
namespace {

// Sorts Windows error codes into the program's error kinds; a device that is not ready and
// unreachable network names count as not existing, and any code not listed becomes ErrFile.
const ErrorKind& kindOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY:
      return ErrNotExist;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return ErrExist;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return ErrPermission;
    case ERROR_DIRECTORY:
      return ErrNotDir;
    case ERROR_NOT_SAME_DEVICE:
      return ErrCrossDevice;
    default:
      return ErrFile;
  }
}

// The kind comes from kindOf and the text from the system message for the same code, so callers
// must pass the code they read before any later call could overwrite it.
Error winError(std::string_view op, std::string_view path, DWORD code) {
  return PathError(kindOf(code), op, path, SystemMessage(code));
}

// FILETIME counts 100-nanosecond steps from 1601-01-01.
constexpr int64_t kUnixEpochTicks = 116444736000000000;

// The two 32-bit halves are joined into one tick count of 100 ns each; for example, ticks of
// kUnixEpochTicks + 10000000 give a Time one second after the Unix epoch.
Time timeOf(const FILETIME& ft) {
  int64_t ticks = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return Time(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds((ticks - kUnixEpochTicks) * 100)));
}

// The inverse of timeOf: nanoseconds are divided by 100, which drops any remainder below 100 ns,
// then shifted to the 1601 origin and split into low and high 32-bit words.
FILETIME filetimeOf(Time t) {
  int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count() / 100 +
                  kUnixEpochTicks;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xffffffff);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return ft;
}

// Only symbolic links and mount points (junctions) count as links, and only when the reparse
// attribute is set too; a tag of 0 never counts.
bool isLinkTag(DWORD attrs, DWORD tag) {
  return (attrs & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT);
}

// Details from what the host keeps for every file: directories show 777 octal, files
// 666 or, read-only, 444.
FileInfo infoOf(std::string name, DWORD attrs, uint64_t size, const FILETIME& modified, DWORD tag) {
  // A link wins over the directory attribute, so a junction reports isDir false and a symlink
  // mode; directories always report size 0, and a plain file with only the read-only attribute
  // gets 0444.
  FileInfo fi;
  fi.name = std::move(name);
  bool link = isLinkTag(attrs, tag);
  bool dir = (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link;
  fi.isDir = dir;
  fi.size = dir ? 0 : static_cast<int64_t>(size);
  fi.modTime = timeOf(modified);
  if (link) {
    fi.mode = kModeSymlink | 0777;
  } else if (dir) {
    fi.mode = kModeDir | 0777;
  } else {
    fi.mode = (attrs & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  }
  return fi;
}

// Compared after CleanSlashPath, so any spelling that it reduces to "/" is treated as the virtual
// root.
bool isRoot(std::string_view path) { return CleanSlashPath(path) == "/"; }

// The reparse tag of a file with the reparse attribute, from its directory record.
DWORD reparseTag(const std::wstring& host) {
  // For an entry with the reparse attribute, the find record's dwReserved0 holds its reparse tag;
  // a failed lookup returns 0, which isLinkTag never treats as a link.
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(host.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FindClose(h);
  return data.dwReserved0;
}

// Details of a file through a handle (which also gives its identity); when the file
// cannot be opened, from its attributes alone.
Result<FileInfo> statHost(std::string_view op, const std::string& host, std::string name, bool followLinks) {
  std::wstring w = Widen(host);
  // Backup semantics are needed to open a directory at all; without following, the reparse point
  // itself is opened so lstat sees the link rather than its target.
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  // Only attribute access and full sharing are asked for, so a file that another process holds
  // open can still be examined.
  HANDLE h = CreateFileW(w.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Only a sharing violation or denied access falls back to the attribute query; any other open
    // failure, or a failed fallback, is reported with the original open error.
    if ((code != ERROR_SHARING_VIOLATION && code != ERROR_ACCESS_DENIED) ||
        !GetFileAttributesExW(w.c_str(), GetFileExInfoStandard, &data)) {
      return winError(op, host, code);
    }
    uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    DWORD tag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? reparseTag(w) : 0;
    // Details from this fallback carry no file id; when following links the tag is dropped so the
    // entry is not reported as a link.
    return infoOf(std::move(name), data.dwFileAttributes, size, data.ftLastWriteTime, followLinks ? 0 : tag);
  }
  BY_HANDLE_FILE_INFORMATION bh;
  BOOL ok = GetFileInformationByHandle(h, &bh);
  // The error code is read before CloseHandle, which could otherwise replace it.
  DWORD code = GetLastError();
  CloseHandle(h);
  if (!ok) return winError(op, host, code);
  uint64_t size = (static_cast<uint64_t>(bh.nFileSizeHigh) << 32) | bh.nFileSizeLow;
  DWORD tag = !followLinks && (bh.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? reparseTag(w) : 0;
  FileInfo fi = infoOf(std::move(name), bh.dwFileAttributes, size, bh.ftLastWriteTime, tag);
  // The identity is the volume serial number together with the 64-bit file index, and it is only
  // set on this handle path.
  fi.id = FileId{bh.dwVolumeSerialNumber, (static_cast<uint64_t>(bh.nFileIndexHigh) << 32) | bh.nFileIndexLow};
  return fi;
}

// Owns one handle; INVALID_HANDLE_VALUE marks it closed, so every operation after Close fails with
// "file already closed" and the destructor closes only a handle still open.
class HandleFile final : public File {
 public:
  HandleFile(HANDLE h, std::string path) : h_(h), path_(std::move(path)) {}
  ~HandleFile() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }

  Result<void> Close() override {
    if (h_ == INVALID_HANDLE_VALUE) return PathError(ErrFile, "close", path_, "file already closed");
    HANDLE h = h_;
    // The handle is marked closed before CloseHandle, so a failed close is never attempted again
    // by the destructor or a second Close.
    h_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) return winError("close", path_, GetLastError());
    return {};
  }

  Result<size_t> Read(char* buf, size_t size) override {
    if (h_ == INVALID_HANDLE_VALUE) return PathError(ErrFile, "read", path_, "file already closed");
    // One ReadFile call of at most 1 GiB, since its length is a DWORD; a request for 3 GiB returns
    // at most 1 << 30 bytes, and callers must expect short reads.
    DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!ReadFile(h_, buf, chunk, &done, nullptr)) {
      DWORD code = GetLastError();
      // End of file and a closed pipe are both reported as zero bytes read, the end signal, rather
      // than as errors.
      if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) return size_t{0};
      return winError("read", path_, code);
    }
    return static_cast<size_t>(done);
  }

  Result<size_t> Write(std::string_view data) override {
    if (h_ == INVALID_HANDLE_VALUE) return PathError(ErrFile, "write", path_, "file already closed");
    size_t total = 0;
    // Loops until every byte is written, each call limited to 1 GiB, and returns the full length
    // on success.
    while (total < data.size()) {
      size_t left = data.size() - total;
      DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
      DWORD done = 0;
      if (!WriteFile(h_, data.data() + total, chunk, &done, nullptr)) return winError("write", path_, GetLastError());
      total += done;
    }
    return total;
  }

  Result<int64_t> Seek(int64_t offset, bool fromEnd) override {
    if (h_ == INVALID_HANDLE_VALUE) return PathError(ErrFile, "seek", path_, "file already closed");
    // Only disk files have a position; pipes and consoles get ErrNotSupported rather than a system
    // error.
    if (GetFileType(h_) != FILE_TYPE_DISK) return PathError(ErrNotSupported, "seek", path_, "not a file that can seek");
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER at;
    // The offset counts from the start, or from the end when fromEnd is set; the new absolute
    // position is returned.
    if (!SetFilePointerEx(h_, distance, &at, fromEnd ? FILE_END : FILE_BEGIN)) {
      return winError("seek", path_, GetLastError());
    }
    return static_cast<int64_t>(at.QuadPart);
  }

 private:
  HANDLE h_;
  std::string path_;
};

// The layout of the reparse data of symbolic links and junctions.
struct ReparseData {
  DWORD tag;
  WORD dataLength;
  WORD reserved;
  // Offsets and lengths are in bytes and count from the start of the name buffer that follows this
  // header (and, for symbolic links, a flags word).
  WORD substituteOffset;
  WORD substituteLength;
  WORD printOffset;
  WORD printLength;
};

class WindowsFiles final : public Files, public Chmoder, public Linker {
 public:
  // A missing time is passed as null so SetFileTime leaves it unchanged; the creation time is
  // never touched, and backup semantics let directories be opened.
  Result<void> Chtimes(std::string_view path, std::optional<Time> access, std::optional<Time> modified) override {
    std::string host = HostPath(path);
    HANDLE h = CreateFileW(Widen(host).c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return winError("chtimes", host, GetLastError());
    FILETIME a{}, m{};
    if (access) a = filetimeOf(*access);
    if (modified) m = filetimeOf(*modified);
    BOOL ok = SetFileTime(h, nullptr, access ? &a : nullptr, modified ? &m : nullptr);
    DWORD code = GetLastError();
    CloseHandle(h);
    if (!ok) return winError("chtimes", host, code);
    return {};
  }

  // The virtual root answers from RootInfo; otherwise the reported name is the last part of the
  // cleaned slash path, while the host path is what gets examined.
  Result<FileInfo> Lstat(std::string_view path) override {
    if (isRoot(path)) return RootInfo();
    return statHost("lstat", HostPath(path), SlashBase(CleanSlashPath(path)), false);
  }

  // The mode is ignored; an existing directory becomes ErrExist through kindOf.
  Result<void> Mkdir(std::string_view path, FileMode) override {
    std::string host = HostPath(path);
    if (!CreateDirectoryW(Widen(host).c_str(), nullptr)) return winError("mkdir", host, GetLastError());
    return {};
  }

  Result<std::unique_ptr<File>> OpenFile(std::string_view path, OpenFlag flags, FileMode perm) override {
    std::string host = HostPath(path);
    DWORD access = 0;
    // Any access mode other than write-only or read-write opens for reading.
    switch (AccessOf(flags)) {
      case OpenFlag::WriteOnly: access = GENERIC_WRITE; break;
      case OpenFlag::ReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
      default: access = GENERIC_READ; break;
    }
    // Replacing GENERIC_WRITE with FILE_APPEND_DATA makes every write land at the end; with
    // read-write, read access is kept.
    if (Has(flags, OpenFlag::Append) && (access & GENERIC_WRITE) != 0) {
      access = (access & ~static_cast<DWORD>(GENERIC_WRITE)) | FILE_APPEND_DATA;
    }
    bool create = Has(flags, OpenFlag::Create);
    bool truncate = Has(flags, OpenFlag::Truncate);
    DWORD disposition = OPEN_EXISTING;
    // Create with Exclusive fails on an existing file, Create with Truncate always starts empty,
    // Create alone opens or makes, Truncate alone needs the file to exist; Exclusive without
    // Create has no effect.
    if (create && Has(flags, OpenFlag::Exclusive)) {
      disposition = CREATE_NEW;
    } else if (create && truncate) {
      disposition = CREATE_ALWAYS;
    } else if (create) {
      disposition = OPEN_ALWAYS;
    } else if (truncate) {
      disposition = TRUNCATE_EXISTING;
    }
    // A created file is read-only when perm lacks the owner's write bit: 0444 gives read-only,
    // 0644 a normal file.
    DWORD attrs = create && (perm & 0200) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    // Directories open for reading, so that one is told apart below.
    if (access == GENERIC_READ) attrs |= FILE_FLAG_BACKUP_SEMANTICS;
    HANDLE h = CreateFileW(Widen(host).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, disposition, attrs, nullptr);
    if (h == INVALID_HANDLE_VALUE) return winError("open", host, GetLastError());
    // A directory is no file: reading it would only ever end at once.
    BY_HANDLE_FILE_INFORMATION bh;
    // If the information query itself fails, the handle is kept and treated as a file.
    if (GetFileInformationByHandle(h, &bh) && (bh.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      CloseHandle(h);
      return PathError(ErrFile, "open", host, "Is a directory");
    }
    // The HandleFile takes over the handle and closes it.
    return std::unique_ptr<File>(std::make_unique<HandleFile>(h, host));
  }

  // One directory read: the find records carry kind, size and times, so no entry needs
  // a call of its own.
  Result<std::vector<DirEntry>> ReadDir(std::string_view path) override {
    if (isRoot(path)) return drives();
    std::string host = HostPath(path);
    std::wstring pattern = Widen(host);
    // A backslash is added only when missing before the wildcard: "C:\dir" becomes "C:\dir\*",
    // while "C:\" becomes "C:\*".
    if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH);
    std::vector<DirEntry> entries;
    if (h == INVALID_HANDLE_VALUE) {
      DWORD code = GetLastError();
      DWORD attrs = GetFileAttributesW(Widen(host).c_str());
      // When the path exists but is not a directory, ERROR_DIRECTORY makes the result ErrNotDir
      // rather than the search error.
      if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return winError("readdirent", host, ERROR_DIRECTORY);
      }
      // A drive root with nothing on it has no "." or ".." to find.
      if (code == ERROR_FILE_NOT_FOUND && attrs != INVALID_FILE_ATTRIBUTES) return entries;
      return winError("open", host, code);
    }
    do {
      std::wstring_view wname = data.cFileName;
      if (wname == L"." || wname == L"..") continue;
      std::string name = Narrow(wname);
      uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      // Each entry's reparse tag comes from dwReserved0, so links are listed as links and never
      // followed.
      FileInfo fi = infoOf(name, data.dwFileAttributes, size, data.ftLastWriteTime, data.dwReserved0);
      entries.emplace_back(std::move(name), std::move(fi));
    } while (FindNextFileW(h, &data));
    // The loop ends when FindNextFileW fails; only ERROR_NO_MORE_FILES is a normal end, and any
    // other code discards the entries gathered.
    DWORD code = GetLastError();
    FindClose(h);
    if (code != ERROR_NO_MORE_FILES) return winError("readdirent", host, code);
    // The order of find records is not relied on; entries are sorted by Name().
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.Name() < b.Name(); });
    return entries;
  }

  // A file (read-only ones too, as elsewhere) or an empty directory; the error that
  // fits the thing that is there is returned.
  Result<void> Remove(std::string_view path) override {
    std::string host = HostPath(path);
    std::wstring w = Widen(host);
    if (DeleteFileW(w.c_str())) return {};
    DWORD fileErr = GetLastError();
    // A read-only file refuses deletion, so the attribute is cleared and the delete retried; if
    // that still fails, the attribute is put back.
    if (fileErr == ERROR_ACCESS_DENIED) {
      DWORD attrs = GetFileAttributesW(w.c_str());
      if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY) != 0 &&
          (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0 && SetFileAttributesW(w.c_str(), attrs & ~FILE_ATTRIBUTE_READONLY)) {
        if (DeleteFileW(w.c_str())) return {};
        fileErr = GetLastError();
        SetFileAttributesW(w.c_str(), attrs);
      }
    }
    // When the path is no directory, RemoveDirectoryW reports ERROR_DIRECTORY and the file error
    // is returned instead; for a real directory its own error, such as not empty, is returned.
    if (RemoveDirectoryW(w.c_str())) return {};
    DWORD dirErr = GetLastError();
    return winError("remove", host, dirErr == ERROR_DIRECTORY ? fileErr : dirErr);
  }

  Result<void> Rename(std::string_view from, std::string_view to) override {
    std::string f = HostPath(from), t = HostPath(to);
    // An existing target is replaced; with no copy flag, a move to another volume fails and kindOf
    // turns that into ErrCrossDevice.
    if (!MoveFileExW(Widen(f).c_str(), Widen(t).c_str(), MOVEFILE_REPLACE_EXISTING)) {
      return winError("rename", f + " " + t, GetLastError());
    }
    return {};
  }

  Result<void> Truncate(std::string_view path, int64_t size) override {
    std::string host = HostPath(path);
    HANDLE h = CreateFileW(Widen(host).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return winError("truncate", host, GetLastError());
    LARGE_INTEGER at;
    at.QuadPart = size;
    // The file pointer is moved to size and the end set there, which shrinks or extends the file;
    // SetEndOfFile is skipped if the move fails.
    BOOL ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    DWORD code = GetLastError();
    CloseHandle(h);
    if (!ok) return winError("truncate", host, code);
    return {};
  }

  // Like Lstat, but the handle follows links, so the target's details are reported.
  Result<FileInfo> Stat(std::string_view path) override {
    if (isRoot(path)) return RootInfo();
    return statHost("stat", HostPath(path), SlashBase(CleanSlashPath(path)), true);
  }

  // Only the owner's write bit counts: it clears or sets the read-only attribute.
  Result<void> Chmod(std::string_view path, FileMode perm) override {
    std::string host = HostPath(path);
    std::wstring w = Widen(host);
    DWORD attrs = GetFileAttributesW(w.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return winError("chmod", host, GetLastError());
    // perm 0644 clears the read-only attribute and 0444 sets it; all other attributes are kept.
    DWORD want = (perm & 0200) != 0 ? attrs & ~FILE_ATTRIBUTE_READONLY : attrs | FILE_ATTRIBUTE_READONLY;
    // The attribute write is skipped when nothing would change.
    if (want != attrs && !SetFileAttributesW(w.c_str(), want)) return winError("chmod", host, GetLastError());
    return {};
  }

  Result<std::string> Readlink(std::string_view path) override {
    std::string host = HostPath(path);
    // No data access is requested; the reparse flag opens the link itself, and backup semantics
    // allow directory links.
    HANDLE h = CreateFileW(Widen(host).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return winError("readlink", host, GetLastError());
    std::string buf(MAXIMUM_REPARSE_DATA_BUFFER_SIZE, '\0');
    DWORD got = 0;
    BOOL ok = DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, buf.data(), static_cast<DWORD>(buf.size()),
                              &got, nullptr);
    DWORD code = GetLastError();
    CloseHandle(h);
    // A path that is no reparse point is reported as an invalid parameter, so it falls to ErrFile.
    if (!ok) return winError("readlink", host, code == ERROR_NOT_A_REPARSE_POINT ? ERROR_INVALID_PARAMETER : code);
    ReparseData rd;
    // Data shorter than the header is rejected before it is copied into rd.
    if (got < sizeof rd) return winError("readlink", host, ERROR_INVALID_PARAMETER);
    std::memcpy(&rd, buf.data(), sizeof rd);
    // Symbolic links keep a flags word before the names; junctions do not.
    size_t names = sizeof rd;
    // Names begin after the header, plus a ULONG flags word for symbolic links; any other tag is
    // rejected.
    if (rd.tag == IO_REPARSE_TAG_SYMLINK) {
      names += sizeof(ULONG);
    } else if (rd.tag != IO_REPARSE_TAG_MOUNT_POINT) {
      return winError("readlink", host, ERROR_INVALID_PARAMETER);
    }
    // Lengths are in bytes, halved to wide characters; the name is copied only when it lies inside
    // the bytes returned.
    auto name = [&](WORD offset, WORD length) {
      std::wstring w(length / sizeof(wchar_t), L'\0');
      if (names + offset + length <= got) std::memcpy(w.data(), buf.data() + names + offset, length);
      return w;
    };
    std::wstring target = name(rd.printOffset, rd.printLength);
    if (target.empty()) {
      target = name(rd.substituteOffset, rd.substituteLength);
      if (target.starts_with(L"\\??\\")) target.erase(0, 4);
    }
    // The result is the host-form target as stored, not a slash path.
    return Narrow(target);
  }

  // The target is stored as given; a link to a directory is marked as one, which
  // Windows needs in order to follow it.
  Result<void> Symlink(std::string_view target, std::string_view link) override {
    std::string host = HostPath(link);
    std::wstring wlink = Widen(host);
    std::wstring wtarget = Widen(target);
    std::wstring resolved = wtarget;
    // A target counts as relative unless it has a drive letter or starts with a backslash: "..\x"
    // is relative, "C:\x" and "\\srv\s" are not.
    bool relative = !(wtarget.size() >= 2 && wtarget[1] == L':') && !wtarget.starts_with(L"\\");
    if (relative) {
      size_t slash = wlink.find_last_of(L"\\/");
      // A relative target is looked up from the link's directory: link "C:\a\l" with target "b"
      // checks "C:\a\b".
      resolved = (slash == std::wstring::npos ? std::wstring() : wlink.substr(0, slash + 1)) + wtarget;
    }
    DWORD attrs = GetFileAttributesW(resolved.c_str());
    // A missing or unreadable target makes a file link.
    DWORD flags = attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0
                      ? SYMBOLIC_LINK_FLAG_DIRECTORY
                      : 0;
    // The unprivileged flag is tried first.
    BOOL ok = CreateSymbolicLinkW(wlink.c_str(), wtarget.c_str(), flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    // Hosts before developer mode know no unprivileged flag.
    if (!ok && GetLastError() == ERROR_INVALID_PARAMETER) ok = CreateSymbolicLinkW(wlink.c_str(), wtarget.c_str(), flags);
    DWORD code = GetLastError();
    // Some hosts (Wine) report success without making the link. The link is looked for
    // in its directory, so that one whose target is missing still counts.
    WIN32_FIND_DATAW made;
    // FindFirstFileW checks the link's own directory entry, not its target.
    HANDLE found = ok ? FindFirstFileW(wlink.c_str(), &made) : INVALID_HANDLE_VALUE;
    if (found != INVALID_HANDLE_VALUE) FindClose(found);
    if (ok && found == INVALID_HANDLE_VALUE) {
      ok = FALSE;
      code = ERROR_NOT_SUPPORTED;
    }
    // The error names both the target and the host link path.
    if (!ok) return winError("symlink", std::string(target) + " " + host, code);
    return {};
  }

 private:
  // The virtual root: each drive letter whose root answers, in order.
  Result<std::vector<DirEntry>> drives() {
    // A drive without a medium must not ask the user to insert one.
    DWORD oldMode = 0;
    // The thread's error mode is changed and restored after the scan, so the rest of the process
    // keeps its setting.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oldMode);
    DWORD present = GetLogicalDrives();
    std::vector<DirEntry> out;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      // Bit 0 of the mask is drive A: a mask of 5 yields a and c.
      if ((present & (1u << (letter - 'a'))) == 0) continue;
      // The root is stat'ed as "C:\" but listed under the lower-case letter; drives whose root
      // cannot be examined are left out.
      std::string root{static_cast<char>(letter - 'a' + 'A'), ':', '\\'};
      auto fi = statHost("stat", root, std::string(1, letter), true);
      if (fi) out.emplace_back(std::string(1, letter), std::move(*fi));
    }
    SetThreadErrorMode(oldMode, nullptr);
    return out;
  }
};

}  // namespace

// Each call returns a new instance; WindowsFiles keeps no state of its own.
std::unique_ptr<Files> OSFiles() { return std::make_unique<WindowsFiles>(); }

}  // namespace duzevavad::hollin

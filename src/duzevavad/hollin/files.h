// The file-system interface behind every file command, its host implementation, and
// the conventions shared by file commands: protection strings and 512-byte blocks.
//
// Paths cross these interfaces in slash form (see paths.h): /c/Users/bob for a drive,
// //host/share for a share, "/" for the virtual root. The host implementation converts
// them with HostPath before calling the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"
#include "duzevavad/hollin/host.h"

namespace duzevavad::hollin {

// Errors of the file layer. The kind tells what happened; the text has the form
// "op path: cause" with the host's own words for the cause (see PathError).
inline constexpr ErrorKind ErrNotExist{"file does not exist"};
inline constexpr ErrorKind ErrExist{"file already exists"};
inline constexpr ErrorKind ErrPermission{"permission denied"};
inline constexpr ErrorKind ErrNotDir{"not a directory"};
inline constexpr ErrorKind ErrNotSupported{"not supported by these files"};
// A rename between two devices (volumes), which the host cannot do in one step.
inline constexpr ErrorKind ErrCrossDevice{"cross-device link"};
// A wait on a pipe or a device (to open it, to read or to write) that Ctrl-C ended.
inline constexpr ErrorKind ErrInterrupted{"interrupted"};
// A file that this program is writing for a command that has not ended (a PIPE or
// /OUTPUT file); reading or writing it meanwhile would see it half made.
inline constexpr ErrorKind ErrLocked{"file is the output of a running command"};
// A name the host cannot take as it is (one holding a NUL, which would cut it short).
inline constexpr ErrorKind ErrBadName{"invalid file name"};
// Every other failure of the host.
inline constexpr ErrorKind ErrFile{"file error"};

// An error of kind with the text "op path: cause", the path as PrintableText shows it.
Error PathError(const ErrorKind& kind, std::string_view op, std::string_view path, std::string_view cause);

// The text with every character that could steer a terminal shown as names are shown: a
// control character (below 32), DEL, a C1 control (U+0080 to U+009F) and each byte that
// is not UTF-8 become a caret and two upper-case hex digits (ESC is ^1B, NUL ^00).
// Everything else, also other UTF-8 characters, is kept.
std::string PrintableText(std::string_view text);

// A file's mode: the nine permission bits (owner, group, world; read 4, write 2,
// execute 1 in each octal digit) in the low bits and the kind in high bits. Also the
// type of permission arguments, where only the low nine bits count.
using FileMode = uint32_t;
inline constexpr FileMode kModePerm = 0777;
inline constexpr FileMode kModeDir = 1u << 31;
inline constexpr FileMode kModeSymlink = 1u << 27;
inline constexpr FileMode kModeDevice = 1u << 26;
inline constexpr FileMode kModeNamedPipe = 1u << 25;
inline constexpr FileMode kModeSocket = 1u << 24;
inline constexpr FileMode kModeCharDevice = 1u << 21;
inline constexpr FileMode kModeIrregular = 1u << 19;
// The kind bits; a regular file has none of them.
inline constexpr FileMode kModeType =
    kModeDir | kModeSymlink | kModeDevice | kModeNamedPipe | kModeSocket | kModeCharDevice | kModeIrregular;

// How OpenFile opens: exactly one access mode, with any of the other flags.
enum class OpenFlag : uint32_t {
  ReadOnly = 0,
  WriteOnly = 1,
  ReadWrite = 2,
  Create = 1u << 4,     // make the file when it is missing
  Truncate = 1u << 5,   // empty an existing file
  Append = 1u << 6,     // every write goes to the end
  Exclusive = 1u << 7,  // with Create: fail with ErrExist when the file exists
};
constexpr OpenFlag operator|(OpenFlag a, OpenFlag b) {
  return static_cast<OpenFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
// True when flags holds the flag f (not for the access modes: see AccessOf).
constexpr bool Has(OpenFlag flags, OpenFlag f) { return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(f)) != 0; }
// The access mode of flags.
constexpr OpenFlag AccessOf(OpenFlag flags) { return static_cast<OpenFlag>(static_cast<uint32_t>(flags) & 3u); }

// The host's identity of a file: two details with equal ids name the same file (on
// Windows the volume serial number and the file index, elsewhere device and inode).
struct FileId {
  uint64_t device = 0;
  uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};

// What Stat and Lstat tell about a file.
struct FileInfo {
  std::string name;  // the last element of the path
  int64_t size = 0;  // in bytes
  FileMode mode = 0;
  Time modTime{};
  bool isDir = false;
  std::optional<FileId> id;  // present when the host gave it
};

// The details of the virtual root "/": a directory named "/" of size 0, permission
// 555 octal, modification time zero (Time{}), no id.
FileInfo RootInfo();

// Where the details of listed entries come from: the directory that was read.
class EntrySource {
 public:
  virtual ~EntrySource() = default;
  // The details of the entry called name, links not followed.
  virtual Result<FileInfo> EntryInfo(const std::string& name) const = 0;
};

// One entry of a directory listing. A listing reads the directory once; the details of
// an entry are read only when Info is asked, unless the listing had them already.
class DirEntry {
 public:
  // An entry whose details are read from source on request.
  DirEntry(std::string name, FileMode type, std::shared_ptr<const EntrySource> source)
      : name_(std::move(name)), type_(type & kModeType), source_(std::move(source)) {}
  // An entry with its details at hand (also how a single file found by Stat is shown
  // like a listed entry).
  explicit DirEntry(FileInfo info) : name_(info.name), type_(info.mode & kModeType), info_(std::move(info)) {}
  DirEntry(std::string name, FileInfo info)
      : name_(std::move(name)), type_(info.mode & kModeType), info_(std::move(info)) {}

  const std::string& Name() const { return name_; }
  bool IsDir() const { return (type_ & kModeDir) != 0; }
  // The kind bits of the entry's mode.
  FileMode Type() const { return type_; }
  // The entry's details (links not followed); the listing's error kinds when they must
  // be read and cannot be (ErrNotExist when the entry went away since).
  Result<FileInfo> Info() const;

 private:
  std::string name_;
  FileMode type_;
  std::optional<FileInfo> info_;
  std::shared_ptr<const EntrySource> source_;
};

// An open file. Destroying it closes it when Close was not called.
class File {
 public:
  virtual ~File() = default;
  // Closes the file; later calls fail. The host's error of the close (a write that
  // could not be finished) is returned.
  virtual Result<void> Close() = 0;
  // Reads up to size bytes into buf; 0 only at the end of the file.
  virtual Result<size_t> Read(char* buf, size_t size) = 0;
  // Writes all of data, or fails; returns data.size() on success.
  virtual Result<size_t> Write(std::string_view data) = 0;
  // Moves the position to offset bytes from the start (fromEnd false) or from the end
  // (fromEnd true, offset 0 or negative); the new position from the start. ErrNotSupported
  // when the file cannot seek (a pipe, a device, a file system without positions).
  virtual Result<int64_t> Seek(int64_t offset, bool fromEnd) {
    (void)offset, (void)fromEnd;
    return Error(ErrNotSupported, "seek: not supported by this file");
  }
  // Copies up to size bytes from the position of from to the position of this file inside
  // the host, advancing both; the bytes copied, 0 at the end of from. ErrNotSupported when
  // the host cannot copy between these two files, or failed in a way reading and writing
  // would tell better: the caller then reads and writes the rest itself.
  virtual Result<size_t> CopyFrom(File& from, size_t size) {
    (void)from, (void)size;
    return Error(ErrNotSupported, "copy: not supported by this file");
  }
};

// An optional capability of a writer whose bytes go to a host file (standard output
// redirected to a plain file): taking bytes straight from an open file inside the host.
class FileCopyTarget {
 public:
  virtual ~FileCopyTarget() = default;
  // Writes what the writer holds, then copies up to size bytes from the position of from
  // as File::CopyFrom does: the bytes copied, 0 at the end of from; ErrNotSupported when
  // the host cannot copy between the two (the caller then reads and writes); a failure of
  // the output as its Write would report it.
  virtual Result<size_t> CopyFileIn(File& from, size_t size) = 0;
};

// A file system. Every path is in slash form. Errors are path errors of the kinds above.
class Files {
 public:
  virtual ~Files() = default;
  // Sets the access and modification times; a missing time is left unchanged.
  virtual Result<void> Chtimes(std::string_view path, std::optional<Time> access, std::optional<Time> modified) = 0;
  // The details of the file itself, a link not followed.
  virtual Result<FileInfo> Lstat(std::string_view path) = 0;
  // Makes one directory with the permission bits (as far as the host keeps them);
  // ErrExist when something has the name already.
  virtual Result<void> Mkdir(std::string_view path, FileMode perm) = 0;
  // Opens or makes a file; perm is used only when the file is made.
  virtual Result<std::unique_ptr<File>> OpenFile(std::string_view path, OpenFlag flags, FileMode perm) = 0;
  // The entries of a directory, without "." and "..", sorted by name (byte order).
  virtual Result<std::vector<DirEntry>> ReadDir(std::string_view path) = 0;
  // Removes a file or an empty directory.
  virtual Result<void> Remove(std::string_view path) = 0;
  // Renames, replacing a file that has the new name.
  virtual Result<void> Rename(std::string_view from, std::string_view to) = 0;
  // Cuts a file (links followed) to size bytes; APPEND gives a target its old length
  // back this way when it cannot finish.
  virtual Result<void> Truncate(std::string_view path, int64_t size) = 0;
  // The details of the file, links followed.
  virtual Result<FileInfo> Stat(std::string_view path) = 0;
};

// Offered by file systems that can change permission bits.
class Chmoder {
 public:
  virtual ~Chmoder() = default;
  virtual Result<void> Chmod(std::string_view path, FileMode perm) = 0;
};

// Offered by file systems with symbolic links.
class Linker {
 public:
  virtual ~Linker() = default;
  // The target of a link as it is stored.
  virtual Result<std::string> Readlink(std::string_view path) = 0;
  // Makes link point to target; the target is stored as given, not converted.
  virtual Result<void> Symlink(std::string_view target, std::string_view link) = 0;
};

// Offered by file systems where a signal can end the process in the middle of a write.
class PartialMarker {
 public:
  virtual ~PartialMarker() = default;
  // Marks a file written under a temporary name: a signal that ends the process before
  // UnmarkPartial removes it first. A mark to give back, or -1 when none is left.
  virtual int MarkPartial(std::string_view path) = 0;
  virtual void UnmarkPartial(int mark) = 0;
};

// The host's file system, also a Chmoder and a Linker (and a PartialMarker where
// signals exist). Opening never waits for a pipe's other end when reading: a pipe that
// nobody writes reads as empty. A pipe opened for reading and writing is opened for
// writing alone, which waits for a reader. Waiting for a reader to open a pipe written to, and
// reading or writing a pipe or a device, end with ErrInterrupted at Ctrl-C. A directory
// cannot be opened as a file ("is a directory"). On Windows "/" (after
// CleanSlashPath) is a virtual root: Stat and Lstat give RootInfo and ReadDir lists
// the drive letters a to z that answer, each as a directory with the details of its
// root. Modes on Windows follow the read-only attribute: files 666 octal or 444 when
// read-only, directories 777; Chmod sets the read-only attribute from the owner's
// write bit.
std::unique_ptr<Files> OSFiles();

// The protection string of the nine permission bits of mode. Each class gets the
// letters R (read), W (write), E (execute), D (delete, granted with write) in that
// order; the system class repeats the owner's. Short form "(RWD,RWD,R,R)" for 644
// octal; long form "SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD" (a class without letters
// is its name alone).
std::string Protection(FileMode mode, bool longForm);

// The 512-byte blocks of a file: its size divided by 512, rounded up; a directory
// counts 1 block.
int64_t Blocks(int64_t size, bool isDir);

// The blocks allocated for a file of that many blocks: at least 1, rounded up to a
// multiple of 16 (0 to 16 give 16, 17 gives 32).
int64_t Allocation(int64_t blocks);

}  // namespace duzevavad::hollin

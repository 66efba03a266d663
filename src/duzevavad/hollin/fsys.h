// The interpreter's file system: a Files passed every path through a naming hook
// first (the interpreter's host paths become slash paths), with the helpers every file
// command shares (whole-file reads and writes, MkdirAll, SameFile) and the optional
// capabilities turned into plain operations. A path holding a NUL, which the host would
// cut short there, is refused by every operation with ErrBadName ("open path: a file
// name cannot hold a NUL character"); SameFile is false for it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/hollin/files.h"

namespace duzevavad::hollin {

// Turns a path as the caller has it into the slash form of a Files.
using NameHook = std::function<std::string(std::string_view)>;

class Fsys {
 public:
  // files must outlive the Fsys. The interpreter gives OSFiles and ShellPath.
  Fsys(Files& files, NameHook name) : f_(files), name_(std::move(name)) {}

  Files& files() const { return f_; }
  // A path as the caller has it, in the slash form of the Files.
  std::string Name(std::string_view path) const { return name_(path); }

  // Opens for reading only.
  Result<std::unique_ptr<File>> Open(std::string_view path);
  // Opens for reading and writing, made when missing (permission 666 octal), emptied.
  Result<std::unique_ptr<File>> Create(std::string_view path);
  Result<std::unique_ptr<File>> OpenFile(std::string_view path, OpenFlag flags, FileMode perm);
  // The whole file; the error of opening or reading.
  Result<std::string> ReadFile(std::string_view path);
  // The file handed to take a megabyte at a time, so that a big file is never held
  // whole; the error of opening or reading, or take's.
  Result<void> ReadPieces(std::string_view path, const PieceTaker& take);
  // Replaces the file's content with data, making the file with perm when missing; the
  // error of opening or writing, else of closing.
  Result<void> WriteFile(std::string_view path, std::string_view data, FileMode perm);

  Result<FileInfo> Stat(std::string_view path);
  Result<FileInfo> Lstat(std::string_view path);
  Result<std::vector<DirEntry>> ReadDir(std::string_view path);
  Result<void> Remove(std::string_view path);
  Result<void> Chtimes(std::string_view path, std::optional<Time> access, std::optional<Time> modified);
  // Both paths pass through the hook.
  Result<void> Rename(std::string_view from, std::string_view to);
  Result<void> Truncate(std::string_view path, int64_t size);

  // Makes the directory and every missing parent. An existing directory is success;
  // an existing file on the way is ErrNotDir with the text "mkdir path: not a
  // directory"; an ErrExist from making a level counts as success.
  Result<void> MkdirAll(std::string_view path, FileMode perm);

  // The optional capabilities; when the Files lacks them, ErrNotSupported with the text
  // "op path: not supported by these files" naming the path as given.
  Result<void> Chmod(std::string_view path, FileMode perm);
  // Only the link's path passes through the hook; the target is stored as given.
  Result<void> Symlink(std::string_view target, std::string_view link);
  Result<std::string> Readlink(std::string_view path);
  // A mark for a file written under a temporary name (see PartialMarker); -1 when the
  // Files offers none.
  int MarkPartial(std::string_view path);
  void UnmarkPartial(int mark);

  // Holds a file as the output of a command that is running, written meanwhile as temp
  // beside it: until Release, opening the file in any way fails with ErrLocked ("open
  // path: file is the output of a running command"), so that a command cannot read the
  // file its output will replace, and ReadDir leaves temp out, so that the command does
  // not see its own output half made. A hold to give back; -1 for a name holding a NUL.
  int Hold(std::string_view path, std::string_view temp);
  void Release(int hold);

  // True when both paths name one existing file: by the host's identity when both
  // details carry one, else by comparing the cleaned slash paths. False when either
  // cannot be read.
  bool SameFile(std::string_view a, std::string_view b);

 private:
  Result<void> mkdirAll(const std::string& path, FileMode perm);

  // The error of opening a held file, when path names one.
  std::optional<Error> held(const std::string& path);

  Files& f_;
  NameHook name_;
  // Held files: their identity when the host gives one (and the file exists), the cleaned
  // slash path, and the cleaned slash path of the file written beside it.
  struct Held {
    int hold;
    std::optional<FileId> id;
    std::string path;
    std::string temp;
  };
  std::vector<Held> held_;
  int nextHold_ = 0;
};

}  // namespace duzevavad::hollin

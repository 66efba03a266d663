// What the menu editor needs from its host, as small interfaces: the computer's clipboard,
// the file store, the settings store and the printer. Each may be absent; the editor then
// uses its own clipboard, or the feature says it is unavailable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"

namespace quendrix {

// The errors a file store gives for a name that does not exist and for a refused
// access; the editor words its messages by them. A store passes other errors as they are.
inline constexpr duzevavad::ErrorKind ErrFileNotFound{"file does not exist"};
inline constexpr duzevavad::ErrorKind ErrAccessDenied{"permission denied"};

// The host's clipboard, holding UTF-8 text.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual duzevavad::Result<std::string> Get() = 0;
  virtual duzevavad::Result<void> Set(std::string_view text) = 0;
};

struct FileEntry {
  std::string name;
  bool dir = false;
};

// The file store the editor loads from and saves to.
class Files {
 public:
  virtual ~Files() = default;
  // The name under which the file is known and shown.
  virtual duzevavad::Result<std::string> Abs(std::string_view name) = 0;
  virtual std::vector<std::string> Drives() = 0;
  // A listing; may return entries and fail too, so the error comes beside them.
  virtual std::vector<FileEntry> ReadDir(std::string_view dir, duzevavad::Result<void>& err) = 0;
  virtual duzevavad::Result<std::string> ReadFile(std::string_view name) = 0;
  virtual duzevavad::Result<void> WriteFile(std::string_view name, std::string_view bytes) = 0;
  // A store may also read and write a file a piece at a time, so that a big file is not
  // held whole beside its lines; these are what loading and saving call. They must behave
  // as ReadFile and WriteFile do (the same errors; a write replaces the file as WriteFile
  // does), and by default they are built on them.
  // Hands the file's bytes to take in order; the first error of the read or of take.
  virtual duzevavad::Result<void> ReadPieces(std::string_view name, const duzevavad::PieceTaker& take) {
    auto bytes = ReadFile(name);
    if (!bytes) return bytes.error();
    return take(*bytes);
  }
  // Writes what fill writes.
  virtual duzevavad::Result<void> WritePieces(std::string_view name, const duzevavad::WriterFill& fill) {
    duzevavad::StringWriter bytes;
    if (auto filled = fill(bytes); !filled) return filled;
    return WriteFile(name, bytes.Text());
  }
  // True when names are slash-separated whatever the host's own rules (a store that keeps
  // its names in slash form); the file dialog then takes paths apart by slashes alone.
  virtual bool SlashNames() { return false; }
};

// Optional capabilities a Files may also have; the editor looks for them at run time.

struct FileStat {
  int64_t size = 0;
  int64_t modTime = 0;  // in any unit the store keeps, compared for equality only
};
// The size and time of a file, for noticing a change made on disk by someone else.
class Stater {
 public:
  virtual ~Stater() = default;
  virtual duzevavad::Result<FileStat> Stat(std::string_view name) = 0;
};

// Copies of unsaved changes, kept by file name, offered back the next time that file is
// edited.
class RecoveryStore {
 public:
  virtual ~RecoveryStore() = default;
  virtual duzevavad::Result<std::string> LoadRecovery(std::string_view name) = 0;
  virtual duzevavad::Result<std::vector<std::string>> RecoveryFiles() = 0;
  virtual duzevavad::Result<void> RemoveRecovery(std::string_view name) = 0;
  virtual duzevavad::Result<void> SaveRecovery(std::string_view name, std::string_view bytes) = 0;
};

// Where the user's settings text is kept.
class Config {
 public:
  virtual ~Config() = default;
  virtual duzevavad::Result<std::string> Load() = 0;
  virtual duzevavad::Result<void> Save(std::string_view text) = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  virtual duzevavad::Result<void> Print(std::string_view text) = 0;
};

}  // namespace quendrix

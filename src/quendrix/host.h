// What the menu editor needs from its host, as small interfaces: the computer's clipboard,
// the file store, the settings store and the printer. Each may be absent; the editor then
// uses its own clipboard, or the feature says it is unavailable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"

namespace quendrix {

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
  // True when names are slash-separated whatever the host's own rules (a store that keeps
  // its names in slash form); the file dialog then takes paths apart by slashes alone.
  virtual bool SlashNames() { return false; }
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

// The menu editor on a real host: its file store, settings file and terminal taken from
// the host-services library, and one call that runs the editor on them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"
#include "duzevavad/hollin/files.h"
#include "duzevavad/screen/screen.h"
#include "quendrix/host.h"

namespace quendrix::host {

// The editor's files on a host file store (slash paths).
class EditFiles final : public Files, public Stater {
 public:
  // Turns a name the editor uses into a store path; absent: names starting with "/" are
  // cleaned, others joined to dir.
  std::function<duzevavad::Result<std::string>(std::string_view)> path;
  // Turns a store path into the name the editor shows and keeps; absent: the path.
  std::function<std::string(std::string_view)> name;
  std::string dir;
  std::function<std::vector<std::string>()> driveList;  // may be absent: no drives
  // Replaces a whole file at a store path with what fill writes, once it is completely
  // written; absent: duzevavad::hollin::ReplaceFile with the file beside it named
  // ".NAME.quendrix-new".
  std::function<duzevavad::Result<void>(const std::string& path, const duzevavad::WriterFill& fill)> write;

  explicit EditFiles(duzevavad::hollin::Files& files) : files_(files) {}

  duzevavad::Result<std::string> Abs(std::string_view n) override;
  std::vector<std::string> Drives() override;
  std::vector<FileEntry> ReadDir(std::string_view d, duzevavad::Result<void>& err) override;
  duzevavad::Result<std::string> ReadFile(std::string_view n) override;
  // Replaces the file only once the new text is completely on disk, through write.
  duzevavad::Result<void> WriteFile(std::string_view n, std::string_view bytes) override;
  duzevavad::Result<void> ReadPieces(std::string_view n, const duzevavad::PieceTaker& take) override;
  duzevavad::Result<void> WritePieces(std::string_view n, const duzevavad::WriterFill& fill) override;
  duzevavad::Result<FileStat> Stat(std::string_view n) override;
  // Names stay in the store's slash form when no name conversion is given.
  bool SlashNames() override { return !name; }

  duzevavad::Result<std::string> storePath(std::string_view n) const;

 private:
  duzevavad::hollin::Files& files_;
};

// The settings file on a host file store.
class EditConfig final : public Config {
 public:
  EditConfig(duzevavad::hollin::Files& files, std::string name) : files_(files), name_(std::move(name)) {}
  duzevavad::Result<std::string> Load() override;
  // Makes the file's directory (700 octal) when missing; a new file gets 600 octal.
  duzevavad::Result<void> Save(std::string_view text) override;

 private:
  duzevavad::hollin::Files& files_;
  std::string name_;
};

// The settings file's slash path from the environment: XDG_CONFIG_HOME, else HOME
// joined with ".config"; then "quendrix/quendrix.ini". "" without either.
std::string EditConfigName(const std::function<std::string(std::string_view)>& lookup);

// The host error kinds of a file store as the editor knows them.
duzevavad::Error EditorError(const duzevavad::Error& err);

inline constexpr duzevavad::ErrorKind ErrNoTerminal{"no terminal to edit on here"};

// Where the editor's screen comes from: the first provider that is set is used.
struct Host {
  using Provider = std::function<duzevavad::Result<std::unique_ptr<duzevavad::screen::Terminal>>()>;
  Provider first;
  Provider second;
};

struct RunOptions {
  bool mono = false;
  bool noHi = false;
  bool crlf = false;  // new files get CR LF line ends
};

// Runs one editor on a new screen of the host, with the named file ("" for an untitled
// text), then closes the screen. ErrNoTerminal without a provider; the screen's or the
// store's error; an editor that ends through an error with unsaved changes says so in the
// error's text.
duzevavad::Result<void> RunEdit(const Host& host, Files* files, Config* config, RunOptions opts, std::string_view name);

}  // namespace quendrix::host

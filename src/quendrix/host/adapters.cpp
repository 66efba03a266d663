// The host adapters of the menu editor.
#include "quendrix/host/adapters.h"

#include <chrono>

#include "duzevavad/hollin/fsys.h"
#include "duzevavad/hollin/paths.h"
#include "duzevavad/hollin/replace.h"
#include "quendrix/editor.h"

namespace quendrix::host {

namespace hollin = duzevavad::hollin;
using duzevavad::Error;
using duzevavad::Result;

namespace {

// Wraps the store with a path mapping that returns each path unchanged, so storePath's result is
// used exactly as given.
hollin::Fsys plain(hollin::Files& files) {
  return hollin::Fsys(files, [](std::string_view p) { return std::string(p); });
}

// Joins the directory and the name with a slash and passes the result through CleanSlashPath.
std::string join(std::string_view dir, std::string_view name) {
  return hollin::CleanSlashPath(std::string(dir) + "/" + std::string(name));
}

}  // namespace

// Re-labels the store's not-exist and permission errors with the editor's kinds, keeping their
// text and payload, so the editor can word its messages by them. Any other error is returned as it
// is.
Error EditorError(const Error& err) {
  if (err.Is(hollin::ErrNotExist)) return Error(ErrFileNotFound, err.Text(), err.SharedPayload());
  if (err.Is(hollin::ErrPermission)) return Error(ErrAccessDenied, err.Text(), err.SharedPayload());
  return err;
}

// If a path hook is set, it decides for every name. Otherwise, a name starting with "/" is cleaned
// and used as absolute, and any other name is joined to dir.
Result<std::string> EditFiles::storePath(std::string_view n) const {
  if (path) return path(n);
  if (n.starts_with("/")) return hollin::CleanSlashPath(n);
  return join(dir, n);
}

// The shown name is the store path, passed through the name hook when one is set.
Result<std::string> EditFiles::Abs(std::string_view n) {
  auto p = storePath(n);
  if (!p) return p.error();
  return name ? name(*p) : *p;
}

std::vector<std::string> EditFiles::Drives() { return driveList ? driveList() : std::vector<std::string>{}; }

// err is reset first so that an earlier error does not survive a successful listing. On failure,
// the entries gathered so far (none) come back beside the error.
std::vector<FileEntry> EditFiles::ReadDir(std::string_view d, Result<void>& err) {
  err = {};
  std::vector<FileEntry> out;
  auto p = storePath(d);
  if (!p) {
    err = EditorError(p.error());
    return out;
  }
  auto entries = files_.ReadDir(*p);
  if (!entries) {
    err = EditorError(entries.error());
    return out;
  }
  for (const auto& e : *entries) {
    FileEntry fe{e.Name(), e.IsDir()};
    // A symbolic link is marked as a directory when a Stat of its target reports one. If the Stat
    // fails, the entry keeps the flag its listing gave.
    if ((e.Type() & hollin::kModeSymlink) != 0) {
      if (auto info = files_.Stat(join(*p, e.Name()))) fe.dir = info->isDir || (info->mode & hollin::kModeDir) != 0;
    }
    out.push_back(std::move(fe));
  }
  return out;
}

Result<std::string> EditFiles::ReadFile(std::string_view n) {
  auto p = storePath(n);
  if (!p) return EditorError(p.error());
  auto data = plain(files_).ReadFile(*p);
  if (!data) return EditorError(data.error());
  return data;
}

Result<void> EditFiles::ReadPieces(std::string_view n, const duzevavad::PieceTaker& take) {
  auto p = storePath(n);
  if (!p) return EditorError(p.error());
  auto read = plain(files_).ReadPieces(*p, take);
  if (!read) return EditorError(read.error());
  return {};
}

// Routed through WritePieces so that whole and piecewise writes share the same path mapping and
// replacement.
Result<void> EditFiles::WriteFile(std::string_view n, std::string_view bytes) {
  return WritePieces(n, [bytes](duzevavad::Writer& out) { return out.Write(bytes); });
}

Result<void> EditFiles::WritePieces(std::string_view n, const duzevavad::WriterFill& fill) {
  auto p = storePath(n);
  if (!p) return EditorError(p.error());
  // A write hook takes over when set. Otherwise ReplaceFile writes through a file with the suffix
  // ".quendrix-new", passing mode 0666.
  auto w = write ? write(*p, fill) : hollin::ReplaceFile(files_, *p, fill, ".quendrix-new", 0666);
  if (!w) return EditorError(w.error());
  return {};
}

Result<FileStat> EditFiles::Stat(std::string_view n) {
  auto p = storePath(n);
  if (!p) return EditorError(p.error());
  auto info = files_.Stat(*p);
  if (!info) return EditorError(info.error());
  // The modification time is given as nanoseconds since the epoch, which callers only compare for
  // equality.
  return FileStat{info->size, std::chrono::duration_cast<std::chrono::nanoseconds>(info->modTime.time_since_epoch()).count()};
}

Result<std::string> EditConfig::Load() {
  auto data = plain(files_).ReadFile(name_);
  if (!data) return EditorError(data.error());
  return data;
}

Result<void> EditConfig::Save(std::string_view text) {
  // The settings directory is created first with mode 0700, then the file is replaced with mode
  // 0600.
  if (auto made = plain(files_).MkdirAll(hollin::SlashDir(name_), 0700); !made) return EditorError(made.error());
  if (auto w = hollin::ReplaceFile(files_, name_, text, ".quendrix-new", 0600); !w) return EditorError(w.error());
  return {};
}

// Uses XDG_CONFIG_HOME if it is set, otherwise HOME joined with ".config". It returns "" when both
// are empty.
std::string EditConfigName(const std::function<std::string(std::string_view)>& lookup) {
  std::string base = lookup("XDG_CONFIG_HOME");
  if (base.empty()) {
    std::string home = lookup("HOME");
    if (home.empty()) return "";
    base = join(home, ".config");
  }
  return join(base, "quendrix/quendrix.ini");
}

// The first terminal provider is preferred, and the second is used only when the first is empty.
// Once a terminal is obtained, it is closed on every return path.
Result<void> RunEdit(const Host& host, Files* files, Config* config, RunOptions opts, std::string_view name) {
  const Host::Provider& provider = host.first ? host.first : host.second;
  if (!provider) return Error(ErrNoTerminal);
  auto term = provider();
  if (!term) return term.error();
  Options o;
  o.mono = opts.mono;
  o.noHi = opts.noHi;
  o.config = config;
  o.crlf = opts.crlf;
  Editor ed(**term, files, o);
  if (!name.empty()) {
    if (auto opened = ed.Open(name); !opened) {
      (void)(*term)->Close();
      return opened.error();
    }
  }
  auto ran = ed.Run();
  (void)(*term)->Close();
  // Reaching the end of input counts as a normal finish, as does a run with no error.
  if (ran || ran.error().Is(duzevavad::ErrEndOfInput)) return {};
  if (!ed.Modified()) return ran.error();
  // When the text had unsaved changes, the error keeps its kind and payload but gains a remark
  // that the changes were not saved.
  return Error(ran.error().Kind(), ran.error().Text() + " (the changes were not saved)", ran.error().SharedPayload());
}

}  // namespace quendrix::host

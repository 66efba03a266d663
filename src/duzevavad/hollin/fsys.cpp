// The interpreter's file system over any Files.
#include "duzevavad/hollin/fsys.h"

#include <algorithm>
#include <optional>

#include "duzevavad/hollin/file_io.h"
#include "duzevavad/hollin/paths.h"

namespace duzevavad::hollin {
namespace {

// The cause text of every ErrNotSupported path error from the optional capabilities.
constexpr std::string_view kNotSupported = "not supported by these files";

// The host reads a name up to its first NUL, so a name holding one would name another
// file (a.txt<NUL>.new is a.txt): such a name is refused before it reaches the host.
std::optional<Error> nulIn(std::string_view op, std::string_view path) {
  if (path.find('\0') == std::string_view::npos) return std::nullopt;
  return PathError(ErrBadName, op, path, "a file name cannot hold a NUL character");
}

}  // namespace

Result<std::unique_ptr<File>> Fsys::Open(std::string_view path) {
  return OpenFile(path, OpenFlag::ReadOnly, 0);
}

Result<std::unique_ptr<File>> Fsys::Create(std::string_view path) {
  return OpenFile(path, OpenFlag::ReadWrite | OpenFlag::Create | OpenFlag::Truncate, 0666);
}

// The NUL check runs on the path as given, before the hook. The held check then runs on the hooked
// path. Open, Create, ReadFile, ReadPieces and WriteFile all come through here, so each of them
// refuses a held file.
Result<std::unique_ptr<File>> Fsys::OpenFile(std::string_view path, OpenFlag flags, FileMode perm) {
  if (auto e = nulIn("open", path)) return *e;
  std::string p = name_(path);
  if (auto e = held(p)) return *e;
  return f_.OpenFile(p, flags, perm);
}

Result<std::string> Fsys::ReadFile(std::string_view path) {
  std::string data;
  // Room for the whole file when its size is known, so that a big file is not copied as
  // the text grows; a file that grows meanwhile is still read to its end.
  if (auto info = Stat(path); info && info->size > 0) data.reserve(static_cast<size_t>(info->size));
  auto read = ReadPieces(path, [&](std::string_view piece) -> Result<void> {
    data.append(piece);
    return {};
  });
  if (!read) return read.error();
  return data;
}

Result<void> Fsys::ReadPieces(std::string_view path, const PieceTaker& take) {
  auto file = Open(path);
  if (!file) return file.error();
  // The qualifier is needed because the member ReadPieces would otherwise hide the free function
  // that reads an open File.
  auto read = hollin::ReadPieces(**file, take);
  (void)(*file)->Close();  // nothing was written: a failing close loses nothing
  return read;
}

Result<void> Fsys::WriteFile(std::string_view path, std::string_view data, FileMode perm) {
  auto file = OpenFile(path, OpenFlag::WriteOnly | OpenFlag::Create | OpenFlag::Truncate, perm);
  if (!file) return file.error();
  auto written = (*file)->Write(data);
  // The file is closed even when the write failed. The write's error is reported before the
  // close's.
  auto closed = (*file)->Close();
  if (!written) return written.error();
  return closed;
}

Result<FileInfo> Fsys::Stat(std::string_view path) {
  if (auto e = nulIn("stat", path)) return *e;
  return f_.Stat(name_(path));
}

Result<FileInfo> Fsys::Lstat(std::string_view path) {
  if (auto e = nulIn("lstat", path)) return *e;
  return f_.Lstat(name_(path));
}

Result<std::vector<DirEntry>> Fsys::ReadDir(std::string_view path) {
  if (auto e = nulIn("open", path)) return *e;
  const std::string p = name_(path);
  auto entries = f_.ReadDir(p);
  // Without holds the listing is returned untouched and no paths are cleaned.
  if (!entries || held_.empty()) return entries;
  const std::string dir = CleanSlashPath(p);
  // Each entry's full path is cleaned the same way Hold cleaned temp, so that equal paths compare
  // equal. For example, dir "/c/tmp" with entry "out.tmp" gives "/c/tmp/out.tmp". Only temp files
  // are dropped; the held file itself stays listed.
  std::erase_if(*entries, [&](const DirEntry& e) {
    const std::string full = CleanSlashPath(dir + "/" + e.Name());
    return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.temp == full; });
  });
  return entries;
}

Result<void> Fsys::Remove(std::string_view path) {
  if (auto e = nulIn("remove", path)) return *e;
  return f_.Remove(name_(path));
}

Result<void> Fsys::Chtimes(std::string_view path, std::optional<Time> access, std::optional<Time> modified) {
  if (auto e = nulIn("chtimes", path)) return *e;
  return f_.Chtimes(name_(path), access, modified);
}

Result<void> Fsys::Rename(std::string_view from, std::string_view to) {
  if (auto e = nulIn("rename", from)) return *e;
  if (auto e = nulIn("rename", to)) return *e;
  return f_.Rename(name_(from), name_(to));
}

Result<void> Fsys::Truncate(std::string_view path, int64_t size) {
  if (auto e = nulIn("truncate", path)) return *e;
  return f_.Truncate(name_(path), size);
}

Result<void> Fsys::MkdirAll(std::string_view path, FileMode perm) {
  if (auto e = nulIn("mkdir", path)) return *e;
  return mkdirAll(name_(path), perm);
}

// Works upward by recursion and then makes the levels on the way back down. For /c/a/b with /c/a
// missing: Stat /c/a/b fails, so it recurses to /c/a, which fails and recurses to /c. That exists,
// so /c/a is made, then /c/a/b. Any Stat failure, not only a missing file, leads to an attempt to
// make the directory.
Result<void> Fsys::mkdirAll(const std::string& path, FileMode perm) {
  if (auto fi = f_.Stat(path)) {
    if (fi->isDir) return {};
    return PathError(ErrNotDir, "mkdir", path, "not a directory");
  }
  std::string parent = SlashDir(CleanSlashPath(path));
  // At the top of the path SlashDir gives the path back unchanged, which ends the recursion.
  if (parent != CleanSlashPath(path)) {
    if (auto r = mkdirAll(parent, perm); !r) return r;
  }
  auto made = f_.Mkdir(path, perm);
  // ErrExist counts as success, so a directory made between the Stat and the Mkdir does not fail
  // the call.
  if (!made && !made.error().Is(ErrExist)) return made;
  return {};
}

Result<void> Fsys::Chmod(std::string_view path, FileMode perm) {
  if (auto e = nulIn("chmod", path)) return *e;
  // The capability is found at run time. The error names the path as the caller gave it, not the
  // hooked name.
  auto* c = dynamic_cast<Chmoder*>(&f_);
  if (c == nullptr) return PathError(ErrNotSupported, "chmod", path, kNotSupported);
  return c->Chmod(name_(path), perm);
}

Result<void> Fsys::Symlink(std::string_view target, std::string_view link) {
  if (auto e = nulIn("symlink", link)) return *e;
  if (auto e = nulIn("symlink", target)) return *e;
  auto* l = dynamic_cast<Linker*>(&f_);
  if (l == nullptr) return PathError(ErrNotSupported, "symlink", link, kNotSupported);
  return l->Symlink(target, name_(link));
}

Result<std::string> Fsys::Readlink(std::string_view path) {
  if (auto e = nulIn("readlink", path)) return *e;
  auto* l = dynamic_cast<Linker*>(&f_);
  if (l == nullptr) return PathError(ErrNotSupported, "readlink", path, kNotSupported);
  return l->Readlink(name_(path));
}

int Fsys::MarkPartial(std::string_view path) {
  auto* m = dynamic_cast<PartialMarker*>(&f_);
  // Both a Files without the capability and a NUL in the path give -1, the same value as when no
  // mark is left.
  if (m == nullptr || nulIn("open", path)) return -1;
  return m->MarkPartial(name_(path));
}

void Fsys::UnmarkPartial(int mark) {
  // Negative marks are ignored, so a caller can hand back whatever MarkPartial returned.
  if (auto* m = dynamic_cast<PartialMarker*>(&f_); m != nullptr && mark >= 0) m->UnmarkPartial(mark);
}

int Fsys::Hold(std::string_view path, std::string_view temp) {
  if (nulIn("open", path) || nulIn("open", temp)) return -1;
  std::string p = name_(path);
  auto info = f_.Stat(p);
  // The id is recorded only when the file exists now and the host gives one. Otherwise the hold is
  // matched by the cleaned path alone.
  held_.push_back(Held{nextHold_, info ? info->id : std::nullopt, CleanSlashPath(p), CleanSlashPath(name_(temp))});
  // Hold numbers count up from 0 and are not reused within this Fsys.
  return nextHold_++;
}

void Fsys::Release(int hold) {
  // Releasing an unknown or already released hold does nothing.
  std::erase_if(held_, [hold](const Held& h) { return h.hold == hold; });
}

std::optional<Error> Fsys::held(const std::string& path) {
  if (held_.empty()) return std::nullopt;
  auto info = f_.Stat(path);
  // A path that Stat cannot read is not refused here; the open then goes ahead with the host.
  if (!info) return std::nullopt;
  const std::string clean = CleanSlashPath(path);
  for (const Held& h : held_) {
    // Ids are compared when both the hold and the current details carry one; otherwise the cleaned
    // paths are compared. A hold taken before the file existed therefore matches only the same
    // cleaned path.
    if (h.id && info->id ? *h.id == *info->id : h.path == clean) {
      return PathError(ErrLocked, "open", path, "file is the output of a running command");
    }
  }
  return std::nullopt;
}

bool Fsys::SameFile(std::string_view a, std::string_view b) {
  if (nulIn("stat", a) || nulIn("stat", b)) return false;
  std::string pa = name_(a);
  std::string pb = name_(b);
  auto fa = f_.Stat(pa);
  auto fb = f_.Stat(pb);
  if (!fa || !fb) return false;
  // With ids, a link and the file it points to count as the same file. Without ids, only equal
  // cleaned paths do.
  if (fa->id && fb->id) return *fa->id == *fb->id;
  return CleanSlashPath(pa) == CleanSlashPath(pb);
}

}  // namespace duzevavad::hollin

// The interpreter's file system over any Files.
#include "duzevavad/hollin/fsys.h"

#include "duzevavad/hollin/paths.h"

namespace duzevavad::hollin {
namespace {

constexpr std::string_view kNotSupported = "not supported by these files";

}  // namespace

Result<std::unique_ptr<File>> Fsys::Open(std::string_view path) {
  return f_.OpenFile(name_(path), OpenFlag::ReadOnly, 0);
}

Result<std::unique_ptr<File>> Fsys::Create(std::string_view path) {
  return f_.OpenFile(name_(path), OpenFlag::ReadWrite | OpenFlag::Create | OpenFlag::Truncate, 0666);
}

Result<std::unique_ptr<File>> Fsys::OpenFile(std::string_view path, OpenFlag flags, FileMode perm) {
  return f_.OpenFile(name_(path), flags, perm);
}

Result<std::string> Fsys::ReadFile(std::string_view path) {
  auto file = Open(path);
  if (!file) return file.error();
  std::string data;
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    size_t have = data.size();
    data.resize(have + kChunk);
    auto n = (*file)->Read(data.data() + have, kChunk);
    if (!n) return n.error();
    data.resize(have + *n);
    if (*n == 0) break;
  }
  (void)(*file)->Close();
  return data;
}

Result<void> Fsys::WriteFile(std::string_view path, std::string_view data, FileMode perm) {
  auto file = f_.OpenFile(name_(path), OpenFlag::WriteOnly | OpenFlag::Create | OpenFlag::Truncate, perm);
  if (!file) return file.error();
  auto written = (*file)->Write(data);
  auto closed = (*file)->Close();
  if (!written) return written.error();
  return closed;
}

Result<FileInfo> Fsys::Stat(std::string_view path) { return f_.Stat(name_(path)); }

Result<FileInfo> Fsys::Lstat(std::string_view path) { return f_.Lstat(name_(path)); }

Result<std::vector<DirEntry>> Fsys::ReadDir(std::string_view path) { return f_.ReadDir(name_(path)); }

Result<void> Fsys::Remove(std::string_view path) { return f_.Remove(name_(path)); }

Result<void> Fsys::Chtimes(std::string_view path, std::optional<Time> access, std::optional<Time> modified) {
  return f_.Chtimes(name_(path), access, modified);
}

Result<void> Fsys::Rename(std::string_view from, std::string_view to) { return f_.Rename(name_(from), name_(to)); }

Result<void> Fsys::Truncate(std::string_view path, int64_t size) { return f_.Truncate(name_(path), size); }

Result<void> Fsys::MkdirAll(std::string_view path, FileMode perm) { return mkdirAll(name_(path), perm); }

Result<void> Fsys::mkdirAll(const std::string& path, FileMode perm) {
  if (auto fi = f_.Stat(path)) {
    if (fi->isDir) return {};
    return PathError(ErrNotDir, "mkdir", path, "not a directory");
  }
  std::string parent = SlashDir(CleanSlashPath(path));
  if (parent != CleanSlashPath(path)) {
    if (auto r = mkdirAll(parent, perm); !r) return r;
  }
  auto made = f_.Mkdir(path, perm);
  if (!made && !made.error().Is(ErrExist)) return made;
  return {};
}

Result<void> Fsys::Chmod(std::string_view path, FileMode perm) {
  auto* c = dynamic_cast<Chmoder*>(&f_);
  if (c == nullptr) return PathError(ErrNotSupported, "chmod", path, kNotSupported);
  return c->Chmod(name_(path), perm);
}

Result<void> Fsys::Symlink(std::string_view target, std::string_view link) {
  auto* l = dynamic_cast<Linker*>(&f_);
  if (l == nullptr) return PathError(ErrNotSupported, "symlink", link, kNotSupported);
  return l->Symlink(target, name_(link));
}

Result<std::string> Fsys::Readlink(std::string_view path) {
  auto* l = dynamic_cast<Linker*>(&f_);
  if (l == nullptr) return PathError(ErrNotSupported, "readlink", path, kNotSupported);
  return l->Readlink(name_(path));
}

bool Fsys::SameFile(std::string_view a, std::string_view b) {
  std::string pa = name_(a);
  std::string pb = name_(b);
  auto fa = f_.Stat(pa);
  auto fb = f_.Stat(pb);
  if (!fa || !fb) return false;
  if (fa->id && fb->id) return *fa->id == *fb->id;
  return CleanSlashPath(pa) == CleanSlashPath(pb);
}

}  // namespace duzevavad::hollin

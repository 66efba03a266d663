// Whole-file replacement through a file written beside the target.
#include "duzevavad/hollin/replace.h"

#include <memory>

#include "duzevavad/hollin/file_io.h"
#include "duzevavad/hollin/paths.h"

namespace duzevavad::hollin {

namespace {

// Writes what fill writes to an open file and closes it: the first write's error, else
// the close's.
Result<void> writeAndClose(File& file, const WriterFill& fill) {
  DirectWriter out(file);
  auto written = fill(out);
  auto closed = file.Close();
  if (!written) return written;
  return closed;
}

}  // namespace

Result<std::string> FollowLinks(Files& files, std::string_view path) {
  std::string at(path);
  auto* linker = dynamic_cast<Linker*>(&files);
  for (int hops = 0; hops < 40; ++hops) {
    auto info = files.Lstat(at);
    if (!info || (info->mode & kModeSymlink) == 0 || !linker) return at;
    auto target = linker->Readlink(at);
    if (!target) return target.error();
    if (target->empty()) return PathError(ErrFile, "readlink", at, "empty link");
    at = target->front() == '/' ? CleanSlashPath(*target) : CleanSlashPath(SlashDir(at) + "/" + *target);
  }
  return PathError(ErrFile, "open", path, "too many levels of symbolic links");
}

Result<void> ReplaceFile(Files& files, std::string_view path, std::string_view data, std::string_view suffix,
                         FileMode newPerm) {
  return ReplaceFile(files, path, [data](Writer& out) { return out.Write(data); }, suffix, newPerm);
}

Result<void> ReplaceFile(Files& files, std::string_view path, const WriterFill& fill, std::string_view suffix,
                         FileMode newPerm) {
  auto target = FollowLinks(files, path);
  if (!target) return target.error();
  FileMode perm = newPerm;
  bool existed = false;
  if (auto info = files.Lstat(*target)) {
    if ((info->mode & kModeDir) != 0) return PathError(ErrFile, "open", path, "is a directory");
    if ((info->mode & kModeType) != 0) {
      auto file = files.OpenFile(*target, OpenFlag::WriteOnly | OpenFlag::Truncate, 0);
      if (!file) return file.error();
      return writeAndClose(**file, fill);
    }
    // A read-only file is refused as a write in place would be.
    auto probe = files.OpenFile(*target, OpenFlag::WriteOnly, 0);
    if (!probe) return probe.error();
    (void)(*probe)->Close();
    perm = info->mode & kModePerm;
    existed = true;
  }
  const std::string temp = CleanSlashPath(SlashDir(*target) + "/." + SlashBase(*target) + std::string(suffix));
  const auto flags = OpenFlag::WriteOnly | OpenFlag::Create | OpenFlag::Exclusive;
  auto file = files.OpenFile(temp, flags, perm);
  if (!file && file.error().Is(ErrExist)) {
    // Left by an earlier run that died: removing it removes only that name, never what a
    // link of that name might lead to.
    (void)files.Remove(temp);
    file = files.OpenFile(temp, flags, perm);
  }
  if (!file) return file.error();
  auto* marker = dynamic_cast<PartialMarker*>(&files);
  int mark = marker ? marker->MarkPartial(temp) : -1;
  Result<void> done = writeAndClose(**file, fill);
  if (done && existed) {
    // The bits asked for at creation pass through the process's mask; put them back.
    if (auto* chmoder = dynamic_cast<Chmoder*>(&files)) done = chmoder->Chmod(temp, perm);
  }
  if (done) done = files.Rename(temp, *target);
  if (!done) (void)files.Remove(temp);
  if (marker) marker->UnmarkPartial(mark);
  return done;
}

}  // namespace duzevavad::hollin

// Files written beside their targets and renamed into place.
#include "korvane/shell/files/staged.h"

#include "korvane/shell/shell.h"

namespace korvane::shell {
namespace {

// Bytes copied inside the host at a time, between two looks at Ctrl-C.
constexpr size_t kKernelChunk = 16 * 1024 * 1024;

}  // namespace

using duzevavad::Error;
using duzevavad::Result;
namespace hollin = duzevavad::hollin;

// The file a symbolic link leads to, through any chain of links; a relative target is
// taken from the link's directory. Nothing when the chain does not end (a loop).
std::optional<std::string> linkedFile(Shell& sh, std::string path) {
  const auto style = sh.mapper.Style();
  for (int hops = 0; hops < 40; ++hops) {
    auto info = sh.fs.Lstat(path);
    if (!info || (info->mode & hollin::kModeSymlink) == 0) return path;
    auto target = sh.fs.Readlink(path);
    if (!target || target->empty()) return std::nullopt;
    const bool absolute = spec::IsSeparator(target->front(), style) || !spec::VolumeName(*target, style).empty();
    path = absolute ? spec::CleanPath(*target, style) : spec::JoinPath(spec::ParentPath(path, style), *target, style);
  }
  return std::nullopt;
}

Result<std::unique_ptr<Staged>> Staged::Open(Shell& sh, const std::string& target, hollin::FileMode perm) {
  // A name the host cannot take is refused as opening it would be, before a file is made
  // beside it under another name.
  if (target.find('\0') != std::string::npos) {
    auto refused = sh.fs.OpenFile(target, hollin::OpenFlag::WriteOnly, 0);
    if (!refused) return refused.error();
  }
  auto real = linkedFile(sh, target);
  auto staged = std::unique_ptr<Staged>(new Staged(sh, real ? *real : target));
  auto link = sh.fs.Lstat(staged->target_);
  staged->existed_ = link.has_value();
  if (link) {
    if ((link->mode & hollin::kModeType) != 0) {
      auto file = sh.fs.OpenFile(
          target, hollin::OpenFlag::WriteOnly | hollin::OpenFlag::Create | hollin::OpenFlag::Truncate, perm);
      if (!file) return file.error();
      staged->file_ = std::move(*file);
      return staged;
    }
    auto probe = sh.fs.OpenFile(target, hollin::OpenFlag::WriteOnly, 0);
    if (!probe) return probe.error();
    (void)(*probe)->Close();
    perm = link->mode & hollin::kModePerm;
  }
  if (auto made = staged->makeTemp(perm); !made) return made.error();
  if (link) {
    // The bits asked for at creation passed through the process's mask (a file of mode
    // 666 would become 644): the replacement gets the old file's bits back.
    if (auto kept = sh.fs.Chmod(staged->temp_, perm); !kept && !kept.error().Is(hollin::ErrNotSupported)) {
      return staged->tempError(kept.error());
    }
  }
  return staged;
}

Result<void> Staged::Write(std::string_view data) {
  auto n = file_->Write(data);
  if (!n) return tempError(n.error());
  return {};
}

Result<void> Staged::CopyFrom(hollin::File& in) {
  while (!sh_.interrupted.load()) {
    auto n = file_->CopyFrom(in, kKernelChunk);
    if (!n && n.error().Is(hollin::ErrNotSupported)) return {};
    if (!n) return tempError(n.error());
    if (*n == 0) return {};
  }
  return {};
}

Result<void> Staged::Commit() {
  auto closed = file_->Close();
  file_.reset();
  if (!closed) {
    Error err = tempError(closed.error());
    Abandon();
    return err;
  }
  if (temp_.empty()) return {};
  auto renamed = sh_.fs.Rename(temp_, target_);
  if (!renamed) {
    Abandon();
    return renamed;
  }
  temp_.clear();
  sh_.fs.UnmarkPartial(mark_);
  mark_ = -1;
  return {};
}

void Staged::Abandon() {
  if (file_) (void)file_->Close();
  file_.reset();
  if (!temp_.empty()) (void)sh_.fs.Remove(temp_);
  temp_.clear();
  sh_.fs.UnmarkPartial(mark_);
  mark_ = -1;
}

Result<void> Staged::makeTemp(hollin::FileMode perm) {
  const auto style = sh_.mapper.Style();
  const std::string dir = spec::ParentPath(target_, style);
  const std::string base = spec::BaseName(target_, style);
  auto flags = hollin::OpenFlag::WriteOnly | hollin::OpenFlag::Create | hollin::OpenFlag::Exclusive;
  std::optional<Error> failed, taken;  // the first failure other than a taken name; the last taken name
  for (const std::string& stem : {"." + base + ".korvane-part", std::string(".korvane-part")}) {
    for (int n = 1; n <= 100; ++n) {
      std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
      std::string path = spec::JoinPath(dir, name, style);
      auto file = sh_.fs.OpenFile(path, flags, perm);
      if (file) {
        file_ = std::move(*file);
        // A signal that ends the process (SIGTERM, SIGHUP) removes the file first.
        mark_ = sh_.fs.MarkPartial(path);
        temp_ = std::move(path);
        return {};
      }
      if (file.error().Is(hollin::ErrExist)) {
        taken = withName(file.error(), name, base);
        continue;
      }
      if (!failed) failed = withName(file.error(), name, base);
      break;
    }
  }
  return failed ? *failed : *taken;
}

Error Staged::tempError(const Error& err) const {
  if (temp_.empty()) return err;
  const auto style = sh_.mapper.Style();
  return withName(err, spec::BaseName(temp_, style), spec::BaseName(target_, style));
}

Error Staged::withName(const Error& err, const std::string& tempName, const std::string& targetName) {
  // The host's text shows names as PrintableText does.
  const std::string temp = hollin::PrintableText(tempName);
  const std::string target = hollin::PrintableText(targetName);
  std::string text = err.Text();
  if (size_t at = text.find(temp); at != std::string::npos) text.replace(at, temp.size(), target);
  return Error(err.Kind(), std::move(text), err.SharedPayload());
}

StagedFile::StagedFile(Shell& sh, std::unique_ptr<Staged> staged)
    : sh_(sh), staged_(std::move(staged)), existed_(staged_->existed()) {
  if (!staged_->temp().empty()) hold_ = sh_.fs.Hold(staged_->replaced(), staged_->temp());
}

Result<void> StagedFile::Close() {
  if (!staged_) return {};
  release();
  std::unique_ptr<Staged> staged = std::move(staged_);
  if (failed_) {
    staged->Abandon();
    return *failed_;
  }
  return staged->Commit();
}

Result<size_t> StagedFile::Read(char*, size_t) { return Error(hollin::ErrNotSupported, "read: an output file"); }

Result<size_t> StagedFile::Write(std::string_view data) {
  if (!staged_) return Error(hollin::ErrFile, "write: file already closed");
  if (failed_) return *failed_;
  if (auto w = staged_->Write(data); !w) {
    failed_ = w.error();
    return w.error();
  }
  written_ += static_cast<int64_t>(data.size());
  return data.size();
}

void StagedFile::Discard() {
  release();
  if (staged_) staged_->Abandon();
  staged_.reset();
}

void StagedFile::release() {
  sh_.fs.Release(hold_);
  hold_ = -1;
}

Result<void> OutputFile::Finish(bool failed, bool interrupted) {
  if (!file_) return to_->Flush();
  if (staged_ != nullptr) {
    (void)file_->Flush();  // a failure is kept by the file and returned by Close
    if (interrupted || (failed && staged_->written() == 0 && staged_->existed())) staged_->Discard();
  }
  auto closed = file_->Close();
  file_.reset();
  return closed;
}

}  // namespace korvane::shell

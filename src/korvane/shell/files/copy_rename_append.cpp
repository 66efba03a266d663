// COPY, RENAME and APPEND: files copied, concatenated, moved and appended, streamed in
// fixed-size chunks. No command destroys what it reads: a target that is one of the
// inputs is refused, and COPY writes under a temporary name in the target directory and
// puts the file in place only when every byte arrived, so a copy that fails midway
// leaves the old target (or none) behind, never a truncated file under the target's name.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/lines.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {
namespace {

using duzevavad::Error;
using duzevavad::Format;
using duzevavad::Result;
namespace hollin = duzevavad::hollin;

// Bytes moved at a time.
constexpr size_t kChunk = 256 * 1024;

constexpr std::string_view kSyn = "-RMS-F-SYN, file specification syntax error";
constexpr std::string_view kFnf = "-RMS-E-FNF, file not found";
constexpr std::string_view kDev = "-RMS-F-DEV, error in device name or inappropriate device type for operation";
constexpr std::string_view kFlk = "-RMS-E-FLK, file is both input and output of this command";

std::string prv(const Error& err) { return "-RMS-E-PRV, " + err.Text(); }

// The parameters of all three verbs: every parameter but the last is a comma list of
// inputs, the last one the output.
struct Operands {
  std::vector<spec::Spec> inputs;
  spec::Spec output;
};

std::optional<Operands> operands(Shell& sh, const cli::Line& line, std::string_view verb) {
  if (line.params.size() < 2) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return std::nullopt;
  }
  auto inputs = specs(std::span(line.params).first(line.params.size() - 1));
  auto output = spec::Parse(line.params.back());
  if (!inputs || !output) {
    sh.report(status::kSyntax, {"%" + std::string(verb) + "-E-PARSEFAIL, error parsing " + line.params.back(), kSyn});
    return std::nullopt;
  }
  return Operands{std::move(*inputs), std::move(*output)};
}

// Which side of a copy failed: opening the target, writing it, opening the source,
// reading it, or Ctrl-C.
enum class Side { Target, Write, SourceOpen, Source, Interrupted };

struct CopyError {
  Side side;
  Error err;
};

// The side a failure is told of: Ctrl-C that ended a wait on a pipe or a device is an
// interruption whichever side waited.
Side sideOf(const Error& err, Side side) { return err.Is(hollin::ErrInterrupted) ? Side::Interrupted : side; }

// Streams the rest of an open source (a file, or the command's own input) into a
// function that takes each chunk. The bytes moved, or which side failed with its error.
// Ctrl-C stops it as Interrupted.
template <typename Source, typename Put>
Result<int64_t> pump(Shell& sh, Source& in, char* buf, Put put, std::optional<CopyError>& failed) {
  int64_t bytes = 0;
  for (;;) {
    if (sh.interrupted.load()) {
      failed = CopyError{Side::Interrupted, Error(ErrInterrupt)};
      return failed->err;
    }
    auto n = in.Read(buf, kChunk);
    if (!n) {
      failed = CopyError{sideOf(n.error(), Side::Source), n.error()};
      return n.error();
    }
    if (*n == 0) return bytes;
    if (auto w = put(std::string_view(buf, *n)); !w) {
      failed = CopyError{sideOf(w.error(), Side::Write), w.error()};
      return w.error();
    }
    bytes += static_cast<int64_t>(*n);
  }
}

// Copies source to target, replacing the target only when the whole file was copied.
// The new file gets the source's permission bits (an existing target keeps its own);
// times and other attributes are not copied.
std::optional<CopyError> copyFile(Shell& sh, const std::string& source, const std::string& target, char* buf) {
  auto in = sh.fs.Open(source);
  if (!in) return CopyError{sideOf(in.error(), Side::SourceOpen), in.error()};
  auto info = sh.fs.Stat(source);
  hollin::FileMode perm = info ? info->mode & hollin::kModePerm : 0644;
  auto out = Staged::Open(sh, target, perm);
  if (!out) return CopyError{sideOf(out.error(), Side::Target), out.error()};
  if (auto copied = (*out)->CopyFrom(**in); !copied) {
    (void)(*in)->Close();
    return CopyError{Side::Write, copied.error()};
  }
  std::optional<CopyError> failed;
  auto moved = pump(sh, **in, buf, [&](std::string_view d) { return (*out)->Write(d); }, failed);
  (void)(*in)->Close();
  if (!moved) return failed;
  // Putting the file in place (a rename) fails for the target's name or place.
  if (auto done = (*out)->Commit(); !done) return CopyError{Side::Target, done.error()};
  return std::nullopt;
}

// Reads a file to its end and throws the bytes away (COPY to the null device).
void discard(Shell& sh, const std::string& path, char* buf) {
  auto in = sh.fs.Open(path);
  if (!in) return;
  std::optional<CopyError> failed;
  (void)pump(sh, **in, buf, [](std::string_view) -> Result<void> { return {}; }, failed);
  (void)(*in)->Close();
}

// The host spellings of the output directory, read once per command, so that a target
// typed in another case than an existing file is written to that file, as the case-blind
// Windows file system does by itself.
class OutputDir {
 public:
  OutputDir(Shell& sh, std::string dir) : sh_(sh), dir_(std::move(dir)) {
    if (!sh.mapper.readDir) return;
    if (auto entries = sh.mapper.readDir(dir_)) {
      for (const spec::DirEntry& e : *entries) add(e.name);
    }
  }

  const std::string& dir() const { return dir_; }

  // The existing entry spelled exactly as name, else the first listed one equal to it
  // ignoring case, else name as given (which later names then find). An entry that is
  // the same file as keep (a RENAME's own source) is passed over, so that a rename may
  // change only the case of a name.
  std::string spelling(const std::string& name, const std::string& keep = {}) {
    if (exact_.count(name) != 0) return name;
    if (auto it = folded_.find(spec::Upper(name)); it != folded_.end()) {
      for (const std::string& n : it->second) {
        if (!keep.empty() && sh_.fs.SameFile(keep, spec::JoinPath(dir_, n, sh_.mapper.Style()))) continue;
        return n;
      }
    }
    add(name);
    return name;
  }

 private:
  void add(const std::string& name) {
    exact_.insert(name);
    folded_[spec::Upper(name)].push_back(name);
  }

  Shell& sh_;
  std::string dir_;
  std::unordered_set<std::string> exact_;
  std::unordered_map<std::string, std::vector<std::string>> folded_;  // upper-cased -> spellings in listing order
};

// The target of one file: the host name as COPY or RENAME builds it from the source's
// name and the output's name and type, and the displayed form for messages.
struct Target {
  std::string path;
  std::string display;
};

Target targetOf(Shell& sh, OutputDir& out, const spec::Spec& output, const spec::Found& f, const std::string& keep) {
  std::string name, type;
  if (f.entry.isDir) {
    name = f.name;
    type = ".";
  } else {
    spec::NameType nt = spec::SplitName(f.name);
    name = nt.name;
    type = nt.type;
  }
  if (output.hasName && output.namePattern != "*") name = output.name;
  if (output.hasType && output.typePattern != ".*") type = output.type;
  if (f.entry.isDir && spec::Upper(type) == ".DIR") type = ".";
  std::string hostName = type == "." || type.empty() ? name : name + type;
  std::string spelled = out.spelling(hostName, keep);
  if (spelled != hostName && !f.entry.isDir) {
    spec::NameType nt = spec::SplitName(spelled);
    name = nt.name;
    type = nt.type;
  } else if (spelled != hostName) {
    name = spelled;
  }
  spec::NextFile next = sh.mapper.NextVersion(out.dir(), spelled);
  std::string shownType = f.entry.isDir ? ".DIR" : type;
  return {next.path, sh.mapper.SpecDir(out.dir()) + spec::DisplayVersion(name, shownType, next.version)};
}

// Reports a copy of one file that failed: the input that could not be opened or read, or
// the target that could not be opened or written; the verb is COPY or RENAME.
void reportCopy(Shell& sh, std::string_view verb, const CopyError& e, const std::string& source,
                const std::string& target) {
  const std::string facility = "%" + std::string(verb);
  switch (e.side) {
    case Side::Interrupted:
      sh.report(status::kAbort, {facility + "-F-ABORT, interrupted by Ctrl-C",
                                 "-" + std::string(verb) + "-I-UNCHANGED, " + target + " is as it was before"});
      return;
    case Side::SourceOpen:
      sh.report(status::kPrivilege, {facility + "-E-OPENIN, error opening " + source + " as input", prv(e.err)});
      return;
    case Side::Source:
      sh.report(status::kPrivilege, {facility + "-E-READERR, error reading " + source, prv(e.err)});
      return;
    case Side::Target:
      // A new file is missing only when its directory is.
      if (e.err.Is(hollin::ErrNotExist)) {
        sh.report(status::kDirNotFound,
                  {facility + "-E-OPENOUT, error opening " + target + " as output", "-RMS-E-DNF, directory not found"});
        return;
      }
      sh.report(status::kPrivilege, {facility + "-E-OPENOUT, error opening " + target + " as output", prv(e.err)});
      return;
    case Side::Write:
      sh.report(status::kPrivilege, {facility + "-E-WRITEERR, error writing " + target, prv(e.err)});
      return;
  }
}

// COPY/PROTECTION: the copy's permission bits with the classes given replaced. False
// when they could not be set (reported).
bool protect(Shell& sh, const std::optional<Protection>& protection, const std::string& path,
             const std::string& display) {
  if (!protection) return true;
  auto info = sh.fs.Stat(path);
  auto set = info ? sh.fs.Chmod(path, protection->applied(info->mode & hollin::kModePerm))
                  : Result<void>(info.error());
  if (set) return true;
  sh.report(status::kPrivilege, {"%COPY-E-WRITEERR, error modifying " + display, prv(set.error())});
  return false;
}

// RENAME of a file to another device: copied (keeping its permission bits and
// modification time), and the source removed only after the copy is complete.
void moveAcross(Shell& sh, const spec::Found& f, const Target& t, bool log, char* buf) {
  if (auto failed = copyFile(sh, f.path, t.path, buf)) {
    reportCopy(sh, "RENAME", *failed, sh.mapper.FullName(f.dir, f.entry), t.display);
    return;
  }
  if (auto info = sh.fs.Stat(f.path)) {
    (void)sh.fs.Chmod(t.path, info->mode & hollin::kModePerm);
    (void)sh.fs.Chtimes(t.path, std::nullopt, info->modTime);
  }
  std::string source = sh.mapper.FullName(f.dir, f.entry);
  if (auto removed = sh.fs.Remove(f.path); !removed) {
    sh.report(status::kNotDeleted,
              {"%RENAME-W-FILNOTDEL, error deleting " + source, prv(removed.error())});
    return;
  }
  if (log) sh.write(Format("%%RENAME-I-RENAMED, %s renamed to %s\n", source.c_str(), t.display.c_str()));
  sh.status = status::kNormal;
}

// Several files into one named output, bytes unchanged.
void concatenate(Shell& sh, const std::vector<spec::Found>& files, const spec::Spec& output, OutputDir& out,
                 bool log, const std::optional<Protection>& protection, char* buf) {
  const std::string shown = sh.fullSpec(output) + output.version;
  std::string hostName = output.name;
  if (output.type != ".") hostName += output.type;
  const std::string target = sh.mapper.NextVersion(out.dir(), out.spelling(hostName)).path;
  for (const spec::Found& f : files) {
    if (sh.fs.SameFile(f.path, target)) {
      sh.report(status::kLocked, {"%COPY-E-OPENOUT, error opening " + shown + " as output", kFlk});
      return;
    }
  }
  auto staged = Staged::Open(sh, target, 0666);
  if (!staged) {
    sh.report(status::kPrivilege, {"%COPY-E-OPENOUT, error opening " + shown + " as output", prv(staged.error())});
    return;
  }
  const std::string targetName = sh.mapper.PathName(target);
  for (const spec::Found& f : files) {
    auto in = sh.fs.Open(f.path);
    if (!in) continue;
    std::optional<CopyError> failed;
    auto moved = pump(sh, **in, buf, [&](std::string_view d) { return (*staged)->Write(d); }, failed);
    (void)(*in)->Close();
    if (!moved) {
      (*staged)->Abandon();
      switch (failed->side) {
        case Side::Target:
        case Side::Write:
          sh.report(status::kPrivilege, {"%COPY-E-WRITEERR, error writing " + targetName, prv(failed->err)});
          break;
        case Side::SourceOpen:
        case Side::Source:
          sh.report(status::kPrivilege,
                    {"%COPY-E-READERR, error reading " + sh.mapper.FullName(f.dir, f.entry), prv(failed->err)});
          break;
        case Side::Interrupted:
          sh.status = status::kAbort;
          break;
      }
      return;
    }
    if (log) {
      sh.write(Format("%%COPY-S-APPENDED, %s appended to %s %s\n", sh.mapper.FullName(f.dir, f.entry).c_str(),
                      targetName.c_str(), sh.blocksNote(hollin::Blocks(*moved, false)).c_str()));
    }
  }
  if (auto done = (*staged)->Commit(); !done) {
    sh.report(status::kPrivilege, {"%COPY-E-WRITEERR, error writing " + targetName, prv(done.error())});
    return;
  }
  if (!protect(sh, protection, target, targetName)) return;
  sh.status = status::kNormal;
}

// Whether renaming source to target would put a file in place of itself: the target is
// the source, or the file the source (a link) points to, which the rename would replace by
// a link to itself. Only a change of the case of a name may rename a file onto itself, on
// a host that does not tell case apart.
bool renamesOntoItself(Shell& sh, const std::string& source, const std::string& target) {
  if (!sh.fs.SameFile(source, target)) return false;
  auto link = sh.fs.Lstat(source);
  const bool isLink = link && (link->mode & hollin::kModeSymlink) != 0;
  return isLink || source == target || spec::Upper(source) != spec::Upper(target);
}

// Whether an output specification asks for version 1 (or the newest): ";", ";0" or ";1".
// Every file is version 1, so renaming a file to its own name and version 1 leaves it
// where it is asked to be.
bool versionOne(const spec::Spec& output) {
  return output.hasVersion && (output.version.empty() || output.version == "0" || output.version == "1");
}

// COPY SYS$INPUT file: the command's own input (the data lines that follow in a
// procedure) becomes the file, named by the output alone.
void copyInput(Shell& sh, const spec::Spec& output, bool log, const std::optional<Protection>& protection) {
  auto in = inputReader(sh);
  std::unique_ptr<char[]> buf(new char[kChunk]);
  std::optional<CopyError> failed;
  if (nullDevice(output)) {
    (void)pump(sh, *in, buf.get(), [](std::string_view) -> Result<void> { return {}; }, failed);
    sh.status = failed && failed->side == Side::Interrupted ? status::kAbort : status::kNormal;
    return;
  }
  auto dir = sh.mapper.Dir(output);
  if (!dir) {
    sh.report(status::kBadDevice, {"%COPY-E-OPENOUT, error opening " + sh.fullSpec(output) + " as output", kDev});
    return;
  }
  OutputDir out(sh, *dir);
  const spec::Found source{*dir, {"SYS$INPUT", false, false}, {}, "SYS$INPUT", 1};
  Target t = targetOf(sh, out, output, source, {});
  auto staged = Staged::Open(sh, t.path, 0644);
  if (!staged) return reportCopy(sh, "COPY", {Side::Target, staged.error()}, "SYS$INPUT", t.display);
  auto moved = pump(sh, *in, buf.get(), [&](std::string_view d) { return (*staged)->Write(d); }, failed);
  if (moved) {
    if (auto done = (*staged)->Commit(); !done) failed = CopyError{Side::Target, done.error()};
  }
  if (failed) return reportCopy(sh, "COPY", *failed, "SYS$INPUT", t.display);
  if (!protect(sh, protection, t.path, t.display)) return;
  if (log) {
    sh.write(Format("%%COPY-S-COPIED, SYS$INPUT copied to %s %s\n", t.display.c_str(),
                    sh.blocksNote(hollin::Blocks(*moved, false)).c_str()));
  }
  sh.status = status::kNormal;
}

void copyOrRename(Shell& sh, const cli::Line& line, bool rename) {
  const std::string_view verb = rename ? "RENAME" : "COPY";
  auto ops = operands(sh, line, verb);
  if (!ops) return;
  const bool log = line.Has("LOG");
  std::optional<Protection> protection;
  if (const cli::Qual* q = line.Find("PROTECTION"); !rename && q != nullptr && !q->neg) {
    protection = protectionOf(sh, q->values);
    if (!protection) return;
  }
  if (!rename && line.params.size() == 2 && isInput(line.params[0])) {
    return copyInput(sh, ops->output, log, protection);
  }

  std::vector<spec::Found> files;
  for (const spec::Spec& s : ops->inputs) {
    auto found = sh.mapper.Find(s);
    size_t before = files.size();
    if (found) {
      for (spec::Found& f : *found) {
        if (rename || !f.entry.isDir) files.push_back(std::move(f));
      }
    }
    if (files.size() > before) continue;
    if (!rename && !s.HasWild()) {
      sh.report(status::kPrivilege, {"%COPY-E-OPENIN, error opening " + sh.fullSpec(s) + s.version + " as input", kFnf});
    } else {
      searchFail(sh, verb, rename ? 'E' : 'W', s, nullptr);
    }
  }
  if (files.empty()) return;

  std::unique_ptr<char[]> buf(new char[kChunk]);
  const spec::Spec& output = ops->output;
  if (!rename && nullDevice(output)) {
    for (const spec::Found& f : files) discard(sh, f.path, buf.get());
    sh.status = status::kNormal;
    return;
  }
  auto dir = sh.mapper.Dir(output);
  if (!dir) {
    sh.report(status::kBadDevice,
              {"%" + std::string(verb) + "-E-OPENOUT, error opening " + sh.fullSpec(output) + " as output", kDev});
    return;
  }
  OutputDir out(sh, *dir);
  if (!rename && files.size() > 1 && output.hasName && !output.HasWildName()) {
    concatenate(sh, files, output, out, log, protection, buf.get());
    return;
  }

  for (const spec::Found& f : files) {
    Target t = targetOf(sh, out, output, f, rename ? f.path : std::string());
    if (rename) {
      // A file renamed to its own name and version 1 (X.TMP X;1) is where it should be
      // already; without a version, renaming a file onto itself is refused below.
      if (f.path == t.path && versionOne(output)) {
        if (log) {
          sh.write(Format("%%RENAME-I-RENAMED, %s renamed to %s\n", sh.mapper.FullName(f.dir, f.entry).c_str(),
                          t.display.c_str()));
        }
        sh.status = status::kNormal;
        continue;
      }
      if (renamesOntoItself(sh, f.path, t.path)) {
        sh.report(status::kLocked, {"%RENAME-E-OPENOUT, error opening " + t.display + " as output", kFlk});
        continue;
      }
      auto moved = sh.fs.Rename(f.path, t.path);
      if (!moved && moved.error().Is(hollin::ErrCrossDevice) && !f.entry.isDir) {
        moveAcross(sh, f, t, log, buf.get());
        if (sh.status == status::kAbort) return;
        continue;
      }
      if (!moved) {
        sh.report(status::kPrivilege, {"%RENAME-E-OPENOUT, error opening " + t.display + " as output",
                                       prv(moved.error())});
        continue;
      }
      if (log) {
        sh.write(Format("%%RENAME-I-RENAMED, %s renamed to %s\n", sh.mapper.FullName(f.dir, f.entry).c_str(),
                        t.display.c_str()));
      }
      sh.status = status::kNormal;
      continue;
    }
    if (sh.fs.SameFile(f.path, t.path)) {
      sh.report(status::kLocked, {"%COPY-E-OPENOUT, error opening " + t.display + " as output", kFlk});
      continue;
    }
    if (auto failed = copyFile(sh, f.path, t.path, buf.get())) {
      reportCopy(sh, "COPY", *failed, sh.mapper.FullName(f.dir, f.entry), t.display);
      if (failed->side == Side::Interrupted) return;
      continue;
    }
    if (!protect(sh, protection, t.path, t.display)) continue;
    if (log) {
      auto info = sh.fs.Stat(t.path);
      int64_t blocks = info ? hollin::Blocks(info->size, false) : 0;
      sh.write(Format("%%COPY-S-COPIED, %s copied to %s %s\n", sh.mapper.FullName(f.dir, f.entry).c_str(),
                      t.display.c_str(), sh.blocksNote(blocks).c_str()));
    }
    sh.status = status::kNormal;
  }
}

}  // namespace

void cmdCopy(Shell& sh, const cli::Line* line, std::string_view) { copyOrRename(sh, *line, false); }

void cmdRename(Shell& sh, const cli::Line* line, std::string_view) { copyOrRename(sh, *line, true); }

// APPEND in1[,in2...] out: every input added to the end of out, each ending with a line
// feed. The command stops at its first failure.
void cmdAppend(Shell& sh, const cli::Line* line, std::string_view) {
  auto ops = operands(sh, *line, "APPEND");
  if (!ops) return;
  const bool log = line->Has("LOG");

  // APPEND SYS$INPUT file adds the command's own input (the data lines that follow in a
  // procedure).
  const bool fromInput = line->params.size() == 2 && isInput(line->params[0]);
  std::vector<spec::Found> files;
  for (const spec::Spec& s : ops->inputs) {
    if (fromInput) break;
    auto found = sh.mapper.Find(s);
    size_t before = files.size();
    if (found) {
      for (spec::Found& f : *found) {
        if (!f.entry.isDir) files.push_back(std::move(f));
      }
    }
    if (files.size() == before) {
      sh.report(status::kAppendNotFound,
                {"%APPEND-E-OPENIN, error opening " + sh.fullSpec(s) + s.version + " as input", kFnf});
      return;
    }
  }
  std::unique_ptr<duzevavad::Reader> input = fromInput ? inputReader(sh) : nullptr;

  const spec::Spec& output = ops->output;
  auto path = sh.mapper.File(output);
  if (!path) {
    sh.report(status::kBadDevice, {"%APPEND-E-OPENOUT, error opening " + sh.fullSpec(output) + " as output", kDev});
    return;
  }
  const std::string shown = sh.fullSpec(output) + output.version;
  auto before = sh.fs.Stat(*path);
  const bool isNew = !before && line->Has("NEW_VERSION");
  const int64_t oldSize = before ? before->size : 0;
  for (const spec::Found& f : files) {
    if (sh.fs.SameFile(f.path, *path)) {
      sh.report(status::kLocked, {"%APPEND-E-OPENOUT, error opening " + shown + " as output", kFlk});
      return;
    }
  }
  auto flags = hollin::OpenFlag::WriteOnly | hollin::OpenFlag::Append;
  if (isNew) flags = flags | hollin::OpenFlag::Create;
  auto opened = sh.fs.OpenFile(*path, flags, 0644);
  if (!opened) {
    // A file that exists and cannot be written is told as what it is, not as missing.
    if (opened.error().Is(hollin::ErrNotExist)) {
      sh.report(status::kLocked, {"%APPEND-E-OPENOUT, error opening " + shown + " as output", kFnf});
    } else if (opened.error().Is(hollin::ErrInterrupted)) {
      sh.report(status::kAbort, {"%APPEND-F-ABORT, interrupted by Ctrl-C"});
    } else {
      sh.report(status::kPrivilege, {"%APPEND-E-OPENOUT, error opening " + shown + " as output", prv(opened.error())});
    }
    return;
  }
  std::unique_ptr<hollin::File> out = std::move(*opened);

  const auto style = sh.mapper.Style();
  std::string display = sh.mapper.PathName(*path);
  if (auto info = sh.fs.Stat(*path)) {
    display = sh.mapper.FullName(spec::ParentPath(*path, style), {info->name, info->isDir, false});
  }
  if (isNew && log) sh.write(Format("%%APPEND-I-CREATED, %s created\n", display.c_str()));

  // An APPEND that does not complete takes back what it wrote: the target gets its old
  // length again, and a target it made goes. The failure's two lines are given; a target
  // that cannot be put back adds a line that says so.
  auto undo = [&](const std::string& main, const std::string& detail, uint32_t code) {
    (void)out->Close();
    auto back = isNew ? sh.fs.Remove(*path) : sh.fs.Truncate(*path, oldSize);
    const std::string kept =
        back ? std::string() : "%APPEND-W-NOTUNDONE, " + display + " keeps a partial tail, " + back.error().Text();
    if (!main.empty() && !kept.empty()) return sh.report(code, {main, detail, kept});
    if (!main.empty()) return sh.report(code, {main, detail});
    if (!kept.empty()) return sh.report(code, {kept});
    sh.status = code;
  };

  std::unique_ptr<char[]> buf(new char[kChunk]);
  const size_t count = fromInput ? 1 : files.size();
  for (size_t i = 0; i < count; ++i) {
    const std::string name = fromInput ? "SYS$INPUT" : sh.mapper.FullName(files[i].dir, files[i].entry);
    int64_t records = 0;
    bool endsLine = true;
    std::optional<CopyError> failed;
    auto put = [&](std::string_view d) -> Result<void> {
      records += std::count(d.begin(), d.end(), '\n');
      endsLine = d.back() == '\n';
      auto n = out->Write(d);
      if (!n) return n.error();
      return {};
    };
    Result<int64_t> moved = int64_t{0};
    if (fromInput) {
      moved = pump(sh, *input, buf.get(), put, failed);
    } else {
      auto in = sh.fs.Open(files[i].path);
      if (!in) {
        undo("%APPEND-E-OPENIN, error opening " + name + " as input", prv(in.error()), status::kPrivilege);
        return;
      }
      moved = pump(sh, **in, buf.get(), put, failed);
      (void)(*in)->Close();
    }
    int64_t bytes = moved ? *moved : 0;
    if (moved && !endsLine) {
      if (auto n = out->Write("\n"); !n) {
        failed = CopyError{Side::Target, n.error()};
      } else {
        ++bytes;
        ++records;
      }
    }
    if (failed) {
      switch (failed->side) {
        case Side::SourceOpen:
        case Side::Source:
          undo("%APPEND-E-READERR, error reading " + name, prv(failed->err), status::kPrivilege);
          break;
        case Side::Target:
        case Side::Write:
          undo("%APPEND-E-WRITEERR, error writing " + display, prv(failed->err), status::kPrivilege);
          break;
        case Side::Interrupted:
          undo("%APPEND-F-ABORT, interrupted by Ctrl-C", "-APPEND-I-UNDONE, what was added to " + display +
               " is taken back", status::kAbort);
          break;
      }
      return;
    }
    if (!log) continue;
    if (i == 0 && isNew) {
      int64_t blocks = (bytes + 511) / 512;
      sh.write(Format("%%APPEND-S-COPIED, %s copied to %s (%lld block%s)\n", name.c_str(), display.c_str(),
                      static_cast<long long>(blocks), blocks == 1 ? "" : "s"));
    } else {
      sh.write(Format("%%APPEND-S-APPENDED, %s appended to %s (%lld record%s)\n", name.c_str(), display.c_str(),
                      static_cast<long long>(records), records == 1 ? "" : "s"));
    }
  }
  if (auto closed = out->Close(); !closed) {
    undo("%APPEND-E-WRITEERR, error writing " + display, prv(closed.error()), status::kPrivilege);
    return;
  }
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

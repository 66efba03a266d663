// CREATE (files from data lines, symbolic links, directories), DELETE of files and
// directories, and PURGE of old versions.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/files.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {
namespace {

using duzevavad::Format;
namespace hollin = duzevavad::hollin;

constexpr std::string_view kSynLine = "-RMS-F-SYN, file specification syntax error";
constexpr std::string_view kDevLine = "-RMS-F-DEV, error in device name or inappropriate device type for operation";
constexpr std::string_view kPrvLine = "-RMS-E-PRV, insufficient privilege or file protection violation";

void insfprm(Shell& sh) {
  sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
}

// CREATE/DIRECTORY: every item of the comma lists, each made with its missing parents.
void createDirectories(Shell& sh, const cli::Line& line) {
  std::string joined;
  for (const std::string& p : line.params) joined += (joined.empty() ? "" : ",") + p;
  const bool log = line.Has("LOG");
  for (const std::string& item : cli::SplitList(joined)) {
    if (item.empty()) continue;
    const std::string notCreated = "%CREATE-E-DIRNOTCRE, " + item + " directory file not created";
    auto s = spec::Parse(item);
    if (!s) {
      sh.report(status::kSyntax, {notCreated, kSynLine});
      continue;
    }
    auto dir = sh.mapper.Dir(*s);
    if (!dir) {
      sh.report(status::kBadDevice, {notCreated, kDevLine});
      continue;
    }
    if (auto info = sh.fs.Stat(*dir); info && info->isDir) {
      sh.report(status::kDirExists, {"%CREATE-I-EXISTS, " + item + " already exists"});
      continue;
    }
    const std::string shown = sh.mapper.SpecDir(*dir);
    if (auto made = sh.fs.MkdirAll(*dir, 0755); !made) {
      sh.report(status::kPrivilege, {"%CREATE-E-DIRNOTCRE, " + shown + " directory file not created",
                                     "-RMS-E-PRV, " + made.error().Text()});
      continue;
    }
    if (log) sh.write("%CREATE-I-CREATED, " + shown + " created\n");
    sh.status = status::kNormal;
  }
}

// The allocation a removed entry gave back, for /LOG: read before it is removed.
int64_t allocationOf(Shell& sh, const spec::Found& f) {
  auto info = sh.fs.Lstat(f.path);
  if (!info) return hollin::Allocation(hollin::Blocks(0, f.entry.isDir));
  return hollin::Allocation(hollin::Blocks(info->size, info->isDir));
}

// The answer to "name, delete? [N]:" under /CONFIRM: 'Y', 'N' or 'Q'; 'Y' without it.
char mayDelete(Shell& sh, bool ask, const std::string& name) {
  if (!ask) return 'Y';
  return confirm(sh, name + ", delete? [N]:");
}

// Whether a specification without a name is the name of a file whose whole name is its
// type (.profile): a type without a wildcard. An empty name never stands for every name
// in DELETE, so that a symbol that substitutes to nothing ('NAME';* or 'NAME'.TMP;*)
// cannot widen a deletion to a whole directory.
bool namesDotFile(const spec::Spec& s) {
  return s.hasType && s.type != "." && !s.HasWildName();
}

}  // namespace

void cmdCreate(Shell& sh, const cli::Line* line, std::string_view) {
  if (line->params.empty()) return insfprm(sh);
  if (line->Has("DIRECTORY")) return createDirectories(sh, *line);

  const std::string& param = line->params.front();
  auto s = spec::Parse(param);
  if (!s) {
    sh.report(status::kSyntax, {"%CREATE-E-OPENOUT, error opening " + param + " as output", kSynLine});
    return;
  }
  const std::string openOut = "%CREATE-E-OPENOUT, error opening " + sh.fullSpec(*s) + s->version + " as output";
  auto path = sh.mapper.File(*s);
  if (!path) {
    sh.report(status::kBadDevice, {openOut, kDevLine});
    return;
  }

  if (const cli::Qual* link = line->Find("SYMLINK")) {
    if (auto made = sh.fs.Symlink(link->value, *path); !made) {
      sh.report(status::kPrivilege, {openOut, "-RMS-E-PRV, " + made.error().Text()});
      return;
    }
    sh.status = status::kNormal;
    return;
  }

  // Every data line is read before the file is touched, so an existing file keeps its
  // contents until the new ones are complete.
  std::string data;
  for (auto l = sh.readData(""); l; l = sh.readData("")) {
    data += *l;
    data += '\n';
  }
  const bool existed = sh.fs.Lstat(*path).has_value();
  if (auto written = sh.fs.WriteFile(*path, data, 0644); !written) {
    // A file this command made and could not fill is removed rather than left looking
    // complete; an existing file was already emptied by then and stays as it is.
    if (!existed) (void)sh.fs.Remove(*path);
    sh.report(status::kPrivilege, {openOut, "-RMS-E-PRV, " + written.error().Text()});
    return;
  }
  if (line->Has("LOG")) sh.write("%CREATE-I-CREATED, " + sh.mapper.PathName(*path) + " created\n");
  sh.status = status::kNormal;
}

void deleteFiles(Shell& sh, const cli::Line& line) {
  if (line.params.empty()) return insfprm(sh);
  auto parsed = specs(line.params);
  if (!parsed) {
    sh.report(status::kSyntax, {"%DELETE-E-PARSEFAIL, error parsing " + line.params.front(), kSynLine});
    return;
  }
  for (spec::Spec& s : *parsed) {
    if (!s.hasVersion) {
      sh.report(status::kDelver, {"%DELETE-E-DELVER, explicit version number or wild card required"});
      return;
    }
    if (!s.hasName && !namesDotFile(s)) {
      sh.report(status::kNoName, {"%DELETE-E-NONAME, no file name in " + sh.fullSpec(s) + s.version,
                                  "-DELETE-I-NOTDEL, nothing deleted: give a name, or * for every name"});
      return;
    }
    // A name shown as .profile;1 is typed back without a name: the empty name is the
    // name here, not every name.
    s.hasName = true;
  }

  // Every specification is searched first, so that its failures are reported before
  // anything is deleted and one that cannot be searched deletes nothing. The files are
  // then found again one directory at a time as they are deleted, so that the files of a
  // whole tree are never held at once; a directory that went away meanwhile (deleted by
  // this command) holds nothing more to delete.
  sh.status = status::kNormal;
  std::vector<const spec::Spec*> searched;
  for (const spec::Spec& s : *parsed) {
    bool any = false;
    auto found = sh.mapper.FindEach(s, [&](const std::string&, std::vector<spec::Found>& some) {
      any = any || !some.empty();
    });
    if (!found) {
      searchFail(sh, "DELETE", 'W', s, &found.error());
      continue;
    }
    if (!any) {
      searchFail(sh, "DELETE", 'W', s, nullptr);
      continue;
    }
    searched.push_back(&s);
  }

  const bool log = line.Has("LOG");
  const bool ask = line.Has("CONFIRM");
  long long deleted = 0;
  int64_t total = 0;
  bool quit = false;
  auto remove = [&](const spec::Found& f) {
    const std::string name = sh.mapper.FullName(f.dir, f.entry);
    const char answer = mayDelete(sh, ask, name);
    if (answer == 'Q') quit = true;
    if (answer != 'Y') return;
    const int64_t alloc = log ? allocationOf(sh, f) : 0;
    if (auto removed = sh.fs.Remove(f.path); !removed) {
      const std::string failed = "%DELETE-W-FILNOTDEL, error deleting " + name;
      if (f.entry.isDir) {
        sh.report(status::kNotDeleted, {failed, "-RMS-E-MKD, ACP could not mark file for deletion",
                                       "-SYSTEM-F-DIRNOTEMPTY, directory file is not empty"});
      } else {
        sh.report(status::kNotDeleted, {failed, kPrvLine});
      }
      return;
    }
    ++deleted;
    total += alloc;
    if (log) sh.write("%DELETE-I-FILDEL, " + name + " deleted " + sh.blocksNote(alloc) + "\n");
    sh.status = status::kNormal;
  };
  for (const spec::Spec* s : searched) {
    std::vector<spec::Unlisted> gone;
    (void)sh.mapper.FindEach(
        *s,
        [&](const std::string&, std::vector<spec::Found>& some) {
          for (const spec::Found& f : some) {
            if (quit) return;
            remove(f);
          }
        },
        &gone);
    if (quit) break;
  }
  if (log && deleted >= 2) sh.write(Format("%%DELETE-I-TOTAL, %lld files deleted ", deleted) + sh.blocksNote(total) + "\n");
}

void cmdPurge(Shell& sh, const cli::Line* line, std::string_view) {
  // Without versions every file is the only version of its name: nothing is old.
  if (!sh.mapper.versions) {
    sh.status = status::kNormal;
    return;
  }

  long keep = 1;
  if (const cli::Qual* q = line->Find("KEEP"); q != nullptr && !q->neg && q->hasValue) {
    const std::string& v = q->value;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), keep);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || keep < 1) {
      sh.report(status::kIvqual,
                {"%DCL-W-IVVALUE, invalid value syntax - check use of special characters", tokenLine(v)});
      return;
    }
  }

  static const std::vector<std::string> kAll = {"*.*"};
  const std::vector<std::string>& params = line->params.empty() ? kAll : line->params;
  std::vector<spec::Spec> parsed;
  for (const std::string& p : params) {
    auto one = specs(std::span<const std::string>(&p, 1));
    if (!one) {
      sh.report(status::kSyntax, {"%PURGE-E-PARSEFAIL, error parsing " + p, kSynLine});
      return;
    }
    std::move(one->begin(), one->end(), std::back_inserter(parsed));
  }

  sh.status = status::kNormal;
  const bool log = line->Has("LOG");
  const bool ask = line->Has("CONFIRM");
  for (const spec::Spec& typed : parsed) {
    spec::Spec s = typed.WithDefaults("*", ".*");
    if (!s.hasVersion || s.version.empty()) {
      s.version = "*";
      s.hasVersion = true;
    }
    auto found = sh.mapper.Find(s);
    if (!found || found->empty()) {
      searchFail(sh, "PURGE", 'W', s, found ? nullptr : &found.error());
      continue;
    }
    // The files by directory and upper-cased name, newest first within each name.
    struct Version {
      const spec::Found* f;
      std::string key;
    };
    std::vector<Version> files;
    for (const spec::Found& f : *found) {
      if (!f.entry.isDir) files.push_back({&f, spec::Upper(f.name)});
    }
    std::stable_sort(files.begin(), files.end(), [](const Version& a, const Version& b) {
      if (a.f->dir != b.f->dir) return a.f->dir < b.f->dir;
      if (a.key != b.key) return a.key < b.key;
      return a.f->version > b.f->version;
    });
    long seen = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      const spec::Found& f = *files[i].f;
      const bool sameName = i > 0 && files[i - 1].f->dir == f.dir && files[i - 1].key == files[i].key;
      seen = sameName ? seen + 1 : 1;
      if (seen <= keep) continue;
      const std::string name = sh.mapper.FullName(f.dir, f.entry);
      const char answer = mayDelete(sh, ask, name);
      if (answer == 'Q') return;
      if (answer == 'N') continue;
      const int64_t alloc = log ? allocationOf(sh, f) : 0;
      if (auto removed = sh.fs.Remove(f.path); !removed) {
        sh.report(status::kNotDeleted, {"%PURGE-W-FILNOTDEL, error deleting " + name, kPrvLine});
        continue;
      }
      if (log) sh.write("%PURGE-I-FILPURG, " + name + " deleted " + sh.blocksNote(alloc) + "\n");
    }
  }
}

}  // namespace korvane::shell

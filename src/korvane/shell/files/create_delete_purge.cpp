// CREATE (files from data lines, symbolic links, directories), DELETE of files and
// directories, and PURGE of old versions.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/files.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {
namespace {

using duzevavad::Format;
namespace hollin = duzevavad::hollin;

constexpr std::string_view kSynLine = "-RMS-F-SYN, file specification syntax error";
constexpr std::string_view kDevLine = "-RMS-F-DEV, error in device name or inappropriate device type for operation";
constexpr std::string_view kPrvLine = "-RMS-E-PRV, insufficient privilege or file protection violation";
// Attributes of a CREATE/FDL description the host cannot give a file: informational.
constexpr uint32_t kFdlIgnored = 0x10918293;

void insfprm(Shell& sh) {
  sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
}

// The /PROTECTION of CREATE, checked before anything is made: none when not given;
// false when a class or access letter is wrong (reported).
bool createProtection(Shell& sh, const cli::Line& line, std::optional<Protection>& protection) {
  const cli::Qual* q = line.Find("PROTECTION");
  if (q == nullptr || q->neg) return true;
  protection = protectionOf(sh, q->values);
  return protection.has_value();
}

// Sets the protection on what CREATE made; false when it could not (reported).
bool applyProtection(Shell& sh, const std::optional<Protection>& protection, const std::string& path,
                     const std::string& notCreated) {
  if (!protection) return true;
  auto info = sh.fs.Stat(path);
  auto set = info ? sh.fs.Chmod(path, protection->applied(info->mode & hollin::kModePerm))
                  : duzevavad::Result<void>(info.error());
  if (set) return true;
  sh.report(status::kPrivilege, {notCreated, "-RMS-E-PRV, " + set.error().Text()});
  return false;
}

// CREATE/DIRECTORY: every item of the comma lists, each made with its missing parents.
// /VERSION_LIMIT is accepted: the host keeps no versions, so there is nothing to limit.
void createDirectories(Shell& sh, const cli::Line& line) {
  std::optional<Protection> protection;
  if (!createProtection(sh, line, protection)) return;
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
    if (!applyProtection(sh, protection, *dir, "%CREATE-E-DIRNOTCRE, " + shown + " directory file not created")) {
      continue;
    }
    if (log) sh.write("%CREATE-I-CREATED, " + shown + " created\n");
    sh.status = status::kNormal;
  }
}

// A file description (CREATE/FDL): sections (FILE, RECORD, ...) each followed by their
// attributes, one a line ("FORMAT stream_lf") or separated by semicolons, "!" starting a
// comment. A host file is a stream of bytes with permission bits: of a description only
// the protection applies. A sequential organisation, stream-LF records, carriage-return
// control and records that may span blocks are what every host file is; titles, names
// and run-time settings mean nothing to a file at rest. Everything else is gathered to
// be named once as not supported.
struct Description {
  std::vector<std::string> protection;  // FILE PROTECTION's items
  std::vector<std::string> unsupported;  // "SECTION ATTRIBUTE value"
};

Description describe(std::string_view text) {
  static const std::vector<std::string_view> kSections = {
      "FILE", "RECORD", "AREA", "KEY", "DATE", "ACCESS", "SHARING", "CONNECT", "SYSTEM", "TITLE", "IDENT",
      "ANALYSIS_OF_AREA", "ANALYSIS_OF_KEY"};
  // What a host file is anyway, by section and attribute: the values that describe it
  // (empty: any value).
  struct Native {
    std::string_view section, attribute;
    std::vector<std::string_view> values;
  };
  static const std::vector<Native> kNative = {
      {"FILE", "ORGANIZATION", {"SEQUENTIAL"}},
      {"FILE", "NAME", {}},
      {"FILE", "DEFAULT_NAME", {}},
      {"RECORD", "FORMAT", {"STREAM_LF"}},
      {"RECORD", "CARRIAGE_CONTROL", {"CARRIAGE_RETURN", "NONE"}},
      {"RECORD", "BLOCK_SPAN", {"YES", "TRUE"}},
      {"RECORD", "SIZE", {"0"}},
  };
  Description d;
  std::string section;
  std::string line;
  auto take = [&](std::string_view raw) {
    std::string_view item = trim(raw);
    if (item.empty()) return;
    size_t cut = item.find_first_of(" \t");
    const std::string word = cli::Upper(item.substr(0, cut));
    const std::string_view value = cut == std::string_view::npos ? std::string_view() : trim(item.substr(cut));
    if (std::find(kSections.begin(), kSections.end(), word) != kSections.end()) {
      section = word;
      return;
    }
    // Descriptive and run-time sections, whatever they hold.
    if (section == "TITLE" || section == "IDENT" || section == "SYSTEM" || section == "ACCESS" ||
        section == "SHARING" || section == "CONNECT") {
      return;
    }
    if (section == "FILE" && word == "PROTECTION") {
      std::string_view list = value;
      if (list.starts_with('(')) list.remove_prefix(1);
      if (list.ends_with(')')) list.remove_suffix(1);
      for (const std::string& p : cli::SplitList(list)) d.protection.push_back(p);
      return;
    }
    const std::string upperValue = cli::Upper(value);
    for (const Native& n : kNative) {
      if (n.section != section || n.attribute != word) continue;
      if (n.values.empty() || std::find(n.values.begin(), n.values.end(), upperValue) != n.values.end()) return;
    }
    d.unsupported.push_back(section + (section.empty() ? "" : " ") + word + (value.empty() ? "" : " ") +
                            std::string(value));
  };
  // Lines and semicolons end items; "!" outside quotes starts a comment up to the line's end.
  bool quoted = false, comment = false;
  for (char c : text) {
    if (c == '\n') {
      take(line);
      line.clear();
      quoted = comment = false;
      continue;
    }
    if (comment) continue;
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '!') {
      comment = true;
      continue;
    }
    if (!quoted && c == ';') {
      take(line);
      line.clear();
      continue;
    }
    line += c == '\t' ? ' ' : c;
  }
  take(line);
  return d;
}

// The text of CREATE/FDL's description: the data lines for SYS$INPUT, the text itself
// when it holds a blank (a description written out, "RECORD; FORMAT STREAM_LF"), else
// the file it names (type .FDL by default). Nothing when the file cannot be read
// (reported).
std::optional<std::string> descriptionText(Shell& sh, const std::string& value) {
  if (isInput(value)) {
    std::string text;
    for (auto l = sh.readData(""); l; l = sh.readData("")) {
      text += *l;
      text += '\n';
    }
    return text;
  }
  if (value.find_first_of(" \t") != std::string::npos) return value;
  auto s = spec::Parse(value);
  if (!s) {
    sh.report(status::kSyntax, {"%CREATE-E-OPENIN, error opening " + value + " as input", kSynLine});
    return std::nullopt;
  }
  spec::Spec withType = s->WithDefaults("", ".FDL");
  auto found = sh.mapper.Find(withType);
  const spec::Found* file = nullptr;
  if (found) {
    for (const spec::Found& f : *found) {
      if (!f.entry.isDir) {
        file = &f;
        break;
      }
    }
  }
  if (file == nullptr) {
    sh.report(status::kFileNotFound, {"%CREATE-E-OPENIN, error opening " + sh.fullSpec(withType) + withType.version +
                                          " as input",
                                      "-RMS-E-FNF, file not found"});
    return std::nullopt;
  }
  auto text = sh.fs.ReadFile(file->path);
  if (!text) {
    sh.report(status::kPrivilege, {"%CREATE-E-OPENIN, error opening " + sh.mapper.FullName(file->dir, file->entry) +
                                       " as input",
                                   "-RMS-E-PRV, " + text.error().Text()});
    return std::nullopt;
  }
  return std::move(*text);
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

  std::optional<Protection> protection;
  if (!createProtection(sh, *line, protection)) return;

  if (const cli::Qual* link = line->Find("SYMLINK")) {
    if (auto made = sh.fs.Symlink(link->value, *path); !made) {
      sh.report(status::kPrivilege, {openOut, "-RMS-E-PRV, " + made.error().Text()});
      return;
    }
    sh.status = status::kNormal;
    return;
  }

  // CREATE/FDL makes an empty file with what the host can take of the description (a
  // /PROTECTION given as well wins over the description's).
  std::string data;
  const cli::Qual* fdl = line->Find("FDL");
  if (fdl != nullptr && !fdl->neg) {
    auto text = descriptionText(sh, fdl->value);
    if (!text) return;
    Description d = describe(*text);
    if (!d.protection.empty() && !protection) {
      protection = protectionOf(sh, d.protection);
      if (!protection) return;
    }
    if (!d.unsupported.empty()) {
      std::string list;
      for (const std::string& u : d.unsupported) list += (list.empty() ? "" : ", ") + u;
      sh.report(kFdlIgnored, {"%CREATE-I-FDLIGNORED, not supported on this host, ignored: " + list});
    }
  } else {
    // Every data line is read before the file is touched, so an existing file keeps its
    // contents until the new ones are complete.
    for (auto l = sh.readData(""); l; l = sh.readData("")) {
      data += *l;
      data += '\n';
    }
  }
  // The new contents go beside the file and take its place only when complete: a write
  // that fails (a full disk) leaves an existing file whole and makes no partial one.
  auto staged = Staged::Open(sh, *path, 0644);
  if (!staged) {
    if (staged.error().Is(hollin::ErrNotExist)) {
      sh.report(status::kDirNotFound, {openOut, "-RMS-E-DNF, directory not found"});
    } else {
      sh.report(status::kPrivilege, {openOut, "-RMS-E-PRV, " + staged.error().Text()});
    }
    return;
  }
  if (auto written = (*staged)->Write(data); !written) {
    (*staged)->Abandon();
    sh.report(status::kPrivilege, {"%CREATE-E-WRITEERR, error writing " + sh.mapper.PathName(*path),
                                   "-RMS-E-PRV, " + written.error().Text()});
    return;
  }
  if (auto done = (*staged)->Commit(); !done) {
    sh.report(status::kPrivilege, {openOut, "-RMS-E-PRV, " + done.error().Text()});
    return;
  }
  if (!applyProtection(sh, protection, *path, openOut)) return;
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
  // The last failure stays the command's status: files deleted after it do not hide it.
  std::optional<uint32_t> failure;
  std::vector<const spec::Spec*> searched;
  const spec::Mapper walker = stoppableMapper(sh);
  for (const spec::Spec& s : *parsed) {
    bool any = false;
    auto found = walker.FindEach(s, [&](const std::string&, std::vector<spec::Found>& some) {
      any = any || !some.empty();
    });
    if (sh.interrupted.load()) break;
    if (!found) {
      searchFail(sh, "DELETE", 'W', s, &found.error());
      failure = sh.status;
      continue;
    }
    if (!any) {
      searchFail(sh, "DELETE", 'W', s, nullptr);
      failure = sh.status;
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
      failure = status::kNotDeleted;
      return;
    }
    ++deleted;
    total += alloc;
    if (log) sh.write("%DELETE-I-FILDEL, " + name + " deleted " + sh.blocksNote(alloc) + "\n");
    sh.status = status::kNormal;
  };
  for (const spec::Spec* s : searched) {
    std::vector<spec::Unlisted> gone;
    (void)walker.FindEach(
        *s,
        [&](const std::string&, std::vector<spec::Found>& some) {
          for (const spec::Found& f : some) {
            if (quit || sh.interrupted.load()) return;
            remove(f);
          }
        },
        &gone);
    if (quit || sh.interrupted.load()) break;
  }
  // Ctrl-C: what was deleted is gone (its /LOG lines said so); nothing more is said.
  if (sh.interrupted.load()) {
    sh.status = status::kAbort;
    return;
  }
  if (log && deleted >= 2) sh.write(Format("%%DELETE-I-TOTAL, %lld files deleted ", deleted) + sh.blocksNote(total) + "\n");
  if (failure) sh.status = *failure;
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
      if (sh.interrupted.load()) {
        sh.status = status::kAbort;
        return;
      }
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

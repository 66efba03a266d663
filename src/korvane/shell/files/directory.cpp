// DIRECTORY: listings of files grouped by host directory, each group with a heading, the
// files as brief columns, detail lines or full blocks, and a trailer with counts and sizes.
#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/file_io.h"
#include "duzevavad/hollin/files.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {
namespace {

using duzevavad::Format;
namespace hollin = duzevavad::hollin;

struct DirOptions {
  bool size = false;     // used size in detail lines and trailers
  bool sizeAll = false;  // also the allocated size
  bool date = false;
  bool owner = false;
  bool prot = false;
  bool full = false;
  bool total = false;    // count only: headings and trailers
  bool nohead = false;
  bool notrail = false;
  int columns = 4;
};

// /COLUMNS=n as a decimal integer (a sign allowed) clamped to 1..8; 4 when missing.
// Nothing for a value that is no number (/COLUMNS=ABC): it is refused, not guessed.
std::optional<int> columnCount(const cli::Qual* q) {
  if (q == nullptr || q->neg || trim(q->value).empty()) return 4;
  std::string_view v = trim(q->value);
  const bool negative = v.starts_with('-');
  if (negative || v.starts_with('+')) v.remove_prefix(1);
  if (v.empty() || v.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  long n = 0;
  if (std::from_chars(v.data(), v.data() + v.size(), n).ec != std::errc()) n = 8;
  return negative ? 1 : static_cast<int>(std::clamp<long>(n, 1, 8));
}

// The options of a command line; nothing (reported) when a qualifier's value is not one
// it takes: /COLUMNS=ABC (IVVALUE), /SIZE=FOO (IVKEYW).
std::optional<DirOptions> options(Shell& sh, const cli::Line& line) {
  DirOptions o;
  o.full = line.Has("FULL");
  bool sizeAll = false;
  if (const cli::Qual* size = line.Find("SIZE"); size != nullptr && !size->neg && !trim(size->value).empty()) {
    const std::string word = cli::Upper(trim(size->value));
    const cli::MatchResult m = cli::Match(word, {"ALL", "USED"});
    if (!m.found) {
      sh.report(status::kIvqual, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(word)});
      return std::nullopt;
    }
    sizeAll = m.name == "ALL";
  }
  o.size = line.Has("SIZE") || o.full;
  o.sizeAll = sizeAll || o.full;
  o.date = line.Has("DATE");
  o.owner = line.Has("OWNER");
  o.prot = line.Has("PROTECTION");
  o.total = line.Has("TOTAL");
  const cli::Qual* heading = line.Find("HEADING");
  o.nohead = heading != nullptr && heading->neg;
  const cli::Qual* trailing = line.Find("TRAILING");
  o.notrail = trailing != nullptr && trailing->neg;
  const cli::Qual* columns = line.Find("COLUMNS");
  std::optional<int> count = columnCount(columns);
  if (!count) {
    sh.report(status::kIvqual,
              {"%DCL-W-IVVALUE, invalid value syntax - check use of special characters", tokenLine(columns->value)});
    return std::nullopt;
  }
  o.columns = *count;
  return o;
}

// " file" counts: "s" unless there is exactly one.
const char* plural(long long n) { return n == 1 ? "" : "s"; }

// Writes the listing of one command: the groups, then the grand total.
class Lister {
 public:
  Lister(Shell& sh, const DirOptions& o, duzevavad::Writer& out) : sh_(sh), o_(o), out_(out) {}

  // Lists the files of one host directory (a run of Find's result); a group none of whose
  // files can be read is not listed.
  void group(const std::string& dir, const spec::Found* first, const spec::Found* last);

  // The grand total when more than one group was listed; false when nothing was listed.
  bool finish();

 private:
  void detail(const std::string& name, const hollin::FileInfo& info, int64_t used, int64_t alloc);
  void fullBlock(const std::string& name, const hollin::FileInfo& info, int64_t used, int64_t alloc);
  // ", used[/alloc]" with sizes on, else ".".
  std::string sizes(int64_t used, int64_t alloc) const;
  std::string time(const hollin::FileInfo& info) const { return dclTime(sh_.host().LocalTime(info.modTime)); }
  void put(std::string_view text) { (void)out_.Write(text); }

  Shell& sh_;
  const DirOptions& o_;
  duzevavad::Writer& out_;
  std::vector<std::string> names_;  // the brief listing of the current group
  std::string line_;                // reused for each line written
  long long groups_ = 0, files_ = 0;
  int64_t used_ = 0, alloc_ = 0;
};

void Lister::group(const std::string& dir, const spec::Found* first, const spec::Found* last) {
  const std::string specDir = sh_.mapper.SpecDir(dir);
  names_.clear();
  long long count = 0;
  int64_t used = 0, alloc = 0;
  // A listing of names needs no details: once one file of the directory could be looked
  // at (so the directory can be searched), the others are listed as the directory names
  // them, without a look each.
  const bool details = o_.size || o_.date || o_.prot || o_.full;
  bool searchable = false;
  for (const spec::Found* f = first; f != last; ++f) {
    if (sh_.interrupted.load()) return;
    hollin::FileInfo info;
    if (details || !searchable) {
      auto looked = sh_.fs.Lstat(f->path);
      if (!looked) continue;
      info = std::move(*looked);
      searchable = true;
    }
    if (count == 0 && !o_.nohead) put("\nDirectory " + specDir + "\n\n");
    ++count;
    if (details) {
      const int64_t blocks = hollin::Blocks(info.size, info.isDir);
      used += blocks;
      alloc += hollin::Allocation(blocks);
    }
    if (o_.total) continue;
    std::string name = sh_.mapper.EntryName(f->entry);
    if (o_.nohead) name.insert(0, specDir);
    const int64_t blocks = hollin::Blocks(info.size, info.isDir);
    if (o_.full) {
      fullBlock(name, info, blocks, hollin::Allocation(blocks));
    } else if (details || o_.owner) {
      detail(name, info, blocks, hollin::Allocation(blocks));
    } else {
      names_.push_back(std::move(name));
    }
  }
  if (count == 0 || sh_.interrupted.load()) return;
  if (!o_.nohead && o_.columns != 1) {
    for (const std::string& l : columns(names_, o_.columns)) {
      put(l);
      put("\n");
    }
  } else {
    for (std::string& name : names_) {
      if (!o_.nohead && name.size() < 19) name.resize(19, ' ');
      name += '\n';
      put(name);
    }
  }
  if (!o_.notrail) put(Format("\nTotal of %lld file%s", count, plural(count)) + sizes(used, alloc) + "\n");
  ++groups_;
  files_ += count;
  used_ += used;
  alloc_ += alloc;
}

bool Lister::finish() {
  if (groups_ == 0) return false;
  if (groups_ > 1 && !o_.notrail) {
    put(Format("\nGrand total of %lld directories, %lld file%s", groups_, files_, plural(files_)) +
        sizes(used_, alloc_) + "\n");
  }
  return true;
}

std::string Lister::sizes(int64_t used, int64_t alloc) const {
  if (!o_.size) return ".";
  std::string s = ", " + sh_.units(used);
  if (o_.sizeAll) s += "/" + sh_.units(alloc);
  return s;
}

// The name in a column of 20 (21 without sizes), or alone on its line when it is longer
// than 19; then the asked fields joined with two blanks.
void Lister::detail(const std::string& name, const hollin::FileInfo& info, int64_t used, int64_t alloc) {
  const size_t width = o_.size ? 20 : 21;
  line_ = name;
  if (name.size() <= 19) {
    line_.resize(width, ' ');
  } else {
    line_ += '\n';
    line_.append(width, ' ');
  }
  const char* sep = "";
  if (o_.size) {
    line_ += Format("%8s", sh_.units(used).c_str());
    if (o_.sizeAll) line_ += Format("/%-9s", sh_.units(alloc).c_str());
    sep = "  ";
  }
  if (o_.date) {
    line_ += sep + time(info);
    sep = "  ";
  }
  if (o_.owner) {
    line_ += sep + Format("%-31s", sh_.owner().c_str());
    sep = "  ";
  }
  if (o_.prot) line_ += sep + hollin::Protection(info.mode, false);
  line_ += '\n';
  put(line_);
}

void Lister::fullBlock(const std::string& name, const hollin::FileInfo& info, int64_t used, int64_t alloc) {
  const std::string t = time(info);
  // The short protection string without its parentheses, cut at its commas.
  std::string prot = hollin::Protection(info.mode, false);
  std::vector<std::string> fields;
  for (size_t at = 1;;) {
    size_t comma = prot.find(',', at);
    if (comma == std::string::npos) {
      fields.push_back(prot.substr(at, prot.size() - 1 - at));
      break;
    }
    fields.push_back(prot.substr(at, comma - at));
    at = comma + 1;
  }
  fields.resize(4);
  line_ = Format("%-30sFile ID:  %-20s\n", name.c_str(), "(0,0,0)");
  line_ += Format("Size:       %8s/%-9sOwner:    %s\n", sh_.units(used).c_str(), sh_.units(alloc).c_str(),
                  sh_.owner().c_str());
  line_ += "Created:    " + t + "\n";
  line_ += "Modified:   " + t + " (1)\n";
  line_ += "Expires:    <None specified>\n";
  line_ += "Backup:     <No backup recorded>\n";
  line_ += "Effective:  <None specified>\n";
  line_ += "Recording:  <None specified>\n";
  line_ += "Accessed:   " + t + "\n";
  line_ += "Attr Mod:   " + t + "\n";
  line_ += "Data Mod:   " + t + "\n";
  line_ += "Linkcount:  1\n";
  line_ += "File organization:  Sequential\n";
  line_ += "Shelved state:      Online \n";
  line_ += "Caching attribute:  Writethrough\n";
  line_ += Format(
      "File attributes:    Allocation: %lld, Extend: 0, Global buffer count: 0\n"
      "                    No version limit\n",
      static_cast<long long>(alloc));
  line_ += info.isDir ? "Record format:      Variable length, maximum 512 bytes, longest 512 bytes\n"
                      : "Record format:      Stream_LF, maximum 0 bytes, longest 0 bytes\n";
  line_ += "Record attributes:  Carriage return carriage control\n";
  line_ += "RMS attributes:     None\n";
  line_ += "Journaling enabled: None\n";
  line_ += Format("File protection:    System:%s, Owner:%s, Group:%s, World:%s\n", fields[0].c_str(),
                  fields[1].c_str(), fields[2].c_str(), fields[3].c_str());
  line_ += "Access Cntrl List:  None\n";
  line_ += "Client attributes:  None\n";
  line_ += "\n";
  put(line_);
}

}  // namespace

spec::Mapper stoppableMapper(Shell& sh) {
  spec::Mapper m = sh.mapper;
  m.readDir = [&sh, read = sh.mapper.readDir](const std::string& dir) -> duzevavad::Result<std::vector<spec::DirEntry>> {
    if (sh.interrupted.load()) return duzevavad::Error(hollin::ErrInterrupted);
    return read(dir);
  };
  return m;
}

void cmdDirectory(Shell& sh, const cli::Line* line, std::string_view) {
  const std::optional<DirOptions> chosen = options(sh, *line);
  if (!chosen) return;
  const DirOptions& o = *chosen;
  static const std::vector<std::string> kAll = {"*.*;*"};
  const std::vector<std::string>& params = line->params.empty() ? kAll : line->params;
  auto parsed = specs(params);
  if (!parsed) {
    std::string joined;
    for (const std::string& p : params) joined += (joined.empty() ? "" : ",") + p;
    sh.report(status::kSyntax, {"%DIRECT-E-OPENIN, error opening " + joined + " as input",
                                "-RMS-F-SYN, file specification syntax error"});
    return;
  }

  CommandOutput output(sh, "DIRECT");
  if (!output.open(*line, ".LIS")) return;

  Lister lister(sh, o, *sh.Out);
  const spec::Mapper walker = stoppableMapper(sh);
  for (const spec::Spec& typed : *parsed) {
    if (sh.interrupted.load()) break;
    spec::Spec s = typed.WithDefaults("*", ".*");
    if (sh.mapper.versions && !s.hasVersion) {
      s.version = "*";
      s.hasVersion = true;
    }
    // One directory that cannot be read fails only itself: the others are listed.
    std::vector<spec::Unlisted> unlisted;
    auto found = walker.FindEach(
        s,
        [&](const std::string& dir, std::vector<spec::Found>& some) {
          if (!some.empty()) lister.group(dir, some.data(), some.data() + some.size());
        },
        &unlisted);
    if (sh.interrupted.load()) break;
    if (!found) {
      sh.report(status::kDirNotFound,
                {"%DIRECT-E-OPENIN, error opening " + sh.fullSpec(s) + (typed.version.empty() ? "*" : typed.version) +
                     " as input",
                 "-RMS-E-DNF, directory not found", "-SYSTEM-W-NOSUCHFILE, no such file"});
      continue;
    }
    for (const spec::Unlisted& u : unlisted) {
      sh.report(status::kPrivilege,
                {"%DIRECT-E-OPENIN, error opening " + sh.mapper.SpecDir(u.dir) + spec::EscapePattern(s.namePattern) +
                     "." + spec::EscapePattern(std::string_view(s.typePattern).substr(1)) + ";" +
                     (typed.version.empty() ? "*" : typed.version) + " as input",
                 "-RMS-E-PRV, " + u.err.Text()});
    }
  }

  // Ctrl-C: nothing more is listed or reported (an /OUTPUT file is not kept).
  if (sh.interrupted.load()) {
    sh.status = status::kAbort;
    return;
  }
  const bool listed = lister.finish();
  if (listed) {
    sh.status = status::kNormal;
    return;
  }
  const uint32_t severity = sh.status & 7;
  if (severity == 2 || severity == 4) return;
  sh.report(status::kNoFiles, {"%DIRECT-W-NOFILES, no files found"});
}

}  // namespace korvane::shell

// The lexical functions on files: F$SEARCH with its streams, F$PARSE, the attribute
// items of F$FILE_ATTRIBUTES and F$SYMLINK_ATTRIBUTES, and F$READLINK.
#include <algorithm>
#include <string>
#include <vector>

#include "duzevavad/hollin/files.h"
#include "korvane/shell/lexicals/lexicals.h"

namespace korvane::shell::lexical {
namespace {

namespace hollin = duzevavad::hollin;
using expr::Value;

// The status of an attribute item that is not known.
constexpr uint32_t kBadItem = 0x00038080;

// The full names of everything a specification finds, directories included; empty when
// it does not parse or cannot be searched. Without a wildcard only the first is kept.
std::vector<std::string> findNames(Shell& sh, std::string_view text) {
  auto parsed = spec::Parse(text);
  if (!parsed) return {};
  auto found = sh.mapper.Find(*parsed);
  if (!found) return {};
  if (!parsed->HasWild() && found->size() > 1) found->resize(1);
  std::vector<std::string> names;
  names.reserve(found->size());
  // Find returns the entries of one directory together: its specification form is made
  // once per run of entries.
  const std::string* dir = nullptr;
  std::string specDir;
  for (const spec::Found& f : *found) {
    if (dir == nullptr || *dir != f.dir) {
      dir = &f.dir;
      specDir = sh.mapper.SpecDir(f.dir);
    }
    names.push_back(specDir + sh.mapper.EntryName(f.entry));
  }
  return names;
}

// A name or type for F$PARSE: escaped as a host name is, except that "*" and "%" stay
// wildcards (a parsed specification no longer knows whether they were escaped, and every
// search treats them as wildcards).
std::string escapeWild(std::string_view text) {
  std::string out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '%' && text[i] != '*') continue;
    out += spec::Escape(text.substr(start, i - start));
    if (i < text.size()) out += text[i];
    start = i + 1;
  }
  return out;
}

duzevavad::Error noSuchFile(std::string_view file) {
  return lexError(0x910, {"%SYSTEM-W-NOSUCHFILE, no such file", tokenLine(file)});
}

// The details of a file for the attribute items.
struct Attributes {
  hollin::FileInfo info;
  int64_t linkLength = 0;  // the length of a link's target text when a link is described
  bool link = false;       // the details are a link's own
};

duzevavad::Result<Attributes> attributes(Shell& sh, const std::string& file, bool followLinks) {
  auto parsed = spec::Parse(file);
  if (!parsed) return lexError(status::kSyntax, {"%RMS-F-SYN, file specification syntax error"});
  auto found = sh.mapper.Find(*parsed);
  if (!found || found->empty()) return noSuchFile(file);
  const std::string& path = found->front().path;
  auto info = sh.fs.Lstat(path);
  if (!info) return noSuchFile(file);
  Attributes a{std::move(*info)};
  if ((a.info.mode & hollin::kModeSymlink) == 0) return a;
  if (followLinks) {
    auto target = sh.fs.Stat(path);
    if (!target || target->isDir) return noSuchFile(file);
    a.info = std::move(*target);
    return a;
  }
  a.link = true;
  auto target = sh.fs.Readlink(path);
  a.linkLength = target ? static_cast<int64_t>(target->size()) : 0;
  return a;
}

Result attribute(Shell& sh, Args& args, bool followLinks) {
  std::string file = takeArg(args, 0);
  auto a = attributes(sh, file, followLinks);
  if (!a) return a.error();
  const hollin::FileInfo& info = a->info;
  const int64_t size = a->linkLength != 0 ? a->linkLength : info.isDir ? 512 : info.size;
  const int64_t blocks = hollin::Blocks(size, false);
  const std::string item = cli::Upper(takeArg(args, 1));
  if (item == "ALQ") return Value::Int(hollin::Allocation(blocks));
  if (item == "BDT" || item == "EDT") return Value::Str(" 17-NOV-1858 00:00:00.00");
  if (item == "BKS" || item == "DEQ" || item == "GBC" || item == "LRL" || item == "MRS" || item == "VERLIMIT") {
    return Value::Int(0);
  }
  if (item == "CDT" || item == "RDT") return Value::Str(dclTime(sh.host().LocalTime(info.modTime)));
  if (item == "DIRECTORY") return Value::Str(info.isDir ? "TRUE" : "FALSE");
  if (item == "EOF") return Value::Int(blocks);
  if (item == "FFB") return Value::Int(size % 512);
  if (item == "FID") return Value::Str("(0,0,0)");
  if (item == "FILE_LENGTH_HINT") return Value::Str("(-1,-1)");
  if (item == "ORG") return Value::Str("SEQ");
  if (item == "PRO") return Value::Str(hollin::Protection(info.mode, true));
  if (item == "RAT") return Value::Str(a->link || info.isDir ? "" : "CR");
  if (item == "RFM") return Value::Str(a->link ? "UDF" : info.isDir ? "VAR" : "STMLF");
  if (item == "SYMLINK") return Value::Str(a->linkLength != 0 ? "TRUE" : "FALSE");
  if (item == "UIC") return Value::Str(sh.owner());
  return lexError(kBadItem, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(item)});
}

}  // namespace

// F$SEARCH(file[, context])
Result search(Shell& sh, Args& args) {
  std::string file = takeArg(args, 0);
  // An empty specification names no file; it would otherwise match everything.
  if (trim(file).empty()) return Value::Str("");
  std::string key = takeArg(args, 1) + "|" + file;
  auto it = sh.searches.find(key);
  if (it == sh.searches.end()) {
    std::vector<std::string> names = findNames(sh, file);
    if (names.empty()) return Value::Str("");
    // A name without wildcards is found again on every call.
    if (names.size() == 1 && file.find_first_of("*%") == std::string::npos) return Value::Str(std::move(names[0]));
    it = sh.searches.emplace(std::move(key), SearchStream{std::move(names), 0}).first;
  }
  SearchStream& stream = it->second;
  if (stream.next == stream.names.size()) {
    sh.searches.erase(it);
    return Value::Str("");
  }
  return Value::Str(std::move(stream.names[stream.next++]));
}

// F$PARSE(file[, default[, related[, field[, type]]]])
Result parse(Shell& sh, Args& args) {
  auto parsed = spec::Parse(takeArg(args, 0));
  if (!parsed) return Value::Str("");
  spec::Spec s = std::move(*parsed);
  for (size_t source : {1, 2}) {
    std::string text = takeArg(args, source);
    if (text.empty()) continue;
    auto from = spec::Parse(text);
    if (!from) continue;
    if (s.device.empty() && !s.hasDir) {
      s.device = from->device;
      s.hasDir = from->hasDir;
      s.relative = from->relative;
      s.up = from->up;
      s.dir = from->dir;
    }
    if (!s.hasName && from->hasName) {
      s.name = from->name;
      s.hasName = true;
    }
    if (!s.hasType && from->hasType) {
      s.type = from->type;
      s.hasType = true;
    }
  }
  auto dir = sh.mapper.Dir(s);
  if (!dir) return Value::Str("");
  std::string specDir = sh.mapper.SpecDir(*dir);
  const size_t bracket = std::min(specDir.find('['), specDir.size());
  std::string type = s.type.size() > 1 ? "." + escapeWild(std::string_view(s.type).substr(1)) : ".";
  std::string fields[] = {"", specDir.substr(0, bracket), specDir.substr(bracket), escapeWild(s.name), type,
                          ";" + s.version};
  cli::MatchResult field = cli::Match(takeArg(args, 3), {"NODE", "DEVICE", "DIRECTORY", "NAME", "TYPE", "VERSION"});
  if (field.found) return Value::Str(std::move(fields[field.index]));
  if (!cli::Upper(takeArg(args, 4)).starts_with("SYNTAX")) {
    auto info = sh.fs.Stat(*dir);
    if (!info || !info->isDir) return Value::Str("");
  }
  return Value::Str(fields[1] + fields[2] + fields[3] + fields[4] + fields[5]);
}

// F$FILE_ATTRIBUTES(file, item) and F$FILE(file, item)
Result fileAttributes(Shell& sh, Args& args) { return attribute(sh, args, true); }

// F$SYMLINK_ATTRIBUTES(file, item)
Result symlinkAttributes(Shell& sh, Args& args) { return attribute(sh, args, false); }

// F$READLINK(file)
Result readlink(Shell& sh, Args& args) {
  auto parsed = spec::Parse(takeArg(args, 0));
  if (!parsed) return Value::Str("");
  auto found = sh.mapper.Find(*parsed);
  if (!found || found->empty()) return Value::Str("");
  auto target = sh.fs.Readlink(found->front().path);
  return Value::Str(target ? std::move(*target) : std::string());
}

}  // namespace korvane::shell::lexical

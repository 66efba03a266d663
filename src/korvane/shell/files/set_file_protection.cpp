// SET FILE and SET PROTECTION: a file's modification date and its permission bits,
// changed on every file and directory that the specifications find.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "duzevavad/hollin/files.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/lexicals/lexicals.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;

// The status of a keyword that SET FILE and SET PROTECTION do not know.
constexpr uint32_t kBadKeyword = 0x00038080;

void badKeyword(Shell& sh, std::string_view word) {
  sh.report(kBadKeyword, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(word)});
}

// The text after SET FILE or SET PROTECTION as a command line of its own, its qualifiers
// named by their full names from quals. Reports and gives nothing when it does not parse
// or a qualifier is not in the list.
std::optional<cli::Line> commandLine(Shell& sh, std::string_view text, const std::vector<std::string_view>& quals) {
  auto line = cli::Parse(text);
  if (!line) {
    sh.report(status::kSyntax, {"%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters"});
    return std::nullopt;
  }
  if (!resolveQualifiers(sh, *line, quals)) return std::nullopt;
  return std::move(*line);
}

// What a command does to one file: its host path and its details.
using Action = std::function<duzevavad::Result<void>(const std::string& path, const hollin::FileInfo& info)>;

// Runs the action on every file and directory that the line's parameters find. The
// details are those of what a link points to, because the changes reach that too.
void eachFile(Shell& sh, const cli::Line& line, std::string_view facility, const Action& action) {
  if (line.params.empty()) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  const std::string fac(facility);
  auto list = specs(line.params);
  if (!list) {
    sh.report(status::kSyntax,
              {"%" + fac + "-E-OPENIN, error opening " + line.params[0],
               "-RMS-F-SYN, file specification syntax error"});
    return;
  }
  sh.status = status::kNormal;
  for (const spec::Spec& s : *list) {
    auto found = sh.mapper.Find(s);
    if (!found || found->empty()) {
      searchFail(sh, facility, 'W', s, found ? nullptr : &found.error());
      continue;
    }
    for (const spec::Found& f : *found) {
      auto info = sh.fs.Stat(f.path);
      auto done = info ? action(f.path, *info) : duzevavad::Result<void>(info.error());
      if (done) continue;
      sh.report(status::kPrivilege, {"%" + fac + "-E-WRITEERR, error modifying " + sh.mapper.FullName(f.dir, f.entry),
                                     "-RMS-E-PRV, insufficient privilege or file protection violation"});
    }
  }
}

// One protection change: the three access bits of one class.
struct Change {
  int shift;  // 6 owner, 3 group, 0 world
  hollin::FileMode bits;
};

// Sets the permission of the line's files from protection items (class:access or
// class=access); classes not given keep their bits.
void protectFiles(Shell& sh, const cli::Line& line, const std::vector<std::string>& items, std::string_view facility) {
  std::vector<Change> changes;
  for (const std::string& item : items) {
    size_t cut = item.find(':');
    if (cut == std::string::npos) cut = item.find('=');
    const std::string klass = cli::Upper(trim(std::string_view(item).substr(0, cut)));
    const std::string access = cut == std::string::npos ? std::string() : cli::Upper(item.substr(cut + 1));
    cli::MatchResult m = cli::Match(klass, {"SYSTEM", "OWNER", "GROUP", "WORLD"});
    if (!m.found) return badKeyword(sh, klass);
    hollin::FileMode bits = 0;
    for (char c : access) {
      if (c == 'R') {
        bits |= 4;
      } else if (c == 'W') {
        bits |= 2;
      } else if (c == 'E') {
        bits |= 1;
      } else if (c != 'D' && c != 'C') {
        return badKeyword(sh, access);
      }
    }
    // SYSTEM has no bits of its own on the host.
    if (m.name != "SYSTEM") changes.push_back({m.name == "OWNER" ? 6 : m.name == "GROUP" ? 3 : 0, bits});
  }
  eachFile(sh, line, facility, [&](const std::string& path, const hollin::FileInfo& info) {
    hollin::FileMode perm = info.mode & hollin::kModePerm;
    for (const Change& c : changes) perm = (perm & ~(7u << c.shift)) | (c.bits << c.shift);
    return sh.fs.Chmod(path, perm);
  });
}

// The moment a local civil time names. The zone's offset is taken at the moment first
// guessed, then at the moment found, so that a date across a change of offset lands right.
hollin::Time localMoment(const hollin::CivilTime& t, const hollin::Host& host) {
  const int64_t seconds =
      hollin::DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  const hollin::Time asUtc = hollin::Time(std::chrono::duration_cast<hollin::Clock::duration>(
      std::chrono::seconds(seconds) + std::chrono::nanoseconds(t.nanosecond)));
  auto at = [&](int64_t offset) { return asUtc - std::chrono::seconds(offset); };
  const int64_t first = host.LocalTime(asUtc).offsetSeconds;
  return at(host.LocalTime(at(first)).offsetSeconds);
}

}  // namespace

// SET FILE [/PROTECTION=(...)] [/ATTRIBUTES=(keyword=time,...)] file[,...]
void setFile(Shell& sh, std::string_view text) {
  auto line = commandLine(sh, text, {"ATTRIBUTES", "PROTECTION", "LOG", "CONFIRM"});
  if (!line) return;
  if (line->Has("PROTECTION")) {
    protectFiles(sh, *line, line->Find("PROTECTION")->values, "SET");
    if ((sh.status & 1) == 0) return;
  }
  if (!line->Has("ATTRIBUTES")) {
    sh.status = status::kNormal;
    return;
  }
  std::optional<hollin::Time> modified;
  for (const std::string& item : line->Find("ATTRIBUTES")->values) {
    const size_t cut = item.find('=');
    const std::string keyword = cli::Upper(trim(std::string_view(item).substr(0, cut)));
    const std::string value = cut == std::string::npos ? std::string() : std::string(trim(item.substr(cut + 1)));
    cli::MatchResult m =
        cli::Match(keyword, {"REVDATE", "MODDATE", "CREDATE", "EXPDATE", "BAKDATE", "ACCDATE", "ATTDATE"});
    if (!m.found) return badKeyword(sh, keyword);
    auto when = lexical::parseTime(value, sh.host());
    if (!when) {
      sh.report(status::kSyntax, {"%SET-E-INVTIME, invalid time " + value, "-SYSTEM-F-IVTIME, invalid time"});
      return;
    }
    // Only the modification time exists on the host; the other dates are accepted.
    if (m.name == "REVDATE" || m.name == "MODDATE") modified = localMoment(*when, sh.host());
  }
  eachFile(sh, *line, "SET", [&](const std::string& path, const hollin::FileInfo&) -> duzevavad::Result<void> {
    if (!modified) return {};
    return sh.fs.Chtimes(path, std::nullopt, modified);
  });
}

// SET PROTECTION=(class:access,...) file[,...]
void setProtection(Shell& sh, std::string_view text) {
  std::string qualified = "/PROTECTION";
  if (!text.empty() && text.front() != '=' && text.front() != ':' && text.front() != '/') qualified += ' ';
  qualified += text;
  auto line = commandLine(sh, qualified, {"PROTECTION", "DEFAULT", "LOG", "CONFIRM"});
  if (!line) return;
  if (line->Has("DEFAULT")) {
    sh.status = status::kNormal;
    return;
  }
  const cli::Qual* protection = line->Find("PROTECTION");
  protectFiles(sh, *line, protection->neg ? std::vector<std::string>() : protection->values, "SET");
}

}  // namespace korvane::shell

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

// A symbolic link that SET FILE or SET PROTECTION passed over (a warning).
constexpr uint32_t kLinkSkipped = 0x10988010;

// Runs the action on every file and directory that the line's parameters find; symbolic
// links are passed over with a warning.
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
      // A symbolic link is left alone, and the file it leads to too: the host cannot
      // change a link's own protection or times, and following it would change a file
      // elsewhere (a link in a listed directory may lead to any file of the system).
      auto info = sh.fs.Lstat(f.path);
      if (info && (info->mode & hollin::kModeSymlink) != 0) {
        sh.report(kLinkSkipped, {"%" + fac + "-W-SYMLINK, " + sh.mapper.FullName(f.dir, f.entry) +
                                     " is a symbolic link, not changed"});
        continue;
      }
      auto done = info ? action(f.path, *info) : duzevavad::Result<void>(info.error());
      if (done) continue;
      sh.report(status::kPrivilege, {"%" + fac + "-E-WRITEERR, error modifying " + sh.mapper.FullName(f.dir, f.entry),
                                     "-RMS-E-PRV, insufficient privilege or file protection violation"});
    }
  }
}

// Sets the permission of the line's files from protection items (class:access or
// class=access); classes not given keep their bits.
void protectFiles(Shell& sh, const cli::Line& line, const std::vector<std::string>& items, std::string_view facility) {
  std::optional<Protection> protection = protectionOf(sh, items);
  if (!protection) return;
  eachFile(sh, line, facility, [&](const std::string& path, const hollin::FileInfo& info) {
    return sh.fs.Chmod(path, protection->applied(info.mode & hollin::kModePerm));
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

std::optional<Protection> protectionOf(Shell& sh, const std::vector<std::string>& items) {
  Protection p;
  for (const std::string& item : items) {
    size_t cut = item.find(':');
    if (cut == std::string::npos) cut = item.find('=');
    const std::string klass = cli::Upper(trim(std::string_view(item).substr(0, cut)));
    const std::string access = cut == std::string::npos ? std::string() : cli::Upper(item.substr(cut + 1));
    cli::MatchResult m = cli::Match(klass, {"SYSTEM", "OWNER", "GROUP", "WORLD"});
    if (!m.found) {
      badKeyword(sh, klass);
      return std::nullopt;
    }
    hollin::FileMode bits = 0;
    for (char c : access) {
      if (c == 'R') {
        bits |= 4;
      } else if (c == 'W') {
        bits |= 2;
      } else if (c == 'E') {
        bits |= 1;
      } else if (c != 'D' && c != 'C') {
        badKeyword(sh, access);
        return std::nullopt;
      }
    }
    // SYSTEM has no bits of its own on the host.
    if (m.name == "SYSTEM") continue;
    const int shift = m.name == "OWNER" ? 6 : m.name == "GROUP" ? 3 : 0;
    p.mask |= 7u << shift;
    p.bits = (p.bits & ~(7u << shift)) | (bits << shift);
  }
  return p;
}

// SET FILE [/PROTECTION=(...)] [/ATTRIBUTES=(keyword=value,...)] [/OWNER_UIC=uic] file[,...]
void setFile(Shell& sh, std::string_view text) {
  auto line = commandLine(sh, text, {"ATTRIBUTES", "PROTECTION", "OWNER_UIC", "LOG", "CONFIRM"});
  if (!line) return;
  // The attributes are checked before anything changes. Dates are written keyword=time;
  // record attributes keyword:value (RFM:STM) or keyword=value. Host files are streams of
  // bytes without record attributes, so these are accepted and change nothing, as the
  // owner is (the host gives files to their owners by privilege only).
  std::optional<hollin::Time> modified;
  if (const cli::Qual* attributes = line->Find("ATTRIBUTES"); attributes != nullptr && !attributes->neg) {
    for (const std::string& item : attributes->values) {
      const size_t cut = item.find_first_of("=:");
      const std::string keyword = cli::Upper(trim(std::string_view(item).substr(0, cut)));
      const std::string value = cut == std::string::npos ? std::string() : std::string(trim(item.substr(cut + 1)));
      cli::MatchResult m = cli::Match(keyword, {"REVDATE", "MODDATE", "CREDATE", "EXPDATE", "BAKDATE", "ACCDATE",
                                                "ATTDATE", "RFM", "RAT", "ORG", "MRS", "LRL", "BKS", "DEQ", "FSZ",
                                                "GBC", "ALQ", "VERLIMIT"});
      if (!m.found) return badKeyword(sh, keyword);
      if (!m.name.ends_with("DATE")) continue;
      auto when = lexical::parseTime(value, sh.host());
      if (!when) {
        sh.report(status::kSyntax, {"%SET-E-INVTIME, invalid time " + value, "-SYSTEM-F-IVTIME, invalid time"});
        return;
      }
      // Only the modification time exists on the host; the other dates are accepted.
      if (m.name == "REVDATE" || m.name == "MODDATE") modified = localMoment(*when, sh.host());
    }
  }
  const bool protect = line->Has("PROTECTION");
  if (protect) {
    protectFiles(sh, *line, line->Find("PROTECTION")->values, "SET");
    if ((sh.status & 1) == 0 || !modified) return;
  }
  // Without a date to set the files are still looked for (unless /PROTECTION did), so
  // that a name that finds nothing is reported.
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

// Build information and version output.
#include "duzevavad/buildinfo/buildinfo.h"

#include <algorithm>

#include "duzevavad/base/format.h"

namespace duzevavad::buildinfo {
namespace {

// Reads exactly n decimal digits starting at at. out is left untouched on any failure, including a
// range that runs past the end. Callers keep n at most 9, so v fits in an int.
bool digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

// This is only a range check: day 31 passes for every month, and second 60 allows a leap second.
bool plausible(const Stamp& t) {
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour <= 23 && t.minute <= 59 &&
         t.second <= 60;
}

// Seconds are left out of every shown time.
std::string showTime(const Stamp& t) {
  return Format("%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

std::string cut7(std::string_view s) { return std::string(s.substr(0, 7)); }

// previous -> the base with its last number lowered by one, when that number is positive.
std::string previous(std::string_view base) {
  size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return std::string(base);
  std::string_view tail = base.substr(dot + 1);
  // At most nine digits keeps the number within int range. An empty tail, as in "1.", returns the
  // base unchanged.
  if (tail.empty() || tail.size() > 9) return std::string(base);
  int n = 0;
  // Zero cannot be lowered, so "1.0.0" comes back unchanged and the caller can see that nothing
  // changed.
  if (!digits(tail, 0, tail.size(), n) || n == 0) return std::string(base);
  // For example, "0.4.1" gives "0.4.0".
  return std::string(base.substr(0, dot)) + "." + std::to_string(n - 1);
}

std::optional<Stamp> compactTime(std::string_view s) {
  Stamp t{};
  // The form is yyyymmddhhmmss, all fourteen characters digits.
  if (s.size() != 14 || !digits(s, 0, 4, t.year) || !digits(s, 4, 2, t.month) || !digits(s, 6, 2, t.day) ||
      !digits(s, 8, 2, t.hour) || !digits(s, 10, 2, t.minute) || !digits(s, 12, 2, t.second) || !plausible(t)) {
    return std::nullopt;
  }
  return t;
}

// Always yields at least one part: an empty text gives one empty part, and two adjacent separators
// give an empty part between them.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// row -> "  %-*s %s" name: version (commit) time
std::string row(int width, std::string_view name, std::string_view version, std::string_view commit, bool modified,
                const std::optional<Stamp>& time) {
  std::string label = std::string(name) + ":";
  // The label carries the colon, so it is padded to width + 1 to line up names of up to width
  // characters.
  std::string out = Format("  %-*s %s", width + 1, label.c_str(), version.empty() ? "unknown" : std::string(version).c_str());
  if (!commit.empty()) out += " (" + std::string(commit) + (modified ? "+" : "") + ")";
  if (time) out += " " + showTime(*time);
  return out;
}

}  // namespace

std::optional<Stamp> ParseRFC3339(std::string_view s) {
  Stamp t{};
  // digits checks bounds itself, so it may run before the size check; once size is at least 20,
  // indices 4 to 19 are readable.
  if (!digits(s, 0, 4, t.year) || s.size() < 20 || s[4] != '-' || !digits(s, 5, 2, t.month) || s[7] != '-' ||
      !digits(s, 8, 2, t.day) || (s[10] != 'T' && s[10] != 't') || !digits(s, 11, 2, t.hour) || s[13] != ':' ||
      !digits(s, 14, 2, t.minute) || s[16] != ':' || !digits(s, 17, 2, t.second) || !plausible(t)) {
    return std::nullopt;
  }
  size_t i = 19;
  // A fraction needs at least one digit and is then dropped.
  if (s[i] == '.') {
    ++i;
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == start) return std::nullopt;
  }
  std::string_view zone = s.substr(i);
  int zh = 0, zm = 0;
  // The offset is checked but not applied: the Stamp keeps the clock time as written.
  if (zone == "Z" || zone == "z") return t;
  if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && digits(zone, 1, 2, zh) && zone[3] == ':' &&
      digits(zone, 4, 2, zm) && zh <= 23 && zm <= 59) {
    return t;
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, LocalStamp>> ParseStamp(std::string_view text) {
  std::vector<std::pair<std::string, LocalStamp>> out;
  if (text.empty()) return out;
  for (std::string_view entry : split(text, ';')) {
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view path = entry.substr(0, eq);
    std::string_view rest = entry.substr(eq + 1);
    size_t at = rest.find('@');
    // An entry with no '@' or with an empty commit is skipped, like one with no '='.
    if (at == std::string_view::npos || at == 0) continue;
    std::string_view time = rest.substr(at + 1);
    // A trailing '+' marks a modified working copy and is removed before the time is parsed.
    bool modified = !time.empty() && time.back() == '+';
    if (modified) time.remove_suffix(1);
    auto t = ParseRFC3339(time);
    if (!t) continue;
    // Entries for the same path are all kept; the lookup in From takes the first one.
    out.push_back({std::string(path), LocalStamp{cut7(rest.substr(0, at)), *t, modified}});
  }
  return out;
}

Pseudo ParsePseudo(std::string_view v) {
  if (!v.empty() && v.front() == 'v') v.remove_prefix(1);
  if (v.ends_with("+incompatible")) v.remove_suffix(std::string_view("+incompatible").size());
  Pseudo plain{std::string(v), "", std::nullopt};
  auto parts = split(v, '-');
  // A pseudo-version needs a base, a time part and a 12-character revision; anything else comes
  // back as the plain version with no commit or time.
  if (parts.size() < 3 || parts.back().size() != 12) return plain;
  std::string_view rev = parts.back();
  std::string_view timePart = parts[parts.size() - 2];
  std::string base;
  // The base is every part before the last two, joined back with '-', so a prerelease base such as
  // "1.2.3-rc" stays whole.
  for (size_t i = 0; i + 2 < parts.size(); ++i) {
    if (i > 0) base += '-';
    base += parts[i];
  }
  std::string version;
  std::string_view timeText;
  std::string lowered = previous(base);
  // The form base-yyyymmddhhmmss-rev has no tag behind it.
  if (timePart.size() == 14) {
    version = "untagged";
    timeText = timePart;
  } else if (timePart.size() == 16 && timePart.starts_with("0.") && lowered != base) {
    version = lowered + "+";
    timeText = timePart.substr(2);
  } else if (size_t at = timePart.rfind(".0."); at != std::string_view::npos) {
    version = base + "-" + std::string(timePart.substr(0, at)) + "+";
    timeText = timePart.substr(at + 3);
  } else {
    return plain;
  }
  auto t = compactTime(timeText);
  // A time field that is not a valid compact time makes the whole value plain.
  if (!t) return plain;
  return {version, cut7(rev), t};
}

Info From(const BuildRecord* record, std::string_view name, std::string_view version, std::string_view builtText,
          std::string_view stampText) {
  Info info;
  info.name = std::string(name);
  info.version = std::string(version);
  info.built = ParseRFC3339(builtText);
  // Without a record, only the name, version and build time are known.
  if (record == nullptr) return info;

  info.path = record->mainPath;
  bool haveRevision = false;
  for (const auto& [key, value] : record->settings) {
    if (key == "vcs.revision") {
      info.commit = cut7(value);
      // An empty revision counts as none, so a local stamp can still supply the commit.
      haveRevision = !value.empty();
    } else if (key == "vcs.time") {
      info.commitTime = ParseRFC3339(value);
    } else if (key == "vcs.modified") {
      info.modified = value == "true";
    }
  }
  auto stamps = ParseStamp(stampText);
  // The returned pointers point into stamps, which lives until From returns.
  auto stampOf = [&](std::string_view path) -> const LocalStamp* {
    for (const auto& [p, s] : stamps) {
      if (p == path) return &s;
    }
    return nullptr;
  };
  // The main path's stamp is used only when the record gave no revision; its commit, time and
  // modified flag then all replace the record's.
  if (const LocalStamp* s = stampOf(info.path); s != nullptr && !haveRevision) {
    info.commit = s->Commit;
    info.commitTime = s->Time;
    info.modified = s->Modified;
  }
  for (const Dependency& d : record->deps) {
    // Only modules under kModulePrefix are listed. That prefix contains a '/', so the rfind below
    // always finds one.
    if (!d.path.starts_with(kModulePrefix)) continue;
    Module m;
    m.Path = d.path;
    m.Name = d.path.substr(d.path.rfind('/') + 1);
    // A replacement's version takes precedence over the required one.
    std::string v = d.replaceVersion ? *d.replaceVersion : d.version;
    // An empty or "(devel)" version means a working copy, whose commit and time can come only from
    // the stamp list.
    if (v.empty() || v == "(devel)") {
      m.Local = true;
      if (const LocalStamp* s = stampOf(d.path)) {
        m.Commit = s->Commit;
        m.Time = s->Time;
        m.Modified = s->Modified;
      }
    } else {
      Pseudo p = ParsePseudo(v);
      m.Version = p.version;
      m.Commit = p.commit;
      m.Time = p.time;
    }
    info.modules.push_back(std::move(m));
  }
  return info;
}

std::string Info::Line() const {
  std::string out = Format("%s version: %s", name.c_str(), version.empty() ? "unknown" : version.c_str());
  if (!commit.empty()) out += " (" + commit + (modified ? "+" : "") + ")";
  if (built) out += " built: " + showTime(*built);
  return out;
}

std::string Info::Verbose() const {
  // width is the longest name among the application and its modules, so every version starts in
  // the same column. With names of 3 and 8 characters, "abc:" is padded to 9.
  int width = static_cast<int>(name.size());
  for (const Module& m : modules) width = std::max(width, static_cast<int>(m.Name.size()));
  std::string out = "Application:\n" + row(width, name, version, commit, modified, commitTime);
  if (built) out += ", built " + showTime(*built);
  out += "\n";
  if (modules.empty()) return out;
  out += "Dependencies:\n";
  for (const Module& m : modules) {
    out += row(width, m.Name, m.Local ? "(workspace)" : m.Version, m.Commit, m.Modified, m.Time) + "\n";
  }
  return out;
}

}  // namespace duzevavad::buildinfo

// What is known about how the program was built, and its one-line and verbose forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duzevavad::buildinfo {

// A moment as written in the build's records, kept in the zone it was written in.
struct Stamp {
  int year, month, day, hour, minute, second;
};

// The build record the build system embeds: the main module, its version-control
// settings and the library modules it was built with.
struct Dependency {
  std::string path;
  std::string version;
  std::optional<std::string> replaceVersion;  // the version of a replacement, when there is one
};
struct BuildRecord {
  std::string mainPath;
  std::vector<std::pair<std::string, std::string>> settings;  // vcs.revision, vcs.time, vcs.modified
  std::vector<Dependency> deps;
};

// One of our own library modules the program was built with.
struct Module {
  std::string Path;
  std::string Name;  // last element of Path
  std::string Version;
  std::string Commit;  // at most 7 characters
  std::optional<Stamp> Time;
  bool Modified = false;
  bool Local = false;  // built from a working copy, not a published version
};

struct Info {
  std::string path;
  std::string name;
  std::string version;
  std::string commit;  // at most 7 characters
  std::optional<Stamp> commitTime;
  bool modified = false;
  std::optional<Stamp> built;
  std::vector<Module> modules;

  // "name version: v (commit+) built: yyyy-mm-dd hh:mm"
  std::string Line() const;
  // The application row and one row per module.
  std::string Verbose() const;
};

// Module paths that start with one of these are ours and are listed.
inline constexpr std::string_view kModulePrefix = "korvane/";

// Parses an RFC 3339 time ("2026-12-14T05:45:00Z", fractions and offsets allowed).
std::optional<Stamp> ParseRFC3339(std::string_view text);

// One entry of the compiled-in stamp list "path=commit@time[+]".
struct LocalStamp {
  std::string Commit;
  Stamp Time;
  bool Modified;
};
// Parses the ";"-separated stamp list; malformed entries are skipped.
std::vector<std::pair<std::string, LocalStamp>> ParseStamp(std::string_view text);

// Version, commit and time of a pseudo-version such as v0.0.0-20230101120000-abcdef123456.
struct Pseudo {
  std::string version;
  std::string commit;
  std::optional<Stamp> time;
};
Pseudo ParsePseudo(std::string_view version);

// Builds the information from a build record (or none) and the compiled-in constants.
Info From(const BuildRecord* record, std::string_view name, std::string_view version, std::string_view builtText,
          std::string_view stampText);

// The information of this program, from the record the build embedded.
Info Read(std::string_view name, std::string_view version);

}  // namespace duzevavad::buildinfo

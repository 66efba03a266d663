// The Mapper: turns parsed file specifications into host paths and host paths back into the
// specification form the user sees. It owns the meaning of devices (drive letters, logical
// names, the ROOT device), relative directories, directory wildcards and the ellipsis, and
// of case: host names keep the host's spelling and are found whatever case they are typed in.
//
// The Mapper reaches the disk only through its ReadDir hook and logical names only through
// its Translate hook, so it runs over any store, and a Mapper for Windows paths works on any
// host. Nothing is cached between calls: every call lists the directories it needs again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"
#include "korvane/spec/host_path.h"
#include "korvane/spec/spec.h"

namespace korvane::spec {

// A path component that is not in its directory, wrapped with "open <path>" (made when a
// directory of a specification is looked up).
inline constexpr duzevavad::ErrorKind ErrNotFound{"no such file or directory"};
// Every listing of a Mapper without a ReadDir hook fails with this.
inline constexpr duzevavad::ErrorKind ErrNoDirReader{"no directory reader"};

// One entry of a host directory listing.
struct DirEntry {
  std::string name;  // the host name as the host spells it, without a directory
  bool isDir = false;  // the entry itself is a directory (as lstat sees it: a link is not one)
  bool isLink = false;  // the entry is a symbolic link; the Mapper never walks into one

  bool operator==(const DirEntry&) const = default;
};

// Lists a host directory: its entries in any order, without "." and "..". Errors are the
// hook's own; the Mapper passes them on or skips the directory as each operation says.
using ReadDir = std::function<duzevavad::Result<std::vector<DirEntry>>(const std::string& hostPath)>;

// Translates a logical name (upper-cased, without its colon) to its value, or nothing.
using Translate = std::function<std::optional<std::string>(std::string_view name)>;

// One file or directory found by Find.
struct Found {
  std::string dir;  // the host directory it was found in
  DirEntry entry;  // the host's entry
  std::string path;  // dir joined with the entry's host name
  std::string name;  // the host name without a version suffix
  int version = 1;  // 1, or the suffix version when versions are on

  bool operator==(const Found&) const = default;
};

// A directory Find could not list, and why.
struct Unlisted {
  std::string dir;
  duzevavad::Error err;
};

// A host path to write a new file to, and the version it will have.
struct NextFile {
  std::string path;
  int version = 1;

  bool operator==(const NextFile&) const = default;
};

// The mapping between specifications and host paths. A plain record: the interpreter fills
// in the fields, changes defaultDir on SET DEFAULT, and copies the whole Mapper for a cloned
// interpreter (pointing the copy's translate at the clone).
struct Mapper {
  std::string defaultDir;  // the default directory as a host path
  Translate translate;  // logical names; may be empty (then only drives or ROOT resolve)
  bool windows = false;  // host paths have drive letters, shares and backslashes
  // Host files carry versions as a suffix ";N" (2 to 32767; version 1 has none). The
  // interpreter leaves this off, so that every file is version 1.
  bool versions = false;
  ReadDir readDir;  // directory listing; when empty every listing fails with ErrNoDirReader

  PathStyle Style() const { return windows ? PathStyle::Windows : PathStyle::Slash; }

  // The host path of a device or logical name. White space around it, case, one leading
  // underscore and one trailing colon do not matter. A logical name whose value is a host
  // path (C:\X, C:, \\srv\share; /x elsewhere) gives that path cleaned; any other value is
  // read as a specification and gives its directory. On Windows A to Z name drive roots;
  // elsewhere ROOT is "/". SYS$DISK, unless translate knows it, is defaultDir. At most eleven translations are followed. Fails with
  // ErrNoSuchDevice wrapped with the name, with "(logical names nest too deep)" after it,
  // or with "is" and the quoted value that does not parse.
  duzevavad::Result<std::string> Device(std::string_view name) const;

  // The host directory of a specification: the device, or else defaultDir (its volume root
  // for an absolute directory [A]); then [-] steps up (a root is its own parent) and the
  // components are joined in the host's spelling where they exist, as typed where they do
  // not. A device with a directory always appends. Fails only with the device's error.
  duzevavad::Result<std::string> Dir(const Spec& spec) const;

  // The host path of one file, existing or to be created: the directory of Dir in the
  // host's spelling, and in it the entry spelled exactly as name and type, else the first
  // listed entry equal to them ignoring case, else name and type as typed. A lone-dot type
  // adds nothing (README. is README). With versions, the first version the specification's
  // version selects. Fails only as Dir.
  duzevavad::Result<std::string> File(const Spec& spec) const;

  // The host directories a specification's directory part denotes, sorted by byte order:
  // its device and its components up to the first wildcard must exist (else the device's
  // error, ErrNotFound wrapped with "open <path>", or the listing error); each later
  // component is matched as a wildcard against the sub-directories of the directories found
  // so far, ignoring case (unreadable ones are skipped); with the ellipsis each directory and
  // every directory below it, links not entered, unreadable ones kept but not entered.
  duzevavad::Result<std::vector<std::string>> Dirs(const Spec& spec) const;

  // The files and directories that match: the directories of Dirs in order, in each the
  // entries sorted by their upper-cased names; a directory matches as its whole name with
  // the type .DIR, a file split at its last dot. With versions, suffixes are stripped and
  // the specification's version selects among each file's versions (none given: the
  // newest). Fails with the error of Dirs or of listing one of its directories; finding
  // nothing is an empty list. When unlisted is given, a directory of Dirs that cannot be
  // listed is put there instead, and the search goes on with the others.
  duzevavad::Result<std::vector<Found>> Find(const Spec& spec, std::vector<Unlisted>* unlisted = nullptr) const;

  // Find one directory at a time: each is called with a directory and its matches, in
  // Find's order, as soon as the directory has been read, so that the matches of a whole
  // tree are never held at once; each may move the matches out. A directory with nothing
  // that matches is passed too. Fails as Find does; directories passed before a listing
  // failed stay passed.
  using FoundEach = std::function<void(const std::string& dir, std::vector<Found>& found)>;
  duzevavad::Result<void> FindEach(const Spec& spec, const FoundEach& each,
                                   std::vector<Unlisted>* unlisted = nullptr) const;

  // A host directory in specification form DEV:[A.B]: the cleaned path's drive or share
  // (upper-cased, without its colon) on Windows, ROOT elsewhere; its components escaped and
  // joined with dots, or 000000 for none. C:\Users\bob gives C:[Users.bob].
  std::string SpecDir(std::string_view hostDir) const;

  // A host file in full specification form: SpecDir of its directory and its name split at
  // the last dot, with version 1 (or its suffix version). C:\a\notes.txt gives C:[a]notes.txt;1.
  std::string PathName(std::string_view hostPath) const;

  // SpecDir of the directory followed by EntryName of the entry.
  std::string FullName(std::string_view hostDir, const DirEntry& entry) const;

  // The displayed name of an entry with its version: a directory as NAME.DIR;1, a file split
  // at its last dot with version 1, or with versions on the version of its suffix.
  std::string EntryName(const DirEntry& entry) const;

  // Where to write a new version of the file hostName in hostDir. Without versions, or with
  // no existing version, the joined path and version 1. Otherwise one more than the newest
  // version (at most 32767, so the newest is written again after that), spelled as the
  // newest file is, with the suffix ";N" for versions above 1.
  NextFile NextVersion(std::string_view hostDir, std::string_view hostName) const;
};

}  // namespace korvane::spec

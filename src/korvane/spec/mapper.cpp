// The Mapper: devices and logical names, directories of specifications with their case
// folded to the host's spelling, finding files with wildcards, versions, and the way back
// from host paths to specification form.
#include "korvane/spec/mapper.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <iterator>
#include <utility>

#include <utf8proc.h>

#include "duzevavad/base/format.h"
#include "duzevavad/base/utf8.h"

namespace korvane::spec {

using duzevavad::Error;
using duzevavad::Result;
using duzevavad::Wrap;

namespace {

// Eleven translations are followed: depths 0 to 10.
constexpr int kMaxDepth = 10;
constexpr int kMaxVersion = 32767;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool hasWildChar(std::string_view s) { return s.find_first_of("*%") != std::string_view::npos; }


// Simple case folding, one code point to one. utf8proc folds fully (ß to ss); where its
// fold is a single code point that is also the simple fold. Where it is longer, the simple
// fold is the lower-case mapping (ẞ to ß, ᾈ to ᾀ), except for İ, whose only folds are to
// more than one character or Turkic, so simple folding leaves it alone.
char32_t foldRune(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
  utf8proc_int32_t buf[4];
  int boundClass = 0;
  auto n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), buf, 4, UTF8PROC_CASEFOLD, &boundClass);
  if (n == 1) return static_cast<char32_t>(buf[0]);
  if (c == 0x130) return c;
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

// Whether two host names are equal under simple case folding. Bytes that are not UTF-8
// equal only the same byte.
bool equalFold(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {
      if (foldRune(ca) != foldRune(cb)) return false;
      ++i;
      ++j;
      continue;
    }
    auto da = duzevavad::utf8::Decode(a.substr(i));
    auto db = duzevavad::utf8::Decode(b.substr(j));
    if (da.valid != db.valid) return false;
    if (da.valid ? foldRune(da.rune) != foldRune(db.rune) : ca != cb) return false;
    i += da.size;
    j += db.size;
  }
  return i == a.size() && j == b.size();
}

// Whether a listed entry is a directory to descend into. A link never is, also when the
// reader reports its target's kind, so that a loop of links cannot make a walk endless.
bool isSubdir(const DirEntry& e) { return e.isDir && !e.isLink; }

Result<std::vector<DirEntry>> listDir(const Mapper& m, const std::string& path) {
  if (!m.readDir) return Error(ErrNoDirReader);
  return m.readDir(path);
}

// Adds a name taken from a listing to a path, in place (see appendName).
void appendInPlace(std::string& dir, std::string_view name, PathStyle style) {
  if (dir.empty() || dir == ".") {
    dir.assign(name);
    return;
  }
  if (!IsSeparator(dir.back(), style) && !IsBareDrive(dir, style)) dir += Separator(style);
  dir += name;
}

// The cleaned path of the components from first to last under base, cleaned once, as
// JoinPath would give them one at a time.
template <typename It>
std::string joinAll(std::string_view base, It first, It last, PathStyle style) {
  std::string joined(base);
  for (It it = first; it != last; ++it) {
    if (joined.empty()) {
      joined = *it;
      continue;
    }
    if (!IsSeparator(joined.back(), style) && !IsBareDrive(joined, style)) joined += Separator(style);
    joined += *it;
  }
  return CleanPath(joined, style);
}

// dir joined with a name taken from its listing. Such a name holds no separator and is not
// "." or "..", so no cleaning is needed; this runs once per entry found.
std::string appendName(std::string_view dir, std::string_view name, PathStyle style) {
  if (dir.empty() || dir == ".") return std::string(name);
  std::string out;
  out.reserve(dir.size() + 1 + name.size());
  out += dir;
  if (!IsSeparator(dir.back(), style) && !IsBareDrive(dir, style)) out += Separator(style);
  out += name;
  return out;
}

// Whether a logical name's value is a host path rather than a specification.
bool isHostPathValue(std::string_view v, bool windows) {
  if (!windows) return !v.empty() && v.front() == '/';
  if (v.size() >= 2 && v[1] == ':' && (v.size() == 2 || v[2] == '/' || v[2] == '\\')) return true;
  return v.size() >= 2 && v[0] == '\\' && v[1] == '\\';
}

// The root of the default directory's volume: its drive or share and a backslash, or a
// single backslash without one. On slash hosts the root is "/".
std::string volumeRoot(const Mapper& m) {
  if (!m.windows) return "/";
  std::string root(VolumeName(CleanPath(m.defaultDir, PathStyle::Windows), PathStyle::Windows));
  root += '\\';
  return root;
}

// A host path, and whether it is known to be in the host's spelling already (a root, or a
// directory whose case was folded), so that folding below it need not list its ancestors.
struct Resolved {
  std::string path;
  bool folded = false;
};

// The directory of a specification before callers choose a form: the path as typed, and
// the outcome of folding its case when that was done (always for a bracketed directory).
struct Located {
  std::string typed;
  std::optional<Result<std::string>> fold;
  std::string partial;  // when folding found a name missing: the part that exists folded

  // Dir's answer: the host's spelling when folding succeeded; else the existing part in
  // the host's spelling and the rest as typed.
  Resolved best() const {
    if (fold && fold->has_value()) return {**fold, true};
    return {partial.empty() ? typed : partial, false};
  }
};

Result<Located> locate(const Mapper& m, const Spec& spec, int depth);

// Folds the names below a directory already in the host's spelling: each is looked up in
// its parent's listing, an exact match first, else the first equal ignoring case. whole is
// the path named in the not-found error. When a name is missing, partial (if given) gets
// the folded part joined with the rest as typed, so that a directory made below an
// existing one lands in the existing one and not in a twin spelled another way.
Result<std::string> foldBelow(const Mapper& m, std::string dir, const std::vector<std::string>& names,
                              const std::string& whole, std::string* partial = nullptr) {
  const PathStyle style = m.Style();
  // The path grows in place, one listed name at a time, so that a deep directory costs
  // time in proportion to its depth.
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& want = names[i];
    auto entries = listDir(m, dir);
    if (!entries) return entries.error();
    const DirEntry* hit = nullptr;
    for (const auto& e : *entries) {
      if (e.name == want) {
        hit = &e;
        break;
      }
      if (!hit && equalFold(e.name, want)) hit = &e;
    }
    if (!hit) {
      if (partial != nullptr) *partial = joinAll(dir, names.begin() + static_cast<std::ptrdiff_t>(i), names.end(), style);
      return Wrap(ErrNotFound, "open " + whole);
    }
    appendInPlace(dir, hit->name, style);
  }
  return dir;
}

// The path with every component in the host's spelling, found by listing each directory
// from the root down.
Result<std::string> caseFold(const Mapper& m, std::string_view path, std::string* partial = nullptr) {
  const PathStyle style = m.Style();
  std::string clean = CleanPath(path, style);
  // The root (a volume and its separator, "/", or "." for a relative path) and the names
  // below it, taken apart in one pass.
  const size_t volume = VolumeName(clean, style).size();
  const bool rooted = volume < clean.size() && IsSeparator(clean[volume], style);
  size_t start = volume + (rooted ? 1 : 0);
  std::string root = start == 0 ? "." : clean.substr(0, start);
  std::vector<std::string> names;
  while (start < clean.size()) {
    size_t end = start;
    while (end < clean.size() && !IsSeparator(clean[end], style)) ++end;
    if (end > start && clean.compare(start, end - start, ".") != 0) names.emplace_back(clean, start, end - start);
    start = end + 1;
  }
  return foldBelow(m, std::move(root), names, clean, partial);
}

// A component that joins as exactly one more level, so that folding may start below a base
// already folded.
bool isPlainComponent(std::string_view c, PathStyle style) {
  if (c.empty() || c == "." || c == "..") return false;
  return std::none_of(c.begin(), c.end(), [style](char ch) { return IsSeparator(ch, style); });
}

// Resolves a device or logical name at a depth of translation.
Result<Resolved> resolveDevice(const Mapper& m, const std::string& name, int depth) {
  if (depth > kMaxDepth) return Wrap(ErrNoSuchDevice, name + " (logical names nest too deep)");
  if (m.translate) {
    if (auto value = m.translate(name)) {
      if (isHostPathValue(*value, m.windows)) {
        std::string path = *value;
        if (path.size() == 2 && m.windows) path += '\\';  // C: is the root of drive C
        return Resolved{CleanPath(path, m.Style()), false};
      }
      auto spec = Parse(*value);
      if (!spec) return Wrap(ErrNoSuchDevice, name + " is " + duzevavad::Quote(*value));
      auto loc = locate(m, *spec, depth + 1);
      if (!loc) return loc.error();
      return loc->best();
    }
  }
  // Undefined, SYS$DISK is the device of the default directory; as a device alone it
  // stands for the default directory itself, as it does in front of a file name.
  if (name == "SYS$DISK") return Resolved{CleanPath(m.defaultDir, m.Style()), false};
  if (m.windows && name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return Resolved{name + ":\\", true};
  if (!m.windows && name == "ROOT") return Resolved{"/", true};
  return Wrap(ErrNoSuchDevice, name);
}

Result<Located> locate(const Mapper& m, const Spec& spec, int depth) {
  const PathStyle style = m.Style();
  Resolved base;
  // SYS$DISK, unless it is a logical name, is the device of the default directory: the
  // same as giving no device.
  bool ownDisk = spec.device == "SYS$DISK" && !(m.translate && m.translate("SYS$DISK"));
  if (!spec.device.empty() && !ownDisk) {
    auto dev = resolveDevice(m, spec.device, depth);
    if (!dev) return dev.error();
    base = std::move(*dev);
  } else if (spec.hasDir && !spec.relative) {
    base = {volumeRoot(m), true};
  } else {
    base = {CleanPath(m.defaultDir, style), false};
  }
  if (!spec.hasDir) {
    Located loc{base.path, std::nullopt, {}};
    if (base.folded) loc.fold = base.path;
    return loc;
  }
  // The parent of a directory in the host's spelling is in the host's spelling too.
  std::string path = std::move(base.path);
  for (int i = 0; i < spec.up; ++i) path = ParentPath(path, style);
  std::string typed = joinAll(path, spec.dir.begin(), spec.dir.end(), style);
  bool plain = std::all_of(spec.dir.begin(), spec.dir.end(),
                           [style](const std::string& c) { return isPlainComponent(c, style); });
  std::string partial;
  if (base.folded && plain) {
    Result<std::string> fold = foldBelow(m, CleanPath(path, style), spec.dir, typed, &partial);
    return Located{std::move(typed), std::move(fold), std::move(partial)};
  }
  Result<std::string> fold = caseFold(m, typed, &partial);
  return Located{std::move(typed), std::move(fold), std::move(partial)};
}

// A folded directory for callers that need the host's spelling: the fold Dir made, or a
// fold made now.
Result<std::string> foldedDir(const Mapper& m, const Located& loc) {
  if (loc.fold) return *loc.fold;
  return caseFold(m, loc.typed);
}

// Sorts the records from position from on by key, keeping the order of records with equal
// keys. The position breaks ties, which keeps the order as a stable sort would without the
// temporary buffer that one takes.
template <typename Key, typename Less>
void sortByKey(std::vector<Found>& list, size_t from, Key key, Less less) {
  if (list.size() - from < 2) return;
  using K = decltype(key(list[from]));
  std::vector<std::pair<K, size_t>> keyed;
  keyed.reserve(list.size() - from);
  for (size_t i = from; i < list.size(); ++i) keyed.emplace_back(key(list[i]), i);
  std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    if (less(a.first, b.first)) return true;
    if (less(b.first, a.first)) return false;
    return a.second < b.second;
  });
  std::vector<Found> sorted;
  sorted.reserve(keyed.size());
  for (auto& k : keyed) sorted.push_back(std::move(list[k.second]));
  std::move(sorted.begin(), sorted.end(), list.begin() + static_cast<std::ptrdiff_t>(from));
}

// The records are in order of their upper-cased names already, as a listing sorted by
// byte order usually leaves them; false also when a name is not plain ASCII, whose
// upper-casing is left to Upper.
bool inUpperOrder(const std::vector<Found>& list) {
  auto ascii = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (size_t i = 0; i < list.size(); ++i) {
    std::string_view b = list[i].entry.name;
    if (!ascii(b)) return false;
    if (i == 0) continue;
    std::string_view a = list[i - 1].entry.name;
    size_t n = std::min(a.size(), b.size()), k = 0;
    while (k < n && upper(a[k]) == upper(b[k])) ++k;
    bool greater = k < n ? static_cast<unsigned char>(upper(a[k])) > static_cast<unsigned char>(upper(b[k]))
                         : a.size() > b.size();
    if (greater) return false;
  }
  return true;
}

// Sorts the records from position from on by upper-cased name, then by version from newest
// to oldest; records that compare equal keep their order.
void sortVersions(std::vector<Found>& list, size_t from) {
  sortByKey(
      list, from, [](const Found& f) { return std::make_pair(Upper(f.name), f.version); },
      [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second > b.second;
      });
}

// Reads the version pattern as a decimal number with an optional sign into n; false when it
// is not one (or too large to name any version or position).
bool versionNumber(std::string_view text, long& n) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    if (n > 1000000000L) return false;
  }
  if (negative) n = -n;
  return true;
}

// Chooses among the versions of each file of a sorted list (groups of the same directory
// and the same name ignoring case) what the specification's version asks for: a wildcard
// keeps the versions whose number it matches; a positive number that version; zero or a
// negative number the member that many places behind the newest.
std::vector<Found> pickVersions(std::vector<Found> list, const Spec& spec) {
  std::string_view pattern = (spec.hasVersion && !spec.version.empty()) ? std::string_view(spec.version) : "0";
  const bool wild = hasWildChar(pattern);
  long number = 0;
  std::vector<Found> kept;
  if (!wild && !versionNumber(pattern, number)) return kept;
  for (size_t start = 0; start < list.size();) {
    size_t end = start + 1;
    while (end < list.size() && list[end].dir == list[start].dir && equalFold(list[end].name, list[start].name)) ++end;
    for (size_t i = start; i < end; ++i) {
      bool keep = false;
      if (wild) {
        keep = Wild(pattern, std::to_string(list[i].version));
      } else if (number > 0) {
        keep = list[i].version == number;
      } else {
        keep = static_cast<long>(i - start) == -number;
      }
      if (keep) kept.push_back(std::move(list[i]));
    }
    start = end;
  }
  return kept;
}

// Without versions every file is version 1, its only and newest version: whether the
// specification's version names it (none, an empty one, 0, 1, or a wildcard that 1
// matches). Any other version names a file that does not exist.
bool namesVersionOne(const Spec& spec) {
  if (!spec.hasVersion || spec.version.empty()) return true;
  if (hasWildChar(spec.version)) return Wild(spec.version, "1");
  long number = 0;
  return versionNumber(spec.version, number) && (number == 0 || number == 1);
}

// The files of a directory whose name without the version suffix equals name ignoring
// case, sorted by sortVersions. A listing error gives none.
std::vector<Found> versionsOf(const Mapper& m, const std::string& dir, std::string_view name) {
  std::vector<Found> out;
  auto entries = listDir(m, dir);
  if (!entries) return out;
  for (auto& e : *entries) {
    if (e.isDir) continue;
    NameVersion nv = SplitVersion(e.name);
    if (!equalFold(nv.name, name)) continue;
    std::string path = appendName(dir, e.name, m.Style());
    std::string stripped(nv.name);
    out.push_back(Found{dir, std::move(e), std::move(path), std::move(stripped), nv.version});
  }
  sortVersions(out, 0);
  return out;
}

// A directory's listing when the walk read it, else nothing.
using Listing = std::optional<Result<std::vector<DirEntry>>>;

// Calls visit(path, listing) for each directory of Dirs in byte order of their paths,
// with the listing when the walk had to read the directory (the ellipsis reads each one
// to find those below it). Stops at the first failure of visit and returns it.
//
// With the ellipsis the directories waiting their turn are kept in a heap ordered by path.
// A directory's path extends its parent's, so every directory found below one sorts after
// it: taking the least waiting path each time gives the directories in order, each read
// once, without holding any listing past its own turn.
template <typename Visit>
Result<void> walkDirs(const Mapper& m, const Spec& spec, Visit&& visit) {
  const PathStyle style = m.Style();
  assert(spec.dirPatterns.size() == spec.dir.size() && "a Spec made by Parse has a pattern per component");
  size_t firstWild = 0;
  while (firstWild < spec.dir.size() && !PatternHasWild(spec.dirPatterns[firstWild])) ++firstWild;
  Spec baseSpec = spec;
  baseSpec.dir.resize(firstWild);
  baseSpec.dirPatterns.resize(firstWild);
  baseSpec.ellipsis = false;
  auto loc = locate(m, baseSpec, 0);
  if (!loc) return loc.error();
  auto base = foldedDir(m, *loc);
  if (!base) return base.error();

  std::vector<std::string> list;
  list.push_back(std::move(*base));
  for (size_t i = firstWild; i < spec.dir.size(); ++i) {
    std::vector<std::string> next;
    for (const auto& d : list) {
      auto entries = listDir(m, d);
      if (!entries) continue;
      for (const auto& e : *entries) {
        if (isSubdir(e) && WildPattern(spec.dirPatterns[i], e.name)) next.push_back(appendName(d, e.name, style));
      }
    }
    list = std::move(next);
  }

  if (!spec.ellipsis) {
    std::sort(list.begin(), list.end());
    for (std::string& path : list) {
      Listing none;
      if (auto r = visit(path, none); !r) return r;
    }
    return {};
  }
  const auto later = std::greater<std::string>();
  std::make_heap(list.begin(), list.end(), later);
  while (!list.empty()) {
    std::pop_heap(list.begin(), list.end(), later);
    std::string path = std::move(list.back());
    list.pop_back();
    Listing entries = listDir(m, path);
    if (*entries) {
      for (const auto& e : **entries) {
        if (!isSubdir(e)) continue;
        list.push_back(appendName(path, e.name, style));
        std::push_heap(list.begin(), list.end(), later);
      }
    }
    if (auto r = visit(path, entries); !r) return r;
  }
  return {};
}

}  // namespace

Result<std::string> Mapper::Device(std::string_view name) const {
  std::string upper = Upper(trimSpace(name));
  std::string_view n = upper;
  if (!n.empty() && n.front() == '_') n.remove_prefix(1);
  if (!n.empty() && n.back() == ':') n.remove_suffix(1);
  auto r = resolveDevice(*this, std::string(n), 0);
  if (!r) return r.error();
  return std::move(r->path);
}

Result<std::string> Mapper::Dir(const Spec& spec) const {
  auto loc = locate(*this, spec, 0);
  if (!loc) return loc.error();
  return loc->best().path;
}

Result<std::string> Mapper::File(const Spec& spec) const {
  auto loc = locate(*this, spec, 0);
  if (!loc) return loc.error();
  auto folded = foldedDir(*this, *loc);
  const std::string dir = folded ? std::move(*folded) : loc->best().path;
  std::string wanted = spec.name;
  if (spec.type != ".") wanted += spec.type;

  if (versions) {
    auto kept = pickVersions(versionsOf(*this, dir, wanted), spec);
    if (!kept.empty()) return std::move(kept.front().path);
    return JoinPath(dir, wanted, Style());
  }
  auto entries = listDir(*this, dir);
  if (entries) {
    // An exact match first: on a host that tells case apart, a file spelled as typed is
    // the one meant even when another spelling of it is listed earlier.
    const DirEntry* hit = nullptr;
    for (const auto& e : *entries) {
      if (e.name == wanted) {
        hit = &e;
        break;
      }
      if (!hit && equalFold(e.name, wanted)) hit = &e;
    }
    if (hit) return appendName(dir, hit->name, Style());
  }
  return JoinPath(dir, wanted, Style());
}

Result<std::vector<std::string>> Mapper::Dirs(const Spec& spec) const {
  std::vector<std::string> paths;
  auto walked = walkDirs(*this, spec, [&](std::string& path, Listing&) -> Result<void> {
    paths.push_back(std::move(path));
    return {};
  });
  if (!walked) return walked.error();
  return paths;
}

Result<void> Mapper::FindEach(const Spec& spec, const FoundEach& each, std::vector<Unlisted>* unlisted) const {
  const PathStyle style = Style();
  std::vector<Found> found;
  return walkDirs(*this, spec, [&](std::string& dir, Listing& listing) -> Result<void> {
    Result<std::vector<DirEntry>> entries = listing ? std::move(*listing) : listDir(*this, dir);
    if (!entries && unlisted != nullptr) {
      unlisted->push_back({dir, entries.error()});
      return {};
    }
    if (!entries) return entries.error();
    found.clear();
    for (auto& e : *entries) {
      std::string_view name = e.name;
      int version = 1;
      if (e.isDir) {
        if (!spec.Match(name, ".DIR")) continue;
      } else {
        if (versions) {
          NameVersion nv = SplitVersion(name);
          name = nv.name;
          version = nv.version;
        }
        NameType nt = SplitName(name);
        if (!spec.Match(nt.name, nt.type)) continue;
      }
      std::string path = appendName(dir, e.name, style);
      std::string stripped(name);
      found.push_back(Found{dir, std::move(e), std::move(path), std::move(stripped), version});
    }
    if (!versions && !namesVersionOne(spec)) {
      found.clear();
    } else if (!versions) {
      if (!inUpperOrder(found)) {
        sortByKey(
            found, 0, [](const Found& f) { return Upper(f.entry.name); },
            [](const std::string& a, const std::string& b) { return a < b; });
      }
    } else {
      sortVersions(found, 0);
      found = pickVersions(std::move(found), spec);
    }
    each(dir, found);
    return {};
  });
}

Result<std::vector<Found>> Mapper::Find(const Spec& spec, std::vector<Unlisted>* unlisted) const {
  std::vector<Found> all;
  auto found = FindEach(
      spec,
      [&](const std::string&, std::vector<Found>& some) {
        if (all.empty()) {
          all = std::move(some);
          return;
        }
        std::move(some.begin(), some.end(), std::back_inserter(all));
      },
      unlisted);
  if (!found) return found.error();
  return all;
}

std::string Mapper::SpecDir(std::string_view hostDir) const {
  const PathStyle style = Style();
  std::string clean = CleanPath(hostDir, style);
  std::string_view rest = clean;
  std::string out;
  if (windows) {
    std::string_view vol = VolumeName(clean, style);
    out = Upper(vol);
    if (!out.empty() && out.back() == ':') out.pop_back();
    rest.remove_prefix(vol.size());
  } else {
    out = "ROOT";
  }
  out += ":[";
  bool any = false;
  while (!rest.empty()) {
    size_t end = rest.find_first_of("/\\");
    std::string_view part = rest.substr(0, end);
    if (!part.empty()) {
      if (any) out += '.';
      out += Escape(part);
      any = true;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (!any) out += "000000";
  out += ']';
  return out;
}

std::string Mapper::PathName(std::string_view hostPath) const {
  const PathStyle style = Style();
  std::string base = BaseName(hostPath, style);
  std::string_view name = base;
  int version = 1;
  if (versions) {
    NameVersion nv = SplitVersion(name);
    name = nv.name;
    version = nv.version;
  }
  NameType nt = SplitName(name);
  return SpecDir(ParentPath(hostPath, style)) + DisplayVersion(nt.name, nt.type, version);
}

std::string Mapper::FullName(std::string_view hostDir, const DirEntry& entry) const {
  return SpecDir(hostDir) + EntryName(entry);
}

std::string Mapper::EntryName(const DirEntry& entry) const {
  if (!versions || entry.isDir) return spec::EntryName(entry.name, entry.isDir);
  NameVersion nv = SplitVersion(entry.name);
  NameType nt = SplitName(nv.name);
  return DisplayVersion(nt.name, nt.type, nv.version);
}

NextFile Mapper::NextVersion(std::string_view hostDir, std::string_view hostName) const {
  const PathStyle style = Style();
  if (!versions) return {JoinPath(hostDir, hostName, style), 1};
  auto existing = versionsOf(*this, CleanPath(hostDir, style), hostName);
  if (existing.empty()) return {JoinPath(hostDir, hostName, style), 1};
  // The newest is the highest version; sortVersions puts it first unless two spellings of
  // the name upper-case differently (ß and ẞ), so look at all of them.
  const Found* newest = &existing.front();
  for (const auto& f : existing) {
    if (f.version > newest->version) newest = &f;
  }
  int version = std::min(newest->version + 1, kMaxVersion);
  std::string name = newest->name;
  if (version > 1) name += ";" + std::to_string(version);
  return {JoinPath(hostDir, name, style), version};
}

}  // namespace korvane::spec

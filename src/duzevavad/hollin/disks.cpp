// Reading a Linux mount table and choosing its disks: plain text work, kept apart from
// the host calls so that it can be tested on fixed tables.
#include "duzevavad/hollin/disks.h"

#include <algorithm>
#include <set>

namespace duzevavad::hollin {
namespace {

// The fields of a line, split at blanks.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    if (end > pos) out.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

// A mount table field with its octal escapes (\040 blank, \011 tab, \012 line feed,
// \134 backslash) decoded.
std::string unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size()) {
      std::string_view d = s.substr(i + 1, 3);
      if (std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += static_cast<char>((d[0] - '0') * 64 + (d[1] - '0') * 8 + (d[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

bool networkType(std::string_view type) {
  return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "smbfs";
}

std::string diskName(std::string_view source) {
  size_t slash = source.find_last_of('/');
  std::string name(slash == std::string_view::npos ? source : source.substr(slash + 1));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    bool keep = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_';
    if (!keep) c = '_';
  }
  return name;
}

}  // namespace

// line -> id parent major:minor root mount-point options *optional "-" type source super
std::vector<Mount> ParseMountInfo(std::string_view text) {
  std::vector<Mount> mounts;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::vector<std::string_view> f = fields(text.substr(pos, end - pos));
    pos = end + 1;
    auto dash = std::find(f.begin(), f.end(), std::string_view("-"));
    if (f.size() < 6 || dash == f.end() || dash - f.begin() < 6 || f.end() - dash < 3) continue;
    mounts.push_back(Mount{unescape(f[3]), unescape(f[4]), unescape(dash[1]), unescape(dash[2])});
  }
  return mounts;
}

std::vector<Disk> MountDisks(const std::vector<Mount>& mounts) {
  std::vector<Disk> disks;
  std::set<std::string> sources;
  std::set<std::string> names;
  // The root file system first, so that it keeps its name whatever order the table has.
  // When "/" is mounted over, the last mount there is the one that is seen.
  auto top = std::find_if(mounts.rbegin(), mounts.rend(), [](const Mount& m) { return m.mountPoint == "/"; });
  if (top != mounts.rend()) {
    disks.push_back(Disk{"ROOT", "/"});
    sources.insert(top->source);
    names.insert("ROOT");
  }
  for (const Mount& m : mounts) {
    if (m.mountPoint == "/" || m.root != "/") continue;
    bool block = m.source.starts_with("/dev/") && !m.source.starts_with("/dev/loop");
    if (!block && !networkType(m.fsType)) continue;
    std::string name = diskName(m.source);
    if (name.empty() || !sources.insert(m.source).second || !names.insert(name).second) continue;
    disks.push_back(Disk{std::move(name), m.mountPoint});
  }
  return disks;
}

}  // namespace duzevavad::hollin

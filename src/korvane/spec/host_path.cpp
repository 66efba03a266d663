// Lexical host-path operations for Windows and slash paths.
#include "korvane/spec/host_path.h"

#include <vector>

namespace korvane::spec {

namespace {

constexpr size_t npos = std::string_view::npos;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The end of the component that starts at i: the next separator or the end of the text.
size_t componentEnd(std::string_view path, size_t i, PathStyle style) {
  while (i < path.size() && !IsSeparator(path[i], style)) ++i;
  return i;
}

// A cleaned path taken apart: the length of its volume, whether a separator follows the
// volume, and the position of the last component (npos when there is none).
struct Shape {
  size_t volume;
  bool rooted;
  size_t last;
};

Shape shapeOf(std::string_view clean, PathStyle style) {
  size_t vol = VolumeName(clean, style).size();
  bool rooted = vol < clean.size() && IsSeparator(clean[vol], style);
  size_t start = vol + (rooted ? 1 : 0);
  if (start == clean.size() || clean.substr(start) == ".") return {vol, rooted, npos};
  size_t sep = clean.find_last_of(Separator(style));
  size_t last = (sep == npos || sep < start) ? start : sep + 1;
  return {vol, rooted, last};
}

}  // namespace

char Separator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

bool IsSeparator(char c, PathStyle style) { return c == '/' || (c == '\\' && style == PathStyle::Windows); }

std::string_view VolumeName(std::string_view path, PathStyle style) {
  if (style != PathStyle::Windows) return {};
  if (path.size() >= 2 && path[1] == ':' && isLetter(path[0])) return path.substr(0, 2);
  // \\host\share: two separators, then a host name that does not start with a separator.
  if (path.size() < 3 || !IsSeparator(path[0], style) || !IsSeparator(path[1], style) ||
      IsSeparator(path[2], style)) {
    return {};
  }
  size_t hostEnd = componentEnd(path, 2, style);
  if (hostEnd + 1 >= path.size() || IsSeparator(path[hostEnd + 1], style)) return path.substr(0, hostEnd);
  return path.substr(0, componentEnd(path, hostEnd + 1, style));
}

std::string CleanPath(std::string_view path, PathStyle style) {
  const char sep = Separator(style);
  std::string_view vol = VolumeName(path, style);
  std::string out(vol);
  for (char& c : out) {
    if (IsSeparator(c, style)) c = sep;
  }
  std::string_view rest = path.substr(vol.size());
  const bool rooted = !rest.empty() && IsSeparator(rest.front(), style);
  if (rooted) out += sep;
  const size_t base = out.size();  // components start here; ".." never climbs above it
  std::vector<size_t> starts;  // where each component kept so far begins in out
  size_t dotDots = 0;  // leading ".." kept at the start of a relative path
  for (size_t i = 0; i < rest.size();) {
    if (IsSeparator(rest[i], style)) {
      ++i;
      continue;
    }
    size_t end = componentEnd(rest, i, style);
    std::string_view comp = rest.substr(i, end - i);
    i = end;
    if (comp == ".") continue;
    if (comp == "..") {
      if (starts.size() > dotDots) {
        // Drop the last component together with the separator before it.
        out.resize(starts.back() > base ? starts.back() - 1 : base);
        starts.pop_back();
        continue;
      }
      if (rooted) continue;
      ++dotDots;
    }
    if (out.size() > base) out += sep;
    starts.push_back(out.size());
    out += comp;
  }
  if (out.empty()) return ".";
  return out;
}

bool IsBareDrive(std::string_view path, PathStyle style) {
  return path.size() == 2 && VolumeName(path, style).size() == 2;
}

std::string JoinPath(std::string_view dir, std::string_view name, PathStyle style) {
  if (dir.empty()) return CleanPath(name, style);
  if (name.empty()) return CleanPath(dir, style);
  std::string joined(dir);
  if (!IsBareDrive(dir, style)) joined += Separator(style);
  joined += name;
  return CleanPath(joined, style);
}

std::string ParentPath(std::string_view path, PathStyle style) {
  std::string clean = CleanPath(path, style);
  Shape s = shapeOf(clean, style);
  if (s.last == npos) return clean;
  size_t start = s.volume + (s.rooted ? 1 : 0);
  if (s.last == start) {
    // The only component: what is left is the root, the bare volume, or ".".
    if (start == 0) return ".";
    clean.resize(start);
    return clean;
  }
  clean.resize(s.last - 1);
  return clean;
}

std::string BaseName(std::string_view path, PathStyle style) {
  std::string clean = CleanPath(path, style);
  Shape s = shapeOf(clean, style);
  if (s.last == npos) return {};
  return clean.substr(s.last);
}

}  // namespace korvane::spec

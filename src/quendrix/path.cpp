// File-name rules of the file dialog and its wildcard filter.
#include "quendrix/path.h"

#include <vector>

#include "quendrix/text.h"

namespace quendrix {

namespace {

#ifdef _WIN32
// Backslash rules apply only to Windows builds.
constexpr bool kHostBackslash = true;
#else
constexpr bool kHostBackslash = false;
#endif

// Both pattern and name are lowered, so wildcard matching ignores case.
std::u32string lowered(std::string_view s) {
  std::u32string t = DecodeAll(s);
  for (char32_t& c : t) c = Lower(c);
  return t;
}

// Whether c is in the set that starts after "[" at p[i]; i ends after the closing "]".
// A set without its "]" matches nothing.
bool inSet(const std::u32string& p, size_t& i, char32_t c, bool& closed) {
  // A leading "!" or "^" negates the set. The first member may be "]" itself, as in "[]a]". A
  // range needs a character after "-" other than "]", so "[a-]" holds "a" and "-".
  bool neg = i < p.size() && (p[i] == U'!' || p[i] == U'^');
  if (neg) ++i;
  bool found = false;
  bool first = true;
  while (i < p.size() && (p[i] != U']' || first)) {
    char32_t lo = p[i++], hi = lo;
    if (i + 1 < p.size() && p[i] == U'-' && p[i + 1] != U']') {
      hi = p[i + 1];
      i += 2;
    }
    if (c >= lo && c <= hi) found = true;
    first = false;
  }
  // closed is false when the pattern runs out before the "]".
  closed = i < p.size();
  if (closed) ++i;
  return found != neg;
}

}  // namespace

// slashOnly forces "/"; otherwise the separator is "\" only on Windows builds.
PathRules::PathRules(bool slashOnly) : slash_(slashOnly), backslash_(!slashOnly && kHostBackslash), sep_(backslash_ ? '\\' : '/') {}

// A drive prefix such as "C:" counts, as length 2, only under backslash rules.
size_t PathRules::volumeLen(std::string_view p) const {
  if (!backslash_ || p.size() < 2 || p[1] != ':') return 0;
  char c = p[0];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 2 : 0;
}

bool PathRules::IsAbs(std::string_view p) const {
  if (!p.empty() && (p[0] == '/' || (backslash_ && p[0] == '\\'))) return true;
  return !slashOnly() && p.size() >= 2 && p[1] == ':';
}

// "a/./b/../c//" cleans to "a/c", "/.." to "/", "../x" stays "../x" and "" becomes ".". The volume
// prefix is copied first and kept as written.
std::string PathRules::Clean(std::string_view p) const {
  size_t vol = volumeLen(p);
  std::string out(p.substr(0, vol));
  std::string_view rest = p.substr(vol);
  bool rooted = !rest.empty() && isSep(rest[0]);
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (at <= rest.size()) {
    size_t end = at;
    while (end < rest.size() && !isSep(rest[end])) ++end;
    std::string_view e = rest.substr(at, end - at);
    if (e == "..") {
      // ".." removes the previous part unless there is none or it is also "..". At the root,
      // surplus ".." parts are dropped.
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!rooted) {
        parts.push_back(e);
      }
    } else if (!e.empty() && e != ".") {
      parts.push_back(e);
    }
    at = end + 1;
  }
  if (rooted) out += sep_;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep_;
    out += parts[i];
  }
  if (parts.empty() && !rooted) out += '.';
  return out;
}

// Keeps everything up to the last separator, cleaned, with the volume re-attached. "C:\a\b.txt"
// gives "C:\a" and "b.txt" gives ".".
std::string PathRules::Dir(std::string_view p) const {
  size_t vol = volumeLen(p);
  size_t i = p.size();
  while (i > vol && !isSep(p[i - 1])) --i;
  std::string dir = Clean(p.substr(vol, i - vol));
  return std::string(p.substr(0, vol)) + dir;
}

// Trailing separators are stripped first, so "a/b/" gives "b" and "/" gives the separator itself.
std::string PathRules::Base(std::string_view p) const {
  if (p.empty()) return ".";
  while (!p.empty() && isSep(p.back())) p.remove_suffix(1);
  p.remove_prefix(volumeLen(p));
  size_t i = p.size();
  while (i > 0 && !isSep(p[i - 1])) --i;
  p.remove_prefix(i);
  if (p.empty()) return std::string(1, sep_);
  return std::string(p);
}

std::string PathRules::Join(std::string_view a, std::string_view b) const {
  if (a.empty() && b.empty()) return "";
  // With one side empty the other is only cleaned; with both empty the result is "".
  if (a.empty()) return Clean(b);
  if (b.empty()) return Clean(a);
  return Clean(std::string(a) + sep_ + std::string(b));
}

bool WildMatch(std::string_view pattern, std::string_view name) {
  // "*" and "*.*" match every name, including names without a dot.
  if (pattern == "*" || pattern == "*.*") return true;
  std::u32string p = lowered(pattern), s = lowered(name);
  // The last "*" seen and where the text stood then: on a mismatch the star takes one
  // more character.
  size_t pi = 0, si = 0, star = std::u32string::npos, mark = 0;
  // On a mismatch after a star, matching resumes just past that star, with the star taking one
  // more character. "*.txt" against "a.b.txt" first fails at ".b", then succeeds from ".txt".
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == U'*') {
      star = pi++;
      mark = si;
      continue;
    }
    if (pi < p.size()) {
      size_t next = pi + 1;
      bool ok = false;
      if (p[pi] == U'?') {
        ok = true;
      } else if (p[pi] == U'[') {
        bool closed = false;
        // An unclosed set never matches.
        ok = inSet(p, next, s[si], closed) && closed;
      } else {
        ok = p[pi] == s[si];
      }
      if (ok) {
        pi = next;
        ++si;
        continue;
      }
    }
    if (star == std::u32string::npos) return false;
    pi = star + 1;
    si = ++mark;
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

}  // namespace quendrix

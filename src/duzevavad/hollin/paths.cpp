// Conversions between shell paths and Windows host paths, and lexical slash-path rules.
// Pure text work: every platform compiles and tests it.
#include "duzevavad/hollin/paths.h"

#include <algorithm>

namespace duzevavad::hollin {
namespace {

// These helpers test and change ASCII letters only, without a locale.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string replaceAll(std::string_view text, char from, char to) {
  std::string out(text);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

// Both texts must have the same length, and letters are compared in upper case.
bool equalsFold(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

std::string WindowsShellPath(std::string_view hostPath) {
  std::string p = replaceAll(hostPath, '\\', '/');
  // A text of zero or one character can hold no drive, so only its slashes are converted.
  if (p.size() <= 1) return p;
  // A share ("//srv") or a text without "X:" at its start is only slash-converted.
  if (p.starts_with("//") || !isLetter(p[0]) || p[1] != ':') return p;
  std::string out = "/";
  out += lower(p[0]);
  std::string_view rest = std::string_view(p).substr(2);
  // Only one slash is dropped, so both "C:\A" and "C:A" give "/c/A".
  if (rest.starts_with('/')) rest.remove_prefix(1);
  if (!rest.empty()) {
    out += '/';
    out += rest;
  }
  // Removes one trailing slash: "c:\A\B\" leaves rest "A/B/", builds "/c/A/B/" and returns
  // "/c/A/B".
  if (out.ends_with('/')) out.pop_back();
  return out;
}

std::string WindowsHostPath(std::string_view shellPath) {
  if (shellPath.starts_with("//")) return "\\\\" + replaceAll(shellPath.substr(2), '/', '\\');
  if (shellPath == "/") return "/";
  // The letter must be followed by the end or a slash, so "/cd/x" fails here and becomes "\cd\x".
  if (shellPath.size() >= 2 && shellPath[0] == '/' && isLetter(shellPath[1]) &&
      (shellPath.size() == 2 || shellPath[2] == '/')) {
    std::string out{upper(shellPath[1]), ':', '\\'};
    // A size above 3 means text after "/x/"; "/c/" gives only "C:\".
    if (shellPath.size() > 3) out += replaceAll(shellPath.substr(3), '/', '\\');
    return out;
  }
  return replaceAll(shellPath, '/', '\\');
}

std::vector<std::string> WindowsHostEnv(const std::vector<std::string>& env) {
  std::vector<std::string> out;
  out.reserve(env.size());
  for (const std::string& entry : env) {
    size_t eq = entry.find('=');
    // Entries without "=" and entries whose name is not PATH are copied unchanged.
    if (eq == std::string::npos || !equalsFold(std::string_view(entry).substr(0, eq), "PATH")) {
      out.push_back(entry);
      continue;
    }
    std::string converted = entry.substr(0, eq + 1);
    std::string_view value = std::string_view(entry).substr(eq + 1);
    bool first = true;
    while (!value.empty()) {
      size_t colon = value.find(':');
      std::string_view piece = value.substr(0, colon);
      // The last piece empties value, which ends the loop.
      value = colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
      // Empty pieces from "::" or a leading ":" are skipped, and first stays set, so no stray ";"
      // appears.
      if (piece.empty()) continue;
      if (!first) converted += ';';
      converted += WindowsHostPath(piece);
      first = false;
    }
    out.push_back(std::move(converted));
  }
  return out;
}

std::string CleanSlashPath(std::string_view path) {
  if (path.empty()) return ".";
  bool rooted = path.front() == '/';
  // Elements kept so far; ".." elements stay only where nothing can be taken back.
  std::vector<std::string_view> elems;
  // Counting the kept ".." elements keeps a later ".." from popping one of them.
  size_t dotdots = 0;  // leading ".." elements of a relative path
  size_t i = 0;
  while (i < path.size()) {
    size_t end = path.find('/', i);
    if (end == std::string_view::npos) end = path.size();
    std::string_view e = path.substr(i, end - i);
    i = end + 1;
    if (e.empty() || e == ".") continue;
    if (e == "..") {
      // For "a/../../b", the first ".." removes "a", the second is kept with dotdots 1, and the
      // result is "../b".
      if (elems.size() > dotdots) {
        elems.pop_back();
      } else if (!rooted) {
        elems.push_back(e);
        ++dotdots;
      }
      continue;
    }
    elems.push_back(e);
  }
  std::string out = rooted ? "/" : "";
  for (size_t k = 0; k < elems.size(); ++k) {
    if (k > 0) out += '/';
    out += elems[k];
  }
  // Only a relative path can end up empty here, as "a/.." does, giving ".".
  return out.empty() ? "." : out;
}

std::string SlashDir(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // The last slash is kept so that "/a" gives "/" and "a/b" gives "a".
  return CleanSlashPath(path.substr(0, slash + 1));
}

std::string SlashBase(std::string_view path) {
  if (path.empty()) return ".";
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path == "/") return "/";
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace duzevavad::hollin

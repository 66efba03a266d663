// Parsing file specifications into Spec records, and the operations on a parsed Spec.
#include "korvane/spec/spec.h"

namespace korvane::spec {

using duzevavad::Error;
using duzevavad::Result;
using duzevavad::Wrap;

namespace {

constexpr size_t npos = std::string_view::npos;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}


// The index of the first c in text that no caret escapes, or npos. A caret makes the
// byte after it ordinary; continuation bytes of UTF-8 are never ASCII, so a byte-wise
// scan treats a multi-byte character after a caret the same way.
size_t findPlain(std::string_view text, char c, size_t from = 0) {
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == '^') {
      ++i;
      continue;
    }
    if (text[i] == c) return i;
  }
  return npos;
}

// The index of the last c in text that no caret escapes, or npos.
size_t findLastPlain(std::string_view text, char c) {
  size_t last = npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^') {
      ++i;
      continue;
    }
    if (text[i] == c) last = i;
  }
  return last;
}

// directory -> { "-" [ "." ] } [ "." ] [ component { "." component } [ "." ] ] [ "..." ]
// The text between the brackets. Components are split at dots no caret escapes. A dot
// after the last component marks the root of a concealed device ([DIR.TOP.], the value
// of a logical name that other directories are then named below); it adds nothing.
Result<void> parseDir(std::string_view text, Spec& s) {
  s.hasDir = true;
  if (text.empty()) {
    s.relative = true;
    return {};
  }
  if (text.size() >= 3 && text.substr(text.size() - 3) == "...") {
    s.ellipsis = true;
    text.remove_suffix(3);
    if (text.empty()) {
      s.relative = true;
      return {};
    }
  }
  // [-.-] and [--] both climb two levels; [-FOO] is [-.FOO].
  while (!text.empty() && text.front() == '-') {
    s.relative = true;
    ++s.up;
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  }
  if (!text.empty() && text.front() == '.') {
    s.relative = true;
    text.remove_prefix(1);
  }
  while (!text.empty()) {
    size_t dot = findPlain(text, '.');
    std::string_view comp = text.substr(0, dot);
    if (comp.empty()) return Error(ErrInvalidSpec);
    if (comp != "000000") {
      s.dir.push_back(Unescape(comp));
      s.dirPatterns.push_back(UnescapePattern(comp));
    }
    if (dot == npos) break;
    text.remove_prefix(dot + 1);
  }
  return {};
}

// The bracketed directory at the start of text, parsed into s; the rest of the text is
// returned. A root directory may be followed by the directory below it, as the
// translation of a concealed device shows it: [DIR.TOP.][SUB] is [DIR.TOP.SUB].
Result<std::string_view> parseBrackets(std::string_view text, Spec& s) {
  // An escaped closing bracket belongs to a component name.
  size_t close = findPlain(text, text.front() == '[' ? ']' : '>', 1);
  if (close == npos) return Error(ErrInvalidSpec);
  std::string_view inside = text.substr(1, close - 1);
  if (auto r = parseDir(inside, s); !r) return r.error();
  text.remove_prefix(close + 1);
  bool root = inside.size() > 1 && inside.back() == '.' && !inside.ends_with("...");
  if (!root || text.empty() || (text.front() != '[' && text.front() != '<')) return text;
  Spec below;
  close = findPlain(text, text.front() == '[' ? ']' : '>', 1);
  if (close == npos) return Error(ErrInvalidSpec);
  if (auto r = parseDir(text.substr(1, close - 1), below); !r) return r.error();
  if (below.up != 0) return Error(ErrInvalidSpec);
  s.dir.insert(s.dir.end(), below.dir.begin(), below.dir.end());
  s.dirPatterns.insert(s.dirPatterns.end(), below.dirPatterns.begin(), below.dirPatterns.end());
  s.ellipsis = below.ellipsis;
  text.remove_prefix(close + 1);
  return text;
}

// version -> "" | ( "-" | "+" ) digits | pattern of digits, "*" and "%"
bool validVersion(std::string_view v) {
  if (v.starts_with('-') || v.starts_with('+')) {
    v.remove_prefix(1);
    if (v.empty()) return false;
    return v.find_first_not_of("0123456789") == npos;
  }
  return v.find_first_not_of("0123456789*%") == npos;
}

}  // namespace

// spec -> [ device ":" ] [ "[" directory "]" | "<" directory ">" ] name [ "." type ] [ ";" version ]
Result<Spec> Parse(std::string_view text) {
  text = trimSpace(text);
  if (text.find("::") != npos) return Wrap(ErrInvalidSpec, "nodes are not supported");

  Spec s;
  // The device ends at the first colon no caret escapes; a bracket before it means there
  // is none, and a later colon belongs to the name (FOO:BAR:BAZ is device FOO).
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '^') {
      ++i;
      continue;
    }
    if (c == '[' || c == '<') break;
    if (c != ':') continue;
    std::string_view dev = text.substr(0, i);
    if (dev.empty() || dev.find_first_of(" []<>") != npos) return Error(ErrInvalidSpec);
    s.device = Upper(dev);
    text.remove_prefix(i + 1);
    break;
  }

  if (!text.empty() && (text.front() == '[' || text.front() == '<')) {
    auto rest = parseBrackets(text, s);
    if (!rest) return rest.error();
    text = *rest;
  }

  if (size_t semi = findPlain(text, ';'); semi != npos) {
    s.hasVersion = true;
    s.version = text.substr(semi + 1);
    // A version of letters (A.TXT;X) names no file: refused, not searched for.
    if (!validVersion(s.version)) return Wrap(ErrInvalidSpec, "invalid file version");
    text = text.substr(0, semi);
  }

  // The last dot splits name and type, so a second dot belongs to the name.
  // Only a bracket typed without an escape is refused: names may hold escaped ones.
  for (char bracket : {'[', ']', '<', '>'}) {
    if (findPlain(text, bracket) != npos) return Error(ErrInvalidSpec);
  }
  if (size_t dot = findLastPlain(text, '.'); dot != npos) {
    s.hasType = true;
    s.type = "." + Unescape(text.substr(dot + 1));
    s.typePattern = "." + UnescapePattern(text.substr(dot + 1));
    text = text.substr(0, dot);
  }

  s.hasName = !text.empty();
  s.name = Unescape(text);
  s.namePattern = UnescapePattern(text);
  return s;
}

bool PatternHasWild(std::string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '^') {
      ++i;
    } else if (pattern[i] == '*' || pattern[i] == '%') {
      return true;
    }
  }
  return false;
}

bool Spec::HasWildName() const { return PatternHasWild(namePattern) || PatternHasWild(typePattern); }

bool Spec::HasWild() const {
  if (ellipsis || HasWildName()) return true;
  for (const auto& comp : dirPatterns) {
    if (PatternHasWild(comp)) return true;
  }
  return false;
}

bool Spec::Match(std::string_view candName, std::string_view candType) const {
  std::string_view namePat = hasName ? std::string_view(namePattern) : "*";
  if (!WildPattern(namePat, candName)) return false;
  std::string_view typePat = hasType ? std::string_view(typePattern) : ".*";
  // One leading dot off both: a bare dot then matches only a file without a type.
  if (!typePat.empty() && typePat.front() == '.') typePat.remove_prefix(1);
  if (!candType.empty() && candType.front() == '.') candType.remove_prefix(1);
  return WildPattern(typePat, candType);
}

Spec Spec::WithDefaults(std::string_view defName, std::string_view defType) const {
  Spec s = *this;
  if (!s.hasName) {
    s.name = s.namePattern = defName;
    s.hasName = !defName.empty();
  }
  if (!s.hasType) {
    s.type = s.typePattern = defType;
    s.hasType = !defType.empty();
  }
  return s;
}

}  // namespace korvane::spec

// Options and :set: the option table, the forms of :set (name, noname, invname, name!,
// name?, name=value, name:value) and how options are shown.
#include <string>

#include "corrik/editor.h"

namespace corrik {
namespace {

// Picks which member pointer of OptionDef holds the value and how :set parses a value.
enum class Kind { Flag, Number, Text };

// One row of the option table: the member pointer matching kind is set, the others stay null, and
// allowed lists the accepted values of a Text option.
struct OptionDef {
  std::string_view name;
  std::string_view shortName;
  Kind kind;
  bool Options::*flag = nullptr;
  int Options::*num = nullptr;
  std::string Options::*text = nullptr;
  std::initializer_list<std::string_view> allowed = {};
};

// Table order is the order :set shows options in, and find returns the first row whose full or
// short name matches.
const OptionDef kOptions[] = {
    {"autoindent", "ai", Kind::Flag, &Options::autoIndent},
    {"expandtab", "et", Kind::Flag, &Options::expandTab},
    {"fileformat", "ff", Kind::Text, nullptr, nullptr, &Options::fileFormat, {"unix", "dos"}},
    {"ignorecase", "ic", Kind::Flag, &Options::ignoreCase},
    {"list", "list", Kind::Flag, &Options::list},
    {"number", "nu", Kind::Flag, &Options::number},
    {"readonly", "ro", Kind::Flag, &Options::readOnly},
    {"shiftwidth", "sw", Kind::Number, nullptr, &Options::shiftWidth},
    {"tabstop", "ts", Kind::Number, nullptr, &Options::tabStop},
    {"wrap", "wrap", Kind::Flag, &Options::wrap},
};

const OptionDef* find(std::string_view name) {
  for (const auto& d : kOptions)
    if (name == d.name || name == d.shortName) return &d;
  return nullptr;
}

// The option's display text without leading blanks: name, noname, name=value.
std::string shown(const OptionDef& d, const Options& o) {
  switch (d.kind) {
    case Kind::Flag: return (o.*d.flag ? "" : "no") + std::string(d.name);
    case Kind::Number: return std::string(d.name) + "=" + std::to_string(o.*d.num);
    case Kind::Text: return std::string(d.name) + "=" + o.*d.text;
  }
  return {};
}

bool sameValue(const OptionDef& d, const Options& a, const Options& b) {
  switch (d.kind) {
    case Kind::Flag: return a.*d.flag == b.*d.flag;
    case Kind::Number: return a.*d.num == b.*d.num;
    case Kind::Text: return a.*d.text == b.*d.text;
  }
  return true;
}

// Widens each byte to its own code point.
std::u32string u32(const std::string& s) { return std::u32string(s.begin(), s.end()); }

}  // namespace

// An empty argument lists, on one line, the options whose values differ from a default-constructed
// Options; "all" lists every option. If nothing is listed, a heading is shown instead. Otherwise
// each whitespace-separated word goes to setOne in order, and the first error stops the rest while
// earlier words stay applied.
Result<void> Editor::set(std::string_view arg, std::vector<std::u32string>& out) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::string_view s = arg;
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  if (s.empty() || s == "all") {
    const Options defaults;
    std::string line;
    for (const auto& d : kOptions) {
      if (s != "all" && sameValue(d, opt_, defaults)) continue;
      if (!line.empty()) line += ' ';
      line += shown(d, opt_);
    }
    out.push_back(u32(line.empty() ? "--- Options ---" : line));
    return {};
  }
  while (!s.empty()) {
    size_t end = 0;
    while (end < s.size() && !isSpace(s[end])) ++end;
    if (auto r = setOne(s.substr(0, end), out); !r) return r;
    s.remove_prefix(end);
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  }
  return {};
}

// The word is split at the first '=', or failing that at the first ':'. Then a trailing '?' and
// then a trailing '!' are stripped. The "no" and "inv" prefixes are tried only when the whole name
// is not an option: "nonumber" turns number off, "invwrap" flips wrap, "ts=4" sets tabstop.
Result<void> Editor::setOne(std::string_view word, std::vector<std::u32string>& out) {
  std::string_view name = word;
  std::optional<std::string_view> value;
  size_t at = word.find('=');
  if (at == std::string_view::npos) at = word.find(':');
  if (at != std::string_view::npos) {
    name = word.substr(0, at);
    value = word.substr(at + 1);
  }
  const bool query = !name.empty() && name.back() == '?';
  if (query) name.remove_suffix(1);
  bool toggle = !name.empty() && name.back() == '!';
  if (toggle) name.remove_suffix(1);
  bool off = false;
  const OptionDef* d = find(name);
  if (!d && name.size() > 2 && name.substr(0, 2) == "no") {
    d = find(name.substr(2));
    off = d != nullptr;
  }
  if (!d && name.size() > 3 && name.substr(0, 3) == "inv") {
    d = find(name.substr(3));
    toggle = toggle || d != nullptr;
  }
  const std::string typed(word);
  if (!d) return ExError("E518: Unknown option: " + typed);
  // A ? query, or a Number or Text name given without a value, shows the option instead of
  // changing it.
  if (query || (d->kind != Kind::Flag && !value)) {
    out.push_back(u32("  " + shown(*d, opt_)));
    return {};
  }
  switch (d->kind) {
    case Kind::Text: {
      bool ok = false;
      for (auto v : d->allowed) ok = ok || v == *value;
      if (!ok) return ExError("E474: Invalid argument: " + typed);
      if (opt_.*d->text != *value) {
        opt_.*d->text = std::string(*value);
        // A new line-end format changes what a write produces: the text counts as modified.
        if (d->text == &Options::fileFormat) gen_ = ++nextGen_;
      }
      return {};
    }
    case Kind::Flag:
      if (value) return ExError("E474: Invalid argument: " + typed);
      // A plain name sets the flag, "no" clears it, and "!" or "inv" flips it.
      opt_.*d->flag = toggle ? !(opt_.*d->flag) : !off;
      return {};
    case Kind::Number: {
      int n = 0;
      // Accepts one to four decimal digits with a value from 1 to 1000; "0", "-1", "12a" and
      // "5000" are all rejected with E487.
      bool ok = !value->empty() && value->size() <= 4;
      for (char c : *value) {
        ok = ok && c >= '0' && c <= '9';
        if (ok) n = n * 10 + (c - '0');
      }
      if (!ok || n < 1 || n > 1000) return ExError("E487: Argument must be positive: " + typed);
      opt_.*d->num = n;
      return {};
    }
  }
  return {};
}

}  // namespace corrik

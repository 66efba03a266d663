// Fuzzes the parsing of file specifications, wildcard matching, and the laws that hold
// between Parse, Escape, Unescape and the displayed names of host files.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "duzevavad/base/utf8.h"
#include "korvane/spec/spec.h"

namespace spec = korvane::spec;

namespace {

void require(bool law) {
  if (!law) std::abort();
}

bool holdsBracket(std::string_view s) { return s.find_first_of("[]<>") != std::string_view::npos; }

// Whatever Parse accepts is a consistent record that matches its own name and type.
void checkParsed(std::string_view text, const spec::Spec& s) {
  require(s.hasName == !s.name.empty());
  require(s.hasType == !s.type.empty());
  require(s.type.empty() || s.type.front() == '.');
  // A bracket reaches the name or type only escaped with a caret.
  if (holdsBracket(s.name) || holdsBracket(s.type)) require(text.find('^') != std::string_view::npos);
  require(s.hasVersion || s.version.empty());
  require(s.hasDir || (s.dir.empty() && !s.relative && s.up == 0 && !s.ellipsis));
  for (const auto& comp : s.dir) require(!comp.empty());
  require(s.Match(s.name, s.type));
  (void)s.HasWild();
  (void)s.WithDefaults("NAME", ".LIS");
}

// A valid host name survives the escape, is shown in printable ASCII, and its displayed
// form parses back to the same name and type unless it holds a bracket.
void checkName(std::string_view name) {
  std::string shown = spec::Escape(name);
  for (char c : shown) require(c > ' ' && c < 0x7F);
  if (!duzevavad::utf8::Valid(name)) return;
  require(spec::Unescape(shown) == name);
  if (holdsBracket(name)) return;
  auto back = spec::Parse(spec::EntryName(name, false));
  require(back.has_value());
  auto [n, t] = spec::SplitName(name);
  require(back->name == n && back->type == t && back->version == "1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto s = spec::Parse(text)) {
    checkParsed(text, *s);
  } else {
    require(s.error().Is(spec::ErrInvalidSpec));
  }
  checkName(text);
  (void)spec::Unescape(text);
  (void)spec::SplitVersion(text);
  // The first half as a pattern against the second: matching must stay fast on any input.
  (void)spec::Wild(text.substr(0, size / 2), text.substr(size / 2));
  return 0;
}

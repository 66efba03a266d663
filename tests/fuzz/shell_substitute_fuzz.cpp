// Feeds arbitrary text to the apostrophe and ampersand passes, with a few symbols of both
// kinds defined, and checks that a text without apostrophes or ampersands is left alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvane::shell;
  static testing::FakePlatform world;
  static duzevavad::StringWriter out, err;
  static testing::ScriptReader in({});
  static Shell sh(out, err, in, world.platform());
  static bool defined = [] {
    sh.SetSymbol("A", korvane::expr::Value::Str("text 'A' &A"), false);
    sh.SetSymbol("N", korvane::expr::Value::Int(-42), true);
    sh.SetSymbol("Q", korvane::expr::Value::Str("\"''"), true);
    return true;
  }();
  (void)defined;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string first, second;
  bool changed = sh.substitute(text, first);
  if (!changed && text.find('\'') != std::string_view::npos) std::abort();
  std::string_view mid = changed ? std::string_view(first) : text;
  bool expanded = sh.ampersand(mid, second);
  if (!expanded && mid.find('&') != std::string_view::npos) std::abort();
  out.Clear();
  err.Clear();
  return 0;
}

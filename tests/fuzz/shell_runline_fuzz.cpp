// Feeds arbitrary lines to the interpreter's command path, with a fixed host.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvane::shell;
  static testing::FakePlatform world;  // the fuzzer's files may pile up: one run is short
  // Each input starts at the same moment: WAIT moves the fake clock on, and waits of
  // many inputs together would carry it past the end of its range.
  static const auto start = world.host.now;
  world.host.now = start;
  world.host.slept = {};
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  sh.osHost = false;  // unknown verbs must not search the real PATH
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Each line of the input is one command, as a session would give it.
  while (!text.empty() && !sh.done) {
    size_t lf = text.find('\n');
    sh.Command(text.substr(0, lf));
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return 0;
}

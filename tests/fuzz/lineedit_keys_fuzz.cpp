// Feeds arbitrary keystrokes to the line editor and reads lines until the input ends.
// The first byte chooses the setting: bit 0 a console that refuses raw mode (plain
// reading), bit 1 a history to walk. Checks that edited lines are valid UTF-8 without line
// ends, that the history keeps no blank lines and no repeats, and that every raw mode
// entered is restored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "duzevavad/base/utf8.h"
#include "korvane/lineedit/lineedit.h"

namespace {

constexpr duzevavad::ErrorKind ErrRefused{"console refused raw mode"};

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool refuse = (data[0] & 1) != 0;
  const bool history = (data[0] & 2) != 0;
  duzevavad::StringReader in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  duzevavad::StringWriter out;
  int raws = 0;
  int restores = 0;
  korvane::lineedit::RawMode raw = [&]() -> duzevavad::Result<std::function<void()>> {
    if (refuse) return duzevavad::Error(ErrRefused);
    ++raws;
    return std::function<void()>([&] { ++restores; });
  };
  korvane::lineedit::Editor editor(in, out, raw);
  if (history) editor.History = {"SHOW TIME", "DIR/SIZE [.SRC]*.C", "\xc3\xa9t\xc3\xa9"};

  // Every read takes at least one byte, so the input runs out before this bound.
  for (size_t i = 0; i <= size; ++i) {
    auto line = editor.ReadLine("$ ");
    if (!line) {
      if (line.error().Is(duzevavad::ErrEndOfInput)) break;
      check(line.error().Is(korvane::lineedit::ErrInterrupt) || line.error().Is(korvane::lineedit::ErrCtrlZ));
      continue;
    }
    check(line->find('\n') == std::string::npos);
    if (!refuse) check(duzevavad::utf8::Valid(*line) && line->find('\r') == std::string::npos);
  }
  auto& h = editor.History;
  for (size_t i = 0; i < h.size(); ++i) {
    check(h[i].find_first_not_of(" \t") != std::string::npos);
    if (i > 0) check(h[i] != h[i - 1]);
  }
  check(raws == restores);
  return 0;
}

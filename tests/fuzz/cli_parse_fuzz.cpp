// Feeds arbitrary command text to the command-line parser and the list splitter.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "korvane/cli/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto line = korvane::cli::Parse(text);
  if (line) {
    static const std::vector<std::string_view> quals = {"LOG", "!CONFIRM", "NODEBUG", "OUTPUT", "OVERLAY"};
    (void)korvane::cli::Resolve(*line, quals);
  }
  (void)korvane::cli::SplitList(text);
  if (!text.empty() && text.front() == '(') (void)korvane::cli::Closing(text);
  return 0;
}

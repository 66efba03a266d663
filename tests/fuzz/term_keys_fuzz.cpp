// Feeds arbitrary terminal bytes to the key decoder, cut into two reads at a place the
// input chooses, and checks that every byte is either decoded or left over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "duzevavad/term/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const duzevavad::term::KeyDecoder dec(duzevavad::term::ANSI());
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t cut = data[0] % (bytes.size() + 1);
  auto first = dec.Decode(std::string_view(bytes).substr(0, cut), false);
  if (first.rest.size() > cut) std::abort();
  auto second = dec.Decode(first.rest + bytes.substr(cut), true);
  if (!second.rest.empty()) std::abort();
  return 0;
}

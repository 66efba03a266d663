// Expands arbitrary parameter strings with parameters taken from the input's first bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "duzevavad/term/terminfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<duzevavad::term::Param> params;
  size_t at = 0;
  // Up to four leading 4-byte groups become integer parameters; whatever follows, including a tail
  // shorter than four bytes, is the capability string.
  while (at + 4 <= size && params.size() < 4) {
    // The bytes are little-endian, so 01 00 00 00 gives 1, and FF FF FF FF gives -1 after the cast
    // to int32_t.
    int32_t v = static_cast<int32_t>(uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 | uint32_t{data[at + 3]} << 24);
    params.push_back(v);
    at += 4;
  }
  params.push_back(std::string("text"));
  std::string cap(reinterpret_cast<const char*>(data) + at, size - at);
  (void)duzevavad::term::TParm(cap, params);
  return 0;
}

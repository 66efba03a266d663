// Fuzzes the mail message reader and its decoders: any input either reads or fails
// with the header error, and decoded bodies never grow beyond their encoded text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "korvane/mime/mime.h"

namespace mime = korvane::mime;

namespace {

void require(bool law) {
  if (!law) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto m = mime::Parse(text)) {
    size_t total = 0;
    for (const auto& p : m->parts) total += p.body.size();
    require(total <= size);
    (void)mime::ParseMediaType(m->contentType);
  } else {
    require(m.error().Is(mime::ErrMalformedHeader));
  }
  if (auto mt = mime::ParseMediaType(text)) require(mt->type.find('/') != std::string::npos);
  require(mime::DecodeQuotedPrintable(text).size() <= size);
  if (auto b = mime::DecodeBase64(text)) require(b->size() <= size * 3 / 4);
  return 0;
}

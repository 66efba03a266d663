// MD5 against the test suite of RFC 1321, fed whole and in uneven pieces.
#include "duzevavad/hollin/md5.h"

#include <gtest/gtest.h>

#include <string>

#include "duzevavad/base/format.h"

namespace duzevavad::hollin {
namespace {

// Two lower-case hex digits per byte, in digest order.
std::string hex(const Md5Digest& d) {
  std::string out;
  for (uint8_t b : d) out += Format("%02x", b);
  return out;
}

// Feeds data in pieces of at most piece bytes. piece must be nonzero, or no bytes are taken and
// the loop never ends. Empty input skips Update entirely. Errors come back as text, so they show
// as mismatches.
std::string digest(std::string_view data, size_t piece) {
  auto md5 = NewMd5();
  if (!md5) return md5.error().Text();
  while (!data.empty()) {
    const size_t n = std::min(piece, data.size());
    if (auto r = (*md5)->Update(data.substr(0, n)); !r) return r.error().Text();
    data.remove_prefix(n);
  }
  auto d = (*md5)->Finish();
  return d ? hex(*d) : d.error().Text();
}

TEST(Md5, Rfc1321Suite) {
  struct Case {
    std::string_view in, want;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    // Pieces of 1 and 7 bytes split the input at uneven places; 4096 passes each case whole.
    for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}}) {
      SCOPED_TRACE(std::string(c.in) + " in pieces of " + std::to_string(piece));
      EXPECT_EQ(digest(c.in, piece), c.want);
    }
  }
}

}  // namespace
}  // namespace duzevavad::hollin

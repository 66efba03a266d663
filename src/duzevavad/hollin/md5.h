// MD5 digests (RFC 1321) computed by the platform's cryptographic library, fed in pieces
// so that files are digested as they stream past.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "duzevavad/base/result.h"

namespace duzevavad::hollin {

// The library could not set up or compute a digest; the text names the failing call.
inline constexpr ErrorKind ErrDigest{"digest failed"};

using Md5Digest = std::array<uint8_t, 16>;

// One digest being computed.
class Md5 {
 public:
  virtual ~Md5() = default;
  // Adds the bytes to the digest. ErrDigest.
  virtual Result<void> Update(std::string_view data) = 0;
  // The digest of everything added; the object is used up. ErrDigest.
  virtual Result<Md5Digest> Finish() = 0;
};

// A new digest of nothing yet. ErrDigest when the library offers no MD5.
Result<std::unique_ptr<Md5>> NewMd5();

}  // namespace duzevavad::hollin

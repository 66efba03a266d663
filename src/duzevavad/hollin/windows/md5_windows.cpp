// MD5 through the platform's cryptography API (BCrypt).
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <climits>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/md5.h"

namespace duzevavad::hollin {
namespace {

// BCrypt reports with NTSTATUS values, negative for failures.
bool ok(LONG status) { return status >= 0; }

Error failed(const char* call, LONG status) {
  return Wrap(ErrDigest, Format("%s: status 0x%08lX", call, static_cast<unsigned long>(status)));
}

class BcryptMd5 final : public Md5 {
 public:
  BcryptMd5(BCRYPT_ALG_HANDLE alg, BCRYPT_HASH_HANDLE hash) : alg_(alg), hash_(hash) {}
  ~BcryptMd5() override {
    if (hash_ != nullptr) BCryptDestroyHash(hash_);
    BCryptCloseAlgorithmProvider(alg_, 0);
  }
  BcryptMd5(const BcryptMd5&) = delete;
  BcryptMd5& operator=(const BcryptMd5&) = delete;

  Result<void> Update(std::string_view data) override {
    // BCryptHashData takes at most a ULONG of bytes at a time.
    while (!data.empty()) {
      const ULONG n = static_cast<ULONG>(std::min<size_t>(data.size(), ULONG_MAX));
      LONG status = BCryptHashData(hash_, reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())), n, 0);
      if (!ok(status)) return failed("BCryptHashData", status);
      data.remove_prefix(n);
    }
    return {};
  }

  Result<Md5Digest> Finish() override {
    Md5Digest digest{};
    LONG status = BCryptFinishHash(hash_, digest.data(), static_cast<ULONG>(digest.size()), 0);
    if (!ok(status)) return failed("BCryptFinishHash", status);
    return digest;
  }

 private:
  BCRYPT_ALG_HANDLE alg_;
  BCRYPT_HASH_HANDLE hash_;
};

}  // namespace

Result<std::unique_ptr<Md5>> NewMd5() {
  BCRYPT_ALG_HANDLE alg = nullptr;
  LONG status = BCryptOpenAlgorithmProvider(&alg, BCRYPT_MD5_ALGORITHM, nullptr, 0);
  if (!ok(status)) return failed("BCryptOpenAlgorithmProvider", status);
  BCRYPT_HASH_HANDLE hash = nullptr;
  // Without an object buffer of ours, BCrypt keeps the hash object itself.
  status = BCryptCreateHash(alg, &hash, nullptr, 0, nullptr, 0, 0);
  if (!ok(status)) {
    BCryptCloseAlgorithmProvider(alg, 0);
    return failed("BCryptCreateHash", status);
  }
  return std::unique_ptr<Md5>(std::make_unique<BcryptMd5>(alg, hash));
}

}  // namespace duzevavad::hollin

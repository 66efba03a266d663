// MD5 through OpenSSL's libcrypto (the EVP interface).
#include <openssl/evp.h>

#include "duzevavad/hollin/md5.h"

namespace duzevavad::hollin {
namespace {

class EvpMd5 final : public Md5 {
 public:
  explicit EvpMd5(EVP_MD_CTX* ctx) : ctx_(ctx) {}
  ~EvpMd5() override { EVP_MD_CTX_free(ctx_); }
  EvpMd5(const EvpMd5&) = delete;
  EvpMd5& operator=(const EvpMd5&) = delete;

  Result<void> Update(std::string_view data) override {
    if (EVP_DigestUpdate(ctx_, data.data(), data.size()) != 1) return Wrap(ErrDigest, "EVP_DigestUpdate");
    return {};
  }

  Result<Md5Digest> Finish() override {
    Md5Digest digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx_, digest.data(), &size) != 1 || size != digest.size()) {
      return Wrap(ErrDigest, "EVP_DigestFinal_ex");
    }
    return digest;
  }

 private:
  EVP_MD_CTX* ctx_;
};

}  // namespace

Result<std::unique_ptr<Md5>> NewMd5() {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr) return Wrap(ErrDigest, "EVP_MD_CTX_new");
  auto md5 = std::make_unique<EvpMd5>(ctx);
  if (EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1) return Wrap(ErrDigest, "EVP_DigestInit_ex");
  return std::unique_ptr<Md5>(std::move(md5));
}

}  // namespace duzevavad::hollin

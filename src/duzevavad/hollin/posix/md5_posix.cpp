// MD5 through OpenSSL's libcrypto (the EVP interface), loaded when the first digest is
// asked for: loading the library and resolving its symbols cost every start-up of the
// program a tenth of its time, for the one command that takes a digest.
#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include "duzevavad/hollin/md5.h"

namespace duzevavad::hollin {
namespace {

#define KORVANE_STRINGIFY2(x) #x
#define KORVANE_STRINGIFY(x) KORVANE_STRINGIFY2(x)
// The name the library is installed under for the version of the headers.
constexpr const char* kLibcrypto = "libcrypto.so." KORVANE_STRINGIFY(OPENSSL_SHLIB_VERSION);

// The functions of libcrypto in use, with the types of their declarations.
struct Evp {
  decltype(&EVP_MD_CTX_new) ctxNew = nullptr;
  decltype(&EVP_MD_CTX_free) ctxFree = nullptr;
  decltype(&EVP_md5) md5 = nullptr;
  decltype(&EVP_DigestInit_ex) init = nullptr;
  decltype(&EVP_DigestUpdate) update = nullptr;
  decltype(&EVP_DigestFinal_ex) final = nullptr;
};

template <typename F>
bool resolve(void* lib, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(lib, name));
  return fn != nullptr;
}

// libcrypto's functions, loaded once for the life of the process; null when the library
// or one of the functions is missing.
const Evp* evp() {
  static const Evp* loaded = [] () -> const Evp* {
    void* lib = dlopen(kLibcrypto, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    static Evp e;
    if (!resolve(lib, "EVP_MD_CTX_new", e.ctxNew) || !resolve(lib, "EVP_MD_CTX_free", e.ctxFree) ||
        !resolve(lib, "EVP_md5", e.md5) || !resolve(lib, "EVP_DigestInit_ex", e.init) ||
        !resolve(lib, "EVP_DigestUpdate", e.update) || !resolve(lib, "EVP_DigestFinal_ex", e.final)) {
      return nullptr;
    }
    return &e;
  }();
  return loaded;
}

class EvpMd5 final : public Md5 {
 public:
  EvpMd5(const Evp& evp, EVP_MD_CTX* ctx) : evp_(evp), ctx_(ctx) {}
  ~EvpMd5() override { evp_.ctxFree(ctx_); }
  EvpMd5(const EvpMd5&) = delete;
  EvpMd5& operator=(const EvpMd5&) = delete;

  Result<void> Update(std::string_view data) override {
    if (evp_.update(ctx_, data.data(), data.size()) != 1) return Wrap(ErrDigest, "EVP_DigestUpdate");
    return {};
  }

  Result<Md5Digest> Finish() override {
    Md5Digest digest{};
    unsigned int size = 0;
    if (evp_.final(ctx_, digest.data(), &size) != 1 || size != digest.size()) {
      return Wrap(ErrDigest, "EVP_DigestFinal_ex");
    }
    return digest;
  }

 private:
  const Evp& evp_;
  EVP_MD_CTX* ctx_;
};

}  // namespace

Result<std::unique_ptr<Md5>> NewMd5() {
  const Evp* e = evp();
  if (e == nullptr) return Wrap(ErrDigest, std::string(kLibcrypto) + " cannot be loaded");
  EVP_MD_CTX* ctx = e->ctxNew();
  if (ctx == nullptr) return Wrap(ErrDigest, "EVP_MD_CTX_new");
  auto md5 = std::make_unique<EvpMd5>(*e, ctx);
  if (e->init(ctx, e->md5(), nullptr) != 1) return Wrap(ErrDigest, "EVP_DigestInit_ex");
  return std::unique_ptr<Md5>(std::move(md5));
}

}  // namespace duzevavad::hollin

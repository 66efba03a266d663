// The login shell from the account database.
#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "duzevavad/hollin/login_shell.h"

namespace duzevavad::hollin {

std::string LoginShell() {
  // Without a suggested size (sysconf gives -1) the buffer is 16384 bytes; an entry that needs
  // more makes getpwuid_r fail.
  long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(hint > 0 ? static_cast<size_t>(hint) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  // A failed lookup or a missing entry gives an empty shell.
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || found == nullptr) return {};
  return found->pw_shell == nullptr ? std::string() : std::string(found->pw_shell);
}

}  // namespace duzevavad::hollin

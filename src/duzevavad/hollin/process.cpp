// The portable part of the process interface: the program search.
#include "duzevavad/hollin/process.h"

#include "duzevavad/hollin/files.h"

namespace duzevavad::hollin {

Result<std::string> FindProgram(std::string_view name, const std::vector<std::string>& dirs,
                                const std::vector<std::string>& extensions,
                                const std::function<bool(const std::string&)>& isFile) {
  // The host would read the name only up to the NUL and run another program.
  if (name.find('\0') != std::string_view::npos) {
    return Wrap(ErrBadName, PrintableText(name) + " (a program name cannot hold a NUL character)");
  }
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    if (isFile(path)) return path;
    return Wrap(ErrExecutableNotFound, name);
  }
  for (const std::string& dir : dirs) {
    std::string base = dir.empty() ? "." : dir;
    if (base.ends_with('/')) base.pop_back();
    base += '/';
    base += name;
    for (const std::string& ext : extensions) {
      std::string candidate = base + ext;
      if (isFile(candidate)) return candidate;
    }
  }
  return Wrap(ErrExecutableNotFound, name);
}

}  // namespace duzevavad::hollin

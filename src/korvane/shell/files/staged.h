// Writing a file so that it is replaced only when the new content is complete: the bytes
// go to a hidden file beside the target, which is renamed over the target at the end.
// COPY, APPEND and the vi editor's writes share it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"
#include "duzevavad/hollin/files.h"

namespace korvane::shell {

class Shell;

// The file a symbolic link leads to, through any chain of links; a relative target is
// taken from the link's directory. Nothing when the chain does not end (a loop).
std::optional<std::string> linkedFile(Shell& sh, std::string path);

// A file written under a temporary name beside its target and put in its place by
// Commit. A target that is a symbolic link is written beside the file the link leads to,
// which is replaced, so the link stays a link. Targets that exist as something other than
// a plain file (a device, a pipe) are written in place instead: renaming over them would
// replace the device rather than write to it. A new file gets perm; an existing one keeps
// its permission bits.
class Staged final : public duzevavad::Writer {
 public:
  // Opens the target for writing; perm is used for a new file. An existing target must
  // be writable: it is opened for writing (not emptied) first, so a read-only target is
  // refused as it would be when written in place. The error of opening.
  static duzevavad::Result<std::unique_ptr<Staged>> Open(Shell& sh, const std::string& target,
                                                         duzevavad::hollin::FileMode perm);

  Staged(const Staged&) = delete;
  Staged& operator=(const Staged&) = delete;
  ~Staged() override { Abandon(); }

  duzevavad::Result<void> Write(std::string_view data) override;

  // Copies the rest of in inside the host as far as the host can (see File::CopyFrom),
  // stopping at Ctrl-C; what is left, if anything, the caller reads and writes. The
  // error is the writing side's.
  duzevavad::Result<void> CopyFrom(duzevavad::hollin::File& in);

  // Closes the file and renames it over the target. On failure the temporary file is
  // removed and the target left as it was.
  duzevavad::Result<void> Commit();

  // Closes the file and removes the temporary one; a target written in place stays as
  // far as it was written.
  void Abandon();

 private:
  Staged(Shell& sh, std::string target) : sh_(sh), target_(std::move(target)) {}

  // Makes a new file beside the target: ".NAME.korvane-part" (then -2, -3, ... when
  // taken), or a short name when the long one cannot be made.
  duzevavad::Result<void> makeTemp(duzevavad::hollin::FileMode perm);

  // An error of the temporary file told of the target: the host's text names the
  // temporary file, which the user never asked for.
  duzevavad::Error tempError(const duzevavad::Error& err) const;
  static duzevavad::Error withName(const duzevavad::Error& err, const std::string& tempName,
                                   const std::string& targetName);

  Shell& sh_;
  std::string target_;
  std::string temp_;  // empty when the target is written in place
  int mark_ = -1;     // the temporary file's partial mark
  std::unique_ptr<duzevavad::hollin::File> file_;
};

}  // namespace korvane::shell

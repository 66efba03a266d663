// Replacing a whole file so that it is never lost: the new contents go to a hidden file
// beside the target and are renamed over it only once they are completely on disk.
#pragma once

#include <string>
#include <string_view>

#include "duzevavad/base/io.h"
#include "duzevavad/hollin/files.h"

namespace duzevavad::hollin {

// The file a slash path leads to through any chain of symbolic links (a relative target
// taken from its link's directory); the path itself when it is no link or the Files
// cannot read links. ErrFile when the chain does not end.
Result<std::string> FollowLinks(Files& files, std::string_view path);

// Replaces the file at a slash path with data. The data is written to "." + the file's
// name + suffix in the same directory, closed and renamed over the file; on any failure
// that file is removed and the target is left as it was. A symbolic link is followed to
// its final file, which is replaced, so the link stays a link. An existing file must be
// writable (else its permission error) and keeps its permission bits; a new one gets
// newPerm. Something that is no plain file (a device, a pipe) is written in place. The
// first error of opening, writing, closing or renaming.
Result<void> ReplaceFile(Files& files, std::string_view path, std::string_view data, std::string_view suffix,
                         FileMode newPerm);
// The same with the new contents written by fill, a piece at a time.
Result<void> ReplaceFile(Files& files, std::string_view path, const WriterFill& fill, std::string_view suffix,
                         FileMode newPerm);

}  // namespace duzevavad::hollin

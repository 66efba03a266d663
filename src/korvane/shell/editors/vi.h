// The vi editor's adapters to the interpreter: its files and its shell escapes.
#pragma once

#include <memory>

#include "corrik/editor.h"

namespace korvane::shell {

class Shell;

// Files named by file specifications (no wildcards, a file name required), mapped to host
// paths; writes go beside the target and are renamed into place, as a new version when
// versions are on.
std::unique_ptr<corrik::Files> NewViFiles(Shell& sh);
// Shell escapes as interpreter commands with the editor's console as their streams.
std::unique_ptr<corrik::Shell> NewViShell(Shell& sh);

}  // namespace korvane::shell

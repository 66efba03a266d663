// Placeholder for the QUENDRIX command's editor, being built: it says so plainly.
// TODO(issue 20): replaced by the editor's entry; this file then goes.
#include "korvane/shell/commands.h"
#include "korvane/shell/shell.h"

namespace korvane::shell {

void Shell::quendrix(std::string_view) { notAvailable(*this, "QUENDRIX"); }

}  // namespace korvane::shell

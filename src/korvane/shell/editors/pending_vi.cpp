// Placeholder for the VI command's editor, being built: it says so plainly.
// TODO(issue 18): replaced by the editor's entry; this file then goes.
#include "korvane/shell/commands.h"
#include "korvane/shell/shell.h"

namespace korvane::shell {

void Shell::vi(std::string_view) { notAvailable(*this, "VI"); }

}  // namespace korvane::shell

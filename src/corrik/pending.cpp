// Placeholders for file and shell commands being built. Each fails with a plain message
// and changes nothing.
// TODO(issue 18): replaced by files.cpp and escape.cpp; this file then goes.
#include "corrik/editor.h"

namespace corrik {

namespace {
Error notBuilt(std::string_view what) { return ExError(std::string(what) + " is not built yet"); }
}  // namespace

Result<void> Editor::Open(std::string_view) { return notBuilt("Opening files"); }
Result<void> Editor::write(int64_t, int64_t, int, std::string_view, bool) { return notBuilt("Writing files"); }
Result<void> Editor::edit(std::string_view, bool) { return notBuilt("Editing another file"); }
Result<void> Editor::readFile(int64_t, std::string_view) { return notBuilt("Reading files"); }
Result<void> Editor::bang(int64_t, int64_t, int, std::string_view, std::vector<std::u32string>&) {
  return notBuilt("Shell commands");
}
Result<void> Editor::readCommand(int64_t, std::string_view) { return notBuilt("Shell commands"); }
Result<void> Editor::writeToCommand(int64_t, int64_t, int, std::string_view) { return notBuilt("Shell commands"); }
Result<void> Editor::runShell() { return notBuilt("Shell commands"); }

}  // namespace corrik

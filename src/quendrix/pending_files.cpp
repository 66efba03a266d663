// Placeholders for loading, saving, printing and the help viewer, being built. Each says
// plainly that it is not available and changes nothing.
// TODO(issue 20): replaced by the file flows and the help viewer; this file then goes.
#include "quendrix/editor.h"

namespace quendrix {

void Editor::cmdOpen() {
  if (askSave()) notBuilt("Open", "Opening files");
}
void Editor::cmdSave() { notBuilt("Save", "Saving files"); }
void Editor::cmdSaveAs() { notBuilt("Save As", "Saving files"); }
void Editor::cmdPrint() { notBuilt("Print", "Printing"); }

void Editor::helpFor(std::string_view topic) { notBuilt("Help", "Help on " + std::string(topic)); }
void Editor::helpGettingStarted() { helpFor("Getting Started"); }
void Editor::helpKeyboard() { helpFor("Keyboard"); }
void Editor::helpKeyCodes() { helpFor("Key Codes"); }

}  // namespace quendrix

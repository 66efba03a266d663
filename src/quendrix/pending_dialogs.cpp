// Placeholders for the dialogs being built (file dialog, find, replace, go to line,
// Display and Keys). Each says plainly that it is not available and changes nothing.
// TODO(issue 20): replaced by the dialog system; this file then goes.
#include "quendrix/editor.h"

namespace quendrix {

void Editor::displayDialog() { notBuilt("Display", "Changing colours, scroll bars and tab stops"); }
void Editor::keysDialog() { notBuilt("Keys", "Choosing the key set"); }

}  // namespace quendrix

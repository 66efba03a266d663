// Menu and key actions that ask questions or reach beyond the text: Exit and the About
// box.
#include "quendrix/editor.h"

namespace quendrix {

void Editor::cmdExit() { quitAfterAsk(); }

void Editor::cmdAbout() {
  msgBox("About",
         {"Quendrix", "Version 0.1.0", "", "A text editor with menus and dialogs,",
          "built into the korvane command interpreter."},
         {"OK"});
}

}  // namespace quendrix

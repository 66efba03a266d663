// Menu and key actions that ask questions or reach beyond the text: New and Exit with
// their save question, and the About box.
#include "quendrix/editor.h"

namespace quendrix {

void Editor::notBuilt(std::string_view title, std::string_view what) {
  msgBox(title, {std::string(what) + " is not available in this version yet."}, {"OK"});
}

bool Editor::askSave() {
  if (!dirty_) return true;
  std::string id = msgBox("", {"Loaded file is not saved. Save it now?"}, {"&Yes", "&No", "Cancel", "&Help"});
  if (id == "no") return true;
  if (id == "yes") cmdSave();  // saving is not built yet, so the text stays unsaved
  return false;
}

void Editor::cmdNew() {
  if (!askSave()) return;
  SetText("");
  file_.name.clear();
}

void Editor::cmdExit() { quitAfterAsk(); }

void Editor::cmdAbout() {
  msgBox("About",
         {"Quendrix", "Version 0.1.0", "", "A text editor with menus and dialogs,",
          "built into the korvane command interpreter."},
         {"OK"});
}

}  // namespace quendrix

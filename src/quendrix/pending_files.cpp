/*
 * Help entry points: each topic goes through helpFor, which passes "Help on <topic>" to notBuilt
 * under the title Help.
 */
#include "quendrix/editor.h"
namespace quendrix {
void Editor::helpFor(std::string_view topic) { notBuilt("Help", "Help on " + std::string(topic)); }
void Editor::helpGettingStarted() { helpFor("Getting Started"); }
void Editor::helpKeyboard() { helpFor("Keyboard"); }
void Editor::helpKeyCodes() { helpFor("Key Codes"); }
}  // namespace quendrix

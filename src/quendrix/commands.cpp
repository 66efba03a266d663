// Menu and key actions that ask questions or reach beyond the text: the message box they
// ask with, New and Exit with their save question, and the About box.
#include "quendrix/editor.h"

#include <algorithm>

#include "quendrix/label.h"

namespace quendrix {

namespace scr = duzevavad::screen;

// A framed box of centred lines over a row of buttons. Returns the chosen button's label
// without "&", lowered, or "cancel" (Escape, or a screen failure, kept for Run).
std::string Editor::msgBox(std::string_view title, const std::vector<std::string>& lines,
                           const std::vector<std::string_view>& buttons) {
  if (nestedErr_) return "cancel";
  std::u32string t = DecodeAll(title);
  int total = 0;
  for (auto b : buttons) total += static_cast<int>(LabelText(b).size()) + 7;
  int w = std::max(static_cast<int>(t.size()) + 6, total + 4);
  for (const auto& l : lines) w = std::max(w, static_cast<int>(DecodeAll(l).size()) + 6);
  int h = static_cast<int>(lines.size()) + 6;
  int focus = 0;
  for (;;) {
    draw();
    int x0 = std::max(0, (ui_.cols - w) / 2), y0 = std::max(1, (ui_.rows - h) / 2);
    fill(x0, y0, w, h, U' ', kSlotDialog);
    box(x0, y0, w, h, t, kSlotDialog, kSlotDialog);
    put(x0, y0 + h - 4, U"\u251C" + std::u32string(static_cast<size_t>(w - 2), U'\u2500') + U"\u2524", kSlotDialog);
    for (size_t i = 0; i < lines.size(); ++i) {
      int lw = static_cast<int>(DecodeAll(lines[i]).size());
      put(x0 + (w - lw - 2) / 2 + 1, y0 + static_cast<int>(i) + 2, DecodeAll(lines[i]), kSlotDialog);
    }
    std::vector<int> bx;
    int x = (w - total + 1) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
      bx.push_back(x);
      int slot = static_cast<int>(i) == focus ? kSlotButtonHi : kSlotButton;
      int at = put(x0 + x + 1, y0 + h - 2, U"< ", slot);
      at = label(at, y0 + h - 2, buttons[i], slot, kSlotDialogHot);
      put(at, y0 + h - 2, U" >", slot);
      x += static_cast<int>(LabelText(buttons[i]).size()) + 7;
    }
    shadow(x0, y0, w, h);
    drawRef("F1=Help  Enter=Execute  Esc=Cancel  Tab=Next Field  Arrow=Next Item", false);
    scr_.ShowCursor(x0 + bx[static_cast<size_t>(focus)] + 1, y0 + h - 2, scr::Cursor::Hidden);
    auto chosen = [&](int i) { return EncodeAll(LabelText(buttons[static_cast<size_t>(i)])); };
    auto idOf = [&](int i) {
      std::string id = chosen(i);
      for (char& c : id) c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
      return id;
    };
    if (auto f = scr_.Flush(); !f) {
      nestedErr_ = f.error();
      return "cancel";
    }
    auto got = scr_.PollEvent();
    if (!got) {
      nestedErr_ = got.error();
      return "cancel";
    }
    scr::Event ev = *got;
    if (ev.resize) continue;
    int n = static_cast<int>(buttons.size());
    if (ev.key == scr::Key::Mouse) {
      if (ev.mouse != scr::MouseKind::Press || ev.y != y0 + h - 2) continue;
      for (int i = 0; i < n; ++i) {
        int c = ev.x - x0 - bx[static_cast<size_t>(i)] - 1;
        if (c >= 0 && c < static_cast<int>(LabelText(buttons[static_cast<size_t>(i)]).size()) + 4) return idOf(i);
      }
      continue;
    }
    std::string letters;
    for (auto b : buttons) letters += static_cast<char>(HotOf(b));
    ev = altLetter(ev, letters);
    switch (ev.key) {
      case scr::Key::Escape:
        return "cancel";
      case scr::Key::Enter:
        return idOf(focus);
      case scr::Key::Tab:
        focus = (focus + ((ev.mod & scr::kModShift) ? n - 1 : 1)) % n;
        continue;
      case scr::Key::Left:
      case scr::Key::Up:
        focus = (focus + n - 1) % n;
        continue;
      case scr::Key::Right:
      case scr::Key::Down:
        focus = (focus + 1) % n;
        continue;
      case scr::Key::Rune:
        break;
      default:
        continue;
    }
    if (ev.mod & scr::kModCtrl) continue;
    if (ev.rune == ' ') return idOf(focus);
    char32_t c = LowerAscii(static_cast<char32_t>(ev.rune));
    for (int i = 0; i < n; ++i)
      if (HotOf(buttons[static_cast<size_t>(i)]) == c) return idOf(i);
  }
}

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

// The menu bar and its five pull-down menus: the table of items with their enable tests,
// drawing, and the nested loop that runs while the menus are active.
#include "quendrix/editor.h"

#include <algorithm>

#include "quendrix/label.h"

namespace quendrix {

namespace scr = duzevavad::screen;

// Rebuilt on each call. In each item, the second string is the shortcut shown in WordStar mode and
// the third the one shown in modern mode; then come the reference-line text, the separator flag,
// the action and an optional enable test. "&" marks each hot letter.
std::vector<Editor::Menu> Editor::menus() const {
  MenuItem sep{"", "", "", "", true};
  return {
      {"&File",
       {{"&New", "", "Ctrl+N", "Removes the file from memory, to start a new one", false, &Editor::cmdNew},
        {"&Open...", "", "Ctrl+O", "Loads a file from disk", false, &Editor::cmdOpen},
        {"&Save", "", "Ctrl+S", "Saves the file", false, &Editor::cmdSave},
        {"Save &As...", "", "Ctrl+Shift+S", "Saves the file under a new name", false, &Editor::cmdSaveAs},
        sep,
        {"&Print...", "", "Ctrl+P", "Prints all or part of the file", false, &Editor::cmdPrint},
        sep,
        {"E&xit", "", "Alt+X", "Leaves the editor", false, &Editor::cmdExit}}},
      {"&Edit",
       {{"&Undo", "Alt+Bksp", "Ctrl+Z", "Takes back the last change", false, &Editor::Undo, &Editor::CanUndo},
        {"Re&do", "Shift+Alt+Bksp", "Ctrl+Y", "Puts back what Undo took", false, &Editor::Redo, &Editor::CanRedo},
        sep,
        {"Cu&t", "Shift+Del", "Ctrl+X", "Moves the selected text to the Clipboard", false, &Editor::Cut,
         &Editor::SelectionActive},
        {"&Copy", "Ctrl+Ins", "Ctrl+C", "Copies the selected text to the Clipboard", false, &Editor::Copy,
         &Editor::SelectionActive},
        {"&Paste", "Shift+Ins", "Ctrl+V", "Puts the Clipboard's text at the cursor", false, &Editor::Paste,
         &Editor::canPaste},
        {"Cl&ear", "Del", "Del", "Erases the selected text", false, &Editor::Clear, &Editor::SelectionActive},
        sep,
        {"Select &All", "", "Ctrl+A", "Selects the whole file", false, &Editor::selectAll},
        {"&Go To Line...", "", "Ctrl+G", "Moves the cursor to a line", false, &Editor::gotoDialog}}},
      {"&Search",
       {{"&Find...", "", "Ctrl+F", "Finds text", false, &Editor::findDialog},
        {"Find &Next", "F3", "F3", "Finds the text of the last Find or Replace again", false, &Editor::repeatFind},
        {"Find &Previous", "Shift+F3", "Shift+F3", "Finds the text of the last Find or Replace again, backwards",
         false, &Editor::findPrevious},
        {"&Replace...", "", "Ctrl+H", "Finds text and replaces it", false, &Editor::replaceDialog}}},
      {"&Options",
       {{"&Display...", "", "", "Sets the colours, the scroll bars and the tab stops", false, &Editor::displayDialog},
        {"&Keys...", "", "", "Chooses between the modern keys and the WordStar keys", false, &Editor::keysDialog}}},
      {"&Help",
       {{"&Getting Started", "", "", "How to start using the editor", false, &Editor::helpGettingStarted},
        {"&Keyboard", "", "", "The keys of the editor", false, &Editor::helpKeyboard},
        {"Key &Codes", "", "", "What each key sends on a terminal, the Windows console and a browser", false,
         &Editor::helpKeyCodes},
        sep,
        {"&About...", "", "", "The version of Quendrix", false, &Editor::cmdAbout}}},
  };
}

// Titles run from column 1, each its label width plus two cells apart: File 1, Edit 7, Search 13.
// The last title is then pinned right: with 80 columns, Help goes to 80-4-3 = 73.
std::vector<int> Editor::titleXs(const std::vector<Menu>& ms) const {
  std::vector<int> xs;
  int x = 1;
  for (const Menu& m : ms) {
    xs.push_back(x);
    x += LabelWidth(m.label) + 2;
  }
  xs.back() = ui_.cols - LabelWidth(ms.back().label) - 3;
  return xs;
}

void Editor::drawMenuBar(int hi, bool hots) {
  fill(0, 0, ui_.cols, 1, U' ', kSlotMenu);
  auto ms = menus();
  auto xs = titleXs(ms);
  for (size_t i = 0; i < ms.size(); ++i) {
    bool h = static_cast<int>(i) == hi;
    int normal = h ? kSlotMenuHi : kSlotMenu;
    // With hots off, hot letters take the title's normal colour.
    int hot = !hots ? normal : h ? kSlotMenuHiHot : kSlotMenuHot;
    int x = put(xs[i], 0, U" ", normal);
    x = label(x, 0, ms[i].label, normal, hot);
    put(x, 0, U" ", normal);
  }
}

std::string_view Editor::shortcut(const MenuItem& it) const {
  return keyMode() == KeyMode::WordStar ? it.key : it.mkey;
}

// The box is the widest entry plus 4 wide and the item count plus 2 high. An entry is the label
// plus, when present, the shortcut and a 3-cell gap. The box shifts left when titleX + entry + 6
// passes the screen: entry 20 at title 60 on 80 columns puts it at 54.
Editor::PullDown Editor::pullDown(const Menu& m, int titleX) const {
  int entry = 0;
  for (const MenuItem& it : m.items) {
    int e = LabelWidth(it.label);
    std::string_view sc = shortcut(it);
    if (!sc.empty()) e += static_cast<int>(sc.size()) + 3;
    entry = std::max(entry, e);
  }
  int x = titleX + entry + 6 > ui_.cols ? ui_.cols - entry - 6 : titleX;
  return {x, entry + 4, static_cast<int>(m.items.size()) + 2};
}

void Editor::drawPullDown(const Menu& m, int titleX, int hi) {
  PullDown p = pullDown(m, titleX);
  fill(p.x, 1, p.w, p.h, U' ', kSlotMenu);
  box(p.x, 1, p.w, p.h, U"", kSlotMenu, kSlotMenu);
  for (size_t i = 0; i < m.items.size(); ++i) {
    const MenuItem& it = m.items[i];
    int y = 2 + static_cast<int>(i);
    if (it.sep) {
      // A separator is a horizontal rule joined to both side borders with tee characters.
      put(p.x, y, U"\u251C" + std::u32string(static_cast<size_t>(p.w - 2), U'\u2500') + U"\u2524", kSlotMenu);
      continue;
    }
    bool on = enabled(it), h = static_cast<int>(i) == hi;
    int normal = h ? (on ? kSlotMenuHi : kSlotMenuHiOff) : (on ? kSlotMenu : kSlotMenuOff);
    // Disabled items show no separate hot colour.
    int hot = on ? (h ? kSlotMenuHiHot : kSlotMenuHot) : normal;
    fill(p.x + 1, y, p.w - 2, 1, U' ', normal);
    label(p.x + 2, y, it.label, normal, hot);
    std::u32string sc = DecodeAll(shortcut(it));
    put(p.x + p.w - 2 - static_cast<int>(sc.size()), y, sc, normal);
  }
  shadow(p.x, 1, p.w, p.h);
}

// Only when the screen reports optionChars: an unmodified rune found in kOption becomes Alt plus
// its letter, and only if that letter is in letters. 'ß' becomes Alt+s only when some hot letter
// is s; other such characters stay as they are.
scr::Event Editor::altLetter(const scr::Event& ev, std::string_view letters) {
  static constexpr struct {
    char32_t option;
    char letter;
  } kOption[] = {{U'å', 'a'}, {U'∫', 'b'}, {U'ç', 'c'}, {U'∂', 'd'}, {U'ƒ', 'f'}, {U'©', 'g'},
                 {U'˙', 'h'}, {U'∆', 'j'}, {U'˚', 'k'}, {U'¬', 'l'}, {U'µ', 'm'}, {U'ø', 'o'},
                 {U'π', 'p'}, {U'œ', 'q'}, {U'®', 'r'}, {U'ß', 's'}, {U'†', 't'}, {U'√', 'v'},
                 {U'∑', 'w'}, {U'≈', 'x'}, {U'¥', 'y'}, {U'Ω', 'z'}};
  if (!scr_.Caps().optionChars || ev.key != scr::Key::Rune || ev.mod != 0) return ev;
  for (const auto& o : kOption) {
    if (static_cast<char32_t>(ev.rune) != o.option || letters.find(o.letter) == std::string_view::npos) continue;
    scr::Event alt = ev;
    alt.rune = o.letter;
    alt.mod = scr::kModAlt;
    return alt;
  }
  return ev;
}

void Editor::choose(const MenuItem& it) {
  // An empty selection is dropped before the action runs.
  if (!selNonEmpty()) sel_ = false;
  (this->*it.act)();
}

// A nested event loop: a is the active title, open says whether its pull-down shows, and hi is the
// highlighted item. It returns after a choice, Esc, help, or a press outside the menus. The menu
// table is taken once on entry.
duzevavad::Result<void> Editor::menuLoop(int a, bool open) {
  const std::vector<Menu> ms = menus();
  const int n = static_cast<int>(ms.size());
  // The index of the first non-separator item, the initial highlight of any newly entered menu.
  auto first = [&](int m) {
    int i = 0;
    while (ms[static_cast<size_t>(m)].items[static_cast<size_t>(i)].sep) ++i;
    return i;
  };
  auto items = [&](int m) -> const std::vector<MenuItem>& { return ms[static_cast<size_t>(m)].items; };
  int hi = first(a);
  for (;;) {
    draw();
    drawMenuBar(a, true);
    std::vector<int> xs = titleXs(ms);
    if (open) drawPullDown(ms[static_cast<size_t>(a)], xs[static_cast<size_t>(a)], hi);
    // The reference line shows the highlighted item's text while open, else the key hints.
    drawRef(open ? items(a)[static_cast<size_t>(hi)].ref : "F1=Help  Enter=Display Menu  Esc=Cancel  Arrow=Next Item",
            false);
    scr_.ShowCursor(0, 0, scr::Cursor::Hidden);
    if (auto f = scr_.Flush(); !f) return f.error();
    auto got = scr_.PollEvent();
    if (!got) return got.error();
    scr::Event ev = *got;
    if (ev.resize) continue;

    if (ev.key == scr::Key::Mouse) {
      int title = -1;
      // Same title hit areas as the press test in mouse().
      for (int i = 0; i < n && ev.y == 0; ++i) {
        int x0 = xs[static_cast<size_t>(i)];
        if (ev.x >= x0 && ev.x <= x0 + LabelWidth(ms[static_cast<size_t>(i)].label) + 1) title = i;
      }
      int item = -1;
      if (open) {
        PullDown p = pullDown(ms[static_cast<size_t>(a)], xs[static_cast<size_t>(a)]);
        int idx = ev.y - 2;
        // An item is hit strictly inside the side borders, on rows from 2; separators are never
        // hit.
        if (ev.x > p.x && ev.x < p.x + p.w - 1 && idx >= 0 && idx < static_cast<int>(items(a).size()) &&
            !items(a)[static_cast<size_t>(idx)].sep)
          item = idx;
      }
      bool press = ev.mouse == scr::MouseKind::Press, drag = ev.mouse == scr::MouseKind::Drag;
      // A press on the open title closes it, while a drag over it keeps it open. A press or drag
      // on another title opens that one. A press elsewhere leaves the menus, and a release over an
      // enabled item chooses it.
      if ((press || drag) && title >= 0) {
        if (open && title == a) {
          if (press) open = false;
          continue;
        }
        a = title;
        open = true;
        hi = first(a);
      } else if ((press || drag) && item >= 0) {
        hi = item;
      } else if (press) {
        return {};
      } else if (ev.mouse == scr::MouseKind::Release && item >= 0 && enabled(items(a)[static_cast<size_t>(item)])) {
        choose(items(a)[static_cast<size_t>(item)]);
        return {};
      }
      continue;
    }

    std::string letters;
    // Hot letters of all titles and, when open, of the items: only these Option characters are
    // translated.
    for (const Menu& m : ms) letters += static_cast<char>(HotOf(m.label));
    if (open)
      for (const MenuItem& it : items(a))
        if (!it.sep) letters += static_cast<char>(HotOf(it.label));
    ev = altLetter(ev, letters);

    switch (ev.key) {
      case scr::Key::Escape:
      case scr::Key::AltTap:
        return {};
      case scr::Key::F10:
        // F10 leaves only while no pull-down is open.
        if (!open) return {};
        continue;
      case scr::Key::Left:
      case scr::Key::Right:
        // Adding n-1 modulo n steps left with wraparound: from the first title, Left goes to the
        // last. The open state is kept.
        a = (a + (ev.key == scr::Key::Left ? n - 1 : 1)) % n;
        hi = first(a);
        continue;
      case scr::Key::F1: {
        // The help topic is the item's shown label, or the title plus " menu" (for example "File
        // menu").
        std::u32string topic = open ? LabelText(items(a)[static_cast<size_t>(hi)].label)
                                    : LabelText(ms[static_cast<size_t>(a)].label) + U" menu";
        helpFor(EncodeAll(topic));
        return {};
      }
      case scr::Key::Up:
      case scr::Key::Down:
        if (!open) {
          open = true;
          continue;
        }
        {
          // Stepping by count-1 modulo count moves up with wraparound, and the loop skips
          // separators. With 9 items, Up from item 0 lands on item 8.
          int count = static_cast<int>(items(a).size()), step = ev.key == scr::Key::Down ? 1 : count - 1;
          do hi = (hi + step) % count;
          while (items(a)[static_cast<size_t>(hi)].sep);
        }
        continue;
      case scr::Key::Enter:
        if (!open) {
          open = true;
          continue;
        }
        if (enabled(items(a)[static_cast<size_t>(hi)])) {
          choose(items(a)[static_cast<size_t>(hi)]);
          return {};
        }
        continue;
      case scr::Key::Rune:
        break;
      default:
        continue;
    }
    // Ctrl+letter is ignored inside the menus.
    if (ev.mod & scr::kModCtrl) continue;
    char32_t c = LowerAscii(static_cast<char32_t>(ev.rune));
    // With no pull-down open, or with Alt held, a letter picks the title with that hot letter and
    // opens it. An unmatched letter is ignored.
    if (!open || (ev.mod & scr::kModAlt)) {
      for (int i = 0; i < n; ++i) {
        if (HotOf(ms[static_cast<size_t>(i)].label) != c) continue;
        a = i;
        open = true;
        hi = first(a);
        break;
      }
      continue;
    }
    // A plain letter chooses the first enabled item with that hot letter; disabled items are
    // passed over.
    for (const MenuItem& it : items(a)) {
      if (it.sep || HotOf(it.label) != c || !enabled(it)) continue;
      choose(it);
      return {};
    }
  }
}

// Returns the menu to enter, or -1. Alt-tap or a plain Esc or F10 enters the first menu closed,
// and Alt+hot letter opens that menu. Ctrl+Alt combinations are excluded.
int Editor::menuKey(const scr::Event& ev, bool& open) const {
  open = false;
  if (ev.key == scr::Key::AltTap) return 0;
  if ((ev.key == scr::Key::Escape || ev.key == scr::Key::F10) && ev.mod == 0) return 0;
  if (ev.key == scr::Key::Rune && (ev.mod & scr::kModAlt) && !(ev.mod & scr::kModCtrl)) {
    auto ms = menus();
    char32_t c = LowerAscii(static_cast<char32_t>(ev.rune));
    for (size_t i = 0; i < ms.size(); ++i) {
      if (HotOf(ms[i].label) != c) continue;
      open = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace quendrix

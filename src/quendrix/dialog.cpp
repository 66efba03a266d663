// Dialogs: the item records, drawing a dialog over the redrawn editor, its keys and mouse,
// the nested loop that runs it, and the message box built on it.
#include "quendrix/dialog.h"

#include <algorithm>
#include <cassert>

#include "quendrix/editor.h"
#include "quendrix/label.h"

namespace quendrix {

namespace scr = duzevavad::screen;

namespace {

// The reference line that runDialog puts into a dialog whose ref is empty.
constexpr std::string_view kDialogRef = "F1=Help  Enter=Execute  Esc=Cancel  Tab=Next Field  Arrow=Next Item";

// Sizes as int, so that they can be compared and subtracted with the int cursor and offset fields
// without unsigned wrap.
int len(const std::u32string& s) { return static_cast<int>(s.size()); }
int count(const std::vector<std::string>& v) { return static_cast<int>(v.size()); }

// After a used key: the selection of the whole text is gone and the shown part follows
// the cursor.
void follow(Item& f) {
  f.selAll = false;
  if (f.cur < f.off) f.off = f.cur;
  // Keeps cur inside the w shown columns. Example: w 10, off 0, cur 12 gives off 3, so index 12 is
  // the last shown column. A width of 0 or less leaves off as it is.
  if (f.w > 0 && f.cur >= f.off + f.w) f.off = f.cur - f.w + 1;
}

// A key in a text field.
void textKey(Item& f, const scr::Event& ev) {
  int n = len(f.text);
  // SetText, a mouse click or an earlier key can leave cur anywhere, so it is clamped to 0..n
  // before any insert or erase uses it as an index.
  f.cur = std::clamp(f.cur, 0, n);
  switch (ev.key) {
    case scr::Key::Rune:
      // A Ctrl letter is not typed. It returns before follow, so the selection and the view stay
      // as they were.
      if (ev.mod & scr::kModCtrl) return;
      if (f.selAll) {
        f.text.clear();
        f.cur = 0;
      }
      // The length limit is checked after a selected text was cleared, so a full, selected field
      // still takes the replacing character. The character goes in at cur, and cur then moves past
      // it.
      if (f.maxLen <= 0 || len(f.text) < f.maxLen) f.text.insert(static_cast<size_t>(f.cur++), 1, static_cast<char32_t>(ev.rune));
      break;
    case scr::Key::Backspace:
    case scr::Key::Delete:
      // With the whole text selected, either key empties the field. Otherwise Backspace removes
      // the code point before the cursor and Delete the one at it. At the matching end of the text
      // nothing happens.
      if (f.selAll) {
        f.text.clear();
        f.cur = 0;
      } else if (ev.key == scr::Key::Backspace && f.cur > 0) {
        f.text.erase(static_cast<size_t>(--f.cur), 1);
      } else if (ev.key == scr::Key::Delete && f.cur < n) {
        f.text.erase(static_cast<size_t>(f.cur), 1);
      }
      break;
    case scr::Key::Left:
      f.cur = std::max(0, f.cur - 1);
      break;
    case scr::Key::Right:
      f.cur = std::min(n, f.cur + 1);
      break;
    case scr::Key::Home:
      f.cur = 0;
      break;
    case scr::Key::End:
      f.cur = n;
      break;
    default:
      // Keys not used here return before follow, so they keep selAll and the view.
      return;
  }
  follow(f);
}

// Moves a list's pick, keeps it in view and tells the list's owner when it changed.
void setPick(Item& l, int pick) {
  int n = count(l.list);
  // An empty list has no pick to move, and onPick is not called.
  if (n == 0) return;
  int old = l.pick;
  // The clamp makes moves past either end, such as PgDn near the bottom, land on the last or first
  // entry.
  l.pick = std::clamp(pick, 0, n - 1);
  if (l.pick < l.ltop) l.ltop = l.pick;
  if (l.h > 0 && l.pick >= l.ltop + l.h) l.ltop = l.pick - l.h + 1;
  // The callback runs only on a real change, and after ltop was updated, so it sees the final
  // view.
  if (l.pick != old && l.onPick) l.onPick();
}

// Keys for a focused list: a letter jumps to an entry, and the movement keys go through setPick.
void listKey(Item& l, const scr::Event& ev) {
  int n = count(l.list);
  if (n == 0) return;
  switch (ev.key) {
    case scr::Key::Rune: {
      if (ev.mod & (scr::kModCtrl | scr::kModAlt)) return;
      char32_t c = Lower(static_cast<char32_t>(ev.rune));
      // Type-ahead starts at the entry after the pick and wraps, so the current entry is tried
      // last and a repeated letter cycles through the entries that begin with it. Example: n 4,
      // pick 2 tries 3, 0, 1, 2.
      for (int k = 1; k <= n; ++k) {
        int i = (l.pick + k) % n;
        std::u32string e = DecodeAll(l.list[static_cast<size_t>(i)]);
        if (!e.empty() && Lower(e[0]) == c) {
          setPick(l, i);
          return;
        }
      }
      return;
    }
    case scr::Key::Up: setPick(l, l.pick - 1); return;
    case scr::Key::Down: setPick(l, l.pick + 1); return;
    case scr::Key::Home: setPick(l, 0); return;
    case scr::Key::End: setPick(l, n - 1); return;
    // The pages are the list's visible rows; with h 0 these keys leave the pick where it is.
    case scr::Key::PgUp: setPick(l, l.pick - l.h); return;
    case scr::Key::PgDn: setPick(l, l.pick + l.h); return;
    default: return;
  }
}

// Gives item i the focus; a text field reached by Tab or an arrow has its whole text
// selected and its cursor at the end.
void focusOn(Dialog& d, int i, bool selectField) {
  d.focus = i;
  Item& it = d.items[static_cast<size_t>(i)];
  // Rewriting the field through SetText puts its cursor at the end and, with selected true, marks
  // the whole text for replacement.
  if (selectField && it.kind == ItemKind::Field) it.SetText(std::u32string(it.text), true);
}

// The next (dir 1) or previous (dir -1) focusable item, wrapping.
int stepFocus(const Dialog& d, int from, int dir) {
  int n = static_cast<int>(d.items.size());
  int i = from;
  // At most n steps, so the loop ends even when no item can take the focus, and then from comes
  // back unchanged.
  for (int k = 0; k < n; ++k) {
    // Adding n before the modulo keeps the index non-negative going backwards. Example: n 5, i 0,
    // dir -1 gives (0 - 1 + 5) % 5 = 4.
    i = (i + dir + n) % n;
    if (d.items[static_cast<size_t>(i)].Focusable()) return i;
  }
  return from;
}

}  // namespace

// Buttons compares this id with "cancel" to mark a cancel button.
std::string ButtonId(std::string_view label) {
  std::u32string t = LabelText(label);
  for (char32_t& c : t) c = Lower(c);
  return EncodeAll(t);
}

// Only the space character is stripped; tabs stay. An empty or all-space text gives "". Example: "
// 12 " has a 2 and last 3, so a length of 2 gives "12".
std::string TrimSpaces(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::string Item::Text() const { return EncodeAll(text); }

// follow clears selAll and scrolls off so that the end of the text is in view, which is why selAll
// is set only after it. Example: w 10 and 25 code points give cur 25 and off 16.
void Item::SetText(std::u32string_view t, bool selected) {
  text = std::u32string(t);
  cur = len(text);
  off = 0;
  follow(*this);
  selAll = selected;
}

std::u32string Item::Hots() const {
  std::u32string hots;
  // An option or label that HotOf gives 0 for adds nothing, so an item can have fewer letters than
  // options.
  if (kind == ItemKind::Options) {
    for (const auto& o : options)
      if (char32_t h = HotOf(o)) hots += h;
  } else if (char32_t h = HotOf(label)) {
    hots += h;
  }
  return hots;
}

// The bounds check makes an out-of-range focus count as not on a button. drawDialog uses this to
// light the default button only while no button has the focus.
bool Dialog::FocusOnButton() const {
  return focus >= 0 && focus < static_cast<int>(items.size()) && items[static_cast<size_t>(focus)].kind == ItemKind::Button;
}

// Letters at 128 or above are dropped, and duplicates are kept. runDialog hands the result to
// altLetter for each key.
std::string Dialog::Hotkeys() const {
  std::string letters;
  for (const Item& it : items)
    for (char32_t c : it.Hots())
      if (c < 128) letters += static_cast<char>(c);
  return letters;
}

int ButtonsWidth(const std::vector<std::string_view>& labels) {
  int total = 0;
  // Each button takes its label width plus 7: 1 column because it is drawn at x + 1, 4 for "< "
  // and " >", and 2 of gap to the next button. Example: label widths 2 and 6 give 9 + 13 = 22.
  for (auto l : labels) total += LabelWidth(l) + 7;
  return total;
}

void Dialog::Buttons(const std::vector<std::string_view>& labels) {
  // Centres the row. Example: w 40 and a total of 22 give x = (40 - 22 + 1) / 2 = 9.
  int x = (w - ButtonsWidth(labels) + 1) / 2;
  bool first = true;
  for (auto l : labels) {
    Item b;
    b.kind = ItemKind::Button;
    b.x = x;
    // Items are drawn one row below their y, so the buttons show on row h - 2, under the separator
    // that drawDialog puts at h - 4 and above the bottom border at h - 1.
    b.y = h - 3;
    b.label = std::string(l);
    b.id = ButtonId(l);
    b.def = first;
    b.cancel = b.id == "cancel";
    items.push_back(std::move(b));
    x += LabelWidth(l) + 7;
    first = false;
  }
}

// A linear search; with duplicate ids the first item wins.
Item& Dialog::Get(std::string_view id) {
  for (Item& it : items)
    if (it.id == id) return it;
  assert(false && "every caller asks for an id it added");
  return items.front();
}

// The returned reference points into items, and it is invalidated by any later Add call or Buttons
// call that makes the vector grow.
Item& Dialog::AddLabel(int x, int y, std::string_view label) {
  Item it;
  it.x = x;
  it.y = y;
  it.label = std::string(label);
  items.push_back(std::move(it));
  return items.back();
}

Item& Dialog::AddField(std::string_view id, int x, int y, int w, int maxLen, std::u32string_view text) {
  Item it;
  it.kind = ItemKind::Field;
  it.id = std::string(id);
  it.x = x;
  it.y = y;
  it.w = w;
  it.maxLen = maxLen;
  // A new field starts with its cursor at the end and its whole text selected, so typing replaces
  // it.
  it.SetText(text, true);
  items.push_back(std::move(it));
  return items.back();
}

Item& Dialog::AddCheck(std::string_view id, int x, int y, std::string_view label, bool checked) {
  Item it;
  it.kind = ItemKind::Check;
  it.id = std::string(id);
  it.x = x;
  it.y = y;
  it.label = std::string(label);
  it.checked = checked;
  items.push_back(std::move(it));
  return items.back();
}

Item& Dialog::AddList(std::string_view id, int x, int y, int w, int h, std::vector<std::string> entries) {
  Item it;
  it.kind = ItemKind::List;
  it.id = std::string(id);
  it.x = x;
  it.y = y;
  it.w = w;
  it.h = h;
  it.list = std::move(entries);
  items.push_back(std::move(it));
  return items.back();
}

// The dialog is centred but never placed above row 1. Example: 80 columns, 25 rows, w 50 and h 10
// give (15, 7); a dialog taller than the screen starts at row 1.
Editor::Pos Editor::dialogAt(const Dialog& d) const {
  return {std::max(0, (ui_.cols - d.w) / 2), std::max(1, (ui_.rows - d.h) / 2)};
}

void Editor::drawDialog(const Dialog& d) {
  Pos at = dialogAt(d);
  int x0 = at.x, y0 = at.y;
  // The interior is blanked first, so whatever the editor drew underneath does not show through
  // the dialog.
  fill(x0, y0, d.w, d.h, U' ', kSlotDialog);
  box(x0, y0, d.w, d.h, DecodeAll(d.title), kSlotDialog, kSlotDialog);
  bool anyButton = std::any_of(d.items.begin(), d.items.end(), [](const Item& it) { return it.kind == ItemKind::Button; });
  // With buttons, a horizontal rule with T-pieces joins the side borders on row h - 4 and sets the
  // button row apart from the other items.
  if (anyButton)
    put(x0, y0 + d.h - 4, U"\u251C" + std::u32string(static_cast<size_t>(std::max(0, d.w - 2)), U'\u2500') + U"\u2524",
        kSlotDialog);
  for (size_t i = 0; i < d.items.size(); ++i) {
    const Item& it = d.items[i];
    bool focused = static_cast<int>(i) == d.focus;
    // Item coordinates are relative to the dialog; each kind below draws its content one column
    // and one row inside them.
    int x = x0 + it.x, y = y0 + it.y;
    switch (it.kind) {
      case ItemKind::Label:
        label(x + 1, y + 1, it.label, kSlotDialog, kSlotDialogHot);
        break;
      case ItemKind::Field: {
        box(x, y, it.w + 2, 3, U"", kSlotDialog, kSlotDialog);
        fill(x + 1, y + 1, it.w, 1, U' ', kSlotField);
        // off is clamped before substr, because an offset past the end would throw.
        int off = std::clamp(it.off, 0, len(it.text));
        std::u32string shown = it.text.substr(static_cast<size_t>(off), static_cast<size_t>(std::max(0, it.w)));
        // The selection colour shows only on the focused field with some text, so an empty or
        // unfocused field looks plain.
        put(x + 1, y + 1, shown, it.selAll && focused && !it.text.empty() ? kSlotFieldSel : kSlotField);
        break;
      }
      case ItemKind::Check: {
        // put returns the column after the box mark, and the label continues from there.
        int c = put(x + 1, y + 1, it.checked ? U"[X] " : U"[ ] ", kSlotDialog);
        label(c, y + 1, it.label, kSlotDialog, kSlotDialogHot);
        break;
      }
      case ItemKind::Options:
        for (int n = 0; n < count(it.options); ++n) {
          int c = put(x + 1, y + 1 + n, n == it.choice ? U"(\u2022) " : U"( ) ", kSlotDialog);
          label(c, y + 1 + n, it.options[static_cast<size_t>(n)], kSlotDialog, kSlotDialogHot);
        }
        break;
      case ItemKind::List:
        box(x, y, it.w + 2, it.h + 2, U"", kSlotDialog, kSlotDialog);
        for (int r = 0; r < it.h; ++r) {
          int e = it.ltop + r;
          // Rows below the last entry are still filled, so the list keeps its size; the pick is
          // highlighted only while the list has the focus.
          int slot = focused && e == it.pick ? kSlotFieldSel : kSlotField;
          fill(x + 1, y + 1 + r, it.w, 1, U' ', slot);
          if (e >= 0 && e < count(it.list)) {
            std::u32string t = DecodeAll(it.list[static_cast<size_t>(e)]);
            put(x + 1, y + 1 + r, t.substr(0, static_cast<size_t>(std::max(0, it.w))), slot);
          }
        }
        break;
      case ItemKind::Button: {
        // The default button is lit while the focus is on any non-button item, so it is clear
        // which button Enter presses.
        bool hi = focused || (it.def && !d.FocusOnButton());
        int slot = hi ? kSlotButtonHi : kSlotButton;
        int c = put(x + 1, y + 1, U"< ", slot);
        c = label(c, y + 1, it.label, slot, kSlotDialogHot);
        put(c, y + 1, U" >", slot);
        break;
      }
    }
  }
  // The shadow comes last, so it covers the editor cells right of the dialog and below it.
  shadow(x0, y0, d.w, d.h);
}

void Editor::dialogCursor(const Dialog& d) {
  Pos at = dialogAt(d);
  // A focus outside items hides the cursor at the dialog's corner.
  if (d.focus < 0 || d.focus >= static_cast<int>(d.items.size())) {
    scr_.ShowCursor(at.x, at.y, scr::Cursor::Hidden);
    return;
  }
  const Item& it = d.items[static_cast<size_t>(d.focus)];
  int x = at.x + it.x, y = at.y + it.y;
  switch (it.kind) {
    // The field cursor sits at cur - off inside the box, matching the part of the text that
    // drawDialog shows.
    case ItemKind::Field: scr_.ShowCursor(x + 1 + it.cur - it.off, y + 1, scr::Cursor::Underline); return;
    // Column x + 2 is the mark between the brackets of "[X]".
    case ItemKind::Check: scr_.ShowCursor(x + 2, y + 1, scr::Cursor::Underline); return;
    case ItemKind::Options: scr_.ShowCursor(x + 2, y + 1 + it.choice, scr::Cursor::Underline); return;
    case ItemKind::List: scr_.ShowCursor(x + 1, y + 1 + it.pick - it.ltop, scr::Cursor::Hidden); return;
    case ItemKind::Button: scr_.ShowCursor(x + 3, y + 1, scr::Cursor::Hidden); return;
    case ItemKind::Label: scr_.ShowCursor(x + 1, y + 1, scr::Cursor::Hidden); return;
  }
}

std::string Editor::runDialog(Dialog& d) {
  // Once a nested loop has lost the screen, each further dialog ends as cancelled without drawing.
  if (nestedErr_) return "cancel";
  if (d.ref.empty()) d.ref = std::string(kDialogRef);
  if (d.items.empty()) return "cancel";
  // The start focus is clamped into range and moved off a label. With no focusable item, stepFocus
  // gives it back unchanged.
  d.focus = std::clamp(d.focus, 0, static_cast<int>(d.items.size()) - 1);
  if (!d.items[static_cast<size_t>(d.focus)].Focusable()) d.focus = stepFocus(d, d.focus, 1);
  for (;;) {
    // The whole editor is redrawn on each pass, so the dialog overlays a current screen and a
    // resize is handled by the next pass.
    draw();
    drawDialog(d);
    drawRef(d.ref, false);
    dialogCursor(d);
    // A flush or poll failure is kept in nestedErr_, which ends this dialog and any later one as
    // cancelled.
    if (auto f = scr_.Flush(); !f) {
      nestedErr_ = f.error();
      return "cancel";
    }
    auto got = scr_.PollEvent();
    if (!got) {
      nestedErr_ = got.error();
      return "cancel";
    }
    if (got->resize) continue;
    std::optional<std::string> end;
    if (got->key == scr::Key::Mouse) {
      end = dialogMouse(d, *got);
    } else {
      // The key goes through altLetter with this dialog's hot letters before dialogKey sees it.
      end = dialogKey(d, altLetter(*got, d.Hotkeys()));
    }
    if (end) return *end;
    if (nestedErr_) return "cancel";  // the help opened from the dialog lost the screen
  }
}

std::optional<std::string> Editor::dialogKey(Dialog& d, const scr::Event& ev) {
  // runDialog has kept the focus in range, so this index is valid.
  Item& f = d.items[static_cast<size_t>(d.focus)];
  bool ctrl = ev.mod & scr::kModCtrl, alt = ev.mod & scr::kModAlt;
  bool plain = ev.key == scr::Key::Rune && !ctrl && !alt;
  // On a button, check box or option group, a plain letter acts like Alt plus that letter. Space
  // is left out because it toggles or presses the focused item. Fields and lists keep plain
  // letters for typing and type-ahead.
  bool asAlt = plain && ev.rune != ' ' &&
               (f.kind == ItemKind::Button || f.kind == ItemKind::Check || f.kind == ItemKind::Options);
  if (ev.key == scr::Key::Rune && !ctrl && (alt || asAlt)) {
    char32_t c = LowerAscii(static_cast<char32_t>(ev.rune));
    // The first item in focus order with that hot letter wins.
    for (size_t i = 0; i < d.items.size(); ++i) {
      Item& it = d.items[i];
      if (!it.HasHot(c)) continue;
      if (it.kind == ItemKind::Label) {
        // The hot letter of a label moves the focus to the next focusable item after it. The check
        // is needed because stepFocus can return the label itself.
        int next = stepFocus(d, static_cast<int>(i), 1);
        if (d.items[static_cast<size_t>(next)].Focusable()) d.focus = next;
        return std::nullopt;
      }
      d.focus = static_cast<int>(i);
      switch (it.kind) {
        case ItemKind::Check:
          it.checked = !it.checked;
          break;
        case ItemKind::Options:
          for (int n = 0; n < count(it.options); ++n)
            if (HotOf(it.options[static_cast<size_t>(n)]) == c) {
              it.choice = n;
              break;
            }
          break;
        case ItemKind::Button:
          return it.id;
        default:
          break;
      }
      return std::nullopt;
    }
    // An Alt letter that no item has is dropped, not passed to the focused item.
    return std::nullopt;
  }
  switch (ev.key) {
    case scr::Key::Enter: {
      // onEnter returning true keeps the dialog open. Otherwise a focused button ends it with its
      // own id, else the first default button does, else the result is "ok".
      if (f.onEnter && f.onEnter()) return std::nullopt;
      if (f.kind == ItemKind::Button) return f.id;
      for (const Item& it : d.items)
        if (it.kind == ItemKind::Button && it.def) return it.id;
      return std::string("ok");
    }
    case scr::Key::Tab:
      // Shift+Tab goes backwards; a field reached this way gets its whole text selected.
      focusOn(d, stepFocus(d, d.focus, (ev.mod & scr::kModShift) ? -1 : 1), true);
      return std::nullopt;
    case scr::Key::Escape:
      return std::string("cancel");
    case scr::Key::F1:
      // The dialog stays open after help. runDialog then checks nestedErr_ in case the help lost
      // the screen.
      helpFor(d.help);
      return std::nullopt;
    default:
      break;
  }
  switch (f.kind) {
    case ItemKind::Field:
      textKey(f, ev);
      break;
    case ItemKind::Check:
      if (plain && ev.rune == ' ') f.checked = !f.checked;
      break;
    case ItemKind::Options: {
      int n = count(f.options);
      if (n == 0) break;
      // Option moves wrap. Example: 3 options, choice 0 and Up give (0 + 3 - 1) % 3 = 2.
      if (ev.key == scr::Key::Up || ev.key == scr::Key::Left) f.choice = (f.choice + n - 1) % n;
      if (ev.key == scr::Key::Down || ev.key == scr::Key::Right) f.choice = (f.choice + 1) % n;
      break;
    }
    case ItemKind::List:
      listKey(f, ev);
      break;
    case ItemKind::Button:
      if (plain && ev.rune == ' ') return f.id;
      // On a button the arrows move the focus the way Tab does, so a row of buttons can be walked
      // with them.
      if (ev.key == scr::Key::Up || ev.key == scr::Key::Left) focusOn(d, stepFocus(d, d.focus, -1), true);
      if (ev.key == scr::Key::Down || ev.key == scr::Key::Right) focusOn(d, stepFocus(d, d.focus, 1), true);
      break;
    case ItemKind::Label:
      break;
  }
  return std::nullopt;
}

std::optional<std::string> Editor::dialogMouse(Dialog& d, const scr::Event& ev) {
  if (ev.mouse == scr::MouseKind::WheelUp || ev.mouse == scr::MouseKind::WheelDown) {
    Item& f = d.items[static_cast<size_t>(d.focus)];
    // The wheel scrolls the pick of a focused list only; for other items it does nothing.
    if (f.kind == ItemKind::List) setPick(f, f.pick + (ev.mouse == scr::MouseKind::WheelUp ? -1 : 1));
    return std::nullopt;
  }
  if (ev.mouse != scr::MouseKind::Press) return std::nullopt;
  Pos at = dialogAt(d);
  for (size_t i = 0; i < d.items.size(); ++i) {
    Item& it = d.items[i];
    // r counts rows from the item's y, so the interior row is 1. c counts columns from the first
    // interior column at x + 1. Items are tried in order, and the first that contains the click
    // takes it.
    int r = ev.y - at.y - it.y, c = ev.x - at.x - it.x - 1;
    if (c < 0) continue;
    int focus = static_cast<int>(i);
    switch (it.kind) {
      case ItemKind::Field:
        if (r != 1 || c >= it.w) continue;
        d.focus = focus;
        it.selAll = false;
        // A click clears the selection and puts the cursor under the pointer, but not past the
        // text. Example: off 5 and c 3 give cur 8.
        it.cur = std::min(it.off + c, len(it.text));
        return std::nullopt;
      case ItemKind::Check:
        // The hit width covers "[X] " and the label.
        if (r != 1 || c >= LabelWidth(it.label) + 4) continue;
        d.focus = focus;
        it.checked = !it.checked;
        return std::nullopt;
      case ItemKind::Options: {
        int n = r - 1;
        if (n < 0 || n >= count(it.options) || c >= LabelWidth(it.options[static_cast<size_t>(n)]) + 4) continue;
        d.focus = focus;
        it.choice = n;
        return std::nullopt;
      }
      case ItemKind::List: {
        int n = r - 1;
        // Clicks on blank rows below the last entry fall through to the next items.
        if (n < 0 || n >= it.h || c >= it.w || it.ltop + n >= count(it.list)) continue;
        d.focus = focus;
        setPick(it, it.ltop + n);
        return std::nullopt;
      }
      case ItemKind::Button:
        // The hit width covers "< ", the label and " >".
        if (r != 1 || c >= LabelWidth(it.label) + 4) continue;
        d.focus = focus;
        return it.id;
      case ItemKind::Label:
        continue;
    }
  }
  return std::nullopt;
}

std::string Editor::msgBox(std::string_view title, const std::vector<std::string>& lines,
                           const std::vector<std::string_view>& buttons) {
  Dialog d;
  d.title = std::string(title);
  d.help = d.title;
  // The box is wide enough for the title, for the buttons plus 4 and for each line plus 6.
  d.w = std::max(len(DecodeAll(title)) + 6, ButtonsWidth(buttons) + 4);
  for (const auto& l : lines) d.w = std::max(d.w, len(DecodeAll(l)) + 6);
  // Lines take rows 2 to L + 1 (each label is drawn one row below its y from 1). Then come the
  // separator at h - 4 and the buttons at h - 2.
  d.h = static_cast<int>(lines.size()) + 6;
  int y = 1;
  for (const auto& l : lines) {
    std::string shown;
    for (char c : l) {
      shown += c;
      // A '&' in a message line is doubled, so label draws it as itself instead of taking the next
      // character as a hot letter.
      if (c == '&') shown += '&';
    }
    // The - 2 offsets the label being drawn at x + 1. Example: w 30 and a 10-column line give x 9,
    // so the text fills columns 10 to 19 with 10 free on each side.
    d.AddLabel((d.w - len(DecodeAll(l)) - 2) / 2, y++, shown);
  }
  d.Buttons(buttons);
  return runDialog(d);
}

}  // namespace quendrix

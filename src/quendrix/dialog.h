// The pieces every question of the menu editor is built from: a framed box of items
// (labels, text fields, check boxes, option buttons, lists and push buttons) with a focus,
// and the editor's nested loop that runs it until a button or key ends it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quendrix {

enum class ItemKind : uint8_t { Label, Field, Check, Options, List, Button };

struct Item {
  ItemKind kind = ItemKind::Label;
  int x = 0, y = 0;  // relative to the dialog's top-left corner
  int w = 0, h = 0;  // field and list: interior width; list: visible rows
  std::string label;  // "&" before the hot letter
  std::string id;     // what the dialog returns when this item ends it
  std::u32string text;
  int cur = 0;  // field cursor, an index into text
  int off = 0;  // first shown index of text
  bool selAll = false;  // the next character, Backspace or Delete replaces the whole text
  int maxLen = 0;       // most code points; 0 or less: no limit
  bool checked = false;
  std::vector<std::string> options;  // one per row, with "&"
  int choice = 0;
  std::vector<std::string> list;
  int pick = 0;
  int ltop = 0;  // first visible list entry
  bool def = false;
  bool cancel = false;
  std::function<void()> onPick;    // after the list's pick changed
  std::function<bool()> onEnter;   // true: Enter was used up

  std::string Text() const;
  // Replaces a field's text, with the cursor at its end (shown) and the whole text
  // selected or not.
  void SetText(std::u32string_view t, bool selected);
  bool Focusable() const { return kind != ItemKind::Label; }
  // The lowered hot letters: each option's for option buttons, the label's otherwise.
  std::u32string Hots() const;
  bool HasHot(char32_t c) const { return Hots().find(c) != std::u32string::npos; }
};

struct Dialog {
  std::string title;
  int w = 0, h = 0;
  std::vector<Item> items;  // also the focus order
  int focus = 0;
  std::string ref;   // reference line; empty: the usual keys
  std::string help;  // help topic for F1

  bool FocusOnButton() const;
  // The ASCII hot letters of all items, for option-character translation.
  std::string Hotkeys() const;
  // Appends push buttons centred on the row above the bottom border; the first is the
  // default.
  void Buttons(const std::vector<std::string_view>& labels);
  // The item with this id; it must exist.
  Item& Get(std::string_view id);

  // Item builders, each appended in focus order.
  Item& AddLabel(int x, int y, std::string_view label);
  Item& AddField(std::string_view id, int x, int y, int w, int maxLen, std::u32string_view text);
  Item& AddCheck(std::string_view id, int x, int y, std::string_view label, bool checked);
  Item& AddList(std::string_view id, int x, int y, int w, int h, std::vector<std::string> entries);
};

// The width that a row of these buttons takes.
int ButtonsWidth(const std::vector<std::string_view>& labels);
// The button id of a label: without "&", lowered ("&Yes" gives "yes").
std::string ButtonId(std::string_view label);
// The text without the spaces around it, as typed names and numbers are read.
std::string TrimSpaces(std::string_view s);

}  // namespace quendrix

// Drawing the editor: the colour slots, the drawing primitives that menus and dialogs use
// too, and the window with its text, scroll bars, reference line and cursor.
#include "quendrix/editor.h"

#include <algorithm>
#include <cstdio>

#include <utf8proc.h>

#include "duzevavad/screen/width.h"

namespace quendrix {

namespace scr = duzevavad::screen;

namespace {

// The code page 437 pictures of the control codes 0-31; 127 is the house.
constexpr char32_t kControlPictures[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t kHouse = U'\u2302';
// A mark that would attach to the character before it is shown on a dotted circle, so
// that it keeps the one column the cursor gives it.
constexpr char32_t kMarkBase = U'\u25CC';

// Attributes of each slot when drawing without colours.
constexpr scr::Attr kMonoAttr[kSlots] = {0, 1, 0, 1, 1, 0, 1, 7, 0, 6, 1, 0, 1, 1, 7, 0, 1, 1, 3, 0, 0, 2, 1};

// Code points below 0x1100 are always taken as one column, without asking IsWide.
bool wide(char32_t r) { return r >= 0x1100 && scr::IsWide(r); }

}  // namespace

// Some slots take the user's text and back colours, a few of them swapped; the rest are fixed
// pairs.
Palette EditPalette(scr::Color t, scr::Color b) {
  return {{{t, b}, {b, t}, {t, b}, {b, t}, {0, 7}, {0, 7}, {0, 7}, {15, 7}, {7, 0}, {15, 0}, {8, 7}, {8, 0},
           {0, 3}, {0, 7}, {15, 7}, {0, 7}, {7, 0}, {0, 7}, {15, 7}, {8, 0}, {t, b}, {15, b}, {b, t}}};
}

Editor::Style Editor::style(int slot) const {
  const Theme& th = ui_.theme;
  // With no colours, each slot's attribute comes from kMonoAttr, and the slot's palette pair is
  // not used.
  if (th.colors == 0) return {0, 0, kMonoAttr[slot]};
  SlotColors c = th.pal[static_cast<size_t>(slot)];
  if (th.colors >= 16) return {c.fg, c.bg, 0};
  // With fewer than 16 colours, a foreground of 8 or more is lowered by 8, and the background is
  // taken modulo 8. Bold is added only when the foreground is exactly 8 above the background, and
  // then a foreground of 8 becomes 7. Example: {15, 7} gives 7 on 7, bold.
  int fg = c.fg, bg = c.bg;
  bool bright = fg > 7 && fg == bg + 8;
  if (fg >= 8) fg = (fg == 8 && fg == bg + 8) ? 7 : fg - 8;
  return {static_cast<scr::Color>(fg), static_cast<scr::Color>(bg % 8), bright ? scr::kAttrBold : scr::Attr{0}};
}

void Editor::layout() {
  scr::Dims d = scr_.Size();
  // The layout never gets smaller than 20 by 6, even on a smaller screen. The window's interior is
  // the screen minus the frame columns and four rows: the window box runs from row 1 for rows - 2
  // rows.
  ui_.cols = std::max(20, d.cols);
  ui_.rows = std::max(6, d.rows);
  winW_ = ui_.cols - 2;
  winH_ = ui_.rows - 4;
}

// Stops at the right edge. A wide character takes two cells, the second written as 0, and its
// second cell is skipped when it would fall off-screen. The returned next column lets callers
// chain puts.
int Editor::put(int x, int y, std::u32string_view text, int slot) {
  Style s = style(slot);
  for (char32_t r : text) {
    if (x >= ui_.cols) break;
    scr_.SetCell(x, y, {static_cast<int32_t>(r), s.fg, s.bg, s.attr});
    ++x;
    if (wide(r)) {
      if (x < ui_.cols) scr_.SetCell(x, y, {0, s.fg, s.bg, s.attr});
      ++x;
    }
  }
  return x;
}

void Editor::fill(int x, int y, int w, int h, char32_t r, int slot) {
  Style s = style(slot);
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) scr_.SetCell(i, j, {static_cast<int32_t>(r), s.fg, s.bg, s.attr});
}

void Editor::box(int x, int y, int w, int h, std::u32string_view title, int frameSlot, int titleSlot) {
  // A box smaller than 2 by 2 is not drawn. Example: w 20 and title "Hi" give " Hi ", 4 columns,
  // placed at x + 8.
  if (w < 2 || h < 2) return;
  std::u32string bar(static_cast<size_t>(w - 2), U'\u2500');
  put(x, y, U"\u250C" + bar + U"\u2510", frameSlot);
  for (int j = y + 1; j < y + h - 1; ++j) {
    put(x, j, U"\u2502", frameSlot);
    put(x + w - 1, j, U"\u2502", frameSlot);
  }
  put(x, y + h - 1, U"\u2514" + bar + U"\u2518", frameSlot);
  if (!title.empty()) {
    std::u32string t = U" " + std::u32string(title) + U" ";
    put(x + (w - static_cast<int>(t.size())) / 2, y, t, titleSlot);
  }
}

// The shadow takes two columns right of the box from one row below its top, and the row under it
// from two columns in.
void Editor::shadow(int x, int y, int w, int h) {
  for (int j = y + 1; j <= y + h; ++j) {
    dim(x + w, j);
    dim(x + w + 1, j);
  }
  for (int i = x + 2; i < x + w; ++i) dim(i, y + h);
}

void Editor::dim(int x, int y) {
  char32_t r = U' ';
  // Inside the window interior, screen row 2 maps to text row top_ and column 1 to column left_.
  // The character there is redrawn in shadow colours so the text stays readable; a blank, a wide
  // character or the second half of one shows a space, since a shadow cell is one column.
  if (x >= 1 && x <= winW_ && y >= 2 && y <= winH_ + 1) {
    int row = top_ + y - 2;
    if (row <= lastLine()) {
      int col = left_ + x - 1;
      std::vector<char32_t> cells = expand(row, col + 1);
      if (static_cast<size_t>(col) < cells.size() && cells[static_cast<size_t>(col)] != 0 && !wide(cells[static_cast<size_t>(col)]))
        r = cells[static_cast<size_t>(col)];
    }
  }
  Style s = style(kSlotShadow);
  scr_.SetCell(x, y, {static_cast<int32_t>(r), s.fg, s.bg, s.attr});
}

int Editor::label(int x, int y, std::string_view text, int normalSlot, int hotSlot) {
  std::u32string t = DecodeAll(text);
  for (size_t i = 0; i < t.size(); ++i) {
    // '&' followed by a character draws that character in the hot slot, unless it is a second '&',
    // which draws normally. A trailing lone '&' is dropped. Example: "&Yes" shows Y hot and "es"
    // normal.
    if (t[i] == U'&' && i + 1 < t.size()) {
      ++i;
      x = put(x, y, std::u32string_view(&t[i], 1), t[i] == U'&' ? normalSlot : hotSlot);
      continue;
    }
    if (t[i] == U'&') continue;
    x = put(x, y, std::u32string_view(&t[i], 1), normalSlot);
  }
  return x;
}

void Editor::draw() {
  // layout runs first, so every drawing step after it uses the current screen size.
  layout();
  drawMenuBar(-1, false);
  drawWindow();
  std::string text = ui_.message;
  if (text.empty()) {
    // With no message, the reference line wording depends on whether the screen reports altTap.
    text = scr_.Caps().altTap ? "Quendrix  <F1=Help> Press ALT to activate menus"
                              : "Quendrix  <F1=Help> Press ESC to activate menus";
  }
  drawRef(text, true);
  placeCursor();
}

std::u32string Editor::title() const {
  if (file_.name.empty()) return opts_.readOnly ? U"Untitled (READ-ONLY)" : U"Untitled";
  std::u32string name = DecodeAll(file_.name);
  // The name is cut after its last '/', '\' or ':' and upper-cased through utf8proc.
  size_t cut = name.find_last_of(U"/\\:");
  if (cut != std::u32string::npos) name = name.substr(cut + 1);
  for (char32_t& c : name) c = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
  if (opts_.readOnly) name += U" (READ-ONLY)";
  return name;
}

void Editor::drawWindow() {
  box(0, 1, ui_.cols, ui_.rows - 2, title(), kSlotFrame, kSlotTitle);
  for (int i = 0; i < winH_; ++i) drawLine(i);
  if (settings_.scrollBars) drawScrollBars();
}

// The display cells of a row up to column upTo (at least): a wide character is followed
// by a 0 cell; tabs become spaces; control codes their code page 437 pictures.
std::vector<char32_t> Editor::expand(int row, int upTo) const {
  std::vector<char32_t> cells;
  const Line& l = line(row);
  // Expansion stops once there are more than upTo cells, so a long line gives at least upTo + 1
  // cells and a short one all of its cells.
  for (size_t i = 0; i < l.Size() && static_cast<int>(cells.size()) <= upTo; ++i) {
    char32_t r = l[i];
    if (r == U'\t') {
      // A tab becomes as many spaces as Width gives for the current cell column.
      cells.insert(cells.end(), static_cast<size_t>(Width(r, static_cast<int>(cells.size()), tabStop())), U' ');
      continue;
    }
    if (r < 32) {
      r = kControlPictures[r];
    } else if (r == 127) {
      r = kHouse;
    } else if (scr::IsZeroWidth(r)) {
      // Zero-width marks become a dotted circle, so each code point keeps at least one column.
      r = kMarkBase;
    }
    cells.push_back(r);
    if (wide(r)) cells.push_back(0);
  }
  return cells;
}

void Editor::drawLine(int i) {
  int row = top_ + i;
  int y = i + 2;
  // Rows past the last line are drawn blank.
  if (row > lastLine()) {
    fill(1, y, winW_, 1, U' ', kSlotText);
    return;
  }
  int selFrom = 0, selTo = 0;
  if (selNonEmpty()) {
    if (lineSel()) {
      LineRange r = selLines();
      // A line selection colours every visible column of the rows in range. A selection within one
      // row colours from the smaller to the larger of the anchor and cursor columns, on the cursor
      // row only.
      if (row >= r.first && row < r.end) selTo = left_ + winW_;
    } else if (row == cy_) {
      selFrom = std::min(ax_, cx_);
      selTo = std::max(ax_, cx_);
    }
  }
  std::vector<char32_t> cells = expand(row, left_ + winW_);
  for (int j = 0; j < winW_; ++j) {
    int col = left_ + j;
    char32_t r = static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)] : U' ';
    // A 0 cell in the first column is the right half of a wide character scrolled off to the left,
    // so a space is shown.
    if (r == 0 && j == 0) r = U' ';
    // A wide character in the last column has no room for its right half, so a space is shown.
    if (wide(r) && j == winW_ - 1) r = U' ';
    Style s = style(col >= selFrom && col < selTo ? kSlotSelected : kSlotText);
    scr_.SetCell(j + 1, y, {static_cast<int32_t>(r), s.fg, s.bg, s.attr});
  }
}

// The horizontal range is at least 255 columns, or the cursor line's width if that is more.
int Editor::hMax() const { return std::max(255, LineWidth(line(cy_), tabStop())); }

void Editor::drawScrollBars() {
  int cols = ui_.cols, rows = ui_.rows;
  int x = cols - 1;
  put(x, 2, U"\u2191", kSlotTrack);
  put(x, rows - 3, U"\u2193", kSlotTrack);
  for (int y = 3; y <= rows - 4; ++y) put(x, y, U"\u2591", kSlotTrack);
  if (rows >= 7) {
    int n = buf_->Lines();
    // The thumb row scales the cursor row onto the rows - 7 track cells, in 64 bits against
    // overflow. Example: 25 rows, 101 lines and cy_ 50 give 50 * 18 / 100 = 9, so row 12.
    int t = n == 1 ? 0 : static_cast<int>(static_cast<int64_t>(cy_) * (rows - 7) / (n - 1));
    put(x, 3 + t, U"\u25A0", kSlotThumb);
  }
  int y = rows - 2;
  put(1, y, U"\u2190", kSlotTrack);
  put(cols - 2, y, U"\u2192", kSlotTrack);
  for (int i = 2; i <= cols - 3; ++i) put(i, y, U"\u2591", kSlotTrack);
  if (cols >= 5) {
    int m = hMax();
    // A cursor past hMax pins the thumb to the end. Example: 80 columns, m 255 and cx_ 100 give 75
    // * 100 / 255 = 29, so column 31.
    int h = static_cast<int>(static_cast<int64_t>(cols - 5) * std::min(m, cx_) / m);
    put(2 + h, y, U"\u25A0", kSlotThumb);
  }
}

void Editor::drawRef(std::string_view text, bool withPos) {
  int y = ui_.rows - 1;
  fill(0, y, ui_.cols, 1, U' ', kSlotRef);
  put(1, y, DecodeAll(text), kSlotRef);
  if (!withPos) return;
  char pos[32];
  // The position is 1-based and zero-padded: row 12, column 3 shows "00012:003", right-aligned,
  // with a bar two columns to its left.
  snprintf(pos, sizeof pos, "%05d:%03d", cy_ + 1, cx_ + 1);
  std::u32string p = DecodeAll(pos);
  int x = ui_.cols - static_cast<int>(p.size()) - 1;
  put(x, y, p, kSlotRef);
  put(x - 2, y, U"\u2502", kSlotRef);
}

void Editor::placeCursor() {
  // Overwrite mode shows a block cursor, insert mode an underline.
  scr_.ShowCursor(cx_ - left_ + 1, cy_ - top_ + 2, over_ ? scr::Cursor::Block : scr::Cursor::Underline);
}

}  // namespace quendrix

// Drawing: how lines become cells, wrapping and sideways scrolling, the window that
// follows the cursor, and the status line.
#include <algorithm>
#include <cstdio>

#include "corrik/editor.h"
#include "duzevavad/base/utf8.h"
#include "duzevavad/screen/width.h"

namespace corrik {
namespace {

using duzevavad::screen::Cell;
namespace scr = duzevavad::screen;

// Number column: the line number right-aligned in 6 columns and two blanks.
constexpr int kNumberWidth = 8;

Cell plain(char32_t r, scr::Attr attr = 0) {
  return Cell{static_cast<int32_t>(r), scr::kColorDefault, scr::kColorDefault, attr};
}

// C1 controls (0x80 to 0x9F) and U+10FF80 to U+10FFFF, the characters that hold bytes that were
// not UTF-8, both show as two hex digits in angle brackets: 0x85 gives "<85>", and U+10FF9B gives
// b = 0x9B, so "<9b>".
bool rawByte(char32_t r) { return (r >= 0x80 && r <= 0x9F) || (r >= 0x10FF80 && r <= 0x10FFFF); }

}  // namespace

// Tabs fill up to the next multiple of tabStop, counted over the cells already in out. With 3
// cells and tabStop 8, n = 5; with 8 cells, n = 8, a full tab. Controls show as a caret and a
// letter: 0x01 gives ^A, and 127 gives ^?. In list mode a tab takes the control path and shows as
// ^I.
void Editor::runeCells(char32_t r, bool listTabs, int tabStop, std::vector<Cell>& out) const {
  if (r == '\t' && !listTabs) {
    size_t stop = static_cast<size_t>(tabStop);
    size_t n = stop - out.size() % stop;
    out.insert(out.end(), n, plain(' '));
    return;
  }
  if (r > 32 && r < 127) {  // the common case first
    out.push_back(plain(r));
    return;
  }
  if (r < 32 || r == 127) {
    out.push_back(plain('^'));
    out.push_back(plain(r == 127 ? '?' : r + 64));
    return;
  }
  if (rawByte(r)) {
    static const char kHex[] = "0123456789abcdef";
    unsigned b = r >= 0x10FF80 ? r - 0x10FF00 : r;
    for (char c : {'<', kHex[b >> 4], kHex[b & 15], '>'}) out.push_back(plain(static_cast<char32_t>(c)));
    return;
  }
  // A combining mark has no cell of its own: a cell holds one character.
  if (scr::IsZeroWidth(r)) return;
  out.push_back(plain(r));
  // A wide character takes two cells; the second has r = 0, which wrapRows, render and shorten
  // read as the other half of the character before it.
  if (scr::IsWide(r)) out.push_back(plain(0));
}

// starts[i] is the first cell of character i, and one more entry marks the end of the text, so
// starts has Size() + 1 entries. The list-mode $ comes after that last start and belongs to no
// character.
Editor::LineCells Editor::cellsOf(const Line& l) const {
  LineCells lc;
  lc.cells.reserve(l.Size() + 1);
  lc.starts.reserve(l.Size() + 1);
  for (size_t i = 0; i < l.Size(); ++i) {
    lc.starts.push_back(static_cast<int>(lc.cells.size()));
    runeCells(l[i], opt_.list, opt_.tabStop, lc.cells);
  }
  lc.starts.push_back(static_cast<int>(lc.cells.size()));
  if (opt_.list) lc.cells.push_back(plain('$'));
  return lc;
}

// The first character whose cells reach past column x; past the end this gives the last character,
// and 0 for an empty line. For "a\tb" with tabStop 8, starts are 0, 1, 8, 9, so x = 5 gives 1, the
// tab.
int64_t Editor::colAtScreen(int64_t l, int x) const {
  LineCells lc = cellsOf(line(l));
  int64_t n = lineLen(l);
  for (int64_t i = 0; i < n; ++i)
    if (lc.starts[static_cast<size_t>(i) + 1] > x) return i;
  return std::max<int64_t>(0, n - 1);
}

int Editor::screenColOf(Pos p) const {
  LineCells lc = cellsOf(line(p.line));
  // A column at or past the end maps to the end-of-text cell.
  size_t c = std::min(static_cast<size_t>(p.col), lc.starts.size() - 1);
  return lc.starts[c];
}

// row and col hold a place for each cell, plus index n for the position after the last cell. With
// width 4 and 5 cells, cells 0 to 3 fall on row 0 and cell 4 on row 1, column 0; the end is at row
// 1, column 1, and rows = 2.
Editor::Wrapped Editor::wrapRows(const LineCells& lc, int width, bool pastEnd) const {
  Wrapped w;
  size_t n = lc.cells.size();
  w.row.resize(n + 1);
  w.col.resize(n + 1);
  int r = 0, c = 0;
  for (size_t i = 0; i < n;) {
    // A wide character and the empty cell after it move to the next row together.
    int size = (i + 1 < n && lc.cells[i + 1].r == 0) ? 2 : 1;
    // A row is broken only when it already holds a cell, so a wide character on a row of width 1
    // still gets placed.
    if (c > 0 && c + size > width) ++r, c = 0;
    for (int k = 0; k < size; ++k) w.row[i + k] = r, w.col[i + k] = c + k;
    i += size;
    c += size;
  }
  // The cursor past the end of an exactly full row gets a row of its own.
  size_t endCell = static_cast<size_t>(lc.starts.back());
  // endCell == n means no list-mode $ follows the text. With width 4, 4 cells and pastEnd set, c =
  // 4, so the end moves to row 1, column 0, and rows = 2.
  if (pastEnd && c >= width && endCell == n) ++r, c = 0;
  w.row[n] = r;
  w.col[n] = c;
  w.rows = r + 1;
  return w;
}

int Editor::lineHeight(int64_t l, int width) const {
  if (!opt_.wrap) return 1;
  // The extra end row counts only for the cursor's line while inserting, with the cursor at or
  // past the end of a non-empty line.
  bool pastEnd = l == cur_.line && inserting_ && cur_.col >= lineLen(l) && lineLen(l) > 0;
  return wrapRows(cellsOf(line(l)), width, pastEnd).rows;
}

// The last screen row is the status line; at least one text row is kept.
int Editor::textRows() const { return std::max(1, scr_.Size().rows - 1); }

int Editor::textWidth() const {
  int w = scr_.Size().cols - (opt_.number ? kNumberWidth : 0);
  return std::max(1, w);
}

void Editor::scrollToCursor() {
  // top_ only moves down, or up to the cursor's line: it becomes the lowest line from which every
  // line through the cursor's fits. A cursor line taller than the screen becomes the top.
  top_ = std::clamp<int64_t>(top_, 0, lineCount() - 1);
  if (cur_.line < top_) {
    top_ = cur_.line;
    return;
  }
  int rows = textRows(), width = textWidth();
  int used = lineHeight(cur_.line, width);
  int64_t l = cur_.line;
  while (l - 1 >= top_) {
    int h = lineHeight(l - 1, width);
    if (used + h > rows) break;
    used += h;
    --l;
  }
  top_ = l;
}

int64_t Editor::lastVisibleLine() {
  int rows = textRows(), width = textWidth();
  int used = 0;
  int64_t l = top_;
  while (l < lineCount()) {
    int h = lineHeight(l, width);
    // The top line always counts, even when it alone is taller than the text area.
    if (used + h > rows && l != top_) break;
    used += h;
    ++l;
  }
  return std::max(top_, l - 1);
}

void Editor::render() {
  scr::Dims d = scr_.Size();
  if (d.cols <= 0 || d.rows <= 0) return;
  scrollToCursor();
  const int rows = textRows(), width = textWidth();
  const int numW = opt_.number ? std::min(kNumberWidth, d.cols) : 0;
  // The frame is built here and handed to the screen once, cell by cell.
  std::vector<Cell> frame(static_cast<size_t>(d.cols) * static_cast<size_t>(d.rows), plain(' '));
  auto put = [&](int x, int y, Cell c) {
    if (x >= 0 && y >= 0 && x < d.cols && y < d.rows) frame[static_cast<size_t>(y) * static_cast<size_t>(d.cols) + static_cast<size_t>(x)] = c;
  };

  // The cell the cursor stands on: normally its character's first cell, but the last
  // cell of a tab in normal mode.
  auto cursorCell = [&](const LineCells& lc) {
    size_t col = std::min(static_cast<size_t>(cur_.col), lc.starts.size() - 1);
    int cell = lc.starts[col];
    // In normal mode without list, the cursor sits on a tab's last cell.
    if (!inserting_ && !opt_.list && col + 1 < lc.starts.size() && line(cur_.line)[col] == '\t') cell = lc.starts[col + 1] - 1;
    return cell;
  };
  // Without wrapping, left_ shifts just enough to keep the cursor cell in [left_, left_ + width -
  // 1]. With width 10, cc = 25 and left_ = 0, left_ becomes 16.
  if (!opt_.wrap) {
    int cc = cursorCell(cellsOf(line(cur_.line)));
    if (cc < left_) left_ = cc;
    if (cc > left_ + width - 1) left_ = cc - width + 1;
  }

  int curX = 0, curY = 0;
  int row = 0;
  int64_t l = top_;
  for (; row < rows && l < lineCount(); ++l) {
    LineCells lc = cellsOf(line(l));
    bool onCursor = l == cur_.line;
    int height = 1;
    if (opt_.wrap) {
      bool pastEnd = onCursor && inserting_ && cur_.col >= lineLen(l) && lineLen(l) > 0;
      Wrapped w = wrapRows(lc, width, pastEnd);
      height = w.rows;
      // A line below the top that does not fit whole is not drawn: its rows and the rest show '@'.
      // A tall top line is drawn cut off instead.
      if (l != top_ && row + height > rows) {
        for (; row < rows; ++row) put(numW, row, plain('@'));
        break;
      }
      for (size_t i = 0; i < lc.cells.size(); ++i)
        if (row + w.row[i] < rows) put(numW + w.col[i], row + w.row[i], lc.cells[i]);
      if (onCursor) {
        size_t cc = static_cast<size_t>(cursorCell(lc));
        // The cursor's row is clamped to the text area when it lies below a cut-off top line.
        curY = std::min(rows - 1, row + w.row[cc]);
        curX = numW + w.col[cc];
      }
    } else {
      for (int x = 0; x < width; ++x) {
        size_t i = static_cast<size_t>(left_ + x);
        if (i >= lc.cells.size()) break;
        // Half of a wide character at either edge shows as a blank.
        bool cutLeft = x == 0 && lc.cells[i].r == 0;
        bool cutRight = x == width - 1 && i + 1 < lc.cells.size() && lc.cells[i + 1].r == 0;
        put(numW + x, row, cutLeft || cutRight ? plain(' ') : lc.cells[i]);
      }
      if (onCursor) {
        curY = row;
        curX = numW + cursorCell(lc) - static_cast<int>(left_);
      }
    }
    if (numW > 0) {
      char num[32];
      // "%6lld  " is 8 characters, matching kNumberWidth; on a narrower screen numW cuts it short.
      std::snprintf(num, sizeof num, "%6lld  ", static_cast<long long>(l + 1));
      for (int x = 0; x < numW && num[x]; ++x) put(x, row, plain(static_cast<char32_t>(num[x])));
    }
    row += height;
  }
  // Rows below the last line show '~'.
  for (; row < rows; ++row) put(0, row, plain('~'));

  std::vector<Cell> status = statusCells(d.cols);
  for (size_t x = 0; x < status.size(); ++x) put(static_cast<int>(x), d.rows - 1, status[x]);
  for (int y = 0; y < d.rows; ++y)
    for (int x = 0; x < d.cols; ++x) scr_.SetCell(x, y, frame[static_cast<size_t>(y) * static_cast<size_t>(d.cols) + static_cast<size_t>(x)]);
  if (cmdActive_) {
    // The cursor follows the command line's text.
    curX = static_cast<int>(status.size());
    curY = d.rows - 1;
  }
  curX = std::min(curX, d.cols - 1);
  scr_.ShowCursor(curX, curY, inserting_ || cmdActive_ ? scr::Cursor::Underline : scr::Cursor::Block);
  // A flush that fails is thrown as InputFailure.
  if (auto r = scr_.Flush(); !r) throw InputFailure{r.error()};
}

std::vector<Cell> Editor::statusCells(int width) const {
  std::vector<Cell> cells;
  scr::Attr attr = 0;
  if (cmdActive_) {
    // The prompt and the text typed; a long one shows its end.
    for (char32_t r : cmdShown_) runeCells(r, false, 8, cells);
    // Only the last width - 1 cells are kept, leaving a column for the cursor. With width 10 and
    // 15 cells, 9 are kept; a leading half of a wide character becomes a blank.
    if (static_cast<int>(cells.size()) >= width) {
      size_t keep = static_cast<size_t>(std::max(0, width - 1));
      cells.erase(cells.begin(), cells.end() - static_cast<long>(keep));
      if (!cells.empty() && cells.front().r == 0) cells.front() = plain(' ');
    }
    return cells;
  }
  if (!msg_.empty()) {
    attr = err_ ? scr::kAttrReverse : 0;
    std::string_view rest = msg_;
    while (!rest.empty()) {
      auto dec = duzevavad::utf8::Decode(rest);
      runeCells(dec.rune, false, 8, cells);  // outside the text tabs stop every 8
      rest.remove_prefix(dec.size);
    }
    for (auto& c : cells) c.attr = attr;
    // A message longer than width - 1 is shortened; msgFile_ decides whether its start or its
    // middle is dropped.
    if (static_cast<int>(cells.size()) > width - 1) cells = shorten(cells, width - 1, msgFile_, attr);
  } else if (inserting_) {
    for (char c : std::string_view("-- INSERT --")) cells.push_back(plain(static_cast<char32_t>(c), scr::kAttrBold));
  }
  if (static_cast<int>(cells.size()) > width) cells.resize(static_cast<size_t>(std::max(0, width)));
  return cells;
}

// With fromLeft, the result is '<' and the last w - 1 cells. Otherwise it is the first (w - 3) / 2
// cells, "...", and the tail up to w. For w = 11 that is 4 cells, 3 dots and the last 4 cells.
// Below 4 the cells are just cut.
std::vector<Cell> Editor::shorten(const std::vector<Cell>& cells, int width, bool fromLeft, scr::Attr attr) const {
  size_t w = static_cast<size_t>(std::max(0, width));
  if (w < 4) return std::vector<Cell>(cells.begin(), cells.begin() + static_cast<long>(std::min(w, cells.size())));
  // A wide character cut in half where the pieces meet becomes a blank.
  auto head = [&](size_t n) {
    std::vector<Cell> out(cells.begin(), cells.begin() + static_cast<long>(n));
    // When cell n is the second half of a wide character, its first half, the head's last cell,
    // becomes a blank.
    if (n < cells.size() && cells[n].r == 0 && n > 0) out.back() = plain(' ', attr);
    return out;
  };
  auto tail = [&](size_t n) {
    std::vector<Cell> out(cells.end() - static_cast<long>(n), cells.end());
    if (!out.empty() && out.front().r == 0) out.front() = plain(' ', attr);
    return out;
  };
  std::vector<Cell> out;
  if (fromLeft) {
    out.push_back(plain('<', attr));
  } else {
    out = head((w - 3) / 2);
    for (int i = 0; i < 3; ++i) out.push_back(plain('.', attr));
  }
  auto end = tail(w - out.size());
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

}  // namespace corrik

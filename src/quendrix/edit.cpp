// Editing: creating the editor, cursor moves, typing, splitting and joining lines, word
// moves, selections, indentation, marks and the clipboards.
#include "quendrix/editor.h"

#include <algorithm>

#include "duzevavad/base/utf8.h"
#include "duzevavad/text/paste.h"

namespace quendrix {

std::string_view KeyModeString(KeyMode m) { return m == KeyMode::WordStar ? "wordstar" : "modern"; }

// Settings load before the key mode from the options overrides them. The colour count from the
// screen is dropped to 0 for mono, or capped at 8 when bright colours are off.
Editor::Editor(duzevavad::screen::Screen& scr, Files* files, Options opts)
    : scr_(scr), files_(files), opts_(opts), buf_(std::make_shared<Buffer>()) {
  loadSettings();
  if (opts_.keysSet) settings_.keys = opts_.keys;
  tabStop_ = settings_.tabStops;
  int colors = scr_.Caps().colors;
  if (opts_.mono) colors = 0;
  if (opts_.noHi) colors = std::min(colors, 8);
  ui_.theme.colors = colors;
  ui_.theme.pal = EditPalette(settings_.text, settings_.back);
  resetUndo();
}

void Editor::SetText(std::string_view text) { setBuffer(std::make_shared<Buffer>(text)); }

// A new buffer resets the cursor, scrolling, selection, prefix, marks and undo, and starts clean.
void Editor::setBuffer(std::shared_ptr<Buffer> buf) {
  buf_ = std::move(buf);
  cx_ = cy_ = want_ = top_ = left_ = 0;
  sel_ = false;
  dirty_ = false;
  prefix_ = 0;
  marks_ = {};
  resetUndo();
}

std::string Editor::Text() const { return EncodeAll(buf_->String()); }

void Editor::showCursor() {
  // The same scrolling rule as a dialog field: the view follows the cursor just far enough to show
  // it.
  if (cy_ < top_) top_ = cy_;
  if (winH_ > 0 && cy_ >= top_ + winH_) top_ = cy_ - winH_ + 1;
  if (cx_ < left_) left_ = cx_;
  if (winW_ > 0 && cx_ >= left_ + winW_) left_ = cx_ - winW_ + 1;
}

void Editor::setLine(int y, std::u32string_view text) {
  // Every buffer change goes through these three calls, so each one sets dirty_.
  buf_->SetLine(y, text);
  dirty_ = true;
}

void Editor::insertLines(int at, const std::vector<std::u32string>& lines) {
  buf_->InsertLines(at, lines);
  dirty_ = true;
}

void Editor::deleteLines(int first, int end) {
  buf_->DeleteLines(first, end);
  dirty_ = true;
}

void Editor::move(int x, int y, bool extend) {
  // Extending starts a selection anchored at the old cursor only when none is active, so repeated
  // extending moves keep the first anchor.
  if (!extend) {
    sel_ = false;
  } else if (!sel_) {
    sel_ = true;
    ax_ = cx_;
    ay_ = cy_;
  }
  // The column is only kept from going negative, so the cursor can stand past the end of a line.
  cx_ = std::max(0, x);
  cy_ = std::clamp(y, 0, lastLine());
  showCursor();
}

int Editor::snap(int row, int col) const {
  const Line& l = line(row);
  // A column inside the text snaps to the start of the character that covers it, such as a tab; a
  // column past the end is kept.
  if (col < LineWidth(l, tabStop())) return ColIndex(l, col, tabStop()).col;
  return col;
}

int Editor::right() const {
  const Line& l = line(cy_);
  IndexCol ic = ColIndex(l, cx_, tabStop());
  // Returns the column after the character under the cursor. Past the end it is one column on.
  // Example: a tab at column 0 with stops of 8 gives 8.
  if (static_cast<size_t>(ic.index) >= l.Size()) return cx_ + 1;
  return ic.col + Width(l[static_cast<size_t>(ic.index)], ic.col, tabStop());
}

void Editor::vertical(int n, bool extend) {
  int row = std::clamp(cy_ + n, 0, lastLine());
  // want_ is used instead of the cursor's column, so a short line between two long ones does not
  // pull the cursor left for good.
  move(snap(row, want_), row, extend);
}

void Editor::page(int n, bool extend) {
  // The view and the cursor both move by a window height, or by one row when the window is under 2
  // rows high.
  int step = winH_ < 2 ? n : n * winH_;
  top_ = std::clamp(top_ + step, 0, lastLine());
  vertical(step, extend);
}

void Editor::scroll(int n) {
  top_ = std::clamp(top_ + n, 0, lastLine());
  // The cursor is pulled into the new view, then clamped to the text, and snapped to want_.
  cy_ = std::max(cy_, top_);
  cy_ = std::min(cy_, top_ + winH_ - 1);
  cy_ = std::clamp(cy_, 0, lastLine());
  cx_ = snap(cy_, want_);
  sel_ = false;
}

void Editor::scrollSide(int n) {
  int step = winW_ < 2 ? n : n * winW_;
  left_ = std::max(0, left_ + step);
  cx_ = want_ = std::max(0, cx_ + step);
  sel_ = false;
  showCursor();
}

int Editor::firstNonBlank(int row) const {
  const Line& l = line(row);
  size_t i = 0;
  while (i < l.Size() && (l[i] == U' ' || l[i] == U'\t')) ++i;
  return IndexToCol(l, static_cast<int>(i), tabStop());
}

Editor::Pos Editor::wordLeft() const {
  int y = cy_;
  // The index is clamped, since a cursor past the end gives an index beyond the line.
  int i = std::min(ColIndex(line(y), cx_, tabStop()).index, static_cast<int>(line(y).Size()));
  // Back over non-word code points, crossing line starts.
  for (;;) {
    while (i > 0 && !IsWord(line(y)[static_cast<size_t>(i - 1)])) --i;
    if (i > 0) break;
    if (y == 0) return {0, 0};
    --y;
    i = static_cast<int>(line(y).Size());
  }
  while (i > 0 && IsWord(line(y)[static_cast<size_t>(i - 1)])) --i;
  return {IndexToCol(line(y), i, tabStop()), y};
}

Editor::Pos Editor::wordRight() const {
  int y = cy_;
  const Line* l = &line(y);
  size_t i = static_cast<size_t>(ColIndex(*l, cx_, tabStop()).index);
  while (i < l->Size() && IsWord((*l)[i])) ++i;
  for (;;) {
    while (i < l->Size() && !IsWord((*l)[i])) ++i;
    if (i < l->Size()) break;
    if (y == lastLine()) return {LineWidth(*l, tabStop()), y};
    l = &line(++y);
    i = 0;
  }
  return {IndexToCol(*l, static_cast<int>(i), tabStop()), y};
}

void Editor::moveTo(Pos p, bool extend) {
  move(p.x, p.y, extend);
  want_ = cx_;
}

std::u32string Editor::padTo(int row, int col) const {
  std::u32string s = line(row).Str();
  int w = LineWidth(line(row), tabStop());
  // Spaces are appended up to col, so an edit past the end of the line lands at the cursor's
  // column.
  if (w < col) s.append(static_cast<size_t>(col - w), U' ');
  return s;
}

void Editor::typeRune(char32_t r) {
  if (selNonEmpty()) deleteSel();
  sel_ = false;
  std::u32string s = padTo(cy_, cx_);
  Line padded(s);
  size_t i = static_cast<size_t>(ColIndex(padded, cx_, tabStop()).index);
  // Overwrite replaces the code point at the cursor, except past the end, where it inserts.
  if (over_ && i < s.size()) {
    s[i] = r;
  } else {
    s.insert(s.begin() + static_cast<ptrdiff_t>(i), r);
  }
  setLine(cy_, s);
  cx_ = want_ = IndexToCol(line(cy_), static_cast<int>(i) + 1, tabStop());
  showCursor();
}

void Editor::tab() {
  if (selNonEmpty()) {
    indent(+1);
    return;
  }
  // Spaces up to the next stop. Example: stops of 8 and cx_ 5 give 3.
  int n = tabStop() - cx_ % tabStop();
  if (over_) {
    cx_ = want_ = cx_ + n;
    sel_ = false;
    showCursor();
    return;
  }
  for (int k = 0; k < n; ++k) typeRune(U' ');
}

void Editor::enter() {
  if (selNonEmpty()) deleteSel();
  sel_ = false;
  const Line& l = line(cy_);
  int i = std::min(ColIndex(l, cx_, tabStop()).index, static_cast<int>(l.Size()));
  int s = 0;
  while (static_cast<size_t>(s) < l.Size() && l[static_cast<size_t>(s)] == U' ') ++s;
  std::u32string text = l.Str();
  // The new line gets the old leading spaces, but no more than the split index, so splitting
  // inside the indent does not add any. Example: "    foo" split at index 6 leaves "    fo" and
  // gives "    o", with the cursor at column 4.
  int ind = std::min(i, s);
  std::u32string tail = std::u32string(static_cast<size_t>(ind), U' ') + text.substr(static_cast<size_t>(i));
  text.resize(static_cast<size_t>(i));
  setLine(cy_, text);
  insertLines(cy_ + 1, {tail});
  ++cy_;
  cx_ = want_ = ind;
  showCursor();
}

void Editor::splitHere() {
  if (selNonEmpty()) deleteSel();
  sel_ = false;
  std::u32string text = line(cy_).Str();
  // Like Enter without indent and without moving the cursor.
  size_t i = std::min(static_cast<size_t>(ColIndex(line(cy_), cx_, tabStop()).index), text.size());
  std::u32string tail = text.substr(i);
  text.resize(i);
  setLine(cy_, text);
  insertLines(cy_ + 1, {tail});
}

void Editor::nextLineStart() {
  move(0, cy_ + 1, false);
  want_ = 0;
}

void Editor::backspace() {
  if (selNonEmpty()) {
    deleteSel();
    return;
  }
  sel_ = false;
  const Line& l = line(cy_);
  int w = LineWidth(l, tabStop());
  // Past the end the cursor only steps left, since there is nothing to erase.
  if (cx_ > 0 && cx_ > w) {
    --cx_;
  } else if (cx_ > 0) {
    // Erases the character that covers column cx_ - 1 and puts the cursor at its start, so one
    // Backspace removes a whole tab.
    IndexCol ic = ColIndex(l, cx_ - 1, tabStop());
    std::u32string s = l.Str();
    s.erase(static_cast<size_t>(ic.index), 1);
    setLine(cy_, s);
    cx_ = ic.col;
  } else if (cy_ > 0) {
    int prevW = LineWidth(line(cy_ - 1), tabStop());
    std::u32string joined = line(cy_ - 1).Str() + l.Str();
    setLine(cy_ - 1, joined);
    deleteLines(cy_, cy_ + 1);
    --cy_;
    cx_ = prevW;
  }
  want_ = cx_;
  showCursor();
}

void Editor::del() {
  if (selNonEmpty()) {
    deleteSel();
    return;
  }
  sel_ = false;
  const Line& l = line(cy_);
  size_t i = static_cast<size_t>(ColIndex(l, cx_, tabStop()).index);
  if (i < l.Size()) {
    std::u32string s = l.Str();
    s.erase(i, 1);
    setLine(cy_, s);
    return;
  }
  if (cy_ < lastLine()) {
    // At or past the end the next line is joined, after padding to the cursor column so that it
    // starts there.
    std::u32string joined = padTo(cy_, cx_) + line(cy_ + 1).Str();
    setLine(cy_, joined);
    deleteLines(cy_ + 1, cy_ + 2);
  }
}

void Editor::deleteWordRest() {
  sel_ = false;
  const Line& l = line(cy_);
  size_t i = static_cast<size_t>(ColIndex(l, cx_, tabStop()).index);
  if (i >= l.Size()) return;
  // Removes the word from the cursor, or one other code point when the cursor is not on a word,
  // and then the spaces after it. Example: "foo  bar" at index 0 loses "foo  ".
  size_t j = i;
  while (j < l.Size() && IsWord(l[j])) ++j;
  if (j == i) ++j;
  while (j < l.Size() && l[j] == U' ') ++j;
  std::u32string s = l.Str();
  s.erase(i, j - i);
  setLine(cy_, s);
}

void Editor::cutLine() {
  sel_ = false;
  // A cut line is kept with its line feed and in whole-line mode, so Paste inserts it as a line;
  // clipOut_ marks it for flushClip.
  clip_ = line(cy_).Str() + U'\n';
  clipLine_ = true;
  clipOut_ = true;
  deleteLines(cy_, cy_ + 1);
  cy_ = std::min(cy_, lastLine());
  cx_ = want_ = 0;
  showCursor();
}

void Editor::cutToEnd() {
  sel_ = false;
  const Line& l = line(cy_);
  size_t i = static_cast<size_t>(ColIndex(l, cx_, tabStop()).index);
  std::u32string s = l.Str();
  // At or past the end the clip becomes empty and the line is left unchanged.
  clip_ = s.substr(std::min(i, s.size()));
  clipLine_ = false;
  clipOut_ = true;
  if (i < s.size()) {
    s.resize(i);
    setLine(cy_, s);
  }
}

bool Editor::selNonEmpty() const { return sel_ && (ax_ != cx_ || ay_ != cy_); }

bool Editor::allSel() const {
  // all_ counts only while the anchor is still at the start and the cursor at the end of the last
  // line.
  return all_ && ax_ == 0 && ay_ == 0 && cy_ == lastLine() && cx_ == LineWidth(line(cy_), tabStop());
}

// A selection over more than one row, or of the whole text, works by whole lines; one within a row
// works by columns.
bool Editor::lineSel() const { return selNonEmpty() && (ay_ != cy_ || allSel()); }

Editor::LineRange Editor::selLines() const {
  if (allSel()) return {0, buf_->Lines()};
  // The end is exclusive, so the cursor's row is left out when the selection ends on it. Example:
  // anchor row 2 and cursor row 5 give rows 2 to 4.
  return {std::min(ay_, cy_), std::max(ay_, cy_)};
}

Editor::IndexRange Editor::selIndexes() const {
  const Line& l = line(cy_);
  // A selection within one row lies on the cursor row, so both ends are read from that line.
  return {ColIndex(l, std::min(ax_, cx_), tabStop()).index, ColIndex(l, std::max(ax_, cx_), tabStop()).index};
}

std::u32string Editor::selText(bool& whole) const {
  whole = false;
  if (!selNonEmpty()) return {};
  if (lineSel()) {
    whole = true;
    std::u32string out;
    LineRange r = selLines();
    for (int y = r.first; y < r.end; ++y) out += line(y).Str() + U'\n';
    return out;
  }
  IndexRange r = selIndexes();
  return line(cy_).Str().substr(static_cast<size_t>(r.from), static_cast<size_t>(r.to - r.from));
}

void Editor::deleteSel() {
  if (lineSel()) {
    LineRange r = selLines();
    deleteLines(r.first, r.end);
    cy_ = std::min(r.first, lastLine());
    cx_ = 0;
  } else {
    IndexRange r = selIndexes();
    int leftCol = std::min(ax_, cx_);
    // leftCol starts as the smaller column, for the case where the selected columns hold no
    // characters, such as past the end.
    if (r.from < r.to) {
      std::u32string s = line(cy_).Str();
      leftCol = IndexToCol(line(cy_), r.from, tabStop());
      s.erase(static_cast<size_t>(r.from), static_cast<size_t>(r.to - r.from));
      setLine(cy_, s);
    }
    cx_ = leftCol;
  }
  sel_ = false;
  dirty_ = true;
  want_ = cx_;
  showCursor();
}

void Editor::selectAll() {
  ax_ = ay_ = 0;
  sel_ = true;
  cy_ = lastLine();
  cx_ = want_ = LineWidth(line(cy_), tabStop());
  all_ = true;
  showCursor();
}

void Editor::indent(int d) {
  bool ls = lineSel();
  // Without a line selection only the cursor's line is shifted, and the cursor moves with it.
  LineRange r = ls ? selLines() : LineRange{cy_, cy_ + 1};
  int ts = tabStop();
  for (int y = r.first; y < r.end; ++y) {
    const Line& l = line(y);
    if (d > 0) {
      // Empty lines are not indented. Outdent removes at most one stop of leading spaces. Example:
      // stops of 4 and six leading spaces leave two.
      if (l.Size() == 0) continue;
      setLine(y, std::u32string(static_cast<size_t>(ts), U' ') + l.Str());
      continue;
    }
    size_t n = 0;
    while (n < l.Size() && n < static_cast<size_t>(ts) && l[n] == U' ') ++n;
    if (n > 0) setLine(y, l.Str().substr(n));
  }
  if (!ls) {
    cx_ = want_ = std::max(0, cx_ + d * ts);
    showCursor();
  }
}

void Editor::setMark(int n) { marks_[static_cast<size_t>(n)] = {true, cx_, cy_}; }

void Editor::gotoMark(int n) {
  const Mark& m = marks_[static_cast<size_t>(n)];
  // A mark that was never set does nothing.
  if (!m.set) return;
  move(m.x, m.y, false);
  want_ = cx_;
}

std::string Editor::Selection() const {
  bool whole;
  return EncodeAll(selText(whole));
}

void Editor::Copy() {
  if (!selNonEmpty()) return;
  // selText sets clipLine_, so a copied line selection later pastes as lines.
  clip_ = selText(clipLine_);
  clipOut_ = true;
}

void Editor::Cut() {
  if (!selNonEmpty()) return;
  Copy();
  deleteSel();
}

void Editor::Clear() {
  if (selNonEmpty()) deleteSel();
}

// Cleans text from the host clipboard: at most 1 MiB of valid UTF-8, line ends made line
// feeds, and no replacement characters or control codes other than tab and line feed.
static std::u32string cleanClipboard(std::string_view text) {
  constexpr size_t kMax = 1 << 20;
  // Above 1 MiB, the text is cut at the last whole code point within the limit, or at the first
  // invalid sequence if that comes sooner.
  if (text.size() > kMax) {
    size_t end = 0;
    while (end < text.size()) {
      auto d = duzevavad::utf8::Decode(text.substr(end));
      if (!d.valid || end + d.size > kMax) break;
      end += d.size;
    }
    text = text.substr(0, end);
  }
  return duzevavad::text::CleanPasted(text);
}

void Editor::clipboardFailed(const duzevavad::Error& err) {
  // Only the first clipboard failure is shown in the message line.
  if (clipWarned_) return;
  clipWarned_ = true;
  ui_.message = "The computer's clipboard can't be used: " + err.Text();
}

void Editor::flushClip() {
  if (!clipOut_) return;
  // clipOut_ is cleared even without a host clipboard, so the same clip is not offered again.
  clipOut_ = false;
  if (!opts_.clipboard) return;
  auto r = opts_.clipboard->Set(EncodeAll(clip_));
  if (!r) clipboardFailed(r.error());
}

std::u32string Editor::pasteText(bool& whole) {
  if (opts_.clipboard) {
    auto got = opts_.clipboard->Get();
    if (!got) {
      clipboardFailed(got.error());
    } else {
      std::u32string host = cleanClipboard(*got);
      // Host text wins when it is non-empty and differs from the editor's own clip; it is then
      // pasted as characters. When it is the same, the editor's clip and its whole-line flag are
      // used, so the editor's own line cuts still paste as lines.
      if (!host.empty() && host != clip_) {
        whole = false;
        return host;
      }
    }
  }
  whole = clipLine_;
  return clip_;
}

void Editor::insertText(std::u32string_view text) {
  std::u32string s = padTo(cy_, cx_);
  size_t i = static_cast<size_t>(ColIndex(Line(s), cx_, tabStop()).index);
  std::u32string tail = s.substr(i);
  s.resize(i);
  std::vector<std::u32string> pieces{std::move(s)};
  for (char32_t c : text) {
    if (c == U'\n') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  // The cursor ends after the inserted text, before the old tail. Example: "ab|cd" with "x\ny"
  // gives "abx" and "y|cd".
  int lastIdx = static_cast<int>(pieces.back().size());
  pieces.back() += tail;
  setLine(cy_, pieces.front());
  if (pieces.size() > 1) insertLines(cy_ + 1, std::vector<std::u32string>(pieces.begin() + 1, pieces.end()));
  cy_ += static_cast<int>(pieces.size()) - 1;
  cx_ = IndexToCol(line(cy_), lastIdx, tabStop());
}

void Editor::Paste() {
  bool whole = false;
  std::u32string text = pasteText(whole);
  if (text.empty()) return;
  if (selNonEmpty()) deleteSel();
  if (whole) {
    // Whole lines go in above the cursor's row, and the cursor stays on that same text, now below
    // them, at column 0. Example: "a\nb\n" at row 3 puts a and b at rows 3 and 4, with the cursor
    // on row 5.
    if (text.back() == U'\n') text.pop_back();
    std::vector<std::u32string> lines{{}};
    for (char32_t c : text) {
      if (c == U'\n') {
        lines.emplace_back();
      } else {
        lines.back() += c;
      }
    }
    insertLines(cy_, lines);
    cy_ += static_cast<int>(lines.size());
    cx_ = 0;
  } else {
    insertText(text);
  }
  sel_ = false;
  dirty_ = true;
  want_ = cx_;
  showCursor();
}

}  // namespace quendrix

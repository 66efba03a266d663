// Plain-text search over the text: Find, Find Next and Previous, Replace with a question
// at each match or all at once, and Go To Line, with their dialogs and messages. Matching
// is by code points, optionally ignoring case and optionally of whole words only, and
// searches wrap round the end of the text.
#include <algorithm>

#include "quendrix/editor.h"

namespace quendrix {

namespace {

// Sizes as int, since positions here are int and may go negative.
int len(const std::u32string& s) { return static_cast<int>(s.size()); }

}  // namespace

// Turns the display column into a code-point index using the tab stops, clamped because the cursor
// may stand past the end of the line.
int Editor::cursorIndex() const {
  const Line& l = line(cy_);
  return std::min(ColIndex(l, cx_, tabStop()).index, static_cast<int>(l.Size()));
}

// An empty pattern never matches. With whole words, the code points on either side must not be
// word characters, so "cat" at index 3 of "concat" fails on the 'n' before it.
bool Editor::matchAt(const std::u32string& l, int i) const {
  const std::u32string& p = find_.what;
  int n = len(p);
  if (n == 0 || i < 0 || i + n > len(l)) return false;
  for (int k = 0; k < n; ++k) {
    char32_t a = l[static_cast<size_t>(i + k)], b = p[static_cast<size_t>(k)];
    if (a != b && (find_.matchCase || Lower(a) != Lower(b))) return false;
  }
  if (find_.wholeWord) {
    if (i > 0 && IsWord(l[static_cast<size_t>(i - 1)])) return false;
    if (i + n < len(l) && IsWord(l[static_cast<size_t>(i + n)])) return false;
  }
  return true;
}

// A selection within one line wins. Otherwise it takes the word under the cursor, or else the word
// ending to its left: in "foo  bar" with the cursor at index 4 it steps back to "foo". It returns
// empty when no word lies to the left.
std::u32string Editor::wordAt() const {
  const std::u32string l = line(cy_).Str();
  if (selInLine()) {
    IndexRange r = selIndexes();
    return l.substr(static_cast<size_t>(r.from), static_cast<size_t>(r.to - r.from));
  }
  int i = cursorIndex();
  if (i >= len(l) || !IsWord(l[static_cast<size_t>(i)])) {
    while (i > 0 && !IsWord(l[static_cast<size_t>(i - 1)])) --i;
    if (i == 0) return {};
    --i;
  }
  int a = i, b = i;
  while (a > 0 && IsWord(l[static_cast<size_t>(a - 1)])) --a;
  while (b < len(l) && IsWord(l[static_cast<size_t>(b)])) ++b;
  return l.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

std::optional<Editor::Match> Editor::search(bool stepOver) const {
  if (find_.what.empty()) return std::nullopt;
  int n = buf_->Lines(), y0 = cy_;
  std::u32string l = line(y0).Str();
  int start = cursorIndex();
  if (selInLine()) {
    start = selIndexes().from;
    // A selection in the line is taken as the last match, so a match at its start is passed over
    // whether stepOver is set or not.
    if (matchAt(l, start)) ++start;
  } else if (stepOver && matchAt(l, start)) {
    ++start;
  }
  int last = len(find_.what);
  for (int k = 0; k <= n; ++k) {
    int y = (y0 + k) % n;
    if (k > 0) l = line(y).Str();
    int from = k == 0 ? start : 0;
    int to = len(l) - last;  // last candidate
    // With start 10, the last visit tries only indexes 0 to 9, which the first visit did not
    // reach.
    if (k == n) to = std::min(to, start - 1);  // the start line again: only before the start
    for (int i = from; i <= to; ++i)
      if (matchAt(l, i)) return Match{y, i};
  }
  return std::nullopt;
}

// Mirrors search: the start line below start, then the earlier lines from their last candidate,
// wrapping, and finally the start line again from start on.
std::optional<Editor::Match> Editor::searchPrev() const {
  if (find_.what.empty()) return std::nullopt;
  int n = buf_->Lines(), y0 = cy_;
  int start = selInLine() ? selIndexes().from : cursorIndex();
  int plen = len(find_.what);
  for (int k = 0; k <= n; ++k) {
    int y = ((y0 - k) % n + n) % n;
    std::u32string l = line(y).Str();
    int from = len(l) - plen;
    if (k == 0) from = std::min(start - 1, from);
    int stop = k == n ? start : 0;  // the start line again: only at or after the start
    for (int i = from; i >= stop; --i)
      if (matchAt(l, i)) return Match{y, i};
  }
  return std::nullopt;
}

// The anchor goes to the match's start and the cursor just past its end, both as columns. want_
// keeps that column for moves up and down. showCursor only brings the cursor into view, so the
// left edge is moved back if the anchor would be hidden.
void Editor::selectMatch(Match m) {
  const Line& l = line(m.line);
  sel_ = true;
  all_ = false;
  ay_ = cy_ = m.line;
  ax_ = IndexToCol(l, m.index, tabStop());
  cx_ = want_ = IndexToCol(l, m.index + len(find_.what), tabStop());
  showCursor();
  if (ax_ < left_) left_ = ax_;
}

void Editor::notFound() { msgBox("", {"Match not found"}, {"OK", "&Help"}); }

void Editor::findNext() {
  if (auto m = search(true)) {
    selectMatch(*m);
  } else {
    notFound();
  }
}

// Before any search, the word at the cursor becomes the pattern; if there is none, nothing
// happens.
void Editor::repeatFind() {
  if (!find_.used) {
    std::u32string w = wordAt();
    if (w.empty()) return;
    find_.what = w;
    find_.used = true;
  }
  findNext();
}

void Editor::findPrevious() {
  if (!find_.used) {
    std::u32string w = wordAt();
    if (w.empty()) return;
    find_.what = w;
    find_.used = true;
  }
  if (auto m = searchPrev()) {
    selectMatch(*m);
  } else {
    notFound();
  }
}

// The pattern field starts with the word at the cursor, or the selection in its line, and falls
// back to the last pattern.
Dialog Editor::searchBox(bool replace) {
  Dialog d;
  d.title = replace ? "Replace" : "Find";
  d.help = d.title;
  d.w = 64;
  d.h = replace ? 13 : 10;
  std::u32string what = wordAt();
  if (what.empty()) what = find_.what;
  d.AddLabel(1, 1, "Find &What:");
  d.AddField("what", 14, 1, 46, 127, what);
  int row = 3;
  if (replace) {
    d.AddLabel(1, 4, "Re&place With:");
    d.AddField("to", 14, 4, 46, 127, find_.to);
    row = 6;
  }
  d.AddCheck("case", 2, row, "Match &Upper/Lowercase", find_.matchCase);
  d.AddCheck("whole", 34, row, "W&hole Word", find_.wholeWord);
  if (replace) {
    d.Buttons({"Find and &Verify", "Replace &All", "Cancel", "&Help"});
  } else {
    d.Buttons({"OK", "Cancel", "&Help"});
  }
  return d;
}

void Editor::takeOptions(Dialog& d) {
  find_.what = d.Get("what").text;
  // Only the Replace box has a "to" field; Find leaves the replacement as it was.
  if (d.title == "Replace") find_.to = d.Get("to").text;
  find_.matchCase = d.Get("case").checked;
  find_.wholeWord = d.Get("whole").checked;
  find_.used = true;
}

void Editor::findDialog() {
  Dialog d = searchBox(false);
  for (;;) {
    std::string id = runDialog(d);
    if (id == "help") {
      helpFor("Find");
      continue;
    }
    // An empty pattern closes the box without searching or changing the options.
    if (id == "ok" && !d.Get("what").text.empty()) {
      takeOptions(d);
      findNext();
    }
    return;
  }
}

void Editor::replaceDialog() {
  Dialog d = searchBox(true);
  for (;;) {
    std::string id = runDialog(d);
    if (id == "help") {
      helpFor("Replace");
      continue;
    }
    // The ids here are the button labels lowered, with the '&' dropped.
    if ((id != "find and verify" && id != "replace all") || d.Get("what").text.empty()) return;
    takeOptions(d);
    if (id == "find and verify") {
      verify();
    } else if (changeAll() > 0) {
      msgBox("", {"Change complete"}, {"OK", "&Help"});
    } else {
      notFound();
    }
    return;
  }
}

// Scans each line once from left to right and resumes after each match, so replaced text is never
// searched again and matches never overlap: "aa" in "aaa" is replaced once. out is started only at
// the first match by copying the text before it, and lines with no match are not rewritten.
int Editor::changeAll() {
  const std::u32string& p = find_.what;
  const int plen = len(p);
  if (plen == 0) return 0;
  // The pattern's first code point, lowered when case does not matter, screens the
  // candidates before the full test.
  const char32_t first = find_.matchCase ? p[0] : Lower(p[0]);
  int count = 0;
  std::u32string l, out;
  for (int y = 0; y < buf_->Lines(); ++y) {
    l = line(y).Str();
    int n = len(l), i = 0, found = 0;
    out.clear();
    while (i < n) {
      char32_t c = l[static_cast<size_t>(i)];
      // The whole-word test looks at the original line, so neighbours are the text as it stood,
      // not the replaced text.
      if ((c == first || (!find_.matchCase && Lower(c) == first)) && matchAt(l, i)) {
        if (found == 0) out.assign(l, 0, static_cast<size_t>(i));
        out += find_.to;
        i += plen;
        ++found;
        continue;
      }
      if (found > 0) out += c;
      ++i;
    }
    if (found == 0) continue;
    setLine(y, out);
    count += found;
  }
  if (count > 0) {
    sel_ = false;
    // Replacing may shorten the cursor's line, so the column is snapped back onto it.
    cx_ = snap(cy_, cx_);
  }
  return count;
}

// Asks at each match in turn from the cursor, going round the end of the text, and stops at Cancel
// or once the matches come back to where it began.
void Editor::verify() {
  auto m = search(false);
  if (!m) {
    notFound();
    return;
  }
  const int plen = len(find_.what), tlen = len(find_.to);
  Match start = *m;
  bool wrapped = false;
  auto before = [](Match a, Match b) { return a.line < b.line || (a.line == b.line && a.index < b.index); };
  for (;;) {
    selectMatch(*m);
    Dialog q;
    q.title = "Replace";
    q.help = "Replace";
    const std::vector<std::string_view> buttons{"&Replace", "&Skip", "Cancel", "&Help"};
    q.w = std::max(44, ButtonsWidth(buttons) + 4);  // wide enough for the buttons
    q.h = 6;
    q.ref = "F1=Help  Enter=Execute  Esc=Cancel  Tab=Next Field";
    q.Buttons(buttons);
    std::string id = runDialog(q);
    // Where the next search begins: after the replacement, or just after a skipped match.
    Match next{m->line, m->index + 1};
    if (id == "help") {
      helpFor("Replace");
      continue;
    } else if (id == "replace") {
      std::u32string l = line(m->line).Str();
      l.replace(static_cast<size_t>(m->index), static_cast<size_t>(plen), find_.to);
      setLine(m->line, l);
      sel_ = false;
      cx_ = ax_ = want_ = IndexToCol(line(m->line), m->index + tlen, tabStop());
      showCursor();
      // A replacement before the start in the same line moves the start: replacing "ab" with "xyz"
      // at index 2 moves start 10 to 11.
      if (m->line == start.line && m->index < start.index) start.index += tlen - plen;
      next.index = m->index + tlen;
    } else if (id != "skip") {
      sel_ = false;
      return;
    }
    // After a replacement the cursor stands after the new text. After a skip the match is still
    // selected, so the search resumes one past its start.
    m = search(false);
    if (!m) break;
    // A match before where this search began means it went round the end of the text.
    if (before(*m, next)) wrapped = true;
    // After wrapping, a match at or after the first one has been shown already.
    if (wrapped && !before(*m, start)) break;
  }
  sel_ = false;
  msgBox("", {"Change complete"}, {"OK", "&Help"});
}

void Editor::gotoDialog() {
  Dialog d;
  d.title = "Go To Line";
  d.help = d.title;
  d.w = 40;
  d.h = 9;
  d.AddLabel(1, 1, "&Line number:");
  d.AddField("line", 16, 1, 10, 9, DecodeAll(std::to_string(cy_ + 1)));
  d.Buttons({"OK", "Cancel", "&Help"});
  for (;;) {
    std::string id = runDialog(d);
    if (id == "help") {
      helpFor("Go To Line");
      continue;
    }
    if (id != "ok") return;
    std::string t = TrimSpaces(d.Get("line").Text());
    int lines = buf_->Lines();
    // At most 9 digits, so stoi always fits an int; anything else becomes 0 and fails the range
    // test, which shows the message and asks again.
    bool digits = !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos;
    int n = digits ? std::stoi(t) : 0;
    if (n >= 1 && n <= lines) {
      move(0, n - 1, false);
      want_ = 0;
      return;
    }
    msgBox("", {"Line number must be from 1 to " + std::to_string(lines)}, {"OK", "&Help"});
  }
}

}  // namespace quendrix

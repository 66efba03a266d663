// The buffer and display columns.
#include "quendrix/text.h"

#include <utility>

#include <utf8proc.h>

#include "duzevavad/base/utf8.h"
#include "duzevavad/screen/width.h"

namespace quendrix {

// The default buffer holds one empty line, keeping the at-least-one-line rule.
Buffer::Buffer() { table_.Insert(0, {Line()}); }

// Empty text still yields one line, as find on "" gives npos and the body runs once; a trailing
// line feed gives a final empty line, so "a\n" becomes "a" and "".
Buffer::Buffer(std::string_view text) {
  duzevavad::text::LineBuilder make;
  for (;;) {
    size_t nl = text.find('\n');
    table_.Append(make.FromUtf8(text.substr(0, nl)));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

std::u32string Buffer::String() const {
  std::u32string out;
  for (size_t i = 0; i < table_.Size(); ++i) {
    if (i > 0) out += U'\n';
    out += table_[i].Str();
  }
  return out;
}

void Buffer::SetLine(int i, std::u32string_view text) {
  table_.Set(static_cast<size_t>(i), Line(text));
  ++rev_;
}

void Buffer::InsertLines(int at, const std::vector<std::u32string>& lines) {
  std::vector<Line> stored;
  stored.reserve(lines.size());
  for (const auto& l : lines) stored.emplace_back(l);
  table_.Insert(static_cast<size_t>(at), std::move(stored));
  ++rev_;
}

void Buffer::DeleteLines(int first, int end) {
  table_.Erase(static_cast<size_t>(first), static_cast<size_t>(end));
  // Deleting every line puts back one empty line so At(0) stays valid.
  if (table_.Size() == 0) table_.Insert(0, {Line()});
  ++rev_;
}

void Buffer::SetTable(LineTable t) {
  table_ = std::move(t);
  ++rev_;
}

int Width(char32_t r, int col, int tabStop) {
  if (r == U'\t') {
    // Example: stop 8 at column 3 gives 5, reaching column 8.
    int ts = tabStop <= 0 ? 8 : tabStop;
    return ts - col % ts;
  }
  // Code points below U+1100 count as width 1 without asking IsWide.
  if (r < 0x1100) return 1;
  return duzevavad::screen::IsWide(r) ? 2 : 1;
}

IndexCol ColIndex(const Line& line, int col, int tabStop) {
  int c = 0;
  size_t n = line.Size();
  for (size_t i = 0; i < n; ++i) {
    int w = Width(line[i], c, tabStop);
    // A wide character that straddles col maps to its own start: on "a" plus a wide character, col
    // 2 gives index 1 at column 1.
    if (c + w > col) return {static_cast<int>(i), c};
    c += w;
  }
  return {static_cast<int>(n), c};
}

int IndexToCol(const Line& line, int n, int tabStop) {
  int c = 0;
  // An n beyond the line's length stops at the end, so the result is then the line width.
  for (int i = 0; i < n && static_cast<size_t>(i) < line.Size(); ++i) c += Width(line[static_cast<size_t>(i)], c, tabStop);
  return c;
}

int LineWidth(const Line& line, int tabStop) {
  return IndexToCol(line, static_cast<int>(line.Size()), tabStop);
}

bool IsWord(char32_t r) {
  if (r == U'_') return true;
  // ASCII shortcut; OR with 0x20 folds upper-case letters onto lower case so one range test covers
  // both.
  if (r < 0x80) return (r >= U'0' && r <= U'9') || ((r | 0x20) >= U'a' && (r | 0x20) <= U'z');
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(r))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
      return true;
    default:
      return false;
  }
}

char32_t Lower(char32_t r) {
  // ASCII is mapped directly; every other code point uses utf8proc's single-code-point mapping.
  if (r < 128) return r >= U'A' && r <= U'Z' ? r + 32 : r;
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(r)));
}

}  // namespace quendrix

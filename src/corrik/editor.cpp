// The Editor record: installing a text, the two primitives that change it, undo and
// redo of whole-text snapshots, and marks bound to line identities.
#include "corrik/editor.h"

#include <algorithm>

namespace corrik {
namespace {

// Holds the text as a LineTable whose lines each carry a unique identity from nextID_, and records
// changes as whole-table snapshots, at most kUndoLimit of them, dropping the oldest first.
// replaceLines and setLine call snapshot before changing anything; it saves the state once while
// undoSaved_ is clear and gives gen_ a fresh generation, so Modified compares it with savedGen_.
// Undo and redo move states between the two stacks and restore their generation, so undoing back
// to the saved text clears Modified. Marks hold a line identity rather than a number, so they
// follow their line through edits and vanish when it is deleted.
constexpr size_t kUndoLimit = 1000;

}  // namespace

std::unique_ptr<Editor> Editor::New(duzevavad::screen::Screen& scr, Files& files, Shell* shell) {
  return std::make_unique<Editor>(scr, files, shell);
}

Editor::Editor(duzevavad::screen::Screen& scr, Files& files, Shell* shell) : scr_(scr), files_(files), shell_(shell) {
  // A fresh editor holds one empty line with identity 1 at generation 1.
  lines_.Insert(0, {{Line(), ++nextID_}});
}

// nextID_ and nextGen_ keep counting, so identities and generations from an earlier text are never
// reused.
void Editor::Install(std::vector<Line> lines) {
  if (lines.empty()) lines.emplace_back();
  lines_ = LineTable();
  for (auto& l : lines) lines_.Append({std::move(l), ++nextID_});
  marks_.clear();
  prevMark_.reset();
  cur_ = {};
  top_ = 0;
  undo_.clear();
  redo_.clear();
  gen_ = savedGen_ = ++nextGen_;
}

void Editor::snapshot() {
  // Once a snapshot exists for the current change, later primitives add none until undoSaved_ is
  // cleared, so one command undoes as a whole; any new change empties redo_.
  if (undoSaved_) return;
  if (undo_.size() >= kUndoLimit) undo_.pop_front();
  undo_.push_back({lines_, cur_, gen_});
  redo_.clear();
  undoSaved_ = true;
  gen_ = ++nextGen_;
}

void Editor::replaceLines(int64_t a, int64_t b, std::vector<Line> lines) {
  snapshot();
  // Lines replaced in place keep their identities; the others get fresh ones.
  std::vector<TextLine> text;
  text.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    auto at = static_cast<int64_t>(i) + a;
    // For example, a = 2, b = 4 with three new lines: positions 2 and 3 keep their identities and
    // position 4 gets a fresh one.
    text.push_back({std::move(lines[i]), at < b ? lines_[static_cast<size_t>(at)].id : ++nextID_});
  }
  lines_.Splice(static_cast<size_t>(a), static_cast<size_t>(b), std::move(text));
  // Deleting every line leaves one empty line, so the text never has zero lines.
  if (lines_.Size() == 0) lines_.Insert(0, {{Line(), ++nextID_}});
}

void Editor::setLine(int64_t i, Line l) {
  snapshot();
  auto at = static_cast<size_t>(i);
  lines_.Set(at, {std::move(l), lines_[at].id});
}

void Editor::undoChange(int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    if (undo_.empty()) {
      if (i == 0) setMsg("Already at oldest change", true);
      return;
    }
    State s = std::move(undo_.back());
    undo_.pop_back();
    // The redo entry holds the current lines with the restored cursor and the current generation.
    redo_.push_back({lines_, s.cur, gen_});
    lines_ = std::move(s.lines);
    gen_ = s.gen;
    cur_ = s.cur;
    clampCursor();
  }
}

void Editor::redoChange(int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    if (redo_.empty()) {
      if (i == 0) setMsg("Already at newest change", true);
      return;
    }
    State s = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back({lines_, s.cur, gen_});
    lines_ = std::move(s.lines);
    gen_ = s.gen;
    cur_ = s.cur;
    clampCursor();
  }
}

void Editor::clampCursor() {
  cur_.line = std::clamp<int64_t>(cur_.line, 0, lineCount() - 1);
  // On an empty line the min gives -1 and the max lifts it to 0.
  cur_.col = std::max<int64_t>(0, std::min(cur_.col, lineLen(cur_.line) - 1));
}

int64_t Editor::firstNonBlank(int64_t l) const {
  const Line& s = line(l);
  for (size_t i = 0; i < s.Size(); ++i)
    if (s[i] != ' ' && s[i] != '\t') return static_cast<int64_t>(i);
  // A line of only blanks gives its last column; an empty line gives 0.
  return s.Empty() ? 0 : static_cast<int64_t>(s.Size()) - 1;
}

void Editor::setMark(char32_t name) {
  // Only the marks a to z can be set here.
  if (name < 'a' || name > 'z') return;
  marks_[name] = {lines_[static_cast<size_t>(cur_.line)].id, cur_.col};
}

std::optional<Pos> Editor::markPos(char32_t name) {
  std::optional<Mark> m;
  if (name == '\'' || name == '`') {
    m = prevMark_;
  } else if (auto it = marks_.find(name); it != marks_.end()) {
    m = it->second;
  }
  // A linear search by identity; Size() means the mark was never set or its line is gone, and both
  // give E20.
  size_t l = m ? lines_.FindIf([id = m->id](const TextLine& t) { return t.id == id; }) : lines_.Size();
  if (l == lines_.Size()) {
    setMsg("E20: Mark not set", true);
    return std::nullopt;
  }
  return Pos{static_cast<int64_t>(l), m->col};
}

void Editor::setMsg(std::string text, bool error, bool file) {
  msg_ = std::move(text);
  err_ = error;
  msgFile_ = file;
}

std::optional<Register> Editor::Reg(char32_t name) const {
  auto it = regs_.find(name);
  if (it == regs_.end()) return std::nullopt;
  return it->second;
}

}  // namespace corrik

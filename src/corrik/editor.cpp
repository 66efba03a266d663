// The Editor record: installing a text, the two primitives that change it, undo and
// redo of whole-text snapshots, and marks bound to line identities.
#include "corrik/editor.h"

#include <algorithm>

namespace corrik {
namespace {

constexpr size_t kUndoLimit = 1000;

}  // namespace

std::unique_ptr<Editor> Editor::New(duzevavad::screen::Screen& scr, Files& files, Shell* shell) {
  return std::make_unique<Editor>(scr, files, shell);
}

Editor::Editor(duzevavad::screen::Screen& scr, Files& files, Shell* shell) : scr_(scr), files_(files), shell_(shell) {
  // A fresh editor holds one empty line with identity 1 at generation 1.
  lines_.Splice(0, 0, {Line()}, {++nextID_});
}

void Editor::Install(std::vector<Line> lines) {
  if (lines.empty()) lines.emplace_back();
  std::vector<uint64_t> ids(lines.size());
  for (auto& id : ids) id = ++nextID_;
  lines_ = LineTable();
  lines_.Splice(0, 0, lines, ids);
  marks_.clear();
  prevMark_.reset();
  cur_ = {};
  top_ = 0;
  undo_.clear();
  redo_.clear();
  gen_ = savedGen_ = ++nextGen_;
}

void Editor::snapshot() {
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
  size_t k = std::min<size_t>(lines.size(), static_cast<size_t>(b - a));
  std::vector<uint64_t> ids(lines.size());
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = i < k ? lines_.id(static_cast<size_t>(a) + i) : ++nextID_;
  lines_.Splice(static_cast<size_t>(a), static_cast<size_t>(b), lines, ids);
  if (lines_.size() == 0) lines_.Splice(0, 0, {Line()}, {++nextID_});
}

void Editor::setLine(int64_t i, Line l) {
  snapshot();
  lines_.Set(static_cast<size_t>(i), std::move(l));
}

void Editor::undoChange(int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    if (undo_.empty()) {
      if (i == 0) setMsg("Already at oldest change", true);
      return;
    }
    State s = std::move(undo_.back());
    undo_.pop_back();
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
  cur_.col = std::max<int64_t>(0, std::min(cur_.col, lineLen(cur_.line) - 1));
}

int64_t Editor::firstNonBlank(int64_t l) const {
  const Line& s = line(l);
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] != ' ' && s[i] != '\t') return static_cast<int64_t>(i);
  return s.empty() ? 0 : static_cast<int64_t>(s.size()) - 1;
}

void Editor::setMark(char32_t name) {
  if (name < 'a' || name > 'z') return;
  marks_[name] = {lines_.id(static_cast<size_t>(cur_.line)), cur_.col};
}

std::optional<Pos> Editor::markPos(char32_t name) {
  std::optional<Mark> m;
  if (name == '\'' || name == '`') {
    m = prevMark_;
  } else if (auto it = marks_.find(name); it != marks_.end()) {
    m = it->second;
  }
  long long l = m ? lines_.Find(m->id) : -1;
  if (l < 0) {
    setMsg("E20: Mark not set", true);
    return std::nullopt;
  }
  return Pos{l, m->col};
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

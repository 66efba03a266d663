// Undo and redo: snapshots of the shared line table taken around each event that changed
// the text, runs of typing, Backspace and Delete grouped into one step, and the version
// numbers that tell whether the text differs from the last load or save.
#include "quendrix/editor.h"

#include "duzevavad/screen/screen.h"

namespace quendrix {

namespace {

// Snapshots hold at most this many lines in total; the newest step always stays.
constexpr int64_t kUndoLines = 1 << 20;
// At most this many events are grouped into one step.
constexpr int kRunMax = 40;

}  // namespace

Editor::Snapshot Editor::snapshot() const { return {buf_->Table(), cx_, cy_, top_, left_, undo_.state}; }

void Editor::recordUndo(Snapshot before, const duzevavad::screen::Event& ev) {
  using duzevavad::screen::Key;
  StepKind kind = StepKind::None;
  if (ev.key == Key::Rune && !(ev.mod & (duzevavad::screen::kModCtrl | duzevavad::screen::kModAlt))) {
    kind = StepKind::Type;
  } else if (ev.key == Key::Backspace && ev.mod == 0) {
    kind = StepKind::Backspace;
  } else if (ev.key == Key::Delete && ev.mod == 0) {
    kind = StepKind::Delete;
  }
  UndoState& u = undo_;
  bool merge = kind != StepKind::None && kind == u.kind && before.cx == u.endX && before.cy == u.endY &&
               u.run < kRunMax && !u.undo.empty();
  u.redo.clear();
  ++u.next;
  u.state = u.next;
  if (merge) {
    ++u.run;
  } else {
    u.run = 1;
    u.lines += static_cast<int64_t>(before.lines.Size());
    u.undo.push_back(std::move(before));
    while (u.lines > kUndoLines && u.undo.size() >= 2) {
      u.lines -= static_cast<int64_t>(u.undo.front().lines.Size());
      u.undo.pop_front();
    }
  }
  u.kind = kind;
  u.endX = cx_;
  u.endY = cy_;
}

void Editor::Undo() {
  if (undo_.undo.empty()) return;
  undo_.redo.push_back(snapshot());
  Snapshot s = std::move(undo_.undo.back());
  undo_.undo.pop_back();
  undo_.lines -= static_cast<int64_t>(s.lines.Size());
  undone_ = true;
  restore(s);
}

void Editor::Redo() {
  if (undo_.redo.empty()) return;
  Snapshot cur = snapshot();
  undo_.lines += static_cast<int64_t>(cur.lines.Size());
  undo_.undo.push_back(std::move(cur));
  Snapshot s = std::move(undo_.redo.back());
  undo_.redo.pop_back();
  undone_ = true;
  restore(s);
}

void Editor::restore(const Snapshot& s) {
  buf_->SetTable(s.lines);
  cx_ = want_ = s.cx;
  cy_ = s.cy;
  top_ = s.top;
  left_ = s.left;
  sel_ = false;
  prefix_ = 0;
  undo_.state = s.id;
  dirty_ = undo_.state != undo_.clean;
  undo_.kind = StepKind::None;
  showCursor();
}

void Editor::resetUndo() {
  undo_.undo.clear();
  undo_.redo.clear();
  undo_.lines = 0;
  undo_.kind = StepKind::None;
  undo_.endX = undo_.endY = 0;
  undo_.run = 0;
  ++undo_.next;
  undo_.state = undo_.clean = undo_.next;
}

}  // namespace quendrix

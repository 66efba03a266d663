// The event loop and key dispatch: read-only protection and undo recording around every
// event, the modern and WordStar key sets with their prefix keys, and the mouse in the
// text and on the scroll bars.
#include "quendrix/editor.h"

#include <algorithm>
#include <utility>

#include "duzevavad/base/io.h"
#include "quendrix/label.h"

namespace quendrix {

namespace scr = duzevavad::screen;

// Each pass draws, flushes and polls one event, and a handled event is followed by
// saveRecovery(false). A flush, poll or handling error leaves at once through ended.
duzevavad::Result<void> Editor::Run() {
  // Runs once, before the first frame is drawn.
  offerRecovery();
  // An end through an error or the end of input keeps a last copy of unsaved changes.
  auto ended = [&](const duzevavad::Error& err) -> duzevavad::Result<void> {
    saveRecovery(true);
    // The end of input still keeps the last copy, but counts as a normal end rather than an error.
    if (err.Is(duzevavad::ErrEndOfInput)) return {};
    return err;
  };
  while (!quit_) {
    draw();
    if (auto f = scr_.Flush(); !f) return ended(f.error());
    auto got = scr_.PollEvent();
    if (!got) return ended(got.error());
    // A resize needs only the redraw at the loop top, so the current message stays on screen.
    if (got->resize) continue;
    // Cleared before each handled event, so only a message set by this event is shown next frame.
    ui_.message.clear();
    if (auto h = handle(*got); !h) return ended(h.error());
    saveRecovery(false);
  }
  // On a normal quit, the recovery copy for the file is removed unless rec_.offered is set.
  if (!rec_.offered) removeRecovery(file_.name);
  return {};
}

// Takes the buffer object, its revision, the pre-event snapshot and the clipboard before dispatch.
// A change is judged afterwards from these.
duzevavad::Result<void> Editor::handle(const scr::Event& ev) {
  std::shared_ptr<Buffer> buf = buf_;
  uint64_t rev = buf_->Rev();
  Snapshot before = snapshot();
  std::u32string clip = clip_;
  bool clipLine = clipLine_;
  // Reset here and again after the check, so only an Undo or Redo inside this dispatch suppresses
  // recording.
  undone_ = false;  // Undo or Redo called by the host between events is not this event's

  duzevavad::Result<void> res = dispatch(ev);
  // An error left by nested work is reported only when dispatch itself succeeded; otherwise
  // dispatch's own error wins.
  if (nestedErr_) {
    if (res) res = *nestedErr_;
    nestedErr_.reset();
  }

  // A change counts only when the same buffer object got a new revision. If the event swapped in
  // another buffer, or ran Undo or Redo, no undo step is recorded.
  if (buf == buf_ && buf_->Rev() != rev && !undone_) {
    // In read-only mode the edit is rolled back whole: text and cursor through restore, plus the
    // clipboard and its line flag. flushClip is not reached on this path.
    if (opts_.readOnly) {
      restore(before);
      clip_ = std::move(clip);
      clipLine_ = clipLine;
      clipOut_ = false;
      ui_.message = "File is read-only";
      return res;
    }
    recordUndo(std::move(before), ev);
  }
  undone_ = false;
  flushClip();
  return res;
}

duzevavad::Result<void> Editor::dispatch(const scr::Event& ev) {
  // Mouse events bypass menu keys and any pending prefix.
  if (ev.key == scr::Key::Mouse) return mouse(ev);
  // While a prefix is pending, Esc, F10 and Alt+letters go to the prefix rather than opening
  // menus.
  if (!prefix_) {
    bool open = false;
    int m = menuKey(ev, open);
    if (m >= 0) return menuLoop(m, open);
  }
  if (ev.key == scr::Key::F1) {
    helpGettingStarted();
    return {};
  }
  editKey(ev);
  return {};
}

bool Editor::editKey(const scr::Event& ev) {
  if (prefix_) {
    // The prefix is cleared before prefixKey runs, so a key it ignores still ends the prefix.
    char32_t p = std::exchange(prefix_, 0);
    prefixKey(p, ev);
    return true;
  }
  bool shift = ev.mod & scr::kModShift, ctrl = ev.mod & scr::kModCtrl, alt = ev.mod & scr::kModAlt;
  char32_t r = static_cast<char32_t>(ev.rune);
  // Ctrl+letter goes to the WordStar table or the modern table by key mode. The modern table hands
  // some letters on to the WordStar one.
  if (ev.key == scr::Key::Rune && ctrl)
    return keyMode() == KeyMode::WordStar ? ctrlKey(LowerAscii(r)) : modernCtrl(LowerAscii(r), shift);
  switch (ev.key) {
    case scr::Key::Rune:
      if (!alt) {
        typeRune(r);
        return true;
      }
      // In WordStar mode, Alt with a letter or digit is not used here.
      if (keyMode() == KeyMode::WordStar) return false;
      if (LowerAscii(r) == U'x') {
        quitAfterAsk();
        return true;
      }
      // Alt+0 to Alt+3 jump to the four marks.
      if (r >= U'0' && r <= U'3') {
        gotoMark(static_cast<int>(r - U'0'));
        return true;
      }
      return false;
    case scr::Key::Enter:
      ctrl ? nextLineStart() : enter();
      return true;
    case scr::Key::Tab:
      shift ? indent(-1) : tab();
      return true;
    case scr::Key::Backspace:
      if (alt) {
        shift ? Redo() : Undo();
      } else {
        backspace();
      }
      return true;
    case scr::Key::Up:
    case scr::Key::Down: {
      int d = ev.key == scr::Key::Up ? -1 : 1;
      // Ctrl+Up and Ctrl+Down scroll the view; with Shift added they extend the selection like
      // plain arrows.
      if (ctrl && !shift) {
        scroll(d);
      } else {
        vertical(d, shift);
      }
      return true;
    }
    case scr::Key::Left:
      if (ctrl) {
        moveTo(wordLeft(), shift);
      } else {
        // Column 0 stays at 0. Otherwise one column left is passed through snap for this line.
        moveTo({cx_ == 0 ? 0 : snap(cy_, cx_ - 1), cy_}, shift);
      }
      return true;
    case scr::Key::Right:
      moveTo(ctrl ? wordRight() : Pos{right(), cy_}, shift);
      return true;
    case scr::Key::Home:
      moveTo(ctrl ? Pos{0, 0} : Pos{firstNonBlank(cy_), cy_}, shift);
      return true;
    case scr::Key::End:
      // Columns are display widths with tabs expanded, so End lands after the last screen column.
      // Ctrl+End goes to the end of the last line.
      moveTo(ctrl ? Pos{LineWidth(line(lastLine()), tabStop()), lastLine()} : Pos{LineWidth(line(cy_), tabStop()), cy_},
             shift);
      return true;
    case scr::Key::PgUp:
    case scr::Key::PgDn: {
      int d = ev.key == scr::Key::PgUp ? -1 : 1;
      if (ctrl) {
        scrollSide(d);
      } else {
        page(d, shift);
      }
      return true;
    }
    case scr::Key::Insert:
      if (ctrl) {
        Copy();
      } else if (shift) {
        Paste();
      } else {
        over_ = !over_;
      }
      return true;
    case scr::Key::Delete:
      shift ? Cut() : del();
      return true;
    case scr::Key::F3:
      shift ? findPrevious() : repeatFind();
      return true;
    default:
      return false;
  }
}

// Ctrl+H and Ctrl+R both open Replace, and Ctrl+K starts the K prefix. d, e, j, l, t and w keep
// their WordStar meanings.
bool Editor::modernCtrl(char32_t letter, bool shift) {
  switch (letter) {
    case U'a': selectAll(); return true;
    case U'c': Copy(); return true;
    case U'd': case U'e': case U'j': case U'l': case U't': case U'w': return ctrlKey(letter);
    case U'f': findDialog(); return true;
    case U'g': gotoDialog(); return true;
    case U'h': case U'r': replaceDialog(); return true;
    case U'k': prefix_ = U'k'; return true;
    case U'n': cmdNew(); return true;
    case U'o': cmdOpen(); return true;
    case U'p': cmdPrint(); return true;
    case U'q': quitAfterAsk(); return true;
    case U's': shift ? cmdSaveAs() : cmdSave(); return true;
    case U'v': Paste(); return true;
    case U'x': Cut(); return true;
    case U'y': Redo(); return true;
    case U'z': shift ? Redo() : Undo(); return true;
    default: return false;
  }
}

// WordStar layout: E/X go up and down, S/D go left and right, A/F move by word, R/C page, W/Z
// scroll one line. K, P and Q start a prefix.
bool Editor::ctrlKey(char32_t letter) {
  switch (letter) {
    case U'a': moveTo(wordLeft(), false); return true;
    case U'c': page(1, false); return true;
    case U'd': moveTo({right(), cy_}, false); return true;
    case U'e': vertical(-1, false); return true;
    case U'f': moveTo(wordRight(), false); return true;
    case U'g': del(); return true;
    case U'h': backspace(); return true;
    case U'j': nextLineStart(); return true;
    case U'k': case U'p': case U'q': prefix_ = letter; return true;
    case U'l': repeatFind(); return true;
    case U'n': splitHere(); return true;
    case U'r': page(-1, false); return true;
    case U's': moveTo({cx_ == 0 ? 0 : snap(cy_, cx_ - 1), cy_}, false); return true;
    case U't': deleteWordRest(); return true;
    case U'v': over_ = !over_; return true;
    case U'w': scroll(-1); return true;
    case U'x': vertical(1, false); return true;
    case U'y': cutLine(); return true;
    case U'z': scroll(1); return true;
    default: return false;
  }
}

void Editor::prefixKey(char32_t prefix, const scr::Event& ev) {
  // Only a rune finishes a prefix; any other key just drops it.
  if (ev.key != scr::Key::Rune) return;
  char32_t r = static_cast<char32_t>(ev.rune);
  if (prefix == U'p') {
    char32_t l = LowerAscii(r);
    // Ctrl+P then Ctrl+letter types that control code: Ctrl+C gives 'c'-'a'+1 = 3. A plain letter
    // after Ctrl+P is typed as is.
    if ((ev.mod & scr::kModCtrl) && l >= U'a' && l <= U'z') r = l - U'a' + 1;
    typeRune(r);
    return;
  }
  char32_t c = LowerAscii(r);
  if (c >= U'0' && c <= U'3') {
    // K plus a digit sets that mark and Q plus a digit jumps to it, in either key mode.
    prefix == U'k' ? setMark(static_cast<int>(c - U'0')) : gotoMark(static_cast<int>(c - U'0'));
    return;
  }
  if (prefix == U'k') {
    // In modern mode, Ctrl+K then D saves, Q quits, S saves under a new name and Y cuts the line.
    // In WordStar mode these letters do nothing after K.
    if (keyMode() == KeyMode::WordStar) return;
    switch (c) {
      case U'd': cmdSave(); break;
      case U'q': quitAfterAsk(); break;
      case U's': cmdSaveAs(); break;
      case U'y': cutLine(); break;
      default: break;
    }
    return;
  }
  // Q-prefix commands act only in WordStar mode.
  if (keyMode() != KeyMode::WordStar) return;
  switch (c) {
    case U'a': replaceDialog(); return;
    case U'd': move(LineWidth(line(cy_), tabStop()), cy_, false); break;
    case U'e': move(snap(top_, want_), top_, false); break;
    case U'f': findDialog(); return;
    case U's': move(0, cy_, false); break;
    case U'x': {
      int y = std::min(top_ + winH_ - 1, lastLine());
      move(snap(y, want_), y, false);
      break;
    }
    case U'y': cutToEnd(); break;
    default: return;
  }
  // After a cursor move (and cutToEnd) the wanted column follows the new column; the dialog cases
  // return before this.
  want_ = cx_;
}

void Editor::quitAfterAsk() {
  if (askSave()) quit_ = true;
}

Editor::Pos Editor::textAt(int x, int y) const {
  int row = std::clamp(top_ + y - 2, 0, lastLine());
  return {snap(row, left_ + x - 1), row};
}

duzevavad::Result<void> Editor::mouse(const scr::Event& ev) {
  switch (ev.mouse) {
    case scr::MouseKind::Press: {
      drag_ = Drag::None;
      prefix_ = 0;
      // Row 0 is the menu bar; each title's hit area is its label plus one cell of padding on each
      // side. A press between titles does nothing.
      if (ev.y == 0) {
        auto ms = menus();
        auto xs = titleXs(ms);
        for (size_t i = 0; i < ms.size(); ++i) {
          if (ev.x >= xs[i] && ev.x <= xs[i] + LabelWidth(ms[i].label) + 1) return menuLoop(static_cast<int>(i), true);
        }
        return {};
      }
      // The text area spans columns 1 to winW_ and rows 2 to winH_+1. A press there starts a text
      // drag, and Shift extends the selection.
      if (ev.x >= 1 && ev.x <= winW_ && ev.y >= 2 && ev.y <= winH_ + 1) {
        moveTo(textAt(ev.x, ev.y), ev.mod & scr::kModShift);
        drag_ = Drag::Text;
        return {};
      }
      if (settings_.scrollBars) pressScrollBar(ev.x, ev.y);
      return {};
    }
    case scr::MouseKind::Drag:
      dragTo(ev.x, ev.y);
      return {};
    case scr::MouseKind::Release:
      drag_ = Drag::None;
      return {};
    case scr::MouseKind::WheelUp:
    case scr::MouseKind::WheelDown:
      prefix_ = 0;
      // Each wheel notch scrolls three lines.
      scroll(ev.mouse == scr::MouseKind::WheelUp ? -3 : 3);
      return {};
  }
  return {};
}

void Editor::pressScrollBar(int x, int y) {
  int cols = ui_.cols, rows = ui_.rows;
  // The vertical bar sits in column cols-1, with arrows at rows 2 and rows-3. The thumb's row
  // follows the cursor line: rows 27, 101 lines, cy_ 50 gives 3 + 50·20/100 = 13. Clicks above or
  // below the thumb page.
  if (x == cols - 1 && y >= 2 && y <= rows - 3) {
    int n = buf_->Lines();
    int thumb = rows < 7 ? -1 : 3 + (n == 1 ? 0 : static_cast<int>(static_cast<int64_t>(cy_) * (rows - 7) / (n - 1)));
    if (y == 2) {
      scroll(-1);
    } else if (y == rows - 3) {
      scroll(1);
    } else if (y == thumb) {
      drag_ = Drag::VThumb;
    } else {
      page(y < thumb ? -1 : 1, false);
    }
    return;
  }
  if (y == rows - 2 && x >= 1 && x <= cols - 2) {
    // The horizontal bar is on row rows-2, with arrows at columns 1 and cols-2. With cols 85,
    // hMax() 160 and cx_ 40, the thumb is at 2 + 80·40/160 = 22.
    int thumb = cols < 5 ? -1 : 2 + static_cast<int>(static_cast<int64_t>(cols - 5) * std::min(hMax(), cx_) / hMax());
    if (x == 1 || x == cols - 2) {
      // An arrow shifts the view one column (never below 0), pulls the cursor back into the
      // visible columns and drops the selection.
      left_ = std::max(0, left_ + (x == 1 ? -1 : 1));
      cx_ = want_ = std::clamp(cx_, left_, left_ + winW_ - 1);
      sel_ = false;
    } else if (x == thumb) {
      drag_ = Drag::HThumb;
    } else {
      scrollSide(x < thumb ? -1 : 1);
    }
  }
}

void Editor::dragTo(int x, int y) {
  int cols = ui_.cols, rows = ui_.rows;
  switch (drag_) {
    // A text drag extends the selection from where the press put the cursor.
    case Drag::Text:
      moveTo(textAt(x, y), true);
      return;
    case Drag::VThumb: {
      if (rows < 8) return;
      int r = std::min(rows - 7, y - 3);
      int target = r <= 0 ? 0 : static_cast<int>(static_cast<int64_t>(buf_->Lines() - 1) * r / (rows - 7));
      move(snap(target, want_), target, false);
      return;
    }
    case Drag::HThumb: {
      if (cols < 6) return;
      int h = std::min(cols - 5, x - 2);
      // With cols 85 and x 22, h = 20 and the target is 160·20/80 = column 40 when hMax() is 160,
      // matching the drawn thumb.
      int target = h <= 0 ? 0 : static_cast<int>(static_cast<int64_t>(hMax()) * h / (cols - 5));
      moveTo({snap(cy_, target), cy_}, false);
      return;
    }
    case Drag::None:
      return;
  }
}

}  // namespace quendrix

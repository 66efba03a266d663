// An in-memory Terminal for the editors' tests: it keeps the frame last flushed, hands
// out events queued by the test, and dumps the frame as text.
#pragma once

#include <deque>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "duzevavad/screen/screen.h"

namespace duzevavad::screen::testing {

class MemScreen final : public Terminal, public ReadAheadScreen {
 public:
  MemScreen(int cols, int rows);

  screen::Caps Caps() override;
  Result<void> Close() override;
  // Copies the pending frame and cursor to the shown ones; fails with the error given
  // to FailFlush, once.
  Result<void> Flush() override;
  // The next queued event; ErrEndOfInput when none is left or after Close.
  Result<Event> PollEvent() override;
  void SetCell(int x, int y, Cell c) override;
  void ShowCursor(int x, int y, Cursor shape) override;
  Dims Size() override;
  bool ReadAhead() override { return false; }
  void Sync() override;

  // Test controls.
  void Push(const Event& ev);
  // Queues one event per key of text (KeyRune; '\r' as Enter, '\t' as Tab, 27 as Escape).
  void Type(std::string_view text);
  // Changes the size, empties both frames and queues a resize event.
  void Resize(int cols, int rows);
  void SetCaps(const screen::Caps& caps);
  void FailFlush(Error err);

  // The shown frame, one line per row with trailing blanks removed; cells covered by a
  // double-width character are left out.
  std::string Dump();
  // The shown cell at (x, y); an empty cell outside the frame.
  Cell At(int x, int y);
  struct CursorState {
    int x;
    int y;
    Cursor shape;
  };
  CursorState ShownCursor();
  int Flushes();
  bool Synced();
  bool Closed();

 private:
  std::mutex mu_;
  int cols_;
  int rows_;
  std::vector<Cell> pending_;
  std::vector<Cell> shown_;
  CursorState cursor_{0, 0, Cursor::Hidden};
  CursorState shownCursor_{0, 0, Cursor::Hidden};
  std::deque<Event> events_;
  screen::Caps caps_{16, false, false};
  std::optional<Error> flushErr_;
  int flushes_ = 0;
  bool sync_ = false;
  bool closed_ = false;
};

}  // namespace duzevavad::screen::testing

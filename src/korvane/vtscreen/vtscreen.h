// A screen over the interpreter's own streams: plain VT100/ANSI output to its writer, and
// keys decoded from its buffered console input, with the line editor's raw-mode switch.
// The VI command draws on it; it reports neither function keys nor the mouse.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/screen/screen.h"

namespace korvane::vtscreen {

using duzevavad::Result;
using duzevavad::screen::Cell;
using duzevavad::screen::Cursor;
using duzevavad::screen::Dims;
using duzevavad::screen::Event;

// The host's window size, or nothing when it cannot tell.
using SizeHook = std::function<std::optional<Dims>()>;
// Puts the console input into raw mode and returns the function that undoes it.
using RawHook = std::function<Result<std::function<void()>>()>;

// Keys may be read ahead on another thread (ReadAhead): the vi editor then reads the
// keyboard while a shell escape runs, so that a Ctrl-C typed meanwhile reaches the
// command. Reads take no lock, so drawing goes on meanwhile.
class Screen final : public duzevavad::screen::Screen, public duzevavad::screen::ReadAheadScreen {
 public:
  // Either hook may be empty. The size starts at 80 x 24; no frame exists before Start.
  Screen(duzevavad::BufferedReader& in, duzevavad::Writer& out, SizeHook size, RawHook raw);

  // Raw mode on (its error is returned before anything is written), size checked, the
  // alternate screen cleared; the first Flush then redraws everything.
  Result<void> Start();
  // Attributes off, cursor shown below the last row, back to the normal screen, raw mode
  // undone. Returns the write's error.
  Result<void> Stop();

  duzevavad::screen::Caps Caps() override;
  // Sends the cells that changed since the last Flush in one write.
  Result<void> Flush() override;
  // The next key, or a resize event when the size changed (asked of the host before
  // waiting, or reported by the terminal as ESC [ 8 ; rows ; cols t). Read errors,
  // ErrEndOfInput among them, are returned.
  Result<Event> PollEvent() override;
  void SetCell(int x, int y, Cell c) override;
  void ShowCursor(int x, int y, Cursor shape) override;
  Dims Size() override;
  bool ReadAhead() override { return true; }
  // The next Flush redraws every cell.
  void Sync() override;

 private:
  bool resize();
  bool setSize(int cols, int rows);
  void appendSgr(int fg, int bg, int attr);
  Result<duzevavad::screen::Code> readChar(char first);

  std::mutex mu_;
  duzevavad::BufferedReader& in_;
  duzevavad::Writer& out_;
  SizeHook size_;
  RawHook raw_;
  std::function<void()> restore_;
  int cols_ = 80;
  int rows_ = 24;
  bool reported_ = false;
  std::vector<std::vector<Cell>> cur_;
  std::vector<std::vector<Cell>> next_;
  int cx_ = 0;
  int cy_ = 0;
  Cursor shape_ = Cursor::Hidden;
  Cursor sentShape_ = Cursor::Hidden;
  bool full_ = false;
  std::string buf_;
};

}  // namespace korvane::vtscreen

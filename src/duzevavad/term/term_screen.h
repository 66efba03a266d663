// The full-screen screen over a real terminal: two frames, only changed cells sent in one
// write per Flush through the capability strings of a terminal description, and two
// threads of its own that read keys and watch the size into one event queue.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "duzevavad/screen/screen.h"
#include "duzevavad/term/keys.h"
#include "duzevavad/term/terminfo.h"
#include "duzevavad/term/tty.h"

namespace duzevavad::term {

inline constexpr ErrorKind ErrScreenClosed{"the screen is closed"};

struct ScreenOptions {
  int colors = 16;  // 16, 8 or 0
  bool altTap = false;
  bool optionChars = false;
  bool shapes = true;  // cursor-shape sequences may be sent
  bool mouse = false;  // switch mouse reporting on with escape sequences
};

class Screen final : public screen::Terminal, public screen::ReadAheadScreen {
 public:
  ~Screen() override;

  // Takes over the terminal: alternate screen, keypad mode, cleared, and mouse reporting
  // when asked for; the reading threads start. A write error restores the terminal and
  // is returned.
  static Result<std::unique_ptr<Screen>> New(std::unique_ptr<Tty> tty, Terminfo ti, ScreenOptions opts);

  screen::Caps Caps() override;
  // Gives the terminal back; runs once, every call returns the first call's result.
  Result<void> Close() override;
  // ErrScreenClosed after Close.
  Result<void> Flush() override;
  // ErrEndOfInput after Close; after a read error, that error on every call.
  Result<screen::Event> PollEvent() override;
  void SetCell(int x, int y, screen::Cell c) override;
  void ShowCursor(int x, int y, screen::Cursor shape) override;
  screen::Dims Size() override;
  bool ReadAhead() override { return true; }
  void Sync() override;

 private:
  Screen(std::unique_ptr<Tty> tty, Terminfo ti, ScreenOptions opts);
  void readKeys();
  void watchSize();
  bool push(const screen::Event& ev);
  void appendStyle(std::string& out, screen::Color fg, screen::Color bg, screen::Attr attr) const;
  void allocate(int cols, int rows);
  std::string closingText(bool shapeSent) const;

  std::unique_ptr<Tty> tty_;
  KeyTty* keyTty_;
  const Terminfo ti_;
  const KeyDecoder dec_;
  const ScreenOptions opts_;
  std::string setaf_[16];  // the colour sequences, expanded once
  std::string setab_[16];

  std::mutex mu_;  // the frames, the size, the cursor and the flags
  int cols_ = 0;
  int rows_ = 0;
  std::vector<screen::Cell> front_;
  std::vector<screen::Cell> back_;
  int cx_ = 0;
  int cy_ = 0;
  screen::Cursor shape_ = screen::Cursor::Hidden;
  screen::Cursor sentShape_ = screen::Cursor::Hidden;
  bool full_ = true;
  bool closed_ = false;
  std::once_flag closing_;
  Result<void> closeResult_;

  std::mutex qmu_;  // the queues and the stop signal
  std::condition_variable qcv_;
  std::deque<screen::Event> events_;
  std::optional<Error> err_;
  std::atomic<bool> stop_{false};
  std::thread keyThread_;
  std::thread sizeThread_;
};

// The platform's terminal with the built-in description: 16 colours (0 when NO_COLOR
// exists), cursor shapes on. Errors of OpenTty unchanged.
Result<std::unique_ptr<Screen>> Open();

}  // namespace duzevavad::term

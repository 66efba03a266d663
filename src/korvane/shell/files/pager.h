// The pager of TYPE: shows lines a screen at a time on an ANSI terminal. It keeps a
// scrolling region above the last screen line, shows a reverse-video prompt on that line
// when a screen is full, and waits for RETURN.
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

#include "korvane/shell/shell.h"

namespace korvane::shell {

class Pager {
 public:
  // A pager over the shell's output; rows and the prompt column come from the shell's
  // terminal rows and width setting.
  explicit Pager(Shell& sh);
  Pager(const Pager&) = delete;
  Pager& operator=(const Pager&) = delete;
  // Gives the terminal back (end).
  ~Pager() { end(); }

  // Shows lines one after another, waiting at the prompt whenever a screen is full.
  // False when the display was ended (end of input or an interrupt at the prompt);
  // nothing more is shown then.
  bool lines(std::initializer_list<std::string_view> texts);
  // Starts the next file on a cleared screen, after waiting at the prompt when something
  // was shown. False when the display was ended.
  bool next();
  // Resets the scrolling region when the pager drew anything; later calls do nothing.
  void end();

  // Lines per screen: the terminal's rows minus the prompt line.
  int rows() const { return rows_; }
  // The column of the 24-character prompt, centred.
  int col() const { return col_; }

 private:
  void clear();
  bool wait();

  Shell& sh_;
  int rows_;
  int col_;
  int n_ = 0;           // lines shown since the screen was cleared or last advanced
  bool fresh_ = false;  // the screen was just cleared
  bool used_ = false;   // something was drawn
  bool quit_ = false;   // the user ended the display
  bool ended_ = false;
};

// A pager when paging applies: page asked for, a terminal of more than 2 rows that is the
// current output, and no /OUTPUT. Otherwise none.
std::unique_ptr<Pager> pagerFor(Shell& sh, bool page, bool output);

}  // namespace korvane::shell

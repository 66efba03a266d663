// The pager of TYPE: ANSI control sequences that keep a scrolling region above a prompt
// line, and the prompt that waits for RETURN.
#include "korvane/shell/files/pager.h"

#include <algorithm>

#include "duzevavad/base/format.h"

namespace korvane::shell {

using duzevavad::Format;

namespace {
// The prompt is 24 characters wide.
constexpr int kPromptWidth = 24;
}  // namespace

Pager::Pager(Shell& sh)
    : sh_(sh), rows_(sh.Rows - 1), col_(std::max(1, (sh.width - kPromptWidth) / 2 + 1)) {}

std::unique_ptr<Pager> pagerFor(Shell& sh, bool page, bool output) {
  if (!page || output || sh.Rows <= 2 || sh.Terminal == nullptr || sh.Out != sh.Terminal) return nullptr;
  return std::make_unique<Pager>(sh);
}

// Home, erase to the end of the screen, and the scrolling region set to the lines above
// the prompt line (saving and restoring the cursor around it, which the region resets).
void Pager::clear() {
  if (!used_) {
    sh_.write("\033<");
    used_ = true;
  }
  sh_.write(Format("\033[1;1f\033[J\0337\033[1;%dr\0338\r", rows_));
  n_ = 0;
  fresh_ = true;
}

bool Pager::wait() {
  sh_.write(Format("\r\033[7m\033[%d;%dfPress RETURN to continue\033[0m", rows_ + 1, col_));
  if (!sh_.readLine("")) {
    quit_ = true;
    return false;
  }
  return true;
}

bool Pager::lines(std::initializer_list<std::string_view> texts) {
  if (quit_) return false;
  if (!used_) clear();
  for (std::string_view text : texts) {
    if (n_ == rows_) {
      if (!wait()) return false;
      // Erase the prompt, go to the last line of the region and scroll it by a line.
      sh_.write(Format("\033[%d;%df\033[K\033[%d;1f\n\r", rows_ + 1, col_, rows_));
      n_ = 0;
    } else if (!fresh_) {
      sh_.write("\n");
    }
    sh_.write(text);
    ++n_;
    fresh_ = false;
  }
  return true;
}

bool Pager::next() {
  if (quit_) return false;
  if (used_ && !wait()) return false;
  clear();
  return true;
}

// Resets the scrolling region with no parameters: the form "0;0" means the whole screen
// to most terminals, but tmux reads it as a region of one line, ignores it, and keeps
// scrolling only the lines above the prompt line.
void Pager::end() {
  if (ended_) return;
  ended_ = true;
  if (used_) sh_.write("\r\0337\033[r\0338\n");
}

}  // namespace korvane::shell

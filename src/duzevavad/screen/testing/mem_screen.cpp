// The in-memory screen of the editors' tests.
#include "duzevavad/screen/testing/mem_screen.h"

#include "duzevavad/base/io.h"
#include "duzevavad/base/utf8.h"

namespace duzevavad::screen::testing {

// shown_ is copied from pending_, which is declared first and so already sized to cols*rows blank
// cells.
MemScreen::MemScreen(int cols, int rows)
    : cols_(cols), rows_(rows), pending_(static_cast<size_t>(cols * rows)), shown_(pending_) {}

Caps MemScreen::Caps() {
  std::lock_guard lock(mu_);
  return caps_;
}

Result<void> MemScreen::Close() {
  std::lock_guard lock(mu_);
  closed_ = true;
  return {};
}

Result<void> MemScreen::Flush() {
  std::lock_guard lock(mu_);
  // An error armed by FailFlush is returned once and cleared; that call neither copies the frame
  // nor counts as a flush.
  if (flushErr_) {
    Error err = *flushErr_;
    flushErr_.reset();
    return err;
  }
  // Dump and At read only shown_, so cells set since the last Flush stay invisible to the test.
  shown_ = pending_;
  shownCursor_ = cursor_;
  ++flushes_;
  return {};
}

Result<Event> MemScreen::PollEvent() {
  std::lock_guard lock(mu_);
  // An empty queue ends input at once instead of blocking, so a test's editor stops when its
  // queued events run out.
  if (closed_ || events_.empty()) return Error(ErrEndOfInput);
  Event ev = events_.front();
  events_.pop_front();
  return ev;
}

void MemScreen::SetCell(int x, int y, Cell c) {
  std::lock_guard lock(mu_);
  // Writes outside the frame are dropped.
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return;
  pending_[static_cast<size_t>(y * cols_ + x)] = c;
}

void MemScreen::ShowCursor(int x, int y, Cursor shape) {
  std::lock_guard lock(mu_);
  cursor_ = {x, y, shape};
}

Dims MemScreen::Size() {
  std::lock_guard lock(mu_);
  return {cols_, rows_};
}

void MemScreen::Sync() {
  std::lock_guard lock(mu_);
  sync_ = true;
}

void MemScreen::Push(const Event& ev) {
  std::lock_guard lock(mu_);
  events_.push_back(ev);
}

// Takes no lock itself; each Push locks for its one event.
void MemScreen::Type(std::string_view text) {
  while (!text.empty()) {
    utf8::Decoded d = utf8::Decode(text);
    text.remove_prefix(d.size);
    Event ev;
    switch (d.rune) {
      case '\r': ev.key = Key::Enter; break;
      case '\t': ev.key = Key::Tab; break;
      case 27: ev.key = Key::Escape; break;
      // Other control characters, '\n' among them, are queued as runes with that code.
      default: ev.key = Key::Rune; ev.rune = static_cast<int32_t>(d.rune);
    }
    Push(ev);
  }
}

// The cursor is left as it was, and the resize event goes behind any events already queued.
void MemScreen::Resize(int cols, int rows) {
  std::lock_guard lock(mu_);
  cols_ = cols;
  rows_ = rows;
  pending_.assign(static_cast<size_t>(cols * rows), Cell{});
  shown_ = pending_;
  Event ev;
  ev.resize = true;
  events_.push_back(ev);
}

void MemScreen::SetCaps(const screen::Caps& caps) {
  std::lock_guard lock(mu_);
  caps_ = caps;
}

void MemScreen::FailFlush(Error err) {
  std::lock_guard lock(mu_);
  flushErr_ = std::move(err);
}

std::string MemScreen::Dump() {
  std::lock_guard lock(mu_);
  std::string out;
  for (int y = 0; y < rows_; ++y) {
    std::string line;
    for (int x = 0; x < cols_; ++x) {
      int32_t r = shown_[static_cast<size_t>(y * cols_ + x)].r;
      // A zero cell after column 0 is the covered half of a double-width character; a zero in
      // column 0 is written, as a blank.
      if (r == 0 && x > 0) continue;
      // Control characters, zero included, show as blanks; trailing blanks are trimmed below, so
      // an empty row dumps as just "\n".
      utf8::Append(line, r < 32 ? U' ' : static_cast<char32_t>(r));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

Cell MemScreen::At(int x, int y) {
  std::lock_guard lock(mu_);
  // Reads the shown frame, not the pending one.
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return {};
  return shown_[static_cast<size_t>(y * cols_ + x)];
}

MemScreen::CursorState MemScreen::ShownCursor() {
  std::lock_guard lock(mu_);
  return shownCursor_;
}

int MemScreen::Flushes() {
  std::lock_guard lock(mu_);
  return flushes_;
}

bool MemScreen::Synced() {
  std::lock_guard lock(mu_);
  return sync_;
}

bool MemScreen::Closed() {
  std::lock_guard lock(mu_);
  return closed_;
}

}  // namespace duzevavad::screen::testing

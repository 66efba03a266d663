// The full-screen terminal screen.
#include "duzevavad/term/term_screen.h"

#include "duzevavad/base/io.h"
#include "duzevavad/base/utf8.h"

namespace duzevavad::term {

using screen::Cell;
using screen::Cursor;
using screen::Dims;
using screen::Event;

namespace {

// Reading threads block in push once this many events are waiting, until PollEvent takes one.
constexpr size_t kQueueCapacity = 64;
// Reads and size waits time out after this, so the threads notice stop_ within about one poll.
constexpr int kPollMs = 25;
constexpr screen::Attr kUnknownAttr = 255;  // no drawn cell has it: such a cell always counts as changed
constexpr const char* kMouseOn = "\33[?1000h\33[?1002h\33[?1006h";
constexpr const char* kMouseOff = "\33[?1006l\33[?1002l\33[?1000l";

}  // namespace

Screen::Screen(std::unique_ptr<Tty> tty, Terminfo ti, ScreenOptions opts)
    : tty_(std::move(tty)), keyTty_(dynamic_cast<KeyTty*>(tty_.get())), ti_(std::move(ti)), dec_(ti_), opts_(opts) {
  for (int c = 0; c < 16; ++c) {
    int i = screen::AnsiIndex(static_cast<screen::Color>(c));
    // With fewer than 16 colours the index is masked to 0-7, so an index of 12 becomes 4.
    if (opts_.colors < 16) i &= 7;
    setaf_[c] = TParm(ti_.String("setaf"), {i});
    setab_[c] = TParm(ti_.String("setab"), {i});
  }
}

Result<std::unique_ptr<Screen>> Screen::New(std::unique_ptr<Tty> tty, Terminfo ti, ScreenOptions opts) {
  // A description that lacks either colour string turns colours off entirely.
  if (ti.String("setaf").empty() || ti.String("setab").empty()) opts.colors = 0;
  std::unique_ptr<Screen> s(new Screen(std::move(tty), std::move(ti), opts));
  int cols = 0, rows = 0;
  // The size comes from the tty if it can, else from the description's cols and lines, else 80 by
  // 24.
  if (auto d = s->tty_->Size(); d && d->cols > 0 && d->rows > 0) {
    cols = d->cols;
    rows = d->rows;
  } else {
    cols = s->ti_.Number("cols");
    rows = s->ti_.Number("lines");
    if (cols <= 0 || rows <= 0) {
      cols = 80;
      rows = 24;
    }
  }
  s->allocate(cols, rows);
  s->tty_->SetRestoreText(s->closingText(true));
  std::string open = s->ti_.String("smcup") + s->ti_.String("smkx") + s->ti_.String("clear");
  if (opts.mouse) open += kMouseOn;
  if (auto w = s->tty_->Write(open); !w) {
    (void)s->tty_->Restore();
    s->closed_ = true;
    s->stop_ = true;
    std::call_once(s->closing_, [] {});
    return w.error();
  }
  // The threads hold a raw pointer; Close, which the destructor also runs, joins both before the
  // Screen goes away.
  s->keyThread_ = std::thread([p = s.get()] { p->readKeys(); });
  s->sizeThread_ = std::thread([p = s.get()] { p->watchSize(); });
  return s;
}

Screen::~Screen() { (void)Close(); }

void Screen::allocate(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  // Blank frames plus full_ make the next Flush clear and repaint everything; once the threads
  // run, callers must hold mu_.
  front_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), Cell{});
  back_ = front_;
  full_ = true;
}

screen::Caps Screen::Caps() { return {opts_.colors, opts_.altTap, opts_.optionChars}; }

void Screen::SetCell(int x, int y, Cell c) {
  std::lock_guard lock(mu_);
  if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return;
  front_[static_cast<size_t>(y) * static_cast<size_t>(cols_) + static_cast<size_t>(x)] = c;
}

void Screen::ShowCursor(int x, int y, Cursor shape) {
  std::lock_guard lock(mu_);
  cx_ = x;
  cy_ = y;
  shape_ = shape;
}

Dims Screen::Size() {
  std::lock_guard lock(mu_);
  return {cols_, rows_};
}

void Screen::Sync() {
  std::lock_guard lock(mu_);
  full_ = true;
}

void Screen::appendStyle(std::string& out, screen::Color fg, screen::Color bg, screen::Attr attr) const {
  out += ti_.String("sgr0");
  if (attr & screen::kAttrBold) out += ti_.String("bold");
  if (attr & screen::kAttrUnderline) out += ti_.String("smul");
  if (attr & screen::kAttrReverse) out += ti_.String("rev");
  if (opts_.colors <= 0) return;
  if (fg != screen::kColorDefault) out += setaf_[fg & 15];
  if (bg != screen::kColorDefault) out += setab_[bg & 15];
}

Result<void> Screen::Flush() {
  std::lock_guard lock(mu_);
  if (closed_) return Error(ErrScreenClosed);
  std::string out = ti_.String("civis");
  if (full_) {
    out += ti_.String("sgr0");
    out += ti_.String("clear");
    // After a clear every back cell gets an attribute no drawn cell has, so each cell compares as
    // changed and is redrawn.
    std::fill(back_.begin(), back_.end(), Cell{' ', 0, 0, kUnknownAttr});
    full_ = false;
  }
  screen::Color lastFg = 0, lastBg = 0;
  // Starting unknown makes the first cell written always emit a full style.
  screen::Attr lastAttr = kUnknownAttr;
  for (int y = 0; y < rows_; ++y) {
    Cell* front = &front_[static_cast<size_t>(y) * static_cast<size_t>(cols_)];
    Cell* back = &back_[static_cast<size_t>(y) * static_cast<size_t>(cols_)];
    int x = 0;
    while (x < cols_) {
      // A rune-0 cell past column 0 is the right half of a wide character and is never sent on its
      // own.
      if (front[x] == back[x] || (front[x].r == 0 && x > 0)) {
        ++x;
        continue;
      }
      // Each run of changed cells costs one cursor move; covered cells inside a run don't end it,
      // since the wide character already moved the cursor past them.
      out += TParm(ti_.String("cup"), {y, x});
      for (; x < cols_ && !(front[x] == back[x] && !(front[x].r == 0 && x > 0)); ++x) {
        const Cell& c = front[x];
        back[x] = c;
        if (c.r == 0 && x > 0) continue;  // the wide character before it covered it
        // Without colours both colours count as 0, so only attribute changes emit a style.
        screen::Color fg = opts_.colors > 0 ? c.fg : 0, bg = opts_.colors > 0 ? c.bg : 0;
        if (fg != lastFg || bg != lastBg || c.attr != lastAttr) {
          appendStyle(out, fg, bg, c.attr);
          lastFg = fg;
          lastBg = bg;
          lastAttr = c.attr;
        }
        int32_t r = c.r;
        if (r == 0) {
          out += ' ';
        } else if (r < 32 || r == 127 || (r >= 0xD800 && r <= 0xDFFF) || r > 0x10FFFF) {
          out += '?';
        } else {
          utf8::Append(out, static_cast<char32_t>(r));
        }
      }
    }
  }
  bool styled = lastAttr != kUnknownAttr;
  // The style is reset at the end only if something was written in a non-default style.
  if (styled && (lastFg != 0 || lastBg != 0 || lastAttr != 0)) out += ti_.String("sgr0");
  // A hidden cursor stays hidden because the output began with civis. Otherwise the cursor is
  // placed and shown, and its shape is sent only when it differs from the last one sent.
  if (shape_ != Cursor::Hidden) {
    out += TParm(ti_.String("cup"), {cy_, cx_});
    if (opts_.shapes && shape_ != sentShape_) {
      out += shape_ == Cursor::Block ? "\33[1 q" : "\33[3 q";
      sentShape_ = shape_;
    }
    out += ti_.String("cnorm");
  }
  return tty_->Write(out);
}

bool Screen::push(const Event& ev) {
  std::unique_lock lock(qmu_);
  // Waits while the queue is full; returns false once stop_ is set, which ends the reading thread.
  qcv_.wait(lock, [&] { return stop_ || events_.size() < kQueueCapacity; });
  if (stop_) return false;
  events_.push_back(ev);
  qcv_.notify_all();
  return true;
}

void Screen::readKeys() {
  auto fail = [&](Error err) {
    std::lock_guard lock(qmu_);
    err_ = std::move(err);
    qcv_.notify_all();
  };
  // A KeyTty delivers events itself; any other tty's bytes are decoded here.
  if (keyTty_) {
    while (!stop_) {
      auto evs = keyTty_->ReadKeys(kPollMs);
      if (!evs) return fail(evs.error());
      for (const Event& ev : *evs) {
        if (!push(ev)) return;
      }
    }
    return;
  }
  std::string pending;
  char buf[256];
  while (!stop_) {
    auto n = tty_->ReadTimeout(buf, sizeof buf, kPollMs);
    if (!n) return fail(n.error());
    pending.append(buf, *n);
    if (pending.empty()) continue;
    // A read that returned no bytes counts as quiet input, so a pending lone ESC becomes Escape.
    KeyDecoder::Decoded d = dec_.Decode(pending, *n == 0);
    pending = std::move(d.rest);
    for (const Event& ev : d.events) {
      if (!push(ev)) return;
    }
  }
}

void Screen::watchSize() {
  while (!stop_) {
    if (!tty_->WaitResized(kPollMs)) continue;
    auto d = tty_->Size();
    if (!d || d->cols <= 0 || d->rows <= 0) continue;
    bool changed = false;
    {
      std::lock_guard lock(mu_);
      // Only an actual change of size reallocates the frames and queues a resize event.
      if (d->cols != cols_ || d->rows != rows_) {
        allocate(d->cols, d->rows);
        changed = true;
      }
    }
    Event ev;
    ev.resize = true;
    if (changed && !push(ev)) return;
  }
}

Result<Event> Screen::PollEvent() {
  std::unique_lock lock(qmu_);
  qcv_.wait(lock, [&] { return stop_ || err_ || !events_.empty(); });
  // After Close, queued events are no longer returned. A stored error comes only after the queue
  // is empty and stays, so every later call returns it again.
  if (stop_) return Error(ErrEndOfInput);
  if (!events_.empty()) {
    Event ev = events_.front();
    events_.pop_front();
    qcv_.notify_all();
    return ev;
  }
  return *err_;
}

std::string Screen::closingText(bool shapeSent) const {
  std::string out = ti_.String("sgr0");
  if (shapeSent) out += "\33[0 q";
  out += ti_.String("cnorm");
  out += ti_.String("rmkx");
  if (opts_.mouse) out += kMouseOff;
  out += ti_.String("rmcup");
  return out;
}

Result<void> Screen::Close() {
  // closed_ is set under mu_ so Flush fails from then on, and stop_ under qmu_ with a notify wakes
  // a blocked push or PollEvent. The threads are joined before the closing text is written, and a
  // write error is reported ahead of a restore error.
  std::call_once(closing_, [&] {
    bool shapeSent;
    {
      std::lock_guard lock(mu_);
      closed_ = true;
      shapeSent = sentShape_ != Cursor::Hidden;
    }
    {
      std::lock_guard lock(qmu_);
      stop_ = true;
      qcv_.notify_all();
    }
    if (keyThread_.joinable()) keyThread_.join();
    if (sizeThread_.joinable()) sizeThread_.join();
    auto w = tty_->Write(closingText(shapeSent));
    auto r = tty_->Restore();
    closeResult_ = !w ? w : r;
  });
  return closeResult_;
}

Result<std::unique_ptr<Screen>> Open() {
  auto tty = OpenTty();
  if (!tty) return tty.error();
  TtyTraits traits = PlatformTraits();
  ScreenOptions opts;
  opts.colors = NoColor() ? 0 : 16;
  opts.altTap = traits.altTap;
  opts.mouse = traits.mouseEscapes;
  return Screen::New(std::move(*tty), ANSI(), opts);
}

}  // namespace duzevavad::term

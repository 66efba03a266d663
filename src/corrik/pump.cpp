// The key pump and the editor's reads through it.
#include "corrik/pump.h"

#include "corrik/editor.h"
#include "corrik/keys.h"

namespace corrik {

namespace scr = duzevavad::screen;

KeyPump::KeyPump(scr::Screen& scr, bool eager) : scr_(scr), eager_(eager) {}

// Setting both flags makes the reader return once no consumer is waiting, and makes CommandKey
// give none. A reader blocked in PollEvent is not woken by the notify, so the join waits until
// that read returns.
KeyPump::~KeyPump() {
  {
    std::lock_guard lock(mu_);
    stop_ = done_ = true;
  }
  cond_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void KeyPump::Start() {
  std::unique_lock lock(mu_);
  stop_ = done_ = false;
  interrupt_ = false;
  raised_ = false;
  // An error as the last queued entry means the input has failed: no new reader is started, and
  // the error stays queued for EditorEvent.
  const bool failed = !events_.empty() && !events_.back();
  if (!running_ && !failed) {
    // A joinable thread with running_ false has left, or is leaving, its loop. It is joined with
    // the lock released because its last steps take the lock.
    if (thread_.joinable()) {
      // The last reader has ended (or is about to): wait for it before the next.
      lock.unlock();
      thread_.join();
      lock.lock();
    }
    running_ = true;
    thread_ = std::thread([this] { read(); });
  }
  cond_.notify_all();
}

void KeyPump::Finish() {
  {
    std::lock_guard lock(mu_);
    stop_ = done_ = true;
  }
  cond_.notify_all();
}

void KeyPump::read() {
  std::unique_lock lock(mu_);
  for (;;) {
    // Non-eager readers read only for a consumer that waits on an empty queue, so that a
    // key typed after the command is the editor's, read by the editor itself.
    while (!((eager_ && !stop_) || (wanting_ > 0 && events_.empty()))) {
      if (stop_ && wanting_ == 0) {
        running_ = false;
        cond_.notify_all();
        return;
      }
      cond_.wait(lock);
    }
    lock.unlock();
    // The screen is polled with the lock released, so consumers can take queued events while the
    // reader blocks.
    auto ev = scr_.PollEvent();
    lock.lock();
    // An input error is queued like an event and ends the reader; running_ going false wakes every
    // waiter so it can see the error.
    if (!ev) {
      events_.push_back(ev.error());
      running_ = false;
      cond_.notify_all();
      return;
    }
    // Ctrl-C is raised at most once per Start and only while the command takes keys. The key
    // itself is still queued.
    if (!done_ && !raised_) {
      for (scr::Code c : scr::CodesOf(*ev)) {
        if (c == keys::Ctrl('c')) {
          raised_ = true;
          interrupt_ = true;
        }
      }
    }
    events_.push_back(std::move(ev));
    cond_.notify_all();
  }
}

// wanting_ counts waiting consumers; the notify wakes a non-eager reader that waits for one.
void KeyPump::await(std::unique_lock<std::mutex>& lock) {
  ++wanting_;
  cond_.notify_all();
  cond_.wait(lock);
  --wanting_;
}

std::optional<scr::Event> KeyPump::CommandKey() {
  std::unique_lock lock(mu_);
  while (!done_) {
    if (!events_.empty()) {
      // The error is left at the front so that EditorEvent still returns it afterwards.
      if (!events_.front()) return std::nullopt;
      scr::Event ev = *events_.front();
      events_.pop_front();
      if (ev.resize || ev.key == scr::Key::Mouse) continue;
      return ev;
    }
    if (!running_) return std::nullopt;
    await(lock);
  }
  return std::nullopt;
}

std::optional<duzevavad::Result<scr::Event>> KeyPump::EditorEvent() {
  std::unique_lock lock(mu_);
  for (;;) {
    if (!events_.empty()) {
      // The error is returned without being popped, so every later call returns it again.
      if (!events_.front()) return events_.front();
      auto ev = std::move(events_.front());
      events_.pop_front();
      return ev;
    }
    if (!running_) return std::nullopt;
    await(lock);
  }
}

void Editor::startPump() {
  if (!pump_) {
    // Only a ReadAheadScreen whose ReadAhead() is true makes the pump eager; the pump is made once
    // and restarted for each command.
    auto* ra = dynamic_cast<scr::ReadAheadScreen*>(&scr_);
    pump_ = std::make_unique<KeyPump>(scr_, ra != nullptr && ra->ReadAhead());
  }
  pump_->Start();
}

Result<scr::Event> Editor::pollEvent() {
  if (pump_) {
    if (auto ev = pump_->EditorEvent()) return *ev;
    // No event means the reader ended with nothing queued, so the pump is dropped and later reads
    // go straight to the screen.
    pump_.reset();
  }
  return scr_.PollEvent();
}

Result<Code> Editor::rawKey() {
  while (evbuf_.empty()) {
    auto ev = pollEvent();
    if (!ev) return ev.error();
    if (ev->resize || ev->key == scr::Key::Mouse) continue;
    // One event can carry several codes; all are buffered in evbuf_ and handed out one per call.
    for (Code c : scr::CodesOf(*ev)) evbuf_.push_back(c);
  }
  Code k = evbuf_.front();
  evbuf_.pop_front();
  return k;
}

}  // namespace corrik

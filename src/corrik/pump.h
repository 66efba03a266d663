// The key pump: while a shell command runs, a thread of its own reads the editor's screen
// so that the command's input and a Ctrl-C interrupt come from the keyboard; keys it read
// ahead go on to the editor afterwards, so none is lost.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "duzevavad/base/result.h"
#include "duzevavad/screen/screen.h"

namespace corrik {

class KeyPump {
 public:
  // eager: read without being asked (the screen reads ahead on its own).
  KeyPump(duzevavad::screen::Screen& scr, bool eager);
  // Stops the reader and waits for it.
  ~KeyPump();
  KeyPump(const KeyPump&) = delete;
  KeyPump& operator=(const KeyPump&) = delete;

  // For a new command: a fresh interrupt signal, and the reader thread running unless
  // it still runs or the input has failed.
  void Start();
  // The command has ended: its console takes no more keys.
  void Finish();
  // Raised once when Ctrl-C is read while the command runs.
  const std::atomic<bool>& Interrupt() const { return interrupt_; }

  // The next key event for the command (resizes and mouse events skipped); none when
  // the command has finished, the input failed or no reader is left.
  std::optional<duzevavad::screen::Event> CommandKey();
  // The next event for the editor: a queued event, or the input's error (which stays
  // queued); none when the reader has ended and nothing is queued.
  std::optional<duzevavad::Result<duzevavad::screen::Event>> EditorEvent();

 private:
  void read();
  // Waits, counted as a consumer, until the queue or the reader changes.
  void await(std::unique_lock<std::mutex>& lock);

  duzevavad::screen::Screen& scr_;
  const bool eager_;
  std::mutex mu_;
  std::condition_variable cond_;
  std::deque<duzevavad::Result<duzevavad::screen::Event>> events_;
  std::thread thread_;
  bool running_ = false;
  bool stop_ = false;
  bool done_ = false;
  int wanting_ = 0;
  std::atomic<bool> interrupt_{false};
  bool raised_ = false;
};

}  // namespace corrik

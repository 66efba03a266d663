// A process starter for tests: it finds programs in a fixed set of shell paths, records
// every Cmd it is asked to start, and "runs" each as a fake that writes a fixed text to a
// pumped output and ends with the next exit code of a list.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "duzevavad/hollin/process.h"

namespace korvane::shell::testing {

class FakeProcess final : public duzevavad::hollin::Process, public duzevavad::hollin::ExitDetail {
 public:
  // interrupts and kills count the requests; they must outlive the fake. A fake that
  // blocks runs until it is killed, or interrupted unless it ignores that.
  FakeProcess(const duzevavad::hollin::Cmd& cmd, int code, std::string output, bool blocks, bool ignoresInterrupt,
              bool interrupted, std::atomic<int>& interrupts, std::atomic<int>& kills)
      : cmd_(cmd), code_(code), output_(std::move(output)), blocks_(blocks), ignoresInterrupt_(ignoresInterrupt),
        interrupted_(interrupted), interrupts_(interrupts), kills_(kills) {}

  // Records the request; a blocking fake ends with the code 130, as after SIGINT.
  duzevavad::Result<void> Interrupt() override {
    std::lock_guard<std::mutex> lock(mu_);
    ++interrupts_;
    if (!ignoresInterrupt_) stop(130);
    return {};
  }
  duzevavad::Result<void> Kill() override {
    std::lock_guard<std::mutex> lock(mu_);
    ++kills_;
    stop(137);
    return {};
  }
  // Writes the output to a pumped Stdout, then (when it blocks) waits for Interrupt or
  // Kill. Returns the low eight bits of the code.
  duzevavad::Result<int> Wait() override {
    if (cmd_.Stdout.kind() == duzevavad::hollin::OutStream::Kind::Pump && !output_.empty()) {
      if (auto w = cmd_.Stdout.writer()->Write(output_); !w) return w.error();
    }
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [&] { return !blocks_; });
    return code_ & 0xff;
  }
  int ExitCode() const override { return code_; }
  bool Interrupted() const override { return interrupted_; }

 private:
  void stop(int code) {
    if (!blocks_) return;
    blocks_ = false;
    code_ = code;
    cv_.notify_all();
  }

  duzevavad::hollin::Cmd cmd_;
  int code_;
  std::string output_;
  bool blocks_;
  bool ignoresInterrupt_;
  bool interrupted_;
  std::atomic<int>& interrupts_;
  std::atomic<int>& kills_;
  std::mutex mu_;
  std::condition_variable cv_;
};

class FakeProcesses final : public duzevavad::hollin::Processes {
 public:
  std::set<std::string> programs;  // shell paths of the programs there are
  std::deque<int> exitCodes;  // the codes of the next programs, in order; 0 when empty
  std::string output;  // what each program writes to a pumped standard output
  bool blocks = false;  // programs run until they are interrupted or killed
  bool ignoresInterrupt = false;  // blocking programs live on after Interrupt
  bool interrupted = false;  // ExitDetail::Interrupted of every program
  std::optional<duzevavad::Error> startError;  // Start fails with this
  std::vector<duzevavad::hollin::Cmd> started;  // every Cmd given to Start, in order
  std::vector<std::vector<std::string>> lookups;  // the directories of every LookPath
  std::atomic<int> interrupts{0};  // Interrupt requests to any program
  std::atomic<int> kills{0};  // Kill requests to any program

  duzevavad::Result<std::string> LookPath(std::string_view name, const std::vector<std::string>& dirs) override {
    lookups.push_back(dirs);
    return duzevavad::hollin::FindProgram(name, dirs, {""},
                                          [&](const std::string& p) { return programs.count(p) > 0; });
  }

  duzevavad::Result<std::unique_ptr<duzevavad::hollin::Process>> Start(const duzevavad::hollin::Cmd& cmd) override {
    started.push_back(cmd);
    if (startError) return *startError;
    int code = 0;
    if (!exitCodes.empty()) {
      code = exitCodes.front();
      exitCodes.pop_front();
    }
    return std::unique_ptr<duzevavad::hollin::Process>(
        std::make_unique<FakeProcess>(cmd, code, output, blocks, ignoresInterrupt, interrupted, interrupts, kills));
  }
};

}  // namespace korvane::shell::testing

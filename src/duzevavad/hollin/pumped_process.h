// What the host backends' processes share: the helper threads that pump in-memory
// streams through pipes, the first error one of them met, and the end of the process
// kept for later calls of Wait.
#pragma once

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "duzevavad/hollin/process.h"

namespace duzevavad::hollin {

class PumpedProcess : public Process, public ExitDetail {
 public:
  int ExitCode() const override { return code_; }
  bool Interrupted() const override { return false; }

 protected:
  // Joins the pumps and keeps the result of Wait; a pump's error replaces a good end.
  Result<int> finish(Result<int> result) {
    for (std::thread& t : pumps_) t.join();
    pumps_.clear();
    if (result && pumpError_) result = *pumpError_;
    result_ = result;
    return result;
  }

  // Keeps the first error a pump met.
  void notePumpError(const Error& e) {
    std::lock_guard<std::mutex> lock(pumpMu_);
    if (!pumpError_) pumpError_ = e;
  }

  int code_ = -1;  // the full exit code; -1 until known
  std::optional<Result<int>> result_;
  std::vector<std::thread> pumps_;
  std::mutex writeMu_;  // one Writer call at a time: the two writers may share a stream

 private:
  std::mutex pumpMu_;
  std::optional<Error> pumpError_;
};

}  // namespace duzevavad::hollin

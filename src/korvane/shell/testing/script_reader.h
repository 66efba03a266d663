// A line source that gives a fixed list of lines, then the end of input, and records
// the prompts it was asked with.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "korvane/shell/shell.h"

namespace korvane::shell::testing {

class ScriptReader final : public LineReader {
 public:
  explicit ScriptReader(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {}

  duzevavad::Result<std::string> ReadLine(std::string_view prompt) override {
    prompts.emplace_back(prompt);
    if (lines_.empty()) return duzevavad::Error(duzevavad::ErrEndOfInput);
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
  }

  std::vector<std::string> prompts;

 private:
  std::deque<std::string> lines_;
};

}  // namespace korvane::shell::testing

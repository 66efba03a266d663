// Cutting bytes that arrive a piece at a time (a file being read) into lines.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace duzevavad::text {

// Cuts bytes handed over a piece at a time into lines at line feeds: each line (without
// its line feed) is handed on as soon as its line feed arrives, however the pieces cut
// it; what follows the last line feed waits for the next piece.
class LineSplitter {
 public:
  // Calls line(bytes) for every line the piece ends.
  template <class F>
  void Feed(std::string_view piece, F&& line) {
    while (!piece.empty()) {
      const size_t nl = piece.find('\n');
      if (nl == std::string_view::npos) {
        rest_.append(piece);
        return;
      }
      if (rest_.empty()) {
        line(piece.substr(0, nl));
      } else {
        rest_.append(piece.substr(0, nl));
        line(std::string_view(rest_));
        rest_.clear();
      }
      piece.remove_prefix(nl + 1);
    }
  }
  // The bytes after the last line feed so far: at the end, a last line that has none.
  const std::string& Rest() const { return rest_; }

 private:
  std::string rest_;
};

}  // namespace duzevavad::text

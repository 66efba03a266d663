// The cost of drawing: bytes written and time of a full repaint of a 300x100 frame and of
// a one-cell change, for the terminal screen and the VT screen, over terminals that only
// count what they are given.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "duzevavad/term/term_screen.h"
#include "korvane/vtscreen/vtscreen.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace screen = duzevavad::screen;

struct Counts {
  size_t writes = 0;
  size_t bytes = 0;
};

class CountingTty final : public duzevavad::term::Tty {
 public:
  explicit CountingTty(Counts& c) : c_(c) {}
  duzevavad::Result<size_t> ReadTimeout(char*, size_t, int) override { return size_t{0}; }
  bool WaitResized(int) override { return false; }
  duzevavad::Result<void> Restore() override { return {}; }
  duzevavad::Result<screen::Dims> Size() override { return screen::Dims{300, 100}; }
  duzevavad::Result<void> Write(std::string_view b) override {
    ++c_.writes;
    c_.bytes += b.size();
    return {};
  }
  void SetRestoreText(std::string_view) override {}

 private:
  Counts& c_;
};

class CountingWriter final : public duzevavad::Writer {
 public:
  explicit CountingWriter(Counts& c) : c_(c) {}
  duzevavad::Result<void> Write(std::string_view b) override {
    ++c_.writes;
    c_.bytes += b.size();
    return {};
  }

 private:
  Counts& c_;
};

// A frame of text in all sixteen colours, shifted by k so that each frame differs.
void draw(screen::Screen& s, int k) {
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 300; ++x) {
      s.SetCell(x, y, {'a' + (x + y + k) % 26, static_cast<screen::Color>((x / 7 + k) % 16), static_cast<screen::Color>(y % 8)});
    }
  }
}

void measure(const char* name, screen::Screen& s, Counts& c, std::function<void()> sync, int n) {
  double full = 0, one = 0;
  size_t fullBytes = 0, oneBytes = 0;
  for (int i = 0; i < n; ++i) {
    draw(s, i);
    sync();
    size_t before = c.bytes;
    auto t = Clock::now();
    (void)s.Flush();
    full += std::chrono::duration<double, std::micro>(Clock::now() - t).count();
    fullBytes = c.bytes - before;
    s.SetCell(i % 300, i % 100, {'#', 14, 1});
    before = c.bytes;
    t = Clock::now();
    (void)s.Flush();
    one += std::chrono::duration<double, std::micro>(Clock::now() - t).count();
    oneBytes = c.bytes - before;
  }
  std::printf("%s full repaint 300x100: %zu bytes, %.1f us\n", name, fullBytes, full / n);
  std::printf("%s one-cell change:      %zu bytes, %.2f us\n", name, oneBytes, one / n);
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 200;
  Counts termCounts;
  auto term = duzevavad::term::Screen::New(std::make_unique<CountingTty>(termCounts), duzevavad::term::ANSI(), {});
  if (!term) return 1;
  measure("term", **term, termCounts, [&] { (*term)->Sync(); }, n);

  Counts vtCounts;
  CountingWriter out(vtCounts);
  duzevavad::StringReader none("");
  duzevavad::BufferedReader in(none);
  korvane::vtscreen::Screen vt(in, out, [] { return std::optional<screen::Dims>(screen::Dims{300, 100}); }, nullptr);
  if (!vt.Start()) return 1;
  // The VT screen has no Sync: a changed frame stands for a full repaint.
  measure("vt  ", vt, vtCounts, [] {}, n);
  return (*term)->Close() ? 0 : 1;
}

// The vi editor on a big text: loads a generated text of a million lines (about 60 MB)
// and replays a scripted mix of keystrokes (motions, jumps, scrolling, x, dd, p, yank,
// inserts, changes, u, Ctrl-R and .) against the in-memory screen, drawing before every
// key as the editor does at a terminal. Prints the cost per keystroke and the size of
// the text; run.sh adds the peak memory.  Usage: vi_bench [lines] [keystrokes]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "corrik/editor.h"
#include "duzevavad/screen/testing/mem_screen.h"

namespace {

namespace scr = duzevavad::screen;
using Clock = std::chrono::steady_clock;

constexpr duzevavad::ErrorKind ErrNoFiles{"no files in the benchmark"};

class NoFiles final : public corrik::Files {
 public:
  duzevavad::Result<std::string> ReadFile(std::string_view) override { return duzevavad::Error(ErrNoFiles); }
  duzevavad::Result<corrik::FileInfo> Stat(std::string_view) override { return duzevavad::Error(ErrNoFiles); }
  duzevavad::Result<std::string> WriteFile(std::string_view, std::string_view) override {
    return duzevavad::Error(ErrNoFiles);
  }
};

// A small deterministic generator, so every run replays the same script.
struct Random {
  uint64_t s = 88172645463325252ull;
  uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
};

const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"};

// Lines of about 60 characters: a number and words, some indented.
std::u32string makeLine(Random& r, size_t i) {
  std::string s = (i % 7 == 0 ? "    " : "") + std::to_string(i);
  while (s.size() < 55) {
    s += ' ';
    s += kWords[r.below(10)];
  }
  return std::u32string(s.begin(), s.end());
}

scr::Event rune(char32_t c) { return scr::Event{scr::Key::Rune, static_cast<int32_t>(c)}; }
scr::Event ctrl(char c) { return scr::Event{scr::Key::Rune, c, scr::kModCtrl}; }
scr::Event esc() { return scr::Event{scr::Key::Escape}; }

void typeText(std::vector<scr::Event>& out, std::string_view s) {
  for (char c : s) out.push_back(rune(static_cast<unsigned char>(c)));
}

// The script: commands drawn at random with weights that resemble editing, until the
// number of keystrokes is reached.
std::vector<scr::Event> script(size_t keys, size_t lines) {
  Random r;
  std::vector<scr::Event> out;
  while (out.size() < keys) {
    switch (r.below(24)) {
      case 0: typeText(out, "j"); break;
      case 1: typeText(out, "k"); break;
      case 2: typeText(out, "w"); break;
      case 3: typeText(out, "b"); break;
      case 4: typeText(out, "e$0"); break;
      case 5: typeText(out, "5j3k"); break;
      case 6: out.push_back(ctrl(r.below(2) ? 'f' : 'd')); break;
      case 7: out.push_back(ctrl(r.below(2) ? 'b' : 'u')); break;
      case 8: typeText(out, std::to_string(1 + r.below(lines)) + "G"); break;
      case 9: typeText(out, r.below(2) ? "G" : "gg"); break;
      case 10: typeText(out, "fa;"); break;
      case 11: typeText(out, "x"); break;
      case 12: typeText(out, "3x"); break;
      case 13: typeText(out, "dd"); break;
      case 14: typeText(out, "p"); break;
      case 15: typeText(out, "yyP"); break;
      case 16:
        typeText(out, "ihello world");
        out.push_back(esc());
        break;
      case 17:
        typeText(out, "onew line of text");
        out.push_back(esc());
        break;
      case 18:
        typeText(out, "cwchanged");
        out.push_back(esc());
        break;
      case 19: typeText(out, "u"); break;
      case 20: out.push_back(ctrl('r')); break;
      case 21: typeText(out, "."); break;
      case 22: typeText(out, "dw"); break;
      default: typeText(out, "J"); break;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
  const size_t keys = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
  Random r;
  std::vector<corrik::Line> text;
  text.reserve(lines);
  size_t bytes = 0;
  for (size_t i = 0; i < lines; ++i) {
    std::u32string l = makeLine(r, i);
    bytes += l.size() + 1;
    text.emplace_back(l);
  }
  scr::testing::MemScreen screen(80, 24);
  NoFiles files;
  auto editor = corrik::Editor::New(screen, files, nullptr);
  auto loadStart = Clock::now();
  editor->Install(std::move(text));
  double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();

  std::vector<scr::Event> events = script(keys, lines);
  for (const auto& ev : events) screen.Push(ev);
  auto start = Clock::now();
  auto result = editor->Run();
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (result || !result.error().Is(duzevavad::ErrEndOfInput)) {
    std::fprintf(stderr, "vi_bench: the editor stopped before the script ended\n");
    return 1;
  }
  std::printf("file_bytes %zu\n", bytes);
  std::printf("lines_after %zu\n", editor->Text().Size());
  std::printf("install_ms %.1f\n", loadMs);
  std::printf("keystrokes %zu\n", events.size());
  std::printf("total_ms %.1f\n", ms);
  std::printf("us_per_key %.2f\n", events.empty() ? 0.0 : ms * 1000 / static_cast<double>(events.size()));
  return 0;
}

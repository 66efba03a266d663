// The vi editor on a big text: loads a generated text of a million lines (about 60 MB)
// and, in mode keys, replays a scripted mix of keystrokes (motions, jumps, scrolling, x,
// dd, p, yank, inserts, changes, u, Ctrl-R and .) against the in-memory screen, drawing
// before every key as the editor does at a terminal; prints the cost per keystroke and
// the size of the text. The other modes time one command typed at the editor: subst
// runs :%s/foo/bar/g (about half the lines hold foo; in subst-few one line in a hundred),
// search-none searches for a word no line holds, search-last for one only the last line
// holds. With a file name the text
// is also written there, so run.sh can time sed and grep on the same bytes; run.sh adds
// the peak memory.
// Usage: vi_bench [keys|subst|subst-few|search-none|search-last] [lines] [keystrokes] [file]
#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// Lines of about 60 characters: a number and words, some indented; with foo, about one
// word in fifteen is foo.
std::string makeLine(Random& r, size_t i, bool foo) {
  std::string s = (i % 7 == 0 ? "    " : "") + std::to_string(i);
  while (s.size() < 55) {
    s += ' ';
    s += foo && r.below(15) == 0 ? "foo" : kWords[r.below(10)];
  }
  return s;
}

// Bytes the heap holds in use, where the C library tells (-1 elsewhere).
long long heapInUse() {
#if defined(__GLIBC__)
  struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + m.hblkhd);
#else
  return -1;
#endif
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
  const std::string mode = argc > 1 ? argv[1] : "keys";
  const size_t lines = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
  const size_t keys = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 100000;
  const char* file = argc > 4 ? argv[4] : nullptr;
  const bool subst = mode == "subst" || mode == "subst-few";
  if (mode != "keys" && !subst && mode != "search-none" && mode != "search-last") {
    std::fprintf(stderr, "vi_bench: unknown mode %s\n", mode.c_str());
    return 2;
  }
  Random r;
  std::vector<corrik::Line> text;
  text.reserve(lines);
  size_t bytes = 0, withFoo = 0;
  std::ofstream out;
  if (file) out.open(file, std::ios::binary);
  for (size_t i = 0; i < lines; ++i) {
    std::string l = makeLine(r, i, mode == "subst");
    if (mode == "search-last" && i + 1 == lines) l += " xyzzy";
    if (mode == "subst-few" && i % 100 == 0) l += " foo";
    withFoo += l.find("foo") != std::string::npos;
    bytes += l.size() + 1;
    if (file) out << l << '\n';
    text.emplace_back(std::u32string(l.begin(), l.end()));
  }
  if (file) {
    out.close();
    if (!out) {
      std::fprintf(stderr, "vi_bench: cannot write %s\n", file);
      return 1;
    }
  }
  scr::testing::MemScreen screen(80, 24);
  NoFiles files;
  auto editor = corrik::Editor::New(screen, files, nullptr);
  auto loadStart = Clock::now();
  editor->Install(std::move(text));
  double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();

  std::vector<scr::Event> events;
  if (mode == "keys") {
    events = script(keys, lines);
  } else {
    typeText(events, subst ? ":%s/foo/bar/g" : mode == "search-none" ? "/qqq" : "/xyzzy");
    events.push_back(scr::Event{scr::Key::Enter});
  }
  for (const auto& ev : events) screen.Push(ev);
  const long long heapBefore = heapInUse();
  auto start = Clock::now();
  std::clock_t cpuStart = std::clock();
  auto result = editor->Run();
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  if (result || !result.error().Is(duzevavad::ErrEndOfInput)) {
    std::fprintf(stderr, "vi_bench: the editor stopped before the script ended\n");
    return 1;
  }
  std::printf("file_bytes %zu\n", bytes);
  std::printf("lines_after %zu\n", editor->Text().Size());
  std::printf("install_ms %.1f\n", loadMs);
  if (mode == "keys") {
    std::printf("keystrokes %zu\n", events.size());
    std::printf("total_ms %.1f\n", ms);
    std::printf("us_per_key %.2f\n", events.empty() ? 0.0 : ms * 1000 / static_cast<double>(events.size()));
    return 0;
  }
  std::printf("lines_with_foo %zu\n", withFoo);
  std::printf("heap_added_kib %lld\n", (heapInUse() - heapBefore) / 1024);
  std::printf("command_ms %.1f\n", ms);
  std::printf("command_cpu_ms %.1f\n", cpuMs);
  std::printf("message %s\n", editor->Message().c_str());
  std::printf("cursor_line %lld\n", static_cast<long long>(editor->Cursor().line + 1));
  return 0;
}

// The menu editor on a big text: loads a generated text of a million lines (about 40 MB),
// replays about 100,000 scripted events against an 80 x 25 in-memory screen (typing,
// arrows, pages, jumps through the vertical scroll bar, selections, cut and paste, undo and
// redo), redrawing before each event as the real loop does, and prints the time per event
// and the memory held against the text's size. Linux only: memory is read from
// /proc/self/status.
//
// Run: bench/quendrix/run [lines] [events]   (builds this program in build-release with
// -DKORVANE_BENCH=ON), or directly: build-release/bench/quendrix_bench [lines] [events]
//
// With "replace" first (quendrix_bench replace [lines] [file]): writes the generated text
// to the file for a peer tool, then replaces every "alpha" by "omega" through the Replace
// dialog's keys and prints the time it took and the memory its undo step holds.
//
// The files mode, quendrix_bench files DIR [lines], writes the generated text to DIR and
// times opening it and saving it through the host adapters (the write beside the file and
// the rename included) against cat copying it on the same disk; best of three runs each.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "duzevavad/hollin/files.h"
#include "duzevavad/screen/testing/mem_screen.h"
#include "quendrix/editor.h"
#include "quendrix/host/adapters.h"

namespace {

namespace scr = duzevavad::screen;
using Clock = std::chrono::steady_clock;

// Kilobytes of the given /proc/self/status field (VmRSS, VmHWM).
long statusKB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == std::string(field) + ":") {
      in >> value;
      return value;
    }
    in.ignore(1 << 12, '\n');
  }
  return -1;
}

std::string generate(int lines) {
  static const char* words[] = {"alpha", "beta", "gamma", "delta", "value", "return", "index", "count",
                                "the", "of", "and", "buffer", "line", "edit", "\xc3\xa9t\xc3\xa9", "x"};
  std::mt19937 rng(1);
  std::string text;
  text.reserve(static_cast<size_t>(lines) * 42);
  for (int i = 0; i < lines; ++i) {
    int n = 2 + static_cast<int>(rng() % 10);
    if (i % 7 == 0) text += "    ";
    for (int w = 0; w < n; ++w) {
      if (w) text += ' ';
      text += words[rng() % 16];
    }
    if (i + 1 < lines) text += '\n';
  }
  return text;
}

scr::Event key(scr::Key k, scr::Mod mod = 0) {
  scr::Event ev;
  ev.key = k;
  ev.mod = mod;
  return ev;
}

scr::Event rune(char32_t r, scr::Mod mod = 0) {
  scr::Event ev = key(scr::Key::Rune, mod);
  ev.rune = static_cast<int32_t>(r);
  return ev;
}

scr::Event mouse(scr::MouseKind kind, int x, int y) {
  scr::Event ev = key(scr::Key::Mouse);
  ev.mouse = kind;
  ev.x = x;
  ev.y = y;
  return ev;
}

// The event script: rounds of a jump, some moves, typing with corrections, a line split
// and joined, a selection cut and pasted elsewhere, a word copied to a line's end, and undo
// and redo. The rounds keep lines at their usual lengths: joins that pile copies of a line
// onto one line would measure the cost of copying megabyte lines instead.
std::vector<scr::Event> script(int events) {
  std::mt19937 rng(2);
  std::vector<scr::Event> evs;
  while (static_cast<int>(evs.size()) < events) {
    // A jump: to the start of the text, whose thumb stands on the first track row, then
    // the thumb dragged to a random row of the track (rows 3-21).
    evs.push_back(key(scr::Key::Home, scr::kModCtrl));
    evs.push_back(mouse(scr::MouseKind::Press, 79, 3));
    int row = 3 + static_cast<int>(rng() % 19);
    evs.push_back(mouse(scr::MouseKind::Drag, 79, row));
    evs.push_back(mouse(scr::MouseKind::Release, 79, row));
    for (int i = 0; i < 10; ++i) {
      static const scr::Event moves[] = {
          key(scr::Key::Down), key(scr::Key::Down),  key(scr::Key::Right),
          key(scr::Key::Up),   key(scr::Key::End),   key(scr::Key::Home),
          key(scr::Key::PgDn), key(scr::Key::Left),  key(scr::Key::Right, scr::kModCtrl),
          key(scr::Key::Left, scr::kModCtrl), key(scr::Key::Down, scr::kModCtrl), key(scr::Key::PgUp)};
      evs.push_back(moves[rng() % std::size(moves)]);
    }
    for (int i = 0; i < 12; ++i) evs.push_back(rune(U'a' + rng() % 26));
    evs.push_back(key(scr::Key::Backspace));
    evs.push_back(key(scr::Key::Backspace));
    // A line split and joined again (Delete at a line's end joins the next line).
    evs.push_back(key(scr::Key::Enter));
    evs.push_back(key(scr::Key::Up));
    evs.push_back(key(scr::Key::End));
    evs.push_back(key(scr::Key::Delete));
    for (int i = 0; i < 3; ++i) evs.push_back(key(scr::Key::Down, scr::kModShift));
    evs.push_back(rune(U'x', scr::kModCtrl));
    evs.push_back(key(scr::Key::PgDn));
    evs.push_back(rune(U'v', scr::kModCtrl));
    evs.push_back(key(scr::Key::Right, scr::kModShift | scr::kModCtrl));
    evs.push_back(rune(U'c', scr::kModCtrl));
    evs.push_back(key(scr::Key::End));
    evs.push_back(rune(U'v', scr::kModCtrl));
    evs.push_back(rune(U'z', scr::kModCtrl));
    evs.push_back(rune(U'z', scr::kModCtrl));
    evs.push_back(rune(U'y', scr::kModCtrl));
  }
  evs.resize(static_cast<size_t>(events));
  return evs;
}

}  // namespace

// Replace All of one word over the whole text, through the keys of the Replace dialog.
int replaceAll(int lines, const char* file) {
  scr::testing::MemScreen screen(80, 25);
  quendrix::Editor ed(screen, nullptr, {});
  size_t fileBytes;
  {
    std::string text = generate(lines);
    fileBytes = text.size();
    std::ofstream out(file, std::ios::binary);
    out << text << '\n';
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file);
      return 1;
    }
    ed.SetText(text);
  }
  long before = statusKB("VmRSS");
  screen.Push(rune(U'h', scr::kModCtrl));
  for (char32_t c : std::u32string(U"alpha")) screen.Push(rune(c));
  screen.Push(key(scr::Key::Tab));
  for (char32_t c : std::u32string(U"omega")) screen.Push(rune(c));
  screen.Push(rune(U'a', scr::kModAlt));
  screen.Push(key(scr::Key::Enter));  // the "Change complete" box
  auto t0 = Clock::now();
  if (!ed.Run()) {
    std::fprintf(stderr, "the editor failed\n");
    return 1;
  }
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  long after = statusKB("VmRSS");
  std::string text = ed.Text();
  bool done = ed.Modified() && text.find("alpha") == std::string::npos && text.find("omega") != std::string::npos;
  ed.Undo();
  bool undone = ed.Text().find("omega") == std::string::npos;
  std::printf("text: %d lines, %.1f MB\n", lines, static_cast<double>(fileBytes) / 1e6);
  std::printf("replace all: %.0f ms; every alpha replaced: %s; one undo step takes it back: %s\n", ms,
              done ? "yes" : "NO", undone ? "yes" : "NO");
  std::printf("memory added by the replacement and its undo step: %.1f MB\n",
              static_cast<double>(after - before) / 1000);
  std::printf("replace_ms %.1f\n", ms);
  return done && undone ? 0 : 1;
}

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

int filesMode(const std::string& where, int lines) {
  const std::string dir = std::filesystem::absolute(where).string();
  const std::string in = dir + "/quendrix_bench_in.txt", out = dir + "/quendrix_bench_out.txt";
  std::string text = generate(lines) + "\n";
  {
    std::ofstream f(in, std::ios::binary);
    f << text;
  }
  const std::string cat = "cat '" + in + "' > '" + out + "'";
  // GNU cat copies a file to a file inside the kernel; through a pipe the bytes pass
  // through programs, as they must through an editor.
  const std::string catPipe = "cat '" + in + "' | cat > '" + out + "'";
  double catMs = 1e9, catPipeMs = 1e9, openMs = 1e9, saveMs = 1e9;
  auto os = duzevavad::hollin::OSFiles();
  quendrix::host::EditFiles files(*os);
  for (int round = 0; round < 3; ++round) {
    auto t = Clock::now();
    if (std::system(cat.c_str()) != 0) return 1;
    catMs = std::min(catMs, msSince(t));
    t = Clock::now();
    if (std::system(catPipe.c_str()) != 0) return 1;
    catPipeMs = std::min(catPipeMs, msSince(t));

    // The lines freed by the last round are merged back now, not inside the next timing:
    // a real editor opens its file in a fresh process.
    malloc_trim(0);
    scr::testing::MemScreen screen(80, 25);
    quendrix::Editor ed(screen, &files, {});
    t = Clock::now();
    if (!ed.Open(in) || ed.FileFormat().fresh) {
      std::fprintf(stderr, "%s was not opened\n", in.c_str());
      return 1;
    }
    openMs = std::min(openMs, msSince(t));
    // The save must make the file anew.
    std::remove(in.c_str());
    screen.Push(rune(U's', scr::kModCtrl));
    t = Clock::now();
    if (!ed.Run() || ed.Modified()) return 1;
    saveMs = std::min(saveMs, msSince(t));
    std::ifstream back(in, std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
    if (saved != text) {
      std::fprintf(stderr, "the saved file differs from the original\n");
      return 1;
    }
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::printf("text: %d lines, %.1f MB\n", lines, static_cast<double>(text.size()) / 1e6);
  std::printf("cat to the same disk: %.0f ms; cat | cat: %.0f ms\n", catMs, catPipeMs);
  std::printf("open: %.0f ms, save: %.0f ms; open and save: %.2f x cat (goal: within 2), %.2f x cat | cat\n", openMs,
              saveMs, (openMs + saveMs) / catMs, (openMs + saveMs) / catPipeMs);
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "files") return filesMode(argv[2], argc > 3 ? std::atoi(argv[3]) : 1000000);
  if (argc > 1 && std::string(argv[1]) == "replace")
    return replaceAll(argc > 2 ? std::atoi(argv[2]) : 1000000, argc > 3 ? argv[3] : "quendrix_bench.txt");
  int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
  int events = argc > 2 ? std::atoi(argv[2]) : 100000;
  long base = statusKB("VmRSS");

  scr::testing::MemScreen screen(80, 25);
  quendrix::Editor ed(screen, nullptr, {});
  size_t fileBytes;
  auto t0 = Clock::now();
  {
    std::string text = generate(lines);
    fileBytes = text.size();
    ed.SetText(text);
  }
  double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  long loaded = statusKB("VmRSS");

  std::vector<scr::Event> evs = script(events);
  for (const auto& ev : evs) screen.Push(ev);
  auto t1 = Clock::now();
  if (!ed.Run()) {
    std::fprintf(stderr, "the editor failed\n");
    return 1;
  }
  double runUs = std::chrono::duration<double, std::micro>(Clock::now() - t1).count();
  long after = statusKB("VmRSS");
  long peak = statusKB("VmHWM");
  double mb = static_cast<double>(fileBytes) / 1e6;

  std::printf("text: %d lines, %.1f MB; loaded in %.0f ms\n", lines, mb, loadMs);
  std::printf("events: %d in %.0f ms: %.1f us per event (goal: under 1000)\n", events, runUs / 1000,
              runUs / events);
  std::printf("memory held by the editor after loading: %.1f MB (%.2f x the text)\n",
              static_cast<double>(loaded - base) / 1000, static_cast<double>(loaded - base) * 1000 / fileBytes);
  std::printf("after the events, with the undo history: %.1f MB (%.2f x the text; goal: within 4)\n",
              static_cast<double>(after - base) / 1000, static_cast<double>(after - base) * 1000 / fileBytes);
  std::printf("peak of the process, the generated text included: %.1f MB (%.2f x the text)\n",
              static_cast<double>(peak) / 1000, static_cast<double>(peak) * 1000 / fileBytes);
  std::printf("text now: %s\n", ed.Modified() ? "modified" : "unmodified");
  return 0;
}

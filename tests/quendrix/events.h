// Test helpers: key sequences written as text ("ab<S-Right><C-k>1<Enter>") turned into
// screen events, and an editor over an in-memory screen that runs them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/utf8.h"
#include "duzevavad/screen/testing/mem_screen.h"
#include "quendrix/editor.h"

namespace quendrix::testing {

namespace scr = duzevavad::screen;

// Plain characters are typed; "<...>" names a key with optional modifier prefixes S-, C-
// and A- (Shift, Ctrl, Alt): Enter Tab BS Esc Up Down Left Right Home End PgUp PgDn Ins
// Del F1 F3 F10 AltTap, or a single character ("<C-a>", "<lt>" for "<").
inline std::vector<scr::Event> Keys(std::string_view text) {
  static const struct {
    std::string_view name;
    scr::Key key;
  } kNames[] = {{"Enter", scr::Key::Enter}, {"Tab", scr::Key::Tab},     {"BS", scr::Key::Backspace},
                {"Esc", scr::Key::Escape},  {"Up", scr::Key::Up},       {"Down", scr::Key::Down},
                {"Left", scr::Key::Left},   {"Right", scr::Key::Right}, {"Home", scr::Key::Home},
                {"End", scr::Key::End},     {"PgUp", scr::Key::PgUp},   {"PgDn", scr::Key::PgDn},
                {"Ins", scr::Key::Insert},  {"Del", scr::Key::Delete},  {"F1", scr::Key::F1},
                {"F3", scr::Key::F3},       {"F10", scr::Key::F10},     {"AltTap", scr::Key::AltTap}};
  std::vector<scr::Event> out;
  while (!text.empty()) {
    scr::Event ev;
    if (text[0] != '<') {
      auto d = duzevavad::utf8::Decode(text);
      text.remove_prefix(d.size);
      ev.key = scr::Key::Rune;
      ev.rune = static_cast<int32_t>(d.rune);
      out.push_back(ev);
      continue;
    }
    size_t end = text.find('>', 1);
    std::string_view name = text.substr(1, end - 1);
    text.remove_prefix(end + 1);
    for (;;) {
      if (name.size() > 2 && name.substr(0, 2) == "S-") ev.mod |= scr::kModShift;
      else if (name.size() > 2 && name.substr(0, 2) == "C-") ev.mod |= scr::kModCtrl;
      else if (name.size() > 2 && name.substr(0, 2) == "A-") ev.mod |= scr::kModAlt;
      else break;
      name.remove_prefix(2);
    }
    if (name == "lt") name = "<";
    ev.key = scr::Key::Rune;
    for (const auto& n : kNames)
      if (n.name == name) ev.key = n.key;
    if (ev.key == scr::Key::Rune) ev.rune = static_cast<int32_t>(duzevavad::utf8::Decode(name).rune);
    out.push_back(ev);
  }
  return out;
}

inline scr::Event Mouse(scr::MouseKind kind, int x, int y, scr::Mod mod = 0) {
  scr::Event ev;
  ev.key = scr::Key::Mouse;
  ev.mouse = kind;
  ev.x = x;
  ev.y = y;
  ev.mod = mod;
  return ev;
}

// An editor on an 80 x 25 in-memory screen (or the size given), with the file store
// given if any.
struct Rig {
  explicit Rig(std::string_view text, Options opts = {}, int cols = 80, int rows = 25, Files* files = nullptr)
      : scr(cols, rows), ed(scr, files, opts) {
    ed.SetText(text);
  }
  // Queues the events and runs the editor until they are used up; true when Run ended
  // without an error.
  bool Do(std::string_view keys) { return Do(Keys(keys)); }
  bool Do(const std::vector<scr::Event>& evs) {
    for (const auto& ev : evs) scr.Push(ev);
    return static_cast<bool>(ed.Run());
  }
  // Screen row y of the last flushed frame.
  std::string Row(int y) {
    std::string dump = scr.Dump();
    size_t at = 0;
    for (int i = 0; i < y; ++i) at = dump.find('\n', at) + 1;
    return dump.substr(at, dump.find('\n', at) - at);
  }
  scr::testing::MemScreen scr;
  Editor ed;
};

}  // namespace quendrix::testing

namespace quendrix {

// Runs one of the editor's dialogs outside its menus and gives back what it chose.
struct EditorProbe {
  static std::string FileDialog(Editor& ed, bool open) {
    std::string got = ed.fileDialog(open);
    ed.nestedErr_.reset();  // the end of the queued events
    return got;
  }
  static std::string FileDir(const Editor& ed) { return ed.file_.dir; }
  static std::string FileSpec(const Editor& ed) { return ed.file_.spec; }
  static void SetFileName(Editor& ed, std::string name) { ed.file_.name = std::move(name); }
};

namespace testing {

// A file store of listings only, keyed by directory, with slash names or not.
class MemFiles final : public Files {
 public:
  duzevavad::Result<std::string> Abs(std::string_view name) override {
    if (name == ".") return cwd;
    return std::string(name);
  }
  std::vector<std::string> Drives() override { return drives; }
  std::vector<FileEntry> ReadDir(std::string_view dir, duzevavad::Result<void>& err) override {
    std::string d(dir);
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    reads.push_back(d);
    auto it = listing.find(d);
    if (it == listing.end()) {
      err = duzevavad::Error(kMissing);
      return {};
    }
    err = {};
    return it->second;
  }
  duzevavad::Result<std::string> ReadFile(std::string_view) override { return duzevavad::Error(kMissing); }
  duzevavad::Result<void> WriteFile(std::string_view, std::string_view) override { return duzevavad::Error(kMissing); }
  bool SlashNames() override { return slash; }

  static constexpr duzevavad::ErrorKind kMissing{"no such file"};
  std::string cwd = "/home/u";
  std::map<std::string, std::vector<FileEntry>> listing;
  std::vector<std::string> drives;
  std::vector<std::string> reads;
  bool slash = true;
};

}  // namespace testing
}  // namespace quendrix

// The vi editor's test harness.
#include "harness.h"

#include <gtest/gtest.h>

#include "duzevavad/base/utf8.h"

namespace corrik::testing {
namespace {

using duzevavad::screen::Event;
using duzevavad::screen::Key;

// The error each NoFiles call returns.
constexpr duzevavad::ErrorKind ErrNoFiles{"no files in this test"};

}  // namespace

// Each of the three file calls fails, so an editor built by a plain Harness cannot read, stat or
// write a file.
Result<std::string> NoFiles::ReadFile(std::string_view) { return Error(ErrNoFiles); }
Result<FileInfo> NoFiles::Stat(std::string_view) { return Error(ErrNoFiles); }
Result<std::string> NoFiles::WriteFile(std::string_view, std::string_view) { return Error(ErrNoFiles); }

std::string Utf8(std::u32string_view s) {
  std::string out;
  for (char32_t r : s) duzevavad::utf8::Append(out, r);
  return out;
}

// Decodes one character at a time, dropping d.size bytes after each.
std::u32string U32(std::string_view s) {
  std::u32string out;
  while (!s.empty()) {
    auto d = duzevavad::utf8::Decode(s);
    out += d.rune;
    s.remove_prefix(d.size);
  }
  return out;
}

// Splits on each line feed; a trailing line feed yields a final empty line, so "" installs one
// empty line and "x\n" installs "x" and "".
Harness::Harness(std::string_view text, int cols, int rows) : screen(cols, rows), editor(Editor::New(screen, files, nullptr)) {
  std::vector<Line> lines;
  std::u32string all = U32(text);
  size_t from = 0;
  for (;;) {
    size_t nl = all.find(U'\n', from);
    lines.emplace_back(std::u32string_view(all).substr(from, nl == std::u32string::npos ? std::u32string::npos : nl - from));
    if (nl == std::u32string::npos) break;
    from = nl + 1;
  }
  editor->Install(std::move(lines));
}

void Harness::Keys(std::string_view keys) {
  static const struct {
    std::string_view name;
    Key key;
  } kNames[] = {{"Esc", Key::Escape}, {"CR", Key::Enter},  {"BS", Key::Backspace}, {"Tab", Key::Tab},
                {"Del", Key::Delete}, {"Ins", Key::Insert}, {"Left", Key::Left},     {"Right", Key::Right},
                {"Up", Key::Up},      {"Down", Key::Down},  {"Home", Key::Home},     {"End", Key::End},
                {"PgUp", Key::PgUp},  {"PgDn", Key::PgDn}};
  while (!keys.empty()) {
    size_t close = keys.find('>');
    // A name is read only when the text starts with "<" and some ">" comes after the next
    // character, so a lone "<" or "<>" goes in as plain characters.
    if (keys[0] == '<' && close != std::string_view::npos && close > 1) {
      std::string_view name = keys.substr(1, close - 1);
      keys.remove_prefix(close + 1);
      Event ev;
      if (name == "lt") {
        ev.key = Key::Rune;
        ev.rune = '<';
      } else if (name.size() == 3 && name.substr(0, 2) == "C-") {
        ev.key = Key::Rune;
        ev.rune = name[2];
        ev.mod = duzevavad::screen::kModCtrl;
      } else {
        bool found = false;
        for (const auto& n : kNames)
          if (n.name == name) ev.key = n.key, found = true;
        // An unknown name fails the test but still pushes an event with a default key.
        EXPECT_TRUE(found) << "unknown key <" << name << ">";
      }
      screen.Push(ev);
      continue;
    }
    auto d = duzevavad::utf8::Decode(keys);
    keys.remove_prefix(d.size);
    // Plain text is decoded as UTF-8, one rune event per character.
    screen.Push(Event{Key::Rune, static_cast<int32_t>(d.rune)});
  }
}

// True only when the editor's Run succeeds; running out of queued keys ends with ErrEndOfInput,
// and any other error fails the test.
bool Harness::Run() {
  auto r = editor->Run();
  if (r) return true;
  EXPECT_TRUE(r.error().Is(duzevavad::ErrEndOfInput)) << r.error().Text();
  return false;
}

std::string Harness::Text() const {
  std::string out;
  const LineTable& t = editor->Text();
  for (size_t i = 0; i < t.Size(); ++i) {
    if (i > 0) out += '\n';
    out += Utf8(t[i].line.Str());
  }
  return out;
}

std::string Harness::Reg(char32_t name) const {
  auto r = editor->Reg(name);
  return r ? Utf8(r->text) : "<none>";
}

bool Harness::Linewise(char32_t name) const {
  auto r = editor->Reg(name);
  return r && r->linewise;
}

// Each case gets a fresh Harness; setup changes options before any key is queued.
void RunKeyCases(const std::vector<KeyCase>& cases, void (*setup)(Options&)) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.keys);
    Harness h(c.text);
    if (setup) setup(h.editor->Opt());
    h.Keys(c.keys);
    h.Run();
    EXPECT_EQ(h.Text(), c.want);
    EXPECT_EQ(h.editor->Cursor(), c.cur);
    EXPECT_EQ(h.editor->Message(), c.msg);
  }
}

}  // namespace corrik::testing

// Reading command lines: the key table, escape sequences, UTF-8 input, the history walk
// and plain reading.
#include "korvane/lineedit/lineedit.h"

#include <utility>

#include "duzevavad/base/utf8.h"
#include "duzevavad/hollin/console.h"
#include "duzevavad/hollin/host.h"

namespace korvane::lineedit {
namespace {

using duzevavad::Error;
using duzevavad::ErrEndOfInput;
using duzevavad::Result;

// Shown under the line when Ctrl-C or Ctrl-Y abandons it: a reverse-video " Interrupt "
// on the next screen line, then a blank line before the next prompt.
constexpr std::string_view kInterruptMark = "\r\n\33" "7\33[7m Interrupt \33[m\33" "8\r\n\r\n";
// Shown after the line when Ctrl-Z ends it.
constexpr std::string_view kExitMark = "\33" "7\33[7m Exit \33[m\33" "8\r\n";

// The longest sequence after ESC [ or ESC O that the table knows; longer ones are read
// to their end and ignored.
constexpr size_t kMaxSequence = 2;

std::string encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) duzevavad::utf8::Append(out, c);
  return out;
}

bool blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

RawMode StdConsole() {
  namespace hollin = duzevavad::hollin;
  if (!hollin::IsConsole(hollin::Stream::In)) return {};
  // Without VT processing a Windows console would print the editor's sequences as text.
  if (hollin::IsConsole(hollin::Stream::Out)) (void)hollin::EnableVtOutput(hollin::Stream::Out);
  return [] { return hollin::MakeRaw(hollin::Stream::In); };
}

Editor::Editor(duzevavad::Reader& in, duzevavad::Writer& out, RawMode raw)
    : r_(in, 4096), out_(out), raw_(std::move(raw)) {}

Result<std::function<void()>> Editor::Raw() {
  if (!raw_) return std::function<void()>([] {});
  return raw_();
}

Result<std::string> Editor::ReadLine(std::string_view prompt) {
  auto line = read(prompt);
  if (line && !blank(*line) && (History.empty() || History.back() != *line)) History.push_back(*line);
  return line;
}

// A console that refuses raw mode is read plainly for this line.
Result<std::string> Editor::read(std::string_view prompt) {
  if (!raw_) return plain(prompt);
  auto restore = raw_();
  if (!restore) return plain(prompt);
  auto line = edit(prompt);
  (void)out_.Flush();
  if (*restore) (*restore)();
  return line;
}

// plain -> [prompt] bytes up to and including LF; trailing CR and LF removed.
Result<std::string> Editor::plain(std::string_view prompt) {
  if (raw_) {
    write(prompt);
    (void)out_.Flush();
  }
  std::string line;
  bool dropLF = std::exchange(afterCR_, false);
  for (;;) {
    auto got = r_.ReadLine(line);
    if (!got || !*got) return Error(ErrEndOfInput);
    // The LF of a CR LF whose CR ended the previous, edited, line.
    if (!dropLF || line != "\n") break;
    dropLF = false;
    line.clear();
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line == "\x1a") return Error(ErrCtrlZ);
  return line;
}

Result<std::string> Editor::edit(std::string_view prompt) {
  prompt_.assign(prompt);
  line_.clear();
  cursor_ = 0;
  histPos_ = History.size();
  saved_.clear();
  write(prompt);
  bool dropLF = std::exchange(afterCR_, false);
  for (;;) {
    (void)out_.Flush();
    auto got = r_.ReadByte();
    if (!got) return Error(ErrEndOfInput);
    auto byte = static_cast<unsigned char>(*got);
    if (std::exchange(dropLF, false) && byte == '\n') continue;

    Key key = Key::Ignore;
    switch (byte) {
      case 1: key = Key::ToggleInsert; break;
      case 2: key = Key::Previous; break;
      case 3: case 25: key = Key::Interrupt; break;
      case 4: key = Key::EndOfInput; break;
      case 5: key = Key::End; break;
      case 8: case 127: key = Key::Backspace; break;
      case 9: key = Key::Char; break;
      case 10: case 13: key = Key::Enter; break;
      case 11: key = Key::KillToEnd; break;
      case 12: key = Key::Refresh; break;
      case 21: key = Key::KillToStart; break;
      case 23: key = Key::KillWord; break;
      case 26: key = Key::CtrlZ; break;
      case 27: key = Key::Escape; break;
      default: key = byte >= 32 ? Key::Char : Key::Ignore; break;
    }
    if (key == Key::Escape) {
      auto k = escape();
      if (!k) return Error(ErrEndOfInput);
      key = *k;
    }

    switch (key) {
      case Key::Ignore:
      case Key::Escape:
        break;
      case Key::ToggleInsert:
        insert_ = !insert_;
        break;
      case Key::Previous:
        walkHistory(true);
        break;
      case Key::Next:
        walkHistory(false);
        break;
      case Key::Interrupt:
        write(kInterruptMark);
        return Error(ErrInterrupt);
      case Key::EndOfInput:
        if (!line_.empty()) break;
        write("\r\n");
        return Error(ErrEndOfInput);
      case Key::End:
        cursor_ = line_.size();
        redraw();
        break;
      case Key::Home:
        cursor_ = 0;
        redraw();
        break;
      case Key::Right:
        if (cursor_ == line_.size()) break;
        ++cursor_;
        redraw();
        break;
      case Key::Left:
        if (cursor_ == 0) break;
        --cursor_;
        redraw();
        break;
      case Key::Backspace:
        if (cursor_ == 0) break;
        line_.erase(--cursor_, 1);
        redraw();
        break;
      case Key::Delete:
        if (cursor_ == line_.size()) break;
        line_.erase(cursor_, 1);
        redraw();
        break;
      case Key::KillToEnd:
        line_.resize(cursor_);
        redraw();
        break;
      case Key::Refresh:
        redraw();
        break;
      case Key::KillToStart:
        line_.erase(0, cursor_);
        cursor_ = 0;
        redraw();
        break;
      case Key::KillWord: {
        size_t from = cursor_;
        while (from > 0 && line_[from - 1] == U' ') --from;
        while (from > 0 && line_[from - 1] != U' ') --from;
        line_.erase(from, cursor_ - from);
        cursor_ = from;
        redraw();
        break;
      }
      case Key::CtrlZ:
        write(kExitMark);
        return Error(ErrCtrlZ);
      case Key::Enter:
        write("\r\n");
        afterCR_ = byte == '\r';
        return encode(line_);
      case Key::Char: {
        auto c = readChar(byte);
        if (!c) return Error(ErrEndOfInput);
        insertChar(*c);
        break;
      }
    }
  }
}

// escape -> ESC ("[" | "O") {byte below 64 or above 126} final byte from "@" to "~"
// A byte other than "[" or "O" after ESC is dropped and the escape does nothing. A read
// failure is returned, and ends the line.
Result<Editor::Key> Editor::escape() {
  struct Sequence {
    std::string_view bytes;
    Key key;
  };
  static constexpr Sequence kSequences[] = {
      {"A", Key::Previous}, {"B", Key::Next},    {"C", Key::Right},  {"D", Key::Left},
      {"F", Key::End},      {"4~", Key::End},    {"8~", Key::End},   {"H", Key::Home},
      {"1~", Key::Home},    {"7~", Key::Home},   {"3~", Key::Delete},
  };
  auto intro = r_.ReadByte();
  if (!intro) return intro.error();
  if (*intro != '[' && *intro != 'O') return Key::Ignore;
  std::string seq;
  bool tooLong = false;
  for (;;) {
    auto got = r_.ReadByte();
    if (!got) return got.error();
    if (seq.size() < kMaxSequence) {
      seq.push_back(*got);
    } else {
      tooLong = true;
    }
    auto byte = static_cast<unsigned char>(*got);
    if (byte >= 64 && byte <= 126) break;
  }
  if (tooLong) return Key::Ignore;
  for (const auto& s : kSequences) {
    if (s.bytes == seq) return s.key;
  }
  return Key::Ignore;
}

// A character starting with first: a byte of 128 or more leads a UTF-8 sequence whose
// continuation bytes, as many as it announces, are read with it; a sequence that is not
// valid UTF-8 becomes the replacement character.
Result<char32_t> Editor::readChar(unsigned char first) {
  if (first < 0x80) return char32_t{first};
  size_t more = 0;
  if ((first & 0xE0) == 0xC0) {
    more = 1;
  } else if ((first & 0xF0) == 0xE0) {
    more = 2;
  } else if ((first & 0xF8) == 0xF0) {
    more = 3;
  }
  char bytes[4] = {static_cast<char>(first)};
  for (size_t i = 1; i <= more; ++i) {
    auto got = r_.ReadByte();
    if (!got) return got.error();
    bytes[i] = *got;
  }
  std::string_view seq(bytes, more + 1);
  auto d = duzevavad::utf8::Decode(seq);
  if (!d.valid || d.size != seq.size()) return duzevavad::utf8::kReplacement;
  return d.rune;
}

// At the end of the line the character is only echoed; inside it the line is redrawn.
// Overstrike replaces the character under the cursor; at the end it appends.
void Editor::insertChar(char32_t c) {
  bool atEnd = cursor_ == line_.size();
  if (!insert_ && !atEnd) {
    line_[cursor_] = c;
  } else {
    line_.insert(cursor_, 1, c);
  }
  ++cursor_;
  if (!atEnd) {
    redraw();
    return;
  }
  std::string echo;
  duzevavad::utf8::Append(echo, c);
  write(echo);
}

// Walks to the older (back) or newer entry. Leaving the position after the newest entry
// keeps the line being typed, and coming back to it restores that line. Nothing happens
// past either end.
void Editor::walkHistory(bool back) {
  if (back) {
    if (histPos_ == 0) return;
    if (histPos_ == History.size()) saved_ = line_;
    line_ = duzevavad::utf8::DecodeAll(History[--histPos_]);
  } else {
    if (histPos_ >= History.size()) return;
    ++histPos_;
    line_ = histPos_ == History.size() ? saved_ : duzevavad::utf8::DecodeAll(History[histPos_]);
  }
  cursor_ = line_.size();
  redraw();
}

// Writes the prompt and the whole line over the screen line, erases what is left of an
// older, longer line, and puts the screen cursor back at the editing cursor. Positions are
// characters: the movement assumes one screen column per character.
void Editor::redraw() {
  std::string text = "\r";
  text += prompt_;
  text += encode(line_);
  text += "\33[K";
  write(text);
  moveLeft(line_.size() - cursor_);
}

void Editor::moveLeft(size_t n) {
  if (n == 0) return;
  write("\33[" + std::to_string(n) + "D");
}

}  // namespace korvane::lineedit

// The console window's output, input and drawing.
#include "corrik/console.h"

#include <algorithm>
#include <cstring>

#include "corrik/editor.h"
#include "corrik/keys.h"
#include "corrik/pump.h"
#include "duzevavad/base/utf8.h"

namespace corrik {

namespace scr = duzevavad::screen;
using namespace keys;

namespace {
// Keeps a scrolling, terminal-like buffer of at most kMaxLines lines and the column col_ where the
// next character lands. Write decodes UTF-8, holding a cut-off trailing character in partial_, and
// feeds each code point to put. put is a small state machine over these Esc states that skips
// escape sequences and applies BS, TAB, LF and CR. draw lays the lines out bottom-up through the
// editor's cell and wrap helpers, with the text being typed appended to the last line. Read turns
// keys into typed_, echoes a finished line into the buffer and hands its bytes out of pending_.
// Every public method holds mu_; key releases it while waiting so a running command can still
// write.
enum Esc { kNone = 0, kAfterEsc, kCsi, kString, kStringEsc };
}  // namespace

// The single empty line means lines_.back() is always valid in put; '\n' pushes a line before it
// pops one, so the deque never empties.
Console::Console(Editor& e) : e_(e) { lines_.emplace_back(); }

// Returns a copy taken under the lock, so the caller reads it without holding mu_.
std::deque<std::u32string> Console::Lines() {
  std::lock_guard lock(mu_);
  return lines_;
}

duzevavad::Result<void> Console::Write(std::string_view text) {
  std::lock_guard lock(mu_);
  std::string joined;
  // Bytes held back by the previous write go in front, so a character split across two writes
  // decodes whole.
  if (!partial_.empty()) {
    joined = std::exchange(partial_, {});
    joined += text;
    text = joined;
  }
  while (!text.empty()) {
    auto d = duzevavad::utf8::Decode(text);
    if (!d.valid) {
      // A character cut off at the end that is valid so far waits for its other bytes.
      auto c = static_cast<unsigned char>(text[0]);
      // need is the sequence length implied by the lead byte; for example, text "\xE2\x82" gives
      // need 3, which is more than the 2 bytes present, and 0x82 is a continuation byte, so both
      // bytes wait in partial_.
      size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
      if (need > text.size()) {
        bool valid = true;
        for (size_t i = 1; i < text.size(); ++i) valid = valid && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (valid) {
          partial_ = text;
          break;
        }
      }
    }
    put(d.rune);
    text.remove_prefix(d.size);
  }
  // The screen is redrawn after every write, so output appears as it arrives.
  draw();
  return {};
}

void Console::put(char32_t c) {
  // Inside an escape sequence each code point is swallowed until the sequence ends.
  switch (esc_) {
    case kAfterEsc:
      // ESC [ starts a CSI sequence, ended by a byte in 0x40..0x7E; ESC P, ], ^ or _ start a
      // string ended by BEL or ESC backslash; any other character ends a two-character sequence.
      esc_ = c == '[' ? kCsi : (c == 'P' || c == ']' || c == '^' || c == '_') ? kString : kNone;
      return;
    case kCsi:
      if (c >= 0x40 && c <= 0x7E) esc_ = kNone;
      return;
    case kString:
      if (c == 7) esc_ = kNone;
      if (c == 27) esc_ = kStringEsc;
      return;
    case kStringEsc:
      // An ESC inside a string ends it only when a backslash follows; otherwise the string goes
      // on.
      esc_ = c == '\\' ? kNone : kString;
      return;
    default:
      break;
  }
  std::u32string& line = lines_.back();
  switch (c) {
    case 27:
      esc_ = kAfterEsc;
      return;
    case '\b':
      if (col_ > 0) --col_;
      return;
    case '\t':
      // The do-while writes at least one blank, so a tab at column 8 still moves to 16; from
      // column 3 it writes blanks at columns 3 to 7.
      do put(' ');
      while (col_ % 8 != 0);
      return;
    case '\n':
      lines_.emplace_back();
      // The oldest line scrolls away once the count passes kMaxLines.
      if (lines_.size() > kMaxLines) lines_.pop_front();
      col_ = 0;
      return;
    case '\r':
      // CR only rewinds the column, so the following text overwrites the line in place.
      col_ = 0;
      return;
    default:
      break;
  }
  // Any other C0 control character and DEL are dropped.
  if (c < 32 || c == 127) return;
  if (line.size() < col_) line.resize(col_, ' ');
  // After BS or CR the column lies inside the line, so the character replaces the one there
  // instead of being appended.
  if (col_ < line.size()) {
    line[col_] = c;
  } else {
    line += c;
  }
  ++col_;
}

void Console::Draw() {
  std::lock_guard lock(mu_);
  draw();
}

void Console::draw() {
  scr::Screen& s = e_.scr_;
  const scr::Dims size = s.Size();
  const int width = std::max(1, size.cols);
  // The rows of the lines from the last one up (the last with the typed text), until
  // they fill the screen.
  std::deque<std::vector<scr::Cell>> rows;
  int curX = 0, curY = 0;
  // Walks from the newest line upward and stops once the rows fill the screen, so older lines are
  // never laid out.
  for (size_t i = lines_.size(); i-- > 0 && static_cast<int>(rows.size()) < size.rows;) {
    Editor::LineCells lc;
    for (char32_t r : lines_[i]) e_.runeCells(r, false, 8, lc.cells);
    const bool last = i + 1 == lines_.size();
    if (last)
      for (char32_t r : typed_) e_.runeCells(r, false, 8, lc.cells);
    // Tabs expand at a fixed stop of 8; wrapRows is asked for the place past the end, which gives
    // the cursor's position after the typed text.
    lc.starts = {static_cast<int>(lc.cells.size())};
    Editor::Wrapped w = e_.wrapRows(lc, width, true);
    std::vector<std::vector<scr::Cell>> own(static_cast<size_t>(w.rows));
    for (size_t k = 0; k < lc.cells.size(); ++k) {
      auto& row = own[static_cast<size_t>(w.row[k])];
      // Cells can skip columns when wrapping leaves gaps, so a row is padded with blanks up to
      // each cell's column.
      if (row.size() <= static_cast<size_t>(w.col[k])) row.resize(static_cast<size_t>(w.col[k]) + 1, scr::Cell{' '});
      row[static_cast<size_t>(w.col[k])] = lc.cells[k];
    }
    if (last) {
      curX = w.col[lc.cells.size()];
      curY = w.row[lc.cells.size()];
    }
    rows.insert(rows.begin(), own.begin(), own.end());
    // Each earlier line is inserted above the rows gathered so far, which moves the cursor down by
    // that line's row count.
    if (!last) curY += w.rows;
  }
  const int shown = std::min<int>(size.rows, static_cast<int>(rows.size()));
  // Rows that do not fit are cut from the top; for example, 30 rows on a 25-row screen give from =
  // 5, and the cursor row becomes curY - 5.
  const int from = static_cast<int>(rows.size()) - shown;
  for (int y = 0; y < size.rows; ++y) {
    const std::vector<scr::Cell>* row = y < shown ? &rows[static_cast<size_t>(from + y)] : nullptr;
    for (int x = 0; x < size.cols; ++x) {
      scr::Cell c{' '};
      if (row != nullptr && static_cast<size_t>(x) < row->size()) c = (*row)[static_cast<size_t>(x)];
      s.SetCell(x, y, c);
    }
  }
  // The place past the end can fall beyond the last column, so the cursor is clamped onto the
  // screen.
  s.ShowCursor(std::min(curX, width - 1), curY - from, scr::Cursor::Underline);
  (void)s.Flush();
}

// Both paths drop the lock while waiting, so Write can run meanwhile; nullopt means input ended,
// and Read treats it as end of input.
std::optional<scr::Code> Console::key(std::unique_lock<std::mutex>& lock) {
  if (e_.pump_) {
    lock.unlock();
    auto ev = e_.pump_->CommandKey();
    lock.lock();
    if (!ev) return std::nullopt;
    auto codes = scr::CodesOf(*ev);
    // An event with no codes gives Code 0, which no branch of Read handles, so Read ignores it.
    if (codes.empty()) return Code{0};
    // Alt with a key comes as Escape and the key: the console takes the key.
    return codes.back();
  }
  lock.unlock();
  auto k = e_.rawKey();
  lock.lock();
  if (!k) return std::nullopt;
  return *k;
}

void Console::echo() {
  // The typed text joins the buffer as ordinary output and ends with a line feed, leaving col_ at
  // 0.
  for (char32_t c : typed_) put(c);
  put('\n');
  typed_.clear();
}

duzevavad::Result<size_t> Console::Read(char* buf, size_t size) {
  std::unique_lock lock(mu_);
  for (;;) {
    // Bytes left from a line longer than size are handed out first, before any new key is read.
    if (!pending_.empty()) {
      size_t n = std::min(size, pending_.size());
      std::memcpy(buf, pending_.data(), n);
      pending_.erase(0, n);
      return n;
    }
    // eof_ stays set, so every later read fails the same way.
    if (eof_) return duzevavad::Error(duzevavad::ErrEndOfInput);
    draw();
    auto k = key(lock);
    if (!k) {
      eof_ = true;
      continue;
    }
    Code c = *k;
    if (c == kEnter || c == Ctrl('j')) {
      // The line is copied before echo clears typed_.
      std::u32string line = typed_;
      echo();
      pending_ = duzevavad::utf8::EncodeAll(line) + "\n";
    } else if (c == kBackspace || c == Ctrl('h')) {
      if (!typed_.empty()) typed_.pop_back();
    } else if (c == Ctrl('c')) {
      typed_ += U"^C";
      echo();
      draw();
      return duzevavad::Error(kInterrupt);
    } else if (c == Ctrl('d') || c == Ctrl('z')) {
      // On a non-empty line Ctrl-D and Ctrl-Z are ignored.
      if (typed_.empty()) eof_ = true;
    } else if (c == Ctrl('u')) {
      typed_.clear();
    } else if (c == Ctrl('w')) {
      EraseWordBack(typed_);
    } else if (c == Ctrl('v')) {
      // Ctrl-V takes the next key literally; a key with the Ctrl flag keeps only the low five bits
      // of its base code, so base 0x61 gives 0x01.
      auto next = key(lock);
      if (!next) {
        eof_ = true;
        continue;
      }
      Code v = *next;
      if (v == kEnter) v = '\r';
      else if (v == kTab) v = '\t';
      else if (v == kBackspace) v = 127;
      else if (v == kEscape) v = 27;
      else if (v & scr::kCodeCtrl) v = (v & ~scr::kCodeCtrl) & 0x1F;
      // Special keys with codes outside the Unicode range are dropped.
      if (v >= 0 && v <= 0x10FFFF) typed_ += static_cast<char32_t>(v);
    } else if (c == kTab) {
      typed_ += '\t';
    } else if (c >= 32 && c <= 0x10FFFF && c != 127) {
      typed_ += static_cast<char32_t>(c);
    }
  }
}

void Console::WaitForEnter() {
  std::unique_lock lock(mu_);
  // The prompt starts on a line of its own unless the cursor already sits at the start of an empty
  // line.
  if (col_ != 0 || !lines_.back().empty()) put('\n');
  for (char c : std::string_view("Press ENTER or type command to continue")) put(static_cast<char32_t>(c));
  draw();
  lock.unlock();
  auto k = e_.rawKey();
  if (!k) return;
  Code c = *k;
  if (c == ' ' || c == kEnter || IsEscape(c) || c == Ctrl('c') || c == Ctrl('j')) return;
  // Any other key goes to the front of the editor's queue, so it is handled as the next command
  // key.
  e_.queue_.push_front(c);
}

}  // namespace corrik

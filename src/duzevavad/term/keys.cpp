// The key decoder of byte-stream terminals.
#include "duzevavad/term/keys.h"

#include "duzevavad/base/utf8.h"

namespace duzevavad::term {

using screen::Event;
using screen::Key;
using screen::Mod;

namespace {

Event keyEv(Key k, Mod m = 0) {
  Event ev;
  ev.key = k;
  ev.mod = m;
  return ev;
}

Event runeEv(int32_t r, Mod m = 0) {
  Event ev = keyEv(Key::Rune, m);
  ev.rune = r;
  return ev;
}

// xterm's modifier parameter m: the bits of m - 1 are Shift, Alt and Ctrl.
Mod modsOf(int m) {
  if (m < 2) return 0;
  int b = m - 1;
  Mod mod = 0;
  if (b & 1) mod |= screen::kModShift;
  if (b & 2) mod |= screen::kModAlt;
  if (b & 4) mod |= screen::kModCtrl;
  return mod;
}

// The final bytes of ESC O and ESC [ keys; 'M' (keypad Enter) only after ESC O.
Key finalKey(char c) {
  switch (c) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    case 'M': return Key::Enter;
    default: return Key::None;
  }
}

// ESC [ n ~ keys.
Key numberKey(int n) {
  switch (n) {
    case 1: case 7: return Key::Home;
    case 4: case 8: return Key::End;
    case 2: return Key::Insert;
    case 3: return Key::Delete;
    case 5: return Key::PgUp;
    case 6: return Key::PgDn;
    case 11: case 12: case 13: case 14: case 15: return static_cast<Key>(static_cast<int>(Key::F1) + n - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<Key>(static_cast<int>(Key::F6) + n - 17);
    case 23: return Key::F11;
    case 24: return Key::F12;
    default: return Key::None;
  }
}

// A decimal number of at most 7 digits, or -1.
int smallNumber(std::string_view s) {
  // More than seven digits is refused so that n * 10 stays within int; an empty field also gives
  // -1, which the callers reject.
  if (s.empty() || s.size() > 7) return -1;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Always yields one part more than there are separators, so "1;2;" gives "1", "2" and an empty
// last part.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// The length of a UTF-8 sequence that its lead byte announces, 0 for a byte that is not
// a lead byte.
size_t utf8Length(unsigned char c) {
  // C0 and C1 are excluded because they could only begin overlong two-byte forms, and F5 and above
  // would lead past U+10FFFF.
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// True when b is a valid but unfinished beginning of a UTF-8 character.
bool utf8Unfinished(std::string_view b) {
  size_t n = utf8Length(static_cast<unsigned char>(b[0]));
  // Needs a non-empty b. A run that is already long enough is not unfinished and goes to single,
  // and a byte that is not a lead byte gives false at once.
  if (n == 0 || b.size() >= n) return false;
  for (size_t i = 1; i < b.size(); ++i) {
    if ((static_cast<unsigned char>(b[i]) & 0xC0) != 0x80) return false;
  }
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
  if (b.size() >= 2) {
    unsigned char c0 = static_cast<unsigned char>(b[0]), c1 = static_cast<unsigned char>(b[1]);
    if ((c0 == 0xE0 && c1 < 0xA0) || (c0 == 0xED && c1 > 0x9F) || (c0 == 0xF0 && c1 < 0x90) || (c0 == 0xF4 && c1 > 0x8F)) return false;
  }
  return true;
}

// ESC [ < b ; x ; y M or m.
Event sgrMouse(std::string_view params, char final) {
  // Anything other than exactly three fields after the '<' yields an empty event, which Decode
  // drops.
  std::vector<std::string_view> p = split(params, ';');
  if (p.size() != 3) return {};
  int b = smallNumber(p[0]), x = smallNumber(p[1]), y = smallNumber(p[2]);
  constexpr int kMax = 1048576;
  if (b < 0 || x < 1 || y < 1 || b > kMax || x > kMax || y > kMax) return {};
  Event ev = keyEv(Key::Mouse);
  // Bits 4, 8 and 16 of the button code carry Shift, Alt and Ctrl.
  if (b & 4) ev.mod |= screen::kModShift;
  if (b & 8) ev.mod |= screen::kModAlt;
  if (b & 16) ev.mod |= screen::kModCtrl;
  // Bit 64 marks a wheel report, which only comes as 'M'. Low bit 0 chooses down, and codes with
  // bit 2 are refused. Example: "<65;10;3M" gives WheelDown at x 9, y 2.
  if (b & 64) {
    if (final != 'M' || (b & 2)) return {};
    ev.mouse = (b & 3) == 0 ? screen::MouseKind::WheelUp : screen::MouseKind::WheelDown;
  } else {
    // Only the first button is reported: 'm' is its release and bit 32 is motion while it is held.
    // Example: "<0;10;5M" is a Press at x 9, y 4 once shifted to 0-based.
    if ((b & 3) != 0) return {};
    if (final == 'm') {
      ev.mouse = screen::MouseKind::Release;
    } else if (b & 32) {
      ev.mouse = screen::MouseKind::Drag;
    } else {
      ev.mouse = screen::MouseKind::Press;
    }
  }
  ev.x = x - 1;
  ev.y = y - 1;
  return ev;
}

}  // namespace

KeyDecoder::KeyDecoder(const Terminfo& ti) {
  static constexpr std::pair<const char*, Key> kCaps[] = {
      {"kcuu1", Key::Up},    {"kcud1", Key::Down},  {"kcub1", Key::Left},    {"kcuf1", Key::Right},
      {"khome", Key::Home},  {"kend", Key::End},    {"kpp", Key::PgUp},      {"knp", Key::PgDn},
      {"kich1", Key::Insert}, {"kdch1", Key::Delete}, {"kf1", Key::F1},     {"kf2", Key::F2},
      {"kf3", Key::F3},      {"kf4", Key::F4},      {"kf5", Key::F5},        {"kf6", Key::F6},
      {"kf7", Key::F7},      {"kf8", Key::F8},      {"kf9", Key::F9},        {"kf10", Key::F10},
      {"kf11", Key::F11},    {"kf12", Key::F12},
  };
  auto add = [&](const char* cap, Event ev) {
    const std::string& s = ti.String(cap);
    // Only sequences of two or more bytes that start with ESC go into the table, because one()
    // finds entries by their first two bytes. Plain bytes are handled by single.
    if (s.size() >= 2 && s[0] == '\33') seqs_[s] = ev;
  };
  // A later entry with the same bytes replaces an earlier one, so kcbt, added last, wins any
  // clash.
  for (const auto& [cap, key] : kCaps) add(cap, keyEv(key));
  add("kcbt", keyEv(Key::Tab, screen::kModShift));
}

KeyDecoder::One KeyDecoder::single(std::string_view b) {
  unsigned char c = static_cast<unsigned char>(b[0]);
  if (c == 0) return {false, 1, runeEv(' ', screen::kModCtrl)};
  if (c == 8 || c == 127) return {false, 1, keyEv(Key::Backspace)};
  if (c == 9) return {false, 1, keyEv(Key::Tab)};
  if (c == 13) return {false, 1, keyEv(Key::Enter)};
  if (c == 27) return {false, 1, keyEv(Key::Escape)};
  // 28 to 31 become Ctrl with '\\', ']', '^' and '_' (c + 64).
  if (c >= 28 && c <= 31) return {false, 1, runeEv(c + 64, screen::kModCtrl)};
  if (c >= 32 && c < 127) return {false, 1, runeEv(c)};
  if (c >= 128) {
    utf8::Decoded d = utf8::Decode(b);
    return {false, d.size, runeEv(static_cast<int32_t>(d.rune))};
  }
  // The remaining bytes 1 to 26 are control letters: 1 gives Ctrl+'a', and 26 gives Ctrl+'z'.
  return {false, 1, runeEv(c + 96, screen::kModCtrl)};
}

KeyDecoder::One KeyDecoder::one(std::string_view b) const {
  if (b[0] != '\33') {
    if (utf8Unfinished(b)) return {true, 0, {}};
    return single(b);
  }
  // A lone ESC cannot be told from the start of a sequence until more bytes arrive or Decode runs
  // with final set.
  if (b.size() == 1) return {true, 0, {}};
  // The longest table sequence the bytes begin with, and whether they could still grow
  // into a longer one.
  const std::pair<const std::string, Event>* best = nullptr;
  bool couldGrow = false;
  // Every table key begins with ESC and one more byte, so the range starting at lower_bound of b's
  // first two bytes holds exactly the candidates.
  for (auto it = seqs_.lower_bound(b.substr(0, 2)); it != seqs_.end() && it->first.compare(0, 2, b.substr(0, 2)) == 0; ++it) {
    const std::string& s = it->first;
    if (b.substr(0, s.size()) == s) {
      if (!best || s.size() > best->first.size()) best = &*it;
    } else if (s.size() > b.size() && s.compare(0, b.size(), b) == 0) {
      couldGrow = true;
    }
  }
  // The longest complete match wins at once, even when a longer entry could still grow from the
  // bytes.
  if (best) return {false, best->first.size(), best->second};
  // ESC ESC gives Escape for the first byte only; the second is decoded afresh in the next round.
  if (b[1] == '\33') return {false, 1, keyEv(Key::Escape)};
  if (b[1] == 'O') {
    // ESC O takes an optional modifier digit and then a final byte: ESC O 5 C gives Ctrl+Right.
    if (b.size() < 3) return {true, 0, {}};
    size_t at = 2;
    int m = 0;
    if (b[2] >= '2' && b[2] <= '9') {
      if (b.size() < 4) return {true, 0, {}};
      m = b[2] - '0';
      at = 3;
    }
    Key k = finalKey(b[at]);
    // An unknown final byte falls through, so ESC O x ends as Alt+'O' and leaves x for the next
    // round.
    if (k != Key::None) return {false, at + 1, keyEv(k, modsOf(m))};
  }
  if (b[1] == '[') return csiKey(b);
  if (couldGrow) return {true, 0, {}};
  std::string_view rest = b.substr(1);
  if (utf8Unfinished(rest)) return {true, 0, {}};
  // ESC here is the Alt prefix of the next character: ESC a gives Alt+'a' and uses two bytes.
  One r = single(rest);
  r.used += 1;
  r.ev.mod |= screen::kModAlt;
  return r;
}

KeyDecoder::One KeyDecoder::csiKey(std::string_view b) const {
  // ESC [ [ followed by A to E gives F1 to F5; any other fourth byte drops all four bytes.
  if (b.size() >= 3 && b[2] == '[') {
    if (b.size() < 4) return {true, 0, {}};
    if (b[3] >= 'A' && b[3] <= 'E') return {false, 4, keyEv(static_cast<Key>(static_cast<int>(Key::F1) + b[3] - 'A'))};
    return {false, 4, {}};
  }
  size_t i = 2;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  size_t paramEnd = i;
  while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
  if (i >= b.size()) return {true, 0, {}};
  char final = b[i];
  // A byte outside the final range breaks the sequence: only ESC [ is taken, as Alt+'[', and the
  // rest is decoded afresh.
  if (final < 0x40 || final > 0x7E) return {false, 2, runeEv('[', screen::kModAlt)};
  size_t used = i + 1;
  std::string_view params = b.substr(2, paramEnd - 2);
  if ((final == 'M' || final == 'm') && !params.empty() && params[0] == '<') return {false, used, sgrMouse(params.substr(1), final)};
  std::vector<std::string_view> p = split(params, ';');
  Mod mod = 0;
  // The second parameter is the xterm modifier: ESC [ 1 ; 5 A gives Ctrl+Up, and ESC [ 3 ; 2 ~
  // gives Shift+Delete.
  if (p.size() >= 2) {
    int m = smallNumber(p[1]);
    if (m >= 2) mod = modsOf(m);
  }
  if (final == 'Z') return {false, used, keyEv(Key::Tab, screen::kModShift | mod)};
  // 'M' is excluded because it means keypad Enter only after ESC O.
  if (final != 'M' && finalKey(final) != Key::None) return {false, used, keyEv(finalKey(final), mod)};
  if (final == '~') {
    Key k = numberKey(smallNumber(p[0]));
    if (k != Key::None) return {false, used, keyEv(k, mod)};
  }
  // Sequences with no known meaning are consumed whole and produce no event.
  return {false, used, {}};
}

KeyDecoder::One KeyDecoder::partial(std::string_view b) {
  // Runs only once input has gone quiet. For example, a pending ESC [ becomes Alt+'[' using two
  // bytes, and a lone ESC becomes Escape through single.
  if (b[0] == '\33' && b.size() >= 2 && b[1] != '\33') {
    One r = single(b.substr(1));
    r.used += 1;
    r.ev.mod |= screen::kModAlt;
    return r;
  }
  return single(b);
}

KeyDecoder::Decoded KeyDecoder::Decode(std::string_view bytes, bool final) const {
  Decoded out;
  while (!bytes.empty()) {
    One r = one(bytes);
    // Without final, the unfinished tail goes back in rest for the caller to put in front of the
    // next read.
    if (r.more) {
      if (!final) {
        out.rest = std::string(bytes);
        return out;
      }
      r = partial(bytes);
    }
    // Unknown or rejected sequences are consumed without an event.
    if (r.ev.key != Key::None) out.events.push_back(r.ev);
    bytes.remove_prefix(r.used);
  }
  return out;
}

}  // namespace duzevavad::term

// Decoding the bytes of a terminal into events.
#include "duzevavad/term/keys.h"

#include <gtest/gtest.h>

namespace duzevavad::term {
namespace {

using screen::Event;
using screen::Key;
using screen::kModAlt;
using screen::kModCtrl;
using screen::kModShift;
using screen::MouseKind;

Event key(Key k, screen::Mod m = 0) {
  Event ev;
  ev.key = k;
  ev.mod = m;
  return ev;
}

Event rune(int32_t r, screen::Mod m = 0) {
  Event ev = key(Key::Rune, m);
  ev.rune = r;
  return ev;
}

Event mouse(MouseKind k, int x, int y, screen::Mod m = 0) {
  Event ev = key(Key::Mouse, m);
  ev.mouse = k;
  ev.x = x;
  ev.y = y;
  return ev;
}

// Flattens events to text so that a mismatch prints readably. Mouse kind and position are added
// only for mouse events, so they are not compared for other keys.
std::string show(const std::vector<Event>& evs) {
  std::string s;
  for (const Event& e : evs) {
    s += "{" + std::to_string(static_cast<int>(e.key)) + " r" + std::to_string(e.rune) + " m" + std::to_string(e.mod) +
         (e.key == Key::Mouse ? " k" + std::to_string(static_cast<int>(e.mouse)) + " " + std::to_string(e.x) + "," + std::to_string(e.y) : "") +
         "}";
  }
  return s;
}

// One decoder serves every case. Anything incomplete comes back in rest, for the caller to put in
// front of the next read.
TEST(KeyDecoder, Table) {
  KeyDecoder dec(ANSI());
  struct Case {
    std::string in;
    // True when no more bytes will follow. An incomplete prefix is then flushed as plain keys
    // instead of being returned in rest: a lone ESC becomes Escape, and "\33[1;5" becomes Alt+'['
    // followed by '1', ';' and '5'.
    bool final;
    std::vector<Event> want;
    // Bytes expected back undecoded, waiting for more input.
    std::string rest;
  };
  // Modifier parameters are one plus a bit set of Shift 1, Alt 2 and Ctrl 4, so 5 is Ctrl and 4 is
  // Shift|Alt. SGR mouse coordinates are 1-based and come out 0-based: 10;5 gives 9,4. Button 20
  // is 4 plus 16, a press with Shift and Ctrl. Control bytes map to Ctrl letters: 1 to 'a', 26 to
  // 'z', 0 to space, line feed to 'j'. Bytes 8 and 127 are Backspace. A mouse report with a zero
  // or huge coordinate, or with four parameters, is dropped whole.
  const Case cases[] = {
      {"abc", false, {rune('a'), rune('b'), rune('c')}, ""},
      {"\33", false, {}, "\33"},
      {"\33", true, {key(Key::Escape)}, ""},
      {"\33x", false, {rune('x', kModAlt)}, ""},
      {"\33\33", false, {key(Key::Escape)}, "\33"},
      {"\33\33", true, {key(Key::Escape), key(Key::Escape)}, ""},
      {"\33[1;5A", false, {key(Key::Up, kModCtrl)}, ""},
      {"\33[3;2~", false, {key(Key::Delete, kModShift)}, ""},
      {"\33O5C", false, {key(Key::Right, kModCtrl)}, ""},
      {"\33[1;4D", false, {key(Key::Left, kModShift | kModAlt)}, ""},
      {"\33OA\33OB\33OC\33OD", false, {key(Key::Up), key(Key::Down), key(Key::Right), key(Key::Left)}, ""},
      {"\33[A\33[H\33[F", false, {key(Key::Up), key(Key::Home), key(Key::End)}, ""},
      {"\33OP\33OS\33[15~\33[17~\33[21~\33[23~\33[24~", false,
       {key(Key::F1), key(Key::F4), key(Key::F5), key(Key::F6), key(Key::F10), key(Key::F11), key(Key::F12)}, ""},
      {"\33[11~\33[[A\33[[E\33[[Z", false, {key(Key::F1), key(Key::F1), key(Key::F5)}, ""},
      {"\33[1~\33[7~\33[4~\33[8~\33[2~\33[5~\33[6~", false,
       {key(Key::Home), key(Key::Home), key(Key::End), key(Key::End), key(Key::Insert), key(Key::PgUp), key(Key::PgDn)}, ""},
      {"\33[15;5~", false, {key(Key::F5, kModCtrl)}, ""},
      {"\33OM", false, {key(Key::Enter)}, ""},
      {"\33[M", false, {}, ""},
      {"\33[99~\33[1;5X", false, {}, ""},
      {"\33[Z", false, {key(Key::Tab, kModShift)}, ""},
      {"\33[1;5Z", false, {key(Key::Tab, kModShift | kModCtrl)}, ""},
      {"\177\10\t\r", false, {key(Key::Backspace), key(Key::Backspace), key(Key::Tab), key(Key::Enter)}, ""},
      {std::string("\0\1\32\34\37\n", 6), false,
       {rune(' ', kModCtrl), rune('a', kModCtrl), rune('z', kModCtrl), rune('\\', kModCtrl), rune('_', kModCtrl), rune('j', kModCtrl)}, ""},
      {"\33[<0;10;5M", false, {mouse(MouseKind::Press, 9, 4)}, ""},
      {"\33[<0;10;5m", false, {mouse(MouseKind::Release, 9, 4)}, ""},
      {"\33[<32;1;1M", false, {mouse(MouseKind::Drag, 0, 0)}, ""},
      {"\33[<65;3;4M", false, {mouse(MouseKind::WheelDown, 2, 3)}, ""},
      {"\33[<64;3;4M", false, {mouse(MouseKind::WheelUp, 2, 3)}, ""},
      {"\33[<20;3;4M", false, {mouse(MouseKind::Press, 2, 3, kModCtrl | kModShift)}, ""},
      {"\33[<65;3;4m\33[<66;3;4M\33[<1;3;4M\33[<0;0;4M\33[<0;1048577;4M\33[<0;1;2;3M", false, {}, ""},
      {"\33[\1", false, {rune('[', kModAlt), rune('a', kModCtrl)}, ""},
      {"\33[1;5", false, {}, "\33[1;5"},
      {"\33[1;5", true, {rune('[', kModAlt), rune('1'), rune(';'), rune('5')}, ""},
      {"\33O", false, {}, "\33O"},
      {"\33O", true, {rune('O', kModAlt)}, ""},
      {"\33Oz", false, {rune('O', kModAlt), rune('z')}, ""},
      {"\33O5", false, {}, "\33O5"},
      {"h\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", false, {rune('h'), rune(0xE9), rune(0x4E2D), rune(0x1F600)}, ""},
      {"\xE4\xB8", false, {}, "\xE4\xB8"},
      {"\xE4\xB8", true, {rune(0xFFFD), rune(0xFFFD)}, ""},
      {"\xFF\x80" "a", false, {rune(0xFFFD), rune(0xFFFD), rune('a')}, ""},
      {"\33\xC3\xA9", false, {rune(0xE9, kModAlt)}, ""},
      {"\33\xC3", false, {}, "\33\xC3"},
  };
  for (const auto& c : cases) {
    // Names the case by its escaped input, since most inputs hold unprintable bytes.
    SCOPED_TRACE(testing::PrintToString(c.in) + (c.final ? " final" : ""));
    KeyDecoder::Decoded d = dec.Decode(c.in, c.final);
    EXPECT_EQ(show(d.events), show(c.want));
    EXPECT_EQ(d.rest, c.rest);
  }
}

// A character or sequence split across reads decodes once its last byte arrives.
TEST(KeyDecoder, SplitAcrossReads) {
  KeyDecoder dec(ANSI());
  // Covers a three-byte UTF-8 character, a CSI key with modifiers, an SGR mouse report and an SS3
  // function key.
  for (std::string whole : {std::string("\xE4\xB8\xAD"), std::string("\33[1;5A"), std::string("\33[<0;10;5M"), std::string("\33OP")}) {
    // Cuts run from 1 to size-1, so both parts are non-empty. The first part alone gives nothing
    // and comes back in rest. That rest plus the second part must give the same single event as
    // the whole input, with nothing left over.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
      SCOPED_TRACE(testing::PrintToString(whole) + " cut " + std::to_string(cut));
      KeyDecoder::Decoded first = dec.Decode(whole.substr(0, cut), false);
      EXPECT_TRUE(first.events.empty());
      KeyDecoder::Decoded second = dec.Decode(first.rest + whole.substr(cut), false);
      EXPECT_EQ(show(second.events), show(dec.Decode(whole, false).events));
      EXPECT_EQ(second.events.size(), 1u);
      EXPECT_EQ(second.rest, "");
    }
  }
}

// Only sequences of the description that start with ESC enter the table, and the longest
// one the bytes begin with wins.
TEST(KeyDecoder, DescriptionSequences) {
  Terminfo ti;
  // kdch1 is a bare 'x' and stays out of the table, so 'x' decodes as a plain rune below. kf1 is a
  // prefix of kf2.
  ti.strings = {{"kf1", "\33Oq"}, {"kf2", "\33Oqq"}, {"kf3", "\33xyz"}, {"kdch1", "x"}, {"kcuu1", "\33"}};
  KeyDecoder dec(ti);
  EXPECT_EQ(show(dec.Decode("\33Oqq", false).events), show({key(Key::F2)}));
  // kf2 fails at 'a', so the longest match is kf1's "\33Oq", and the 'a' that follows is a plain
  // rune.
  EXPECT_EQ(show(dec.Decode("\33Oqa", false).events), show({key(Key::F1), rune('a')}));
  // A prefix of kf3 could still complete, so when the read is not final it waits whole in rest.
  EXPECT_EQ(dec.Decode("\33xy", false).rest, "\33xy");
  // Once final, the prefix falls back to Alt+'x' followed by a plain 'y'.
  EXPECT_EQ(show(dec.Decode("\33xy", true).events), show({rune('x', kModAlt), rune('y')}));
  EXPECT_EQ(show(dec.Decode("\33xyz", false).events), show({key(Key::F3)}));
  EXPECT_EQ(show(dec.Decode("x", false).events), show({rune('x')}));
}

}  // namespace
}  // namespace duzevavad::term

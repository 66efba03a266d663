// Drawing: screen dumps of the text area, wrapping, sideways scrolling, special
// characters, the status line and the cursor.
#include <gtest/gtest.h>

#include "harness.h"

namespace corrik {
namespace {

using duzevavad::screen::Cursor;
using duzevavad::screen::Event;
using duzevavad::screen::Key;
using duzevavad::screen::MouseKind;
using testing::Harness;

// A row of the Dumps table: the text is typed into a cols by rows screen, keys are run, and the
// screen dump, whose last row is the status line, and the shown cursor cell are compared; setup,
// when not null, changes the options first.
struct Case {
  std::string name;
  std::string text;
  std::string keys;
  int cols, rows;
  std::string dump;
  int curX, curY;
  void (*setup)(Options&) = nullptr;
};

// Gives n digits cycling 0 to 9, so each cell shows its column mod 10; for n = 12 the result is
// "012345678901".
std::string repeatDigits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

// With wrap off, 100l puts the cursor on column 100 of an 80-column screen; the view starts at
// column 21, so the dump shows long120.substr(21, 80) and the cursor sits at x = 100 - 21 = 79.
TEST(RenderTest, Dumps) {
  const std::string eighty = repeatDigits(80);
  const std::string long120 = repeatDigits(120);
  const Case cases[] = {
      {"plain text and tildes", "hello\nworld", "j", 20, 5, "hello\nworld\n~\n~\n\n", 0, 1},
      {"a tab at column 3 takes 5 cells; the cursor sits on its last", "abc\tx", "3l", 20, 3, "abc     x\n~\n\n", 7, 0},
      {"list mode shows ^I and $", "abc\tx", "", 20, 3, "abc^Ix$\n~\n\n", 0, 0, [](Options& o) { o.list = true; }},
      {"a full row stays one row", eighty, "$", 80, 4, eighty + "\n~\n~\n\n", 79, 0},
      {"appending to a full row adds a row", eighty, "A", 80, 4, eighty + "\n\n~\n-- INSERT --\n", 0, 1},
      {"a wide character does not split", "abcdefghi\u4e2d", "$", 10, 4, "abcdefghi\n\u4e2d\n~\n\n", 0, 1},
      {"wrap off scrolls sideways", long120 + "\n" + long120, "100l", 80, 4,
       long120.substr(21, 80) + "\n" + long120.substr(21, 80) + "\n~\n\n", 79, 0, [](Options& o) { o.wrap = false; }},
      {"wrap off shows half a wide character on the left as a blank", "a\u4e2dbcdef", "$", 6, 2, " bcdef\n\n", 5, 0,
       [](Options& o) { o.wrap = false; }},
      {"wrap off shows half a wide character on the right as a blank", "abcde\u4e2d", "", 6, 2, "abcde\n\n", 0, 0,
       [](Options& o) { o.wrap = false; }},
      {"a line that does not fit shows at signs", std::string(50, 'a') + "\n" + std::string(300, 'b'), "", 10, 10,
       "aaaaaaaaaa\naaaaaaaaaa\naaaaaaaaaa\naaaaaaaaaa\naaaaaaaaaa\n@\n@\n@\n@\n\n", 0, 0},
      {"control and raw bytes", "\x01|\xc2\x85|\xf4\x8f\xbf\xbf|\x7f", "", 20, 2, "^A|<85>|<ff>|^?\n\n", 0, 0},
      {"a combining mark has no cell of its own", "e\xcc\x81x", "$", 10, 2, "ex\n\n", 1, 0},
      {"line numbers", "a\nb", "j", 20, 3, "     1  a\n     2  b\n\n", 8, 1, [](Options& o) { o.number = true; }},
      {"the window follows the cursor", "0\n1\n2\n3\n4\n5\n6", "G", 10, 4, "4\n5\n6\n\n", 0, 2},
      {"wrapped lines count their rows", "0\n1\n" + std::string(15, 'x') + "\n3", "G", 10, 4, "xxxxxxxxxx\nxxxxx\n3\n\n", 0, 2},
      {"a long error keeps its start and end", "a", "u", 20, 2, "a\nAlready ...t change\n", 0, 0},
  };
  // Each case gets a fresh Harness, so options, cursor and messages never carry from one case to
  // the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(c.text, c.cols, c.rows);
    // Options are set before the keys run, so the first drawing already uses them.
    if (c.setup) c.setup(h.editor->Opt());
    h.Keys(c.keys);
    h.Run();
    EXPECT_EQ(h.screen.Dump(), c.dump);
    auto cur = h.screen.ShownCursor();
    EXPECT_EQ(cur.x, c.curX);
    EXPECT_EQ(cur.y, c.curY);
  }
}

// The status row is the last one, y = 2 on a three-row screen: "u" with nothing to undo leaves an
// error there in reverse video, while "i" shows the insert message in bold and switches the cursor
// to an underline.
TEST(RenderTest, StatusLine) {
  Harness h("abc", 20, 3);
  h.Keys("u");
  h.Run();
  EXPECT_EQ(h.screen.At(0, 2).attr, duzevavad::screen::kAttrReverse);
  EXPECT_EQ(h.screen.ShownCursor().shape, Cursor::Block);

  Harness ins("abc", 20, 3);
  ins.Keys("i");
  ins.Run();
  EXPECT_EQ(ins.screen.At(0, 2).attr, duzevavad::screen::kAttrBold);
  EXPECT_EQ(ins.screen.ShownCursor().shape, Cursor::Underline);

  // A file message too long for the status line keeps its end behind "<".
  Harness named("abc", 20, 3);
  // The C-g message here is longer than 20 cells, so only its tail fits after the "<".
  named.editor->SetName("a/very/long/directory/name.txt");
  named.Keys("<C-g>");
  named.Run();
  EXPECT_EQ(named.screen.Dump(), "abc\n~\n<t\" 1 line --100%--\n");

  // A wide character cut in half where "<" joins the rest becomes a blank.
  Harness wide("abc", 20, 3);
  // The cut falls inside a two-cell character, so that cell becomes a blank after "<".
  wide.editor->SetName("ab\u4e2d\u6587\u5b57");
  wide.Keys("<C-g>");
  wide.Run();
  EXPECT_EQ(wide.screen.Dump(), "abc\n~\n< \" 1 line --100%--\n");
}

TEST(RenderTest, MouseAndResize) {
  Harness h("first\nsecond line\nthird", 20, 5);
  h.screen.Push(Event{Key::Mouse, 0, 0, false, MouseKind::Press, 3, 1});
  h.Run();
  EXPECT_EQ(h.editor->Cursor(), (Pos{1, 3}));
  // Row 4 of five is the status line, so the cursor stays put.
  h.screen.Push(Event{Key::Mouse, 0, 0, false, MouseKind::Press, 15, 4});  // the status line
  h.Run();
  EXPECT_EQ(h.editor->Cursor(), (Pos{1, 3}));
  h.screen.Push(Event{Key::Mouse, 0, 0, false, MouseKind::WheelUp, 0, 0});
  h.Run();
  EXPECT_EQ(h.editor->Cursor(), (Pos{0, 3}));
  h.screen.Push(Event{Key::Mouse, 0, 0, false, MouseKind::Press, 2, 3});  // below the text
  h.Run();
  EXPECT_EQ(h.editor->Cursor().line, 2);
  h.screen.Resize(8, 3);
  h.Run();
  EXPECT_EQ(h.screen.Dump(), "third\n~\n\n");  // two text rows, and the cursor on the last line
}

TEST(RenderTest, MouseIsIgnoredInsideAnOperator) {
  Harness h("abc\ndef", 20, 5);
  h.Keys("d");
  h.screen.Push(Event{Key::Mouse, 0, 0, false, MouseKind::Press, 1, 1});
  h.Keys("l");
  h.Run();
  EXPECT_EQ(h.Text(), "bc\ndef");
  EXPECT_EQ(h.editor->Cursor(), (Pos{0, 0}));
}

}  // namespace
}  // namespace corrik

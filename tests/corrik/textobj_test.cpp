// Text objects after operators (iw, aw, is, ap, i", a(, ...): tables of a text, the
// cursor, the keys, and the text, cursor and register they leave.
#include <gtest/gtest.h>

#include "harness.h"

namespace corrik {
namespace {

using testing::Harness;

// Runs an operator followed by a text object on small texts and checks the text, cursor, unnamed
// register and message left behind. runCases builds a fresh Harness for each row, lets setup
// change the options if one is given, and places the cursor with EditorAccess::SetCursor before
// typing the keys. It then requires an empty message. Registers instead checks a chosen register
// and its linewise flag. The rows cover words, sentences, paragraphs, quotes and brackets, a count
// before the operator or before the object, . repeats and undo.
struct ObjCase {
  std::string name;
  std::string text;
  Pos cur;
  std::string keys;
  std::string want;
  Pos wantCur;
  std::string reg;  // the unnamed register afterwards, "<none>" when empty
};

void runCases(const std::vector<ObjCase>& cases, void (*setup)(Options&) = nullptr) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.keys);
    Harness h(c.text);
    // Options change after the text is loaded and before the first key, so they apply to the whole
    // row.
    if (setup) setup(h.editor->Opt());
    // The cursor is set directly, so rows need no motion keys to reach their start.
    EditorAccess::SetCursor(*h.editor, c.cur);
    h.Keys(c.keys);
    h.Run();
    EXPECT_EQ(h.Text(), c.want);
    EXPECT_EQ(h.editor->Cursor(), c.wantCur);
    EXPECT_EQ(h.Reg('"'), c.reg);
    EXPECT_EQ(h.editor->Message(), "");
  }
}

TEST(TextObjectTest, Words) {
  // iw takes the run of word characters, punctuation or blanks under the cursor. aw adds the
  // blanks after it, or those before when none follow, and when started on blanks it takes them
  // with the next word. For iw a count counts blank runs as objects too, so d3iw on "one two
  // three" takes one, the blank and two. A count beyond the line or an empty line finds nothing.
  // In dizx the unknown object cancels only the operator, so x then deletes f.
  runCases({
      {"ciw changes the word, not two characters", "foo bar baz", {0, 5}, "ciwX<Esc>", "foo X baz", {0, 4}, "bar"},
      {"diw on blanks takes the blanks", "foo   bar", {0, 4}, "diw", "foobar", {0, 3}, "   "},
      {"daw takes the blanks after", "foo bar baz", {0, 5}, "daw", "foo baz", {0, 4}, "bar "},
      {"daw at the line's end takes the blanks before", "foo bar", {0, 5}, "daw", "foo", {0, 2}, " bar"},
      {"daw on blanks takes them and the next word", "foo   bar baz", {0, 4}, "daw", "foo baz", {0, 3}, "   bar"},
      {"daw on blanks with no word after", "foo   ", {0, 4}, "daw", "foo   ", {0, 4}, "<none>"},
      {"d2aw", "one two three four", {0, 0}, "d2aw", "three four", {0, 0}, "one two "},
      {"2daw", "one two three four", {0, 0}, "2daw", "three four", {0, 0}, "one two "},
      {"d3iw counts the blanks between", "one two three", {0, 0}, "d3iw", " three", {0, 0}, "one two"},
      {"a count beyond the line finds nothing", "foo", {0, 0}, "d3iw", "foo", {0, 0}, "<none>"},
      {"iw on punctuation", "foo.bar", {0, 3}, "diw", "foobar", {0, 3}, "."},
      {"iw stops at punctuation", "foo.bar", {0, 5}, "diw", "foo.", {0, 3}, "bar"},
      {"diW", "x foo.bar y", {0, 4}, "diW", "x  y", {0, 2}, "foo.bar"},
      {"daW", "x foo.bar y", {0, 4}, "daW", "x y", {0, 2}, "foo.bar "},
      {"iw over wide characters", "日本語 テスト", {0, 1}, "diw", " テスト", {0, 0}, "日本語"},
      {"iw over accented letters", "au café noir", {0, 5}, "yiw", "au café noir", {0, 3}, "café"},
      {"yiw puts the cursor at the word's start", "foo bar", {0, 6}, "yiw", "foo bar", {0, 4}, "bar"},
      {"iw on an empty line finds nothing", "", {0, 0}, "diw", "", {0, 0}, "<none>"},
      {"iw on a later line", "x\n  foo bar", {1, 3}, "ciwy<Esc>", "x\n  y bar", {1, 2}, "foo"},
      {"an unknown object cancels", "foo", {0, 0}, "dizx", "oo", {0, 0}, "f"},
      {"Escape after i cancels", "foo", {0, 0}, "di<Esc>", "foo", {0, 0}, "<none>"},
  });
}

TEST(TextObjectTest, Sentences) {
  const std::string three = "One two. Three four! Five?";
  // A sentence ends at ., ! or ?, followed by any closing brackets or quotes and then a blank or
  // the line's end, so "e.g.this" ends nothing. is counts the blanks between sentences as objects
  // of their own, so d2is on "A. B. C." takes "A. ", while d2as takes two whole sentences. An
  // empty line bounds a sentence and is not itself one for is.
  runCases({
      {"dis", three, {0, 11}, "dis", "One two.  Five?", {0, 9}, "Three four!"},
      {"das takes the blanks after", three, {0, 11}, "das", "One two. Five?", {0, 9}, "Three four! "},
      {"das on the last sentence takes the blanks before", three, {0, 22}, "das", "One two. Three four!", {0, 19},
       " Five?"},
      {"dis on the first sentence", three, {0, 2}, "dis", " Three four! Five?", {0, 0}, "One two."},
      {"dis between sentences takes the blanks", "A b.   C d.", {0, 5}, "dis", "A b.C d.", {0, 4}, "   "},
      {"das between sentences takes the blanks and the next sentence", "A b.   C d. E.", {0, 5}, "das",
       "A b. E.", {0, 4}, "   C d."},
      {"a sentence over lines", "It goes\non here. Next.", {0, 1}, "dis", " Next.", {0, 0}, "It goes\non here."},
      {"das joins across the line break after", "Foo.\nBar.", {0, 1}, "das", "Bar.", {0, 0}, "Foo.\n"},
      {"a sentence on a later line", "First one.\nSecond one. Third.", {1, 2}, "das", "First one.\nThird.", {1, 0},
       "Second one. "},
      {"closing brackets and quotes end with the sentence", "He said (so.) Then.", {0, 0}, "dis", " Then.", {0, 0},
       "He said (so.)"},
      {"a period inside a word ends nothing", "See e.g.this one. Next.", {0, 0}, "dis", " Next.", {0, 0},
       "See e.g.this one."},
      {"an empty line bounds the sentence", "Alpha\n\nBeta gamma", {2, 5}, "dis", "Alpha\n\n", {2, 0}, "Beta gamma"},
      {"cis", "One. Two.", {0, 6}, "cisX<Esc>", "One. X", {0, 5}, "Two."},
      {"d2is takes the blanks after", "A. B. C.", {0, 0}, "d2is", "B. C.", {0, 0}, "A. "},
      {"d2as", "A. B. C.", {0, 0}, "d2as", "C.", {0, 0}, "A. B. "},
      {"is on an empty line finds nothing", "A.\n\nB.", {1, 0}, "dis", "A.\n\nB.", {1, 0}, "<none>"},
  });
}

TEST(TextObjectTest, Paragraphs) {
  // A paragraph is a run of lines that are not empty or blank-only. ip takes the run or blank
  // block under the cursor, and ap adds the blank lines after it, or those before on the last
  // paragraph. Registers hold these objects linewise, ending in a line break. The cursor goes to
  // the object's first line, and after >ip it goes to the first non-blank, column 1, past the
  // inserted tab.
  runCases({
      {"dip", "a\nb\n\nc\nd", {1, 0}, "dip", "\nc\nd", {0, 0}, "a\nb\n"},
      {"dap takes the blank lines after", "a\nb\n\nc\nd", {0, 0}, "dap", "c\nd", {0, 0}, "a\nb\n\n"},
      {"dap on the last paragraph takes the blank lines before", "a\nb\n\nc\nd", {3, 0}, "dap", "a\nb", {1, 0},
       "\nc\nd\n"},
      {"dap on blank lines takes the paragraph after", "a\n\n\nb\nc\n\nd", {1, 0}, "dap", "a\n\nd", {1, 0},
       "\n\nb\nc\n"},
      {"dip on blank lines, spaces included", "a\n  \n\nb", {1, 0}, "dip", "a\nb", {1, 0}, "  \n\n"},
      {"d2ip takes the paragraph and the blank lines", "a\n\nb\nc", {0, 0}, "d2ip", "b\nc", {0, 0}, "a\n\n"},
      {"d2ap", "a\n\nb\n\nc", {0, 0}, "d2ap", "c", {0, 0}, "a\n\nb\n\n"},
      {"yip goes to the paragraph's first line", "x\n\nc\nd", {3, 0}, "yip", "x\n\nc\nd", {2, 0}, "c\nd\n"},
      {"cip", "x\ny\n\nz", {1, 0}, "cipnew<Esc>", "new\n\nz", {0, 2}, "x\ny\n"},
      {">ip", "a\nb\n\nc", {0, 0}, ">ip", "\ta\n\tb\n\nc", {0, 1}, "<none>"},
      {"dap past the end finds nothing", "a\n\nb", {2, 0}, "d2ap", "a\n\nb", {2, 0}, "<none>"},
  });
}

TEST(TextObjectTest, Quotes) {
  const std::string say = "say \"hello there\" now";
  // Quotes pair up counting from the line's start. On a closing quote the pair it closes is taken,
  // and between pairs the next pair is taken. A quote after a backslash is skipped. a" adds the
  // trailing blanks, or at the line's end the leading ones, and a count of 2 makes i" include the
  // quotes. An empty pair gives d nothing, but c still starts insert between the quotes.
  runCases({
      {"di\"", say, {0, 7}, "di\"", "say \"\" now", {0, 5}, "hello there"},
      {"da\" takes the blanks after", say, {0, 7}, "da\"", "say now", {0, 4}, "\"hello there\" "},
      {"da\" at the line's end takes the blanks before", "x \"y\"", {0, 3}, "da\"", "x", {0, 0}, " \"y\""},
      {"ci\" before the quotes goes to the pair after", "x = \"abc\";", {0, 0}, "ci\"new<Esc>", "x = \"new\";",
       {0, 7}, "abc"},
      {"on a closing quote", "\"ab\" \"cd\"", {0, 3}, "di\"", "\"\" \"cd\"", {0, 1}, "ab"},
      {"between two pairs the pair after is taken", "\"ab\" x \"cd\"", {0, 5}, "di\"", "\"ab\" x \"\"", {0, 8},
       "cd"},
      {"a quote after a backslash does not count", "a \"b\\\"c\" d", {0, 4}, "di\"", "a \"\" d", {0, 3}, "b\\\"c"},
      {"no quotes", "no quotes", {0, 2}, "di\"", "no quotes", {0, 2}, "<none>"},
      {"a lone quote", "a \"b", {0, 3}, "di\"", "a \"b", {0, 3}, "<none>"},
      {"a count of 2 takes the quotes", "\"ab\" c", {0, 1}, "d2i\"", " c", {0, 0}, "\"ab\""},
      {"di\" of an empty pair does nothing", "f(\"\")", {0, 2}, "di\"", "f(\"\")", {0, 2}, "<none>"},
      {"ci\" of an empty pair inserts between", "f(\"\")", {0, 2}, "ci\"x<Esc>", "f(\"x\")", {0, 3}, "<none>"},
      {"di'", "it 'is' `so`", {0, 4}, "di'", "it '' `so`", {0, 4}, "is"},
      {"da`", "it 'is' `so`", {0, 9}, "da`", "it 'is'", {0, 6}, " `so`"},
  });
}

TEST(TextObjectTest, Brackets) {
  const std::string block = "if {\n    foo;\n    bar;\n}";
  // (, ) and b all name the same pair, as do {, } and B. The innermost pair around the cursor is
  // taken, and a count reaches outward, with nothing happening when there are too few levels. When
  // the opening bracket ends its line and the closing one starts its line, i takes the inner lines
  // whole and linewise, and ci{ leaves one empty line to type on. When only the opening bracket
  // ends its line, the text up to the closing bracket is taken characterwise.
  runCases({
      {"di(", "f(a, b)", {0, 3}, "di(", "f()", {0, 2}, "a, b"},
      {"di)", "f(a, b)", {0, 3}, "di)", "f()", {0, 2}, "a, b"},
      {"dib", "f(a, b)", {0, 3}, "dib", "f()", {0, 2}, "a, b"},
      {"da(", "f(a, b)", {0, 3}, "da(", "f", {0, 0}, "(a, b)"},
      {"yi( goes to the start", "f(a, b)", {0, 5}, "yi(", "f(a, b)", {0, 2}, "a, b"},
      {"the innermost pair", "f(a(b)c)", {0, 4}, "di(", "f(a()c)", {0, 4}, "b"},
      {"2di( takes the pair around it", "f(a(b)c)", {0, 4}, "2di(", "f()", {0, 2}, "a(b)c"},
      {"d2i(", "f(a(b)c)", {0, 4}, "d2i(", "f()", {0, 2}, "a(b)c"},
      {"on the open bracket", "x(a)y", {0, 1}, "di(", "x()y", {0, 2}, "a"},
      {"on the close bracket", "x(a(b))y", {0, 6}, "da)", "xy", {0, 1}, "(a(b))"},
      {"outside every pair nothing happens", "a (b) c", {0, 0}, "di(", "a (b) c", {0, 0}, "<none>"},
      {"an unclosed pair", "(a", {0, 1}, "di(", "(a", {0, 1}, "<none>"},
      {"too many levels", "(a)", {0, 1}, "2di(", "(a)", {0, 1}, "<none>"},
      {"di( of an empty pair does nothing", "f()", {0, 1}, "di(", "f()", {0, 1}, "<none>"},
      {"ci( of an empty pair inserts between", "f()", {0, 1}, "ci(x<Esc>", "f(x)", {0, 2}, "<none>"},
      {"over lines", "f(a,\n  b)", {1, 2}, "di(", "f()", {0, 2}, "a,\n  b"},
      {"after an open bracket that ends its line", "call(\n  a, b)", {1, 3}, "di(", "call(\n)", {1, 0}, "  a, b"},
      {"a block's inner lines are taken whole", block, {1, 4}, "di{", "if {\n}", {1, 0}, "    foo;\n    bar;\n"},
      {"diB", block, {2, 6}, "diB", "if {\n}", {1, 0}, "    foo;\n    bar;\n"},
      {"ci{ on a block leaves one line", block, {1, 4}, "ci{x<Esc>", "if {\nx\n}", {1, 0}, "    foo;\n    bar;\n"},
      {"ci{ of an empty block", "{\n}", {0, 0}, "ci{x<Esc>", "{x\n}", {0, 1}, "<none>"},
      {"da{ over lines", "if {\n  x;\n} end", {1, 2}, "da}", "if  end", {0, 3}, "{\n  x;\n}"},
      {"di[", "x[1][2]", {0, 5}, "di[", "x[1][]", {0, 5}, "2"},
      {"da]", "x[1][2]", {0, 1}, "da]", "x[2]", {0, 1}, "[1]"},
      {"di<lt>", "<a href>", {0, 3}, "di<lt>", "<>", {0, 1}, "a href"},
      {"da>", "x <b> y", {0, 3}, "da>", "x  y", {0, 2}, "<b>"},
      {">i{ shifts the inner lines", "{\nx\n}", {1, 0}, ">i{", "{\n\tx\n}", {1, 1}, "<none>"},
  });
}

TEST(TextObjectTest, RepeatAndUndo) {
  // . repeats the same operator, object and count at the new cursor, so 2di( again takes the pair
  // one level out. An object that found nothing is not recorded, so after a failed di( the .
  // repeats the earlier x. One u takes back ci" together with the text typed into it.
  runCases({
      {". repeats ciw on another word", "foo bar", {0, 0}, "ciwX<Esc>w.", "X X", {0, 2}, "bar"},
      {". repeats daw", "a b c d", {0, 0}, "daw.", "c d", {0, 0}, "b "},
      {". repeats d2aw", "a b c d e f", {0, 0}, "d2aw.", "e f", {0, 0}, "c d "},
      {". repeats di( in another pair", "(a) (b)", {0, 1}, "di(f(.", "() ()", {0, 4}, "b"},
      {". repeats 2di(", "((a)) ((b))", {0, 2}, "2di(2f(.", "() ()", {0, 4}, "(b)"},
      {"a failed object is not repeated", "abc", {0, 0}, "xdi(.", "c", {0, 0}, "b"},
      {"u undoes daw", "foo bar baz", {0, 5}, "dawu", "foo bar baz", {0, 5}, "bar "},
      {"u undoes ci\" and its insert at once", "a \"b\" c", {0, 3}, "ci\"xyz<Esc>u", "a \"b\" c", {0, 3}, "b"},
  });
}

TEST(TextObjectTest, Registers) {
  struct RegCase {
    std::string name, text;
    Pos cur;
    std::string keys;
    char32_t reg;
    std::string want;
    bool linewise;
  };
  // A delete within one line, such as daw, goes to -, while a sentence spanning lines goes to 1
  // and yanks go to 0. Paragraphs and a block's inner lines are linewise. "A appends to register
  // a, so the two yanked words join with nothing between them.
  const RegCase cases[] = {
      {"a named register", "foo bar", {0, 0}, "\"adiw", 'a', "foo", false},
      {"a yank goes to 0", "f(a)", {0, 2}, "yi(", '0', "a", false},
      {"a word goes to -", "foo bar", {0, 0}, "daw", '-', "foo ", false},
      {"a sentence over lines goes to 1", "A\nb. C.", {0, 0}, "dis", '1', "A\nb.", false},
      {"a paragraph is linewise", "a\nb\n\nc", {0, 0}, "yap", '0', "a\nb\n\n", true},
      {"a block's inner lines are linewise", "{\n x\n}", {1, 1}, "di{", '1', " x\n", true},
      {"appending a word to a register", "one two", {0, 0}, "\"ayiww\"Ayiw", 'a', "onetwo", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(c.text);
    EditorAccess::SetCursor(*h.editor, c.cur);
    h.Keys(c.keys);
    h.Run();
    EXPECT_EQ(h.Reg(c.reg), c.want);
    EXPECT_EQ(h.Linewise(c.reg), c.linewise);
  }
}

}  // namespace
}  // namespace corrik

// Symbols: the literal form, assignment detection, substitution and failure messages.
#include <gtest/gtest.h>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

struct Fixture {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  Shell sh{out, err, in, world.platform()};
};

TEST(Literal, QuotesBlanksAndCase) {
  struct Case {
    std::string_view in, want;
  };
  const Case cases[] = {
      {"abc  def \"g\"  h", "ABC DEF g H"},
      {"  abc  def \"g  h\"", "ABC DEF g  h"},
      {"\"a\"\"b\"\"\"", "a\"b\""},
      {"x\"y\"z", "XyZ"},
      {"\"open", "open"},
      {"", ""},
      {"\t a \t", "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(literal(c.in), c.want);
  }
}

TEST(SplitAssign, Forms) {
  struct Case {
    std::string_view in;
    bool is;
    std::string_view name, op, value;
  };
  const Case cases[] = {
      {"A = 1", true, "A", "=", "1"},
      {"A==1", true, "A", "==", "1"},
      {"A := x y ", true, "A", ":=", "x y"},
      {"SHO*W :== SHOW", true, "SHO*W", ":==", "SHOW"},
      {"$X\t= 2", true, "$X", "=", "2"},
      {"1X = 1", false, "", "", ""},
      {"*A = 1", false, "", "", ""},
      {"A[1 = 1", false, "", "", ""},
      {"SHOW SYMBOL A", false, "", "", ""},
      {"DIR/X=1", false, "", "", ""},
      {"A =", true, "A", "=", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto a = splitAssign(c.in);
    ASSERT_EQ(a.has_value(), c.is);
    if (!c.is) continue;
    EXPECT_EQ(a->name, c.name);
    EXPECT_EQ(a->op, c.op);
    EXPECT_EQ(a->value, c.value);
    EXPECT_TRUE(a->range.empty());
  }
  // A field right after the name; a directory after a verb and a blank is none.
  auto field = splitAssign("TAB[0,8] = 9");
  ASSERT_TRUE(field.has_value());
  EXPECT_EQ(field->name, "TAB");
  EXPECT_EQ(field->range, "0,8");
  EXPECT_EQ(field->value, "9");
  EXPECT_FALSE(splitAssign("DIR [.SUB]").has_value());
}

TEST(Substitution, ApostrophesAndAmpersands) {
  Fixture f;
  f.sh.SetSymbol("NAME", expr::Value::Str("World"), false);
  f.sh.SetSymbol("N", expr::Value::Int(-3), true);
  f.sh.SetSymbol("QUOTED", expr::Value::Str("a\"b"), true);
  struct Case {
    std::string_view in, apostrophes, both;
  };
  const Case cases[] = {
      {"X 'NAME' Y", "X World Y", "X World Y"},
      {"\"Hello ''NAME'\"", "\"Hello World\"", "\"Hello World\""},
      {"\"keep 'NAME'\"", "\"keep 'NAME'\"", "\"keep 'NAME'\""},
      {"''NAME'", "'World", "'World"},
      {"'N'", "-3", "-3"},
      {"'N*2'", "-6", "-6"},
      {"<'NOPE'>", "<>", "<>"},
      {"''", "''", "''"},
      {"a 'unclosed", "a ", "a "},  // an open apostrophe ends with the name
      {"'NAME 'N'", "World -3", "World -3"},
      {"\"''NAME and ''N'\"", "\"World and -3\"", "\"World and -3\""},
      {"'F$LENGTH(\"a b\")", "3", "3"},
      {"\"''QUOTED'\"", "\"a\"\"b\"", "\"a\"\"b\""},  // its quotes stay inside the string
      {"&NAME", "&NAME", "World"},
      {"A&NAME &NOPE! \"&NAME\"", "A&NAME &NOPE! \"&NAME\"", "A&NAME ! \"&NAME\""},
      {"&1 & x&", "&1 & x&", "&1 & x&"},
      {"'NAME'&N", "World&N", "World&N"},  // the & follows a name character after substitution
      {"'NAME' &N", "World &N", "World -3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string a, b;
    std::string_view text = c.in;
    if (f.sh.substitute(text, a)) text = a;
    EXPECT_EQ(text, c.apostrophes);
    if (f.sh.ampersand(text, b)) text = b;
    EXPECT_EQ(text, c.both);
  }
  EXPECT_EQ(f.err.Text(), "");  // failed evaluations inside apostrophes say nothing
}

TEST(Symbols, LookupOrderAndAbbreviations) {
  Fixture f;
  Shell& sh = f.sh;
  sh.SetSymbol("a", expr::Value::Int(1), true);
  EXPECT_EQ(sh.Symbol("A")->I, 1);
  sh.SetSymbol("A", expr::Value::Int(2), false);
  sh.frames.emplace_back();
  EXPECT_EQ(sh.Symbol("a")->I, 2);  // level 0's local, seen from an inner level
  sh.SetSymbol("A", expr::Value::Int(3), false);
  EXPECT_EQ(sh.Symbol("A")->I, 3);
  sh.frames.pop_back();

  sh.SetSymbol("SHO*W", expr::Value::Str("SHOW"), true);
  EXPECT_NE(sh.Symbol("SHO"), nullptr);
  EXPECT_NE(sh.Symbol("show"), nullptr);
  EXPECT_EQ(sh.Symbol("SH"), nullptr);
  EXPECT_EQ(sh.Symbol("SHOWS"), nullptr);
  sh.SetSymbol("SHO", expr::Value::Str("again"), true);  // assigns the abbreviated symbol
  EXPECT_EQ(sh.globals.at("SHOW").S.view(), "again");
  EXPECT_EQ(sh.globals.count("SHO"), 0u);

  sh.status = 0x00038090;
  EXPECT_EQ(sh.Symbol("$STATUS")->S.view(), "%X00038090");
  EXPECT_EQ(sh.Symbol("$severity")->S.view(), "0");
  EXPECT_EQ(sh.Symbol("$RESTART")->S.view(), "FALSE");
}

// An abbreviation names the first full name in byte order that begins with it and whose
// minimum it reaches, past names that need more characters.
TEST(Symbols, AbbreviationsSharingAPrefix) {
  Fixture f;
  Shell& sh = f.sh;
  sh.SetSymbol("ABC*DEF", expr::Value::Int(1), true);
  sh.SetSymbol("AB*XYZ", expr::Value::Int(2), true);
  sh.SetSymbol("ABD*Q", expr::Value::Int(3), true);
  struct Case {
    std::string_view name, want;
  };
  const Case cases[] = {
      {"A", "A"}, {"AB", "ABXYZ"}, {"ABC", "ABCDEF"}, {"ABCD", "ABCDEF"}, {"ABD", "ABDQ"},
      {"ABX", "ABXYZ"}, {"ABE", "ABE"}, {"B", "B"}, {"ABCDEFG", "ABCDEFG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sh.symbolName(c.name), c.want);
  }
  // Assigning the abbreviation assigns the full name; a name that exists as a symbol of
  // its own stands for itself.
  sh.SetSymbol("AB", expr::Value::Int(5), true);
  EXPECT_EQ(sh.globals.at("ABXYZ").I, 5);
  sh.frames.back().locals["AB"] = expr::Value::Int(4);
  EXPECT_EQ(sh.symbolName("AB"), "AB");
  EXPECT_EQ(sh.Symbol("AB")->I, 4);
  sh.frames.back().locals.erase("AB");

  // Deleting a symbol drops its mark; a mark set again with another minimum replaces the
  // old one.
  sh.Command("DELETE/SYMBOL/GLOBAL ABX");
  EXPECT_EQ(sh.globals.count("ABXYZ"), 0u);
  EXPECT_EQ(sh.symbolName("AB"), "AB");
  EXPECT_EQ(sh.symbolName("ABX"), "ABX");
  EXPECT_EQ(sh.symbolName("ABC"), "ABCDEF");
  sh.SetSymbol("A*BDQ", expr::Value::Int(6), true);
  EXPECT_EQ(sh.symbolName("A"), "ABDQ");
  EXPECT_EQ(sh.symbolName("AB"), "ABDQ");
  sh.SetSymbol("ABD*Q", expr::Value::Int(7), true);
  EXPECT_EQ(sh.symbolName("A"), "A");
  EXPECT_EQ(sh.symbolName("ABD"), "ABDQ");
  EXPECT_EQ(sh.globals.at("ABDQ").I, 7);
}

TEST(ExprError, TokensAndMessages) {
  struct Case {
    std::string_view line, err;
    uint32_t status;
  };
  const Case cases[] = {
      {"X = nope + 1", "%DCL-W-UNDSYM, undefined symbol - check validity and spelling\n \\NOPE\\\n", 0x00038140},
      {"X = 1 + A.B.EQ.1", "%DCL-W-UNDSYM, undefined symbol - check validity and spelling\n \\A.B\\\n", 0x00038140},
      {"X = 1 + 2)", "%DCL-W-EXPSYN, invalid expression syntax - check operators and operands\n \\1 + 2)\\\n",
       0x00038080},
      {"X = f$nosuch()", "%DCL-W-UNDFUN, function F$NOSUCH is undefined or used incorrectly\n", 0x00038080},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    f.sh.Command(c.line);
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(f.sh.status, c.status);
    EXPECT_EQ(f.sh.Symbol("X"), nullptr);  // nothing assigned
  }
  // A lexical function's invalid argument is reported as a bad keyword.
  Fixture f;
  f.sh.exprError(duzevavad::Wrap(ErrInvalidArgument, "F$EXTRACT"), "F$EXTRACT(-1,1,\"a\")");
  EXPECT_EQ(f.err.Text(), "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n");
  EXPECT_EQ(f.sh.status, 0x00038080u);
}

}  // namespace
}  // namespace korvane::shell

namespace korvane::shell {
namespace {

// "S = S + R" appends in place; every form must give what the evaluator would.
TEST(Assign, AppendingKeepsTheEvaluatorsMeaning) {
  struct Case {
    std::vector<std::string_view> lines;
    std::string_view show, out, err;
  };
  const Case cases[] = {
      {{"S = \"ab\"", "S = S + \"cd\"", "s = s+S"}, "S", "  S = \"abcdabcd\"\n", ""},
      {{"S == \"5\"", "S == S + 1"}, "S", "  S == 6   Hex = 00000006  Octal = 00000000006\n", ""},
      {{"S = \"5\"", "S = S + \"1\" + 2"}, "S", "  S = 53   Hex = 00000035  Octal = 00000000065\n", ""},
      {{"S = 5", "S = S + \"x\""}, "S", "  S = 5   Hex = 00000005  Octal = 00000000005\n", ""},
      {{"S == \"g\"", "S = \"l\"", "S == S + \"x\""}, "S", "  S = \"l\"\n", ""},
      {{"S = \"a\"", "S = S + (NOPE)"}, "S", "  S = \"a\"\n",
       "%DCL-W-UNDSYM, undefined symbol - check validity and spelling\n \\NOPE\\\n"},
      // The symbol read more than once while its new value is built.
      {{"S = \"ab\"", "S = S + \"-\" + S + S"}, "S", "  S = \"ab-abab\"\n", ""},
      {{"S = \"ab\"", "S = \"<\" + S + \">\""}, "S", "  S = \"<ab>\"\n", ""},
      {{"S = \"ab\"", "S = F$EXTRACT(1, 1, S) + S"}, "S", "  S = \"bab\"\n", ""},
      {{"S = \"ab\"", "S = S + \"c\" + F$EXTRACT(-1, 1, S)"}, "S", "  S = \"abc\"\n", ""},
      {{"S = \"ab\"", "S = S + \"c\" + F$EXTRACT(0, 1, NOPE)"}, "S", "  S = \"ab\"\n",
       "%DCL-W-UNDSYM, undefined symbol - check validity and spelling\n \\NOPE\\\n"},
      {{"S = \"ab\"", "S = \"<\" + S", "S = \"(\" + S + \")\"", "S = \"\" + S"}, "S", "  S = \"(<ab)\"\n", ""},
      // A quoted string that begins with the target's own value appends to it; a value
      // holding a quote, an integer, another level's symbol or anything more after the
      // string take the way of substitution.
      {{"S = \"ab\"", "S = \"''S'cd\"", "S == \"''S'e\"", "S := \"''S'f g\""}, "S", "  S = \"abcdf g\"\n", ""},
      {{"S = \"a\"\"b\"", "S = \"''S'c\""}, "S", "  S = \"a\"\"bc\"\n", ""},
      {{"S = 5", "S = \"''S'x\""}, "S", "  S = \"5x\"\n", ""},
      {{"S == \"g\"", "S = \"''S'x\""}, "S", "  S = \"gx\"\n", ""},
      {{"S = \"a\"", "S = \"''S'b\" + \"c\"", "S = \"''S'b''S'\""}, "S", "  S = \"abcbabc\"\n", ""},
      // The special names each keep their own value within one expression.
      {{"X = $SEVERITY + $STATUS + $RESTART"}, "X", "  X = \"1%X00000001FALSE\"\n", ""},
      {{"S = S + \"x\""}, "S", "",
       "%DCL-W-UNDSYM, undefined symbol - check validity and spelling\n \\S\\\n"
       "%DCL-W-UNDSYM, undefined symbol - check validity and spelling\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back());
    Fixture f;
    for (auto l : c.lines) f.sh.Command(l);
    f.sh.Command("SHOW SYMBOL " + std::string(c.show));
    EXPECT_EQ(f.out.Text(), c.out);
    EXPECT_EQ(f.err.Text(), c.err);
  }
}

}  // namespace
}  // namespace korvane::shell

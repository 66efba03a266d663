// Lexical functions, called through the evaluator on a shell with a fixed host and clock.
#include <gtest/gtest.h>

#include "korvane/shell/commands.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/evaluate.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

using duzevavad::hollin::DaysFromCivil;
using duzevavad::hollin::Time;

// The fake host's clock reads 14-DEC-2026 05:45:12.34 UTC, 06:45:12.34 in its zone (UTC+1).
struct Fixture {
  // Fixture bundles a fake platform with a shell built on it; its members are declared in this
  // order so that world, out, err and in already exist when sh is constructed, since the shell is
  // given all four.
  testing::FakePlatform world;
  // host and system are references into world, so a test can change the fake clock, environment or
  // system data after the shell exists and the next evaluation sees the change.
  duzevavad::hollin::testing::FakeHost& host = world.host;
  duzevavad::hollin::testing::FakeSystemInfo& system = world.system;
  duzevavad::StringWriter out, err;
  // The script reader starts with no lines: these tests never read commands from input.
  testing::ScriptReader in{{}};
  Shell sh{out, err, in, world.platform()};

  // eval renders a result as its type and text, e.g. "int 65" or "str ab", so each expectation
  // checks both type and value.
  std::string eval(std::string_view text) { return testing::Evaluate(text, sh); }
};

// One expression and the rendered result it must give. Both views point at string literals, which
// outlive the test.
struct Case {
  std::string_view expr, want;
};

// check runs every case against the same shell, so state set earlier in a test, such as symbols or
// the clock, holds for all of its cases.
void check(Fixture& f, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // SCOPED_TRACE adds the expression to any failure message, so a failing case in a long list
    // can be found.
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(f.eval(c.expr), c.want);
  }
}

// utc builds a Time from whole UTC seconds: the day count from DaysFromCivil times 86400, plus the
// time of day. For 23:30:00 that adds 23*3600 + 30*60 = 84600 seconds.
Time utc(int year, int month, int day, int hour, int minute, int second) {
  return Time(std::chrono::seconds(DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second));
}

TEST(Lexical, BitFields) {
  Fixture f;
  // Bits are counted from the lowest bit of the first byte, with bytes taken in order, lowest
  // first. "A" is 65 = 0x41, so the low 4 bits give 1. Seven bits of 65 are 1000001; signed, the
  // top bit makes it 65 - 128 = -63. "AB" gives 0x4241 = 16961, and bits 4 to 11 of that are 0x24
  // = 36.
  check(f, {
               {R"(F$CVUI(0,4,"A"))", "int 1"},
               {R"(F$CVUI(0,8,"A"))", "int 65"},
               {R"(F$CVSI(0,8,"A"))", "int 65"},
               {R"(F$CVSI(6,2,"A"))", "int 1"},
               {R"(F$CVSI(0,7,"A"))", "int -63"},
               {R"(F$CVUI(0,7,"A"))", "int 65"},
               // Bit 8 is the lowest bit of the second byte.
               {R"(F$CVUI(4,8,"AB"))", "int 36"},
               {R"(F$CVUI(0,16,"AB"))", "int 16961"},
               // Bits past the end of the string are 0.
               {R"(F$CVUI(4,8,"A"))", "int 4"},
               {R"(F$CVUI(100,8,"A"))", "int 0"},
               {R"(F$CVSI(0,16,"A"))", "int 65"},
               // Below the string too: the start may be negative.
               {R"(F$CVUI(-2,4,"A"))", "int 4"},
               {R"(F$CVUI(-9223372036854775807,64,"A"))", "int 0"},
               {R"(F$CVUI(9223372036854775807,64,"A"))", "int 0"},
               // Width 0 or less is 0.
               {R"(F$CVUI(0,0,"A"))", "int 0"},
               {R"(F$CVSI(0,-3,"A"))", "int 0"},
               {R"(F$CVSI(0,,"A"))", "int 0"},
               // 64 bits are already signed; bits past the 64th are dropped.
               {"F$CVSI(0,64,\"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\")", "int -1"},
               {"F$CVUI(0,64,\"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\")", "int -1"},
               {"F$CVUI(0,63,\"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\")", "int 9223372036854775807"},
               {"F$CVSI(0,63,\"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\")", "int -1"},
               {"F$CVSI(0,70,\"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01\")", "int -1"},
               {R"(F$CVSI(0,1,"A"))", "int -1"},
               {R"(F$CVUI(0,1,"A"))", "int 1"},
           });
}

TEST(Lexical, Fao) {
  Fixture f;
  // A width cuts or pads the field. !4XL on 255 keeps only the first four of the eight digits,
  // "0000". !XL on %X123456789 keeps the low 32 bits, 23456789. !2ZL on 12345 keeps all digits,
  // because a zero-filled field is not cut.
  check(f, {
               {R"(F$FAO("!5AS|","ab"))", "str ab   |"},
               {R"(F$FAO("!2AS","abcdef"))", "str ab"},
               {R"(F$FAO("!AS","abcdef"))", "str abcdef"},
               {R"(F$FAO("!0AS!AS","a","b"))", "str ab"},
               {R"(F$FAO("!3ZL",7))", "str 007"},
               {R"(F$FAO("!2ZL",12345))", "str 12345"},
               {R"(F$FAO("!XL",255))", "str 000000FF"},
               {R"(F$FAO("!XL",-1))", "str FFFFFFFF"},
               {R"(F$FAO("!XL",%X123456789))", "str 23456789"},
               {R"(F$FAO("!10XL",255))", "str   000000FF"},
               {R"(F$FAO("!4XL",255))", "str 0000"},
               {R"(F$FAO("!5SL|",-42))", "str   -42|"},
               {R"(F$FAO("!2UL",12345))", "str 12"},
               {R"(F$FAO("!UL","7"))", "str 7"},
               {R"(F$FAO("a!/b"))", "str a\r\nb"},
               {R"(F$FAO("a!_b!!c"))", "str a\tb!c"},
               // Directive letters take any case.
               {R"(F$FAO("!3zl/!as","9","x"))", "str 009/x"},
               // Not a directive: the "!" is kept and copying goes on after it.
               {R"(F$FAO("!5QQ"))", "str !5QQ"},
               {R"(F$FAO("!A"))", "str !A"},
               {R"(F$FAO("100!"))", "str 100!"},
               // Missing arguments are empty, or 0.
               {R"(F$FAO("[!AS][!SL][!3ZL]"))", "str [][0][000]"},
               {R"(F$FAO("!AS-!AS","x"))", "str x-"},
               // The width is capped rather than honoured to any size.
               {R"(F$LENGTH(F$FAO("!99999999999AS","x")))", "int 65535"},
           });
}

// The repeat form !n(directive) takes an argument for each time; "#" takes a count or
// a width from the arguments.
TEST(Lexical, FaoRepeatsAndCountsFromArguments) {
  Fixture f;
  // In "!3(3ZL)" each of the three repeats takes one argument and zero-fills it to 3 characters,
  // giving 001, 022 and 333. In "!#AS" the "#" takes the first argument, 3, as the width, so "ab"
  // becomes "ab ".
  check(f, {
               {R"(F$FAO("!2(AS)|","a","b"))", "str ab|"},
               {R"(F$FAO("!3(UL)|!AS","1","2","3","x"))", "str 123|x"},
               {R"(F$FAO("!2(4AS)|","a","b"))", "str a   b   |"},
               {R"x(F$FAO("!3(3ZL)",1,22,333))x", "str 001022333"},
               {R"x(F$FAO("!2(/)"))x", "str \r\n\r\n"},
               {R"x(F$FAO("!(AS)!0(AS)!AS","x","y"))x", "str xy"},
               {R"(F$FAO("!#AS|","3","ab"))", "str ab |"},
               {R"(F$FAO("!#(AS)|",2,"a","b"))", "str ab|"},
               {R"(F$FAO("!#*-",4))", "str ----"},
               // An open repeat or an unknown directive inside is no directive: the "!"
               // stays, and so do the arguments a "#" would have taken.
               {R"(F$FAO("!2(AS","a"))", "str !2(AS"},
               {R"(F$FAO("!2(QQ)!AS","a"))", "str !2(QQ)a"},
               {R"(F$FAO("!#QQ!AS","a"))", "str !#QQa"},
           });
}

// The directives beyond the longword ones: byte and word sizes, counted text, repeated
// characters, plural endings, dates and times.
TEST(Lexical, FaoSizesTextsAndTimes) {
  Fixture f;
  // B and W keep only the low 8 or 16 bits before printing. !UB on 257 keeps 1, !ZB on 300 keeps
  // 300 - 256 = 44, and !SB on -129 wraps to 127. !%S adds "s", or "S" after upper-case text,
  // unless the last number argument was 1.
  check(f, {
               {R"(F$FAO("!UB !UW !UL",257,65537,65537))", "str 1 1 65537"},
               {R"(F$FAO("!SB !SW !SB !SW",255,65535,127,32767))", "str -1 -1 127 32767"},
               {R"(F$FAO("!SB !SW",-129,-32769))", "str 127 32767"},
               {R"(F$FAO("!3ZB !5ZW !ZB",7,513,300))", "str 007 00513 44"},
               {R"(F$FAO("!4UB|!4SW|!2UW",9,-2,12345))", "str    9|  -2|12"},
               {R"(F$FAO("[!AD]",3,"abcdef"))", "str [abc]"},
               {R"(F$FAO("[!AD]",5,"ab"))", "str [ab   ]"},
               {R"(F$FAO("[!6AD]",2,"abc"))", "str [ab    ]"},
               {R"(F$FAO("[!AD]",-1,"ab"))", "str []"},
               {R"(F$FAO("!5*-|!*x|!2*!"))", "str -----||!!"},
               {R"(F$FAO("!UL file!%S, !UL file!%S, !UL FILE!%S",1,2,0))", "str 1 file, 2 files, 0 FILES"},
               {R"(F$FAO("!SL FILE!%S",1))", "str 1 FILE"},
               {R"(F$FAO("none!%S"))", "str nones"},
               // The length of !AD is not a number for !%S.
               {R"(F$FAO("!UL !AD!%S",1,3,"abc"))", "str 1 abc"},
               {R"(F$FAO("!%D","5-JAN-2026 09:03:07.25"))", "str  5-JAN-2026 09:03:07.25"},
               {R"(F$FAO("!%T","5-JAN-2026 09:03:07.25"))", "str 09:03:07.25"},
               {R"(F$FAO("!11%D|!5%T","15-JAN-2026 09:03:07.25","15-JAN-2026 09:03:07.25"))", "str 15-JAN-2026|09:03"},
               // No time, or 0, is now: 06:45:12.34 on the fake clock.
               {R"(F$FAO("!%D",0))", "str 14-DEC-2026 06:45:12.34"},
               {R"(F$FAO("!%T"))", "str 06:45:12.34"},
               {R"(F$FAO("!%Q"))", "str !%Q"},
           });
  // The arguments are passed to Call as values, without the expression parser. A date directive
  // given text that is not a time fails the whole call instead of producing a string.
  std::vector<expr::Value> args{expr::Value::Str("!%D"), expr::Value::Str("LATER")};
  auto v = f.sh.Call("F$FAO", args);
  ASSERT_FALSE(v);
  // The failure carries a LexError payload, the type the other failure tests read the status and
  // message lines from.
  ASSERT_NE(dynamic_cast<const LexError*>(v.error().Payload()), nullptr);
}

TEST(Lexical, Edit) {
  Fixture f;
  // Edits run in the order named. In "a ! b" with UPCASE, UNCOMMENT and COLLAPSE, the text becomes
  // "A ! B", then "A ", then "A". UNCOMMENT ignores a "!" inside doubled quotes.
  check(f, {
               {R"(F$EDIT("  a   b  ","COMPRESS,TRIM"))", "str a b"},
               {R"(F$EDIT("  a   b  ","COMPRESS"))", "str  a b "},
               {"F$EDIT(\" a\t b \",\"COLLAPSE\")", "str ab"},
               {"F$EDIT(\"\t a b \t\",\"TRIM\")", "str a b"},
               {R"(F$EDIT("x ! y","UNCOMMENT"))", "str x"},
               {R"(F$EDIT("x ""!"" y ! z","UNCOMMENT"))", "str x \"!\" y"},
               {R"(F$EDIT("aBc","UPCASE"))", "str ABC"},
               {R"(F$EDIT("aBc","lowercase"))", "str abc"},
               // Abbreviations, blanks around keywords, unknown ones skipped.
               {R"(F$EDIT(" a B ","trim , up,NOSUCH"))", "str A B"},
               // Applied in the order given.
               {R"(F$EDIT("a ! b","UPCASE,UNCOMMENT,COLLAPSE"))", "str A"},
               {R"(F$EDIT("abc",""))", "str abc"},
               // Quotes mean nothing outside UNCOMMENT.
               {R"(F$EDIT("""a  b""","COMPRESS"))", "str \"a b\""},
           });
}

TEST(Lexical, Strings) {
  Fixture f;
  // F$LOCATE returns the string's length when the substring is absent, 3 for "abc". F$ELEMENT
  // returns the delimiter itself for an index past the last element or below 0. F$LENGTH(-12)
  // measures the integer's text "-12", giving 3.
  check(f, {
               {R"(F$LOCATE("x","abc"))", "int 3"},
               {R"(F$LOCATE("b","abc"))", "int 1"},
               {R"(F$LOCATE("","abc"))", "int 0"},
               {R"(F$LOCATE("bc","abcbc"))", "int 1"},
               {R"(F$ELEMENT(1,",","a,b,c"))", "str b"},
               {R"(F$ELEMENT(0,",","a,b,c"))", "str a"},
               {R"(F$ELEMENT(2,",","a,b,c"))", "str c"},
               {R"(F$ELEMENT(5,",","a,b"))", "str ,"},
               {R"(F$ELEMENT(-1,",","a,b"))", "str ,"},
               {R"(F$ELEMENT(1,",","a,,b"))", "str "},
               {R"(F$ELEMENT(1,"/-","a/b-c"))", "str b-c"},
               {R"(F$ELEMENT(0,",",""))", "str "},
               {R"(F$ELEMENT(1,",",""))", "str ,"},
               {R"(F$EXTRACT(1,100,"abc"))", "str bc"},
               {R"(F$EXTRACT(3,1,"abc"))", "str "},
               {R"(F$EXTRACT(0,2,"abc"))", "str ab"},
               {R"(F$EXTRACT(1,0,"abc"))", "str "},
               {R"(F$EXTRACT(1,9223372036854775807,"abc"))", "str bc"},
               // A start outside the string or a negative length is nothing, without a word.
               {R"(F$EXTRACT(-1,2,"abc"))", "str "},
               {R"(F$EXTRACT(-9223372036854775807,2,"abc"))", "str "},
               {R"(F$EXTRACT(5,2,"abc"))", "str "},
               {R"(F$EXTRACT(0,-1,"abc"))", "str "},
               // Integer arguments may be strings that hold numbers.
               {R"(F$EXTRACT(" 1 ","%X2","abc"))", "str bc"},
               {R"(F$ELEMENT("1",",","a,b"))", "str b"},
               {R"(F$CVUI("0"," 4","A"))", "int 1"},
               {R"(F$LENGTH("abc"))", "int 3"},
               {R"(F$LENGTH(""))", "int 0"},
               {R"(F$LENGTH(-12))", "int 3"},
               {R"(F$LENGTH())", "int 0"},
               {R"(F$INTEGER(" 12 "))", "int 12"},
               {R"(F$INTEGER("%X10"))", "int 16"},
               {R"(F$INTEGER("yes"))", "int 1"},
               {R"(F$INTEGER("abc"))", "int 0"},
               {R"(F$INTEGER())", "int 0"},
               {R"(F$STRING(-5))", "str -5"},
               {R"(F$STRING("x"))", "str x"},
               {R"(F$STRING())", "str "},
               {R"(F$MESSAGE(1))", "str %SYSTEM-S-NORMAL, normal successful completion"},
               {R"(F$MESSAGE())", "str %SYSTEM-S-NORMAL, normal successful completion"},
               {R"(F$MESSAGE(%X00038090))", "str %DCL-W-IVVERB, unrecognized command verb - check validity and spelling"},
               {R"(F$MESSAGE(%X12345678))", "str %NONAME-W-NOMSG, Message number 12345678"},
           });
}

TEST(Lexical, InvalidArguments) {
  Fixture f;
  // Each case pairs an expression with the text that must follow the fixed prefix of the error
  // message.
  const Case cases[] = {
      {R"(F$ELEMENT(0,"","a,b"))", "F$ELEMENT delimiter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    // expr::Eval is called directly, so the raw error is seen. As a command, the same empty
    // delimiter prints the IVKEYW line in FailuresInCommands.
    auto v = expr::Eval(c.expr, f.sh);
    ASSERT_FALSE(v);
    EXPECT_TRUE(v.error().Is(ErrInvalidArgument));
    EXPECT_EQ(v.error().Text(), "invalid argument to a lexical function: " + std::string(c.want));
  }
}

// An argument that must be an integer and is a string that holds none.
TEST(Lexical, IntegerArgumentsThatAreNone) {
  Fixture f;
  // Each case gives the argument text that the error must quote between backslashes.
  const Case cases[] = {
      {R"(F$EXTRACT("X",1,"abc"))", "X"},
      {R"(F$EXTRACT(0,"two","abc"))", "two"},
      {R"(F$ELEMENT("yes",",","a,b"))", "yes"},
      {R"(F$CVSI(0,"8 bits","A"))", "8 bits"},
      {R"(F$CVUI("1x",8,"A"))", "1x"},
      {R"(F$MESSAGE("ok"))", "ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    // These failures come as a LexError with a status and the message lines to print, not as plain
    // text.
    auto v = expr::Eval(c.expr, f.sh);
    ASSERT_FALSE(v);
    const auto* lex = dynamic_cast<const LexError*>(v.error().Payload());
    ASSERT_NE(lex, nullptr);
    EXPECT_EQ(lex->status, 0x000381C8u);
    // The function name is everything before the first "(", e.g. "F$EXTRACT", and it ends the
    // first message line.
    std::string function(c.expr.substr(0, c.expr.find('(')));
    EXPECT_EQ(lex->lines, (std::vector<std::string>{
                              "%DCL-W-IVINTARG, argument is not an integer - check the arguments of " + function,
                              " \\" + std::string(c.want) + "\\"}));
  }
}

// Names abbreviated as far as they stay unique name their function.
TEST(Lexical, AbbreviatedNames) {
  Fixture f;
  // N is set here only so that the F$TY(N) case has an integer symbol to report.
  f.sh.SetSymbol("N", expr::Value::Int(5), false);
  check(f, {
               {R"(F$ELEM(1,",","a,b"))", "str b"},
               {R"(F$LEN("abc"))", "int 3"},
               {R"(F$LOC("b","abc"))", "int 1"},
               {R"(F$EXT(1,1,"abc"))", "str b"},
               {R"(F$ENV("DEPTH"))", "int 0"},
               {R"(f$trnl("NOSUCH"))", "str "},
               {R"(F$FA("!AS","x"))", "str x"},
               {"F$TY(N)", "str INTEGER"},
               {R"(F$INT("7"))", "int 7"},
           });
}

TEST(Lexical, UnknownAndUnbuiltFunctionsAreUndefined) {
  Fixture f;
  // F$E and F$T begin several names; F$LENGTHS and F$ are no name's beginning.
  for (std::string_view name : {"F$NOSUCH", "F$", "F$E", "F$T", "F$LENGTHS"}) {
    SCOPED_TRACE(name);
    std::vector<expr::Value> args;
    // No arguments are passed, so the name lookup alone decides the failure.
    auto v = f.sh.Call(name, args);
    ASSERT_FALSE(v);
    const auto* lex = dynamic_cast<const LexError*>(v.error().Payload());
    ASSERT_NE(lex, nullptr);
    EXPECT_EQ(lex->status, 0x00038080u);
    EXPECT_EQ(lex->lines,
              std::vector<std::string>{"%DCL-W-UNDFUN, function " + std::string(name) + " is undefined or used incorrectly"});
  }
}

TEST(Lexical, TypeOfSymbols) {
  Fixture f;
  // The last argument to SetSymbol differs between these symbols, and F$TYPE finds both kinds
  // alike.
  f.sh.SetSymbol("N", expr::Value::Int(5), false);
  f.sh.SetSymbol("S", expr::Value::Str(" 12"), false);
  f.sh.SetSymbol("H", expr::Value::Str("%X1F"), true);
  f.sh.SetSymbol("T", expr::Value::Str("12 a"), true);
  f.sh.SetSymbol("E", expr::Value::Str(""), true);
  f.sh.SetSymbol("LONG*NAME", expr::Value::Str("x"), true);
  // A string symbol counts as INTEGER when its text reads as a number, so " 12" and "%X1F" are
  // integers but "12 a" is not. The lower-case s still finds S. LONG reaches the symbol defined as
  // LONG*NAME, and a quoted "N" names the symbol N.
  check(f, {
               {"F$TYPE(N)", "str INTEGER"},
               {"F$TYPE(s)", "str INTEGER"},
               {"F$TYPE(H)", "str INTEGER"},
               {"F$TYPE(T)", "str STRING"},
               {"F$TYPE(E)", "str STRING"},
               {"F$TYPE(NOPE)", "str "},
               {"F$TYPE()", "str "},
               {"F$TYPE(LONG)", "str STRING"},
               {R"(F$TYPE("N"))", "str INTEGER"},
               {"F$TYPE($STATUS)", "str INTEGER"},
           });
}

TEST(Lexical, Verify) {
  Fixture f;
  // Each call returns the earlier state as 0 or 1 and then sets a new one. An empty argument
  // changes nothing, 1 and -1 turn verifying on, and 2 and "NO" turn it off.
  EXPECT_EQ(f.eval("F$VERIFY()"), "int 0");
  EXPECT_EQ(f.eval("F$VERIFY(1)"), "int 0");
  EXPECT_TRUE(f.sh.verify);
  EXPECT_EQ(f.eval(R"(F$VERIFY(""))"), "int 1");
  EXPECT_TRUE(f.sh.verify);
  EXPECT_EQ(f.eval("F$VERIFY(2)"), "int 1");
  EXPECT_FALSE(f.sh.verify);
  EXPECT_EQ(f.eval("F$VERIFY(-1)"), "int 0");
  EXPECT_TRUE(f.sh.verify);
  EXPECT_EQ(f.eval(R"(F$VERIFY("NO"))"), "int 1");
  EXPECT_FALSE(f.sh.verify);
}

TEST(Lexical, ModeUserAndLogicalNames) {
  Fixture f;
  // KORVANE_LEX exists only in the host environment, to show the lookup falls back to it when the
  // shell has no logical name of that name.
  f.host.env["KORVANE_LEX"] = "from env";
  f.sh.logicals["MYDISK"] = "ROOT:[DATA]";
  // The shell's logical names match without regard to case and with a trailing colon dropped, so
  // "MYDISK:" and "mydisk" both find MYDISK. An unknown name gives an empty string.
  check(f, {
               {"F$MODE()", "str OTHER"},
               {"F$USER()", "str [BOB]"},
               {R"(F$TRNLNM("MYDISK:"))", "str ROOT:[DATA]"},
               {R"(F$TRNLNM("mydisk"))", "str ROOT:[DATA]"},
               {R"(F$TRNLNM("KORVANE_LEX"))", "str from env"},
               {R"(F$TRNLNM("NOSUCH"))", "str "},
           });
  // Mode follows the shell's Interactive flag, read at each call.
  f.sh.Interactive = true;
  EXPECT_EQ(f.eval("F$MODE()"), "str INTERACTIVE");
}

TEST(Lexical, Environment) {
  Fixture f;
  f.sh.prompt = "K> ";
  // "DEPT" is taken as DEPTH, but "DEP" gives nothing. With no frame pushed, DEPTH is 0 and
  // ON_SEVERITY is ERROR. Unknown items, and a call with no item, give an empty string.
  check(f, {
               {R"(F$ENVIRONMENT("PROMPT"))", "str K> "},
               {R"(F$ENVIRONMENT("DEPTH"))", "int 0"},
               {R"(F$ENVIRONMENT("DEPT"))", "int 0"},
               {R"(F$ENVIRONMENT("DEP"))", "str "},
               {R"(F$ENVIRONMENT("PROCEDURE"))", "str "},
               {R"(F$ENVIRONMENT("VERIFY_PROCEDURE"))", "str FALSE"},
               {R"(F$ENVIRONMENT("verify_i"))", "str FALSE"},
               {R"(F$ENVIRONMENT("INTERACTIVE"))", "str FALSE"},
               {R"(F$ENVIRONMENT("ON_SEVERITY"))", "str ERROR"},
               {R"(F$ENVIRONMENT("ON_CONTROL_Y"))", "str FALSE"},
               {R"(F$ENVIRONMENT("MAX_DEPTH"))", "int 32"},
               {R"(F$ENVIRONMENT("CAPTIVE"))", "str FALSE"},
               {R"(F$ENVIRONMENT("CONTROL"))", "str "},
               {R"(F$ENVIRONMENT("KEY_STATE"))", "str "},
               {R"(F$ENVIRONMENT("NOSUCH"))", "str "},
               {R"(F$ENVIRONMENT())", "str "},
           });
  f.sh.verify = true;
  f.sh.Interactive = true;
  // Pushing one frame raises DEPTH to 1, and the ON_ items now come from that frame's fields.
  f.sh.frames.emplace_back();
  // onSev 4 reads as SEVERE_ERROR. The test sets 0 later, which reads as WARNING.
  f.sh.frames.back().onSev = 4;
  // Any ON_CONTROL_Y action makes the item TRUE.
  f.sh.frames.back().onCtrlY = "GOTO X";
  check(f, {
               {R"(F$ENVIRONMENT("DEPTH"))", "int 1"},
               {R"(F$ENVIRONMENT("VERIFY_IMAGE"))", "str TRUE"},
               {R"(F$ENVIRONMENT("INTERACTIVE"))", "str TRUE"},
               {R"(F$ENVIRONMENT("ON_SEVERITY"))", "str SEVERE_ERROR"},
               {R"(F$ENVIRONMENT("ON_CONTROL_Y"))", "str TRUE"},
           });
  f.sh.frames.back().onSev = 0;
  EXPECT_EQ(f.eval(R"(F$ENVIRONMENT("ON_SEV"))"), "str WARNING");
}

// The default directory and the running procedure in specification form.
TEST(Lexical, DirectoryAndProcedure) {
  // The host's working directory becomes a bracketed path with dots between its parts. DEFAULT
  // adds the ROOT: device in front.
  Fixture f;  // the fake host works in /home/bob/work
  check(f, {
               {R"(F$DIRECTORY())", "str [home.bob.work]"},
               {R"(F$ENVIRONMENT("DEFAULT"))", "str ROOT:[home.bob.work]"},
           });
  // The pushed procedure's path is shown in the same form, with the file name and version ;1 after
  // the directory.
  f.sh.pushProcedure("/home/bob/tools/build.com", "$ EXIT\n", {});
  EXPECT_EQ(f.eval(R"(F$ENVIRONMENT("PROCEDURE"))"), "str ROOT:[home.bob.tools]build.com;1");
}

TEST(Lexical, ProcessItems) {
  Fixture f;
  // The clock moves after the shell was built, yet LOGINTIM below still shows the first clock
  // reading, so the login time is the time of the shell's creation.
  f.host.now = utc(2027, 1, 2, 3, 4, 5);  // later than the shell's creation
  // ACCOUNT and USERNAME are padded with blanks to 8 and 12 characters. PID is 8 hexadecimal
  // digits. An unknown or empty item gives an empty string.
  check(f, {
               {R"(F$GETJPI("","PID"))", "str 0000002A"},
               {R"(F$GETJPI(0,"master_pid"))", "str 0000002A"},
               {R"(F$GETJPI("","PRI"))", "int 0"},
               {R"(F$GETJPI("","PRIB"))", "int 0"},
               {R"(F$GETJPI("","UIC"))", "str [BOB]"},
               {R"(F$GETJPI("","MODE"))", "str OTHER"},
               {R"(F$GETJPI("","CPUTIM"))", "int 123"},
               {R"(F$GETJPI("","PRCNAM"))", "str BOB"},
               {R"(F$GETJPI("","ACCOUNT"))", "str BOB     "},
               {R"(F$GETJPI("","USERNAME"))", "str BOB         "},
               {R"(F$GETJPI("","NODENAME"))", "str ALPHA"},
               {R"(F$GETJPI("","TERMINAL"))", "str pts/3:"},
               {R"(F$GETJPI("","LOGINTIM"))", "str 14-DEC-2026 06:45:12.34"},
               {R"(F$GETJPI("","IMAGNAME"))", "str "},
               {R"(F$GETJPI("","PI"))", "str "},
               {R"(F$GETJPI("",""))", "str "},
           });
  // With no terminal name on the fake process, TERMINAL is empty and has no colon added.
  f.system.self.terminal.clear();
  EXPECT_EQ(f.eval(R"(F$GETJPI("","TERMINAL"))"), "str ");
}

TEST(Lexical, SystemItems) {
  Fixture f;
  check(f, {
               {R"(F$GETSYI("SCSNODE"))", "str ALPHA"},
               {R"(F$GETSYI("nodename"))", "str ALPHA"},
               {R"(F$GETSYI("VERSION"))", "str Linux 6.1.0-test"},
               {R"(F$GETSYI("HW_NAME"))", "str amd64"},
               {R"(F$GETSYI("MEMSIZE"))", "int 2097152"},
               {R"(F$GETSYI("PAGESIZE"))", "int 4096"},
               // 06:45:12.34 local less 2 days 03:04:05.67 of uptime.
               {R"(F$GETSYI("BOOTTIME"))", "str 12-DEC-2026 03:41:06.67"},
               {R"(F$GETSYI("AVAILCPU_CNT"))", "int 4"},
               {R"(F$GETSYI("ACTIVECPU_CNT"))", "int 4"},
               {R"(F$GETSYI("CLUSTER_MEMBER"))", "str FALSE"},
               {R"(F$GETSYI("SCS"))", "str "},
           });
  // ARCH_NAME depends on the machine running the test, so only its agreement with NODE_HWTYPE and
  // that it is not empty are checked.
  EXPECT_EQ(f.eval(R"(F$GETSYI("ARCH_NAME"))"), f.eval(R"(F$GETSYI("NODE_HWTYPE"))"));
  EXPECT_NE(f.eval(R"(F$GETSYI("ARCH_NAME"))"), "str ");
  // The items procedures choose their hardware and version branches by.
  check(f, {
               {R"(F$GETSYI("HW_MODEL"))", "int 4096"},
               {R"(F$GETSYI("cpu"))", "int 128"},
               {R"(F$GETSYI("NODE_SWTYPE"))", "str VMS"},
               {R"(F$GETSYI("NODE_SWVERS"))", "str V9.2"},
           });
  // ARCH_TYPE is 4 for either x86 architecture name and 0 for any other.
  bool x86 = f.eval(R"(F$GETSYI("ARCH_NAME"))") == "str x86_64" || f.eval(R"(F$GETSYI("ARCH_NAME"))") == "str x86";
  EXPECT_EQ(f.eval(R"(F$GETSYI("ARCH_TYPE"))"), x86 ? "int 4" : "int 0");
  // A non-empty PROCESSOR_IDENTIFIER in the host environment replaces the hardware name. The empty
  // value set below falls back to amd64 again.
  f.host.env["PROCESSOR_IDENTIFIER"] = "Intel64 Family 6";
  // Without a memory figure from the system, MEMSIZE is 0 and not an error.
  f.system.memory.reset();
  check(f, {
               {R"(F$GETSYI("HW_NAME"))", "str Intel64 Family 6"},
               {R"(F$GETSYI("MEMSIZE"))", "int 0"},
           });
  f.host.env["PROCESSOR_IDENTIFIER"] = "";
  EXPECT_EQ(f.eval(R"(F$GETSYI("HW_NAME"))"), "str amd64");
}

TEST(Lexical, TimeForms) {
  // Month names match in any case, and blanks around or within the date are allowed. The time may
  // follow a space or a colon, and missing seconds and hundredths become zero. "", NOW, TODAY,
  // TOMORROW and YESTERDAY all count from the fake local clock.
  Fixture f;
  // F$CVTIME with no format and no field gives the whole comparison format.
  check(f, {
               {R"(F$CVTIME("1-JAN-2026 10:20:30.40"))", "str 2026-01-01 10:20:30.40"},
               {R"(F$CVTIME("1-JAN-2026:10:20:30.40"))", "str 2026-01-01 10:20:30.40"},
               {R"(F$CVTIME("  15-feb-2026 7:05:09 "))", "str 2026-02-15 07:05:09.00"},
               {R"(F$CVTIME("15-Feb-2026 23:59"))", "str 2026-02-15 23:59:00.00"},
               {R"(F$CVTIME("15-FEB-2026:23:59"))", "str 2026-02-15 23:59:00.00"},
               {R"(F$CVTIME("29-FEB-2024"))", "str 2024-02-29 00:00:00.00"},
               {R"(F$CVTIME("05-JAN-2026   09:03:07.25"))", "str 2026-01-05 09:03:07.25"},
               {R"(F$CVTIME("2026-03-04 05:06:07.08"))", "str 2026-03-04 05:06:07.08"},
               {R"(F$CVTIME("2026-03-04:05:06:07"))", "str 2026-03-04 05:06:07.00"},
               {R"(F$CVTIME("2026-03-04"))", "str 2026-03-04 00:00:00.00"},
               {R"(F$CVTIME("2026-12-31 23:59:59.99"))", "str 2026-12-31 23:59:59.99"},
               // The clock is 06:45:12.34 local.
               {R"(F$CVTIME(""))", "str 2026-12-14 06:45:12.34"},
               {R"(F$CVTIME("now"))", "str 2026-12-14 06:45:12.34"},
               {R"(F$CVTIME("TODAY"))", "str 2026-12-14 00:00:00.00"},
               {R"(F$CVTIME("Tomorrow"))", "str 2026-12-15 00:00:00.00"},
               {R"(F$CVTIME("YESTERDAY"))", "str 2026-12-13 00:00:00.00"},
           });
}

// Every four-digit year, also those whose nanoseconds since 1970 do not fit 64 bits.
TEST(Lexical, TimesOfEveryFourDigitYear) {
  Fixture f;
  // 1-MAR-1600 is day 31 + 29 + 1 = 61, because 1600 is a leap year. 31-DEC-9999 is day 365,
  // because 9999 is not.
  check(f, {
               {R"(F$CVTIME("1-JAN-9999","ABSOLUTE"))", "str 1-JAN-9999 00:00:00.00"},
               // Years below 1000 keep four digits in the absolute format too.
               {R"(F$CVTIME("1-JAN-0999","ABSOLUTE"))", "str 1-JAN-0999 00:00:00.00"},
               {R"(F$CVTIME("0042-03-05","ABSOLUTE","DATE"))", "str 5-MAR-0042"},
               {R"(F$CVTIME("31-DEC-9999 23:59:59.99"))", "str 9999-12-31 23:59:59.99"},
               {R"(F$CVTIME("1-JAN-0000",,"WEEKDAY"))", "str Saturday"},
               {R"(F$CVTIME("0001-01-01",,"WEEKDAY"))", "str Monday"},
               {R"(F$CVTIME("1-MAR-1600",,"DAYOFYEAR"))", "str 61"},
               {R"(F$CVTIME("12-APR-1676 12:00",,"DATETIME"))", "str 1676-04-12 12:00:00.00"},
               {R"(F$CVTIME("31-DEC-9999",,"DAYOFYEAR"))", "str 365"},
               {R"(F$CVTIME("2263-01-01",,"WEEKDAY"))", "str Thursday"},
               {R"(F$CVTIME("29-FEB-2400",,"WEEKDAY"))", "str Tuesday"},
           });
  // 2100 is divisible by 100 but not by 400, so it has no 29 February and the call fails.
  std::vector<expr::Value> args{expr::Value::Str("29-FEB-2100")};
  EXPECT_FALSE(f.sh.Call("F$CVTIME", args));
}

TEST(Lexical, KeywordsCrossMonthsAndYears) {
  Fixture f;
  // TODAY and YESTERDAY take the local date, which has already turned to 2027 while UTC is still
  // in 2026.
  f.host.now = utc(2026, 12, 31, 23, 30, 0);  // 00:30 on 1 January 2027 local
  check(f, {
               {R"(F$CVTIME("TODAY"))", "str 2027-01-01 00:00:00.00"},
               {R"(F$CVTIME("YESTERDAY"))", "str 2026-12-31 00:00:00.00"},
           });
  // Noon UTC on 28 February 2024 is still the 28th locally, and 2024 is a leap year, so TOMORROW
  // is the 29th.
  f.host.now = utc(2024, 2, 28, 12, 0, 0);
  EXPECT_EQ(f.eval(R"(F$CVTIME("TOMORROW"))"), "str 2024-02-29 00:00:00.00");
}

TEST(Lexical, InvalidTimes) {
  Fixture f;
  // Among the rejects are a two-digit year, a full month name, an hour with no minutes, a
  // one-digit minute or second, hundredths without exactly two digits, out-of-range days, months
  // and times, a time with no date, trailing text, and arithmetic on keywords.
  for (std::string_view text : {"LATER", "1-JAN-26", "1-JANUARY-2026", "1-JAN-2026 10", "1-JAN-2026 10:2",
                                "1-JAN-2026 10:20:3", "1-JAN-2026 10:20:30.4", "1-JAN-2026 10:20:30.400",
                                "1-JAN-2026 10:20:30.", "2026-1-05", "2026-01-05 10:20", "123-JAN-2026",
                                "30-FEB-2026", "29-FEB-2025", "0-JAN-2026", "2026-13-01", "2026-00-10",
                                "1-JAN-2026 24:00", "1-JAN-2026 10:60", "1-JAN-2026 10:00:60", "10:20",
                                "1-JAN-2026 10:20 x", "+1-00:00", "TODAY+1"}) {
    SCOPED_TRACE(text);
    std::vector<expr::Value> args{expr::Value::Str(std::string(text))};
    auto v = f.sh.Call("F$CVTIME", args);
    ASSERT_FALSE(v);
    const auto* lex = dynamic_cast<const LexError*>(v.error().Payload());
    ASSERT_NE(lex, nullptr);
    // Every invalid time fails with the same status and the single IVTIME line.
    EXPECT_EQ(lex->status, 0x00038260u);
    EXPECT_EQ(lex->lines, std::vector<std::string>{"%SYSTEM-F-IVTIME, invalid time"});
  }
}

TEST(Lexical, TimeFields) {
  Fixture f;
  // A missing or empty format gives the comparison form, and so does an unknown one such as "XYZ"
  // for the TIME field shown here. MONTH is JAN in the absolute form but 01 in the comparison
  // form. "DA" fits several fields and so returns the whole time.
  check(f, {
               {R"(F$CVTIME("1-JAN-2026:10:20:30.40","ABSOLUTE","HOUR"))", "str 10"},
               {R"(F$CVTIME("2026-01-05",,"WEEKDAY"))", "str Monday"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25","ABSOLUTE"))", "str 5-JAN-2026 09:03:07.25"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25","ABS","DATETIME"))", "str 5-JAN-2026 09:03:07.25"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25","abs","DATE"))", "str 5-JAN-2026"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25","ABSOLUTE","TIME"))", "str 09:03:07.25"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25","ABSOLUTE","MONTH"))", "str JAN"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25","COMPARISON","MONTH"))", "str 01"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25","","DATE"))", "str 2026-01-05"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25","XYZ","TIME"))", "str 09:03:07.25"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"DAY"))", "str 05"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"MINUTE"))", "str 03"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"SECOND"))", "str 07"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"HUNDREDTH"))", "str 25"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"YEAR"))", "str 2026"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"DAYOFYEAR"))", "str 5"},
               {R"(F$CVTIME("31-DEC-2024",,"DAYOFYEAR"))", "str 366"},
               {R"(F$CVTIME("29-FEB-2024",,"WEEKDAY"))", "str Thursday"},
               {R"(F$CVTIME("TODAY",,"WEEKDAY"))", "str Monday"},
               // Abbreviations; an ambiguous or unknown field gives the whole text.
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"WEEK"))", "str Monday"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"HU"))", "str 25"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"DA"))", "str 2026-01-05 09:03:07.25"},
               {R"(F$CVTIME("5-JAN-2026 09:03:07.25",,"NOSUCH"))", "str 2026-01-05 09:03:07.25"},
           });
}

TEST(Lexical, TimeNow) {
  Fixture f;
  EXPECT_EQ(f.eval("F$TIME()"), "str 14-DEC-2026 06:45:12.34");
  // 08:03:07.259 UTC is 09:03:07.259 locally. Hundredths are cut, not rounded, to 25, and a
  // one-digit day is padded with a leading blank.
  f.host.now = utc(2026, 1, 5, 8, 3, 7) + std::chrono::milliseconds(259);
  EXPECT_EQ(f.eval("F$TIME()"), "str  5-JAN-2026 09:03:07.25");
}

// The messages a command shows when a function fails, and a result used in substitution.
TEST(Lexical, FailuresInCommands) {
  struct CommandCase {
    std::string_view line, err;
    uint32_t status;
  };
  // Each case gives the command, the exact error output, and the status the shell must be left
  // with.
  const CommandCase cases[] = {
      {"X = F$CVTIME(\"LATER\")", "%SYSTEM-F-IVTIME, invalid time\n", 0x00038260},
      {"X = F$NOSUCH(\"*.*\")", "%DCL-W-UNDFUN, function F$NOSUCH is undefined or used incorrectly\n", 0x00038080},
      {"X = F$FILE(\"NOSUCH.TXT\", \"EOF\")", "%SYSTEM-W-NOSUCHFILE, no such file\n \\NOSUCH.TXT\\\n", 0x00000910},
      {"X = F$ELEMENT(0,\"\",\"a\")", "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n", 0x00038080},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh Fixture per case keeps err output and status from running on from the previous case.
    Fixture f;
    f.sh.Command(c.line);
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(f.sh.status, c.status);
    // A failed function leaves X undefined: the assignment does not happen.
    EXPECT_EQ(f.sh.Symbol("X"), nullptr);
  }
  Fixture f;
  // The quoted F$LENGTH call is replaced by its result 3 before the line is read, so X = 3 + 1
  // gives the integer 4.
  f.sh.Command("X = 'F$LENGTH(\"abc\")' + 1");
  ASSERT_NE(f.sh.Symbol("X"), nullptr);
  EXPECT_EQ(f.sh.Symbol("X")->I, 4);
}

}  // namespace
}  // namespace korvane::shell

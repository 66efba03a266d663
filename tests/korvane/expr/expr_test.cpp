// Tests of values, ParseInt and the evaluator, through a fake Env that holds a few
// symbols and records every lexical-function call.
#include "korvane/expr/expr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "duzevavad/base/format.h"

namespace korvane::expr {
namespace {

using duzevavad::ErrorKind;
using duzevavad::Result;

// kMin has no positive counterpart, which the wraparound cases and the ParseInt bounds rely on.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// An error kind of the fake lexical functions, to show that Call's errors keep theirs.
constexpr ErrorKind ErrBadArgument{"invalid argument to a lexical function"};

// Symbols I5 (integer 5), ABC (string ABC), FIVE (string 5), ONE (string 1). Lexical
// functions: F$LENGTH gives the length of its first argument's String; F$FAIL fails
// with ErrBadArgument; any other gives its own name as a string. Each call is recorded
// as NAME(arg,...), integers in decimal and strings quoted.
class FakeEnv : public Env {
 public:
  FakeEnv() {
    symbols_["I5"] = Value::Int(5);
    symbols_["ABC"] = Value::Str("ABC");
    symbols_["FIVE"] = Value::Str("5");
    symbols_["ONE"] = Value::Str("1");
  }

  Result<Value> Call(std::string_view name, std::vector<Value>& args) override {
    std::string rec(name);
    rec += '(';
    for (size_t i = 0; i < args.size(); ++i) {
      if (i > 0) rec += ',';
      // Integers are written by String and strings by Quote, so integer 5 records as 5 and string
      // "5" records with quotes.
      rec += args[i].IsInt ? args[i].String() : duzevavad::Quote(args[i].String());
    }
    rec += ')';
    calls.push_back(std::move(rec));
    // The record is pushed before this check, so a failing call still shows in calls.
    if (name == "F$FAIL") return duzevavad::Wrap(ErrBadArgument, "F$FAIL");
    // With no arguments F$LENGTH falls through and gives its own name, like any other function.
    if (name == "F$LENGTH" && !args.empty()) return Value::Int(static_cast<int64_t>(args[0].String().size()));
    return Value::Str(std::string(name));
  }

  // The pointer points into symbols_, and std::map nodes keep their address. The IntoATarget test
  // relies on this when it uses a symbol as the target.
  const Value* Symbol(std::string_view name) override {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : &it->second;
  }

  std::vector<std::string> calls;

 private:
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, Value, std::less<>> symbols_;
};

// A count of zero or less gives an empty string.
std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// What a result shows: "int 5", "str \"ABC\"" or the error's text.
std::string show(const Result<Value>& r) {
  // A failed result shows its error text prefixed by "error ", the form the NestingAndLength
  // expectations use.
  if (!r) return "error " + r.error().Text();
  if (r->IsInt) return "int " + r->String();
  return "str " + duzevavad::Quote(r->String());
}

TEST(ParseInt, Forms) {
  struct Case {
    std::string_view in;
    std::optional<int64_t> want;
  };
  // Per these cases, a single sign may come before the number, decimal or %X, %O and %D in either
  // case. Blanks, trailing letters, a sign after the radix and any digit outside the radix are
  // refused. -9223372036854775808 is also refused although it fits int64_t, so the digits must fit
  // kMax whatever the sign.
  const Case cases[] = {
      {"0", 0},
      {"123", 123},
      {"-5", -5},
      {"+5", 5},
      {"%X1F", 31},
      {"%x1f", 31},
      {"-%X10", -16},
      {"%O17", 15},
      {"%D99", 99},
      {"%X00000001", 1},
      {"%XFFFFFFFF", 4294967295},
      {"9223372036854775807", kMax},
      {"-9223372036854775807", -kMax},
      {"%X7FFFFFFFFFFFFFFF", kMax},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"%X8000000000000000", std::nullopt},
      {"%X10000000000000000", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"%O8", std::nullopt},
      {"%Z1", std::nullopt},
      {"%X", std::nullopt},
      {"%d", std::nullopt},
      {"%", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1F", std::nullopt},
      {"12AB", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"--5", std::nullopt},
      {"%X-1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ParseInt(c.in), c.want);
  }
}

TEST(Value, Conversions) {
  struct Case {
    Value v;
    std::string_view str;
    int64_t integer;
    bool truth;
  };
  // An Integer is true when its low bit is set, so 2 and kMin are false while 3 and -1 are true. A
  // string starting, after blanks, with Y or T in either case is 1 and true, and N, F or empty is
  // 0. A number with blanks around it gives that number and its truth, while "3 apples" gives 0.
  const Case cases[] = {
      {Value::Int(0), "0", 0, false},
      {Value::Int(3), "3", 3, true},
      {Value::Int(2), "2", 2, false},
      {Value::Int(-1), "-1", -1, true},
      {Value::Int(kMin), "-9223372036854775808", kMin, false},
      {Value::Str("YES"), "YES", 1, true},
      {Value::Str("TRUE"), "TRUE", 1, true},
      {Value::Str("yellow"), "yellow", 1, true},
      {Value::Str("t"), "t", 1, true},
      {Value::Str("  yes"), "  yes", 1, true},
      {Value::Str("NO"), "NO", 0, false},
      {Value::Str("FALSE"), "FALSE", 0, false},
      {Value::Str(""), "", 0, false},
      {Value::Str(" 12 "), " 12 ", 12, false},
      {Value::Str("\t-3\t"), "\t-3\t", -3, true},
      {Value::Str("%X00000011"), "%X00000011", 17, true},
      {Value::Str("3 apples"), "3 apples", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.str);
    EXPECT_EQ(c.v.String(), c.str);
    EXPECT_EQ(c.v.Integer(), c.integer);
    EXPECT_EQ(c.v.True(), c.truth);
  }
}

TEST(Eval, Values) {
  struct Case {
    std::string_view in;
    std::string_view want;  // as show() prints it
  };
  // The wider cases follow from these rules. 2 .EQ. 2 .EQ. 2 groups to the left: 1 .EQ. 2 gives 0.
  // .NOT. 1 .EQ. 2 applies .NOT. to the comparison 0, giving -1. .AND. binds tighter than .OR., so
  // 1 .OR. 0 gives 1. 10 .LTS. 9 compares "1" with "9". The byte 0xC3 of é sorts above 'z'.
  const Case cases[] = {
      // Division truncates toward zero; by -1 is defined.
      {"7/2", "int 3"},
      {"-7/2", "int -3"},
      {"7/-2", "int -3"},
      {"1/-1", "int -1"},
      // Strings concatenate and subtract; a number on either side makes it arithmetic.
      {R"("ABC" + "DEF")", R"(str "ABCDEF")"},
      {R"("ABCABC" - "B")", R"(str "ACABC")"},
      {R"("ABC" - "X")", R"(str "ABC")"},
      {R"("5" + 1)", "int 6"},
      {R"("5" + "1")", R"(str "51")"},
      {R"(+"12")", "int 12"},
      {R"(- "yes")", "int -1"},
      {"FIVE + ONE", R"(str "51")"},
      {"FIVE + 1", "int 6"},
      {R"(abc + "D")", R"(str "ABCD")"},
      {"I5 * 2", "int 10"},
      // Comparisons give 1 or 0; the string forms compare bytes, case kept.
      {R"("yes" .EQ. 1)", "int 1"},
      {R"("abc" .EQS. "ABC")", "int 0"},
      {R"("B" .GTS. "A")", "int 1"},
      {R"("a" .NES. "b")", "int 1"},
      {R"("ab" .LTS. "b")", "int 1"},
      {R"("b" .LES. "b")", "int 1"},
      {R"("a" .GES. "b")", "int 0"},
      {"\"\xc3\xa9\" .GTS. \"z\"", "int 1"},
      {"10 .LTS. 9", "int 1"},
      {"1 .NE. 1", "int 0"},
      {"-1 .LT. 0", "int 1"},
      {"2 .LE. 2", "int 1"},
      {"3 .GT. 2", "int 1"},
      {"2 .GE. 3", "int 0"},
      {"1 .eq. 1", "int 1"},
      {"2 .EQ. 2 .EQ. 2", "int 0"},
      // Operators without their closing dot, as procedures write them.
      {"1 .EQ 1", "int 1"},
      {"I5 .GT 0 .and (1 .eq. 1)", "int 1"},
      {".not 0", "int -1"},
      {R"(ABC .EQS"ABC")", "int 1"},
      {"I5 .GE\t5", "int 1"},
      // Logic is bitwise on Integers.
      {".NOT. 0", "int -1"},
      {".NOT. 1", "int -2"},
      {"6 .AND. 3", "int 2"},
      {"4 .or. 1", "int 5"},
      // Precedence and associativity.
      {"1+2*3", "int 7"},
      {"(1+2)*3", "int 9"},
      {"10-2-3", "int 5"},
      {"100/10/5", "int 2"},
      {"1 .OR. 2 .AND. 0", "int 1"},
      {".NOT. 1 .EQ. 2", "int -1"},
      {"-2*-3", "int 6"},
      {"- - 4", "int 4"},
      // Numbers.
      {"%X10", "int 16"},
      {"%O17", "int 15"},
      {"-%X10", "int -16"},
      {"%x1f+1", "int 32"},
      // String literals.
      {R"("say ""hi""")", R"(str "say \"hi\"")"},
      {R"("")", R"(str "")"},
      {R"("open to the end)", R"(str "open to the end")"},
      {R"("ends in a pair"")", R"(str "ends in a pair\"")"},
      {" \t1 +\t2 ", "int 3"},
      {R"(F$LENGTH("abc") + 1)", "int 4"},
      // Integer arithmetic wraps around.
      {"9223372036854775807 + 1", "int -9223372036854775808"},
      {"-9223372036854775807 - 2", "int 9223372036854775807"},
      {"(-9223372036854775807 - 1) / -1", "int -9223372036854775808"},
      {"-(-9223372036854775807 - 1)", "int -9223372036854775808"},
      {"%X7FFFFFFFFFFFFFFF * 2", "int -2"},
      {"4611686018427387904 * 4", "int 0"},
      {".NOT. 9223372036854775807", "int -9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // Each case gets a fresh environment, so no state carries from one case to the next.
    FakeEnv env;
    EXPECT_EQ(show(Eval(c.in, env)), c.want);
  }
}

TEST(Eval, Errors) {
  struct Case {
    std::string_view in;
    const ErrorKind* kind;
    std::string_view text;
  };
  // Per these cases, names in messages are upper-cased (abc gives "ABC") but number-like tokens
  // keep their case ("12ab"). 7/"abc" divides by the string's Integer 0. An undefined symbol is
  // reported ahead of a later syntax error, as in UNDEF + (1.
  const Case cases[] = {
      {"1+", &ErrInvalidExpression, "invalid expression: the expression ends early"},
      {"", &ErrInvalidExpression, "invalid expression: the expression ends early"},
      {"F$X(", &ErrInvalidExpression, "invalid expression: the expression ends early"},
      {"1 2", &ErrInvalidExpression, R"(invalid expression: unexpected "2")"},
      {"1 abc", &ErrInvalidExpression, R"(invalid expression: unexpected "ABC")"},
      {R"(1 "a""b")", &ErrInvalidExpression, R"(invalid expression: unexpected "a\"b")"},
      {"1 .foo. 2", &ErrInvalidExpression, R"(invalid expression: unexpected ".FOO.")"},
      {"1 + .eq. 2", &ErrInvalidExpression, R"(invalid expression: unexpected ".EQ.")"},
      {"1.5", &ErrInvalidExpression, R"(invalid expression: unexpected ".")"},
      {"1 .EQ1", &ErrInvalidExpression, R"(invalid expression: unexpected ".")"},
      {"1 .FOO 2", &ErrInvalidExpression, R"(invalid expression: unexpected ".")"},
      {"5/0", &ErrDivisionByZero, "division by zero"},
      {"1 + 10/(I5-5)", &ErrDivisionByZero, "division by zero"},
      {R"(7/"abc")", &ErrDivisionByZero, "division by zero"},
      {"%Z1", &ErrInvalidExpression, R"(invalid expression: unexpected "%Z1")"},
      {"12ab", &ErrInvalidExpression, R"(invalid expression: unexpected "12ab")"},
      {"%X10000000000000000", &ErrInvalidExpression, R"(invalid expression: unexpected "%X10000000000000000")"},
      {")", &ErrInvalidExpression, R"x(invalid expression: unexpected ")")x"},
      {"1 + \x01", &ErrInvalidExpression, R"(invalid expression: unexpected "\x01")"},
      {"I5(1)", &ErrInvalidExpression, R"(invalid expression: unexpected "(")"},
      {"(1", &ErrInvalidExpression, "invalid expression: expected )"},
      {"(1 2)", &ErrInvalidExpression, "invalid expression: expected )"},
      {"F$TYPE(X+1)", &ErrInvalidExpression, "invalid expression: expected ) in F$TYPE"},
      {"f$pid(x y)", &ErrInvalidExpression, "invalid expression: expected ) in F$PID"},
      {"F$LENGTH(1 2)", &ErrInvalidExpression, "invalid expression: expected ) in F$LENGTH"},
      {"F$X(1", &ErrInvalidExpression, "invalid expression: expected ) in F$X"},
      {"undef + 1", &ErrUndefinedSymbol, "undefined symbol: UNDEF"},
      {"UNDEF(1)", &ErrUndefinedSymbol, "undefined symbol: UNDEF"},
      {"UNDEF + (1", &ErrUndefinedSymbol, "undefined symbol: UNDEF"},
      {"1 + F$FAIL(1)", &ErrBadArgument, "invalid argument to a lexical function: F$FAIL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    FakeEnv env;
    auto r = Eval(c.in, env);
    // When Eval wrongly succeeds, show prints the value it gave.
    ASSERT_FALSE(r) << show(r);
    EXPECT_TRUE(r.error().Is(*c.kind));
    EXPECT_EQ(r.error().Text(), c.text);
  }
}

TEST(Eval, LexicalCallArguments) {
  struct Case {
    std::string_view in;
    std::vector<std::string> calls;
  };
  // An empty argument slot is passed as the empty string, and a nested call runs first with its
  // result passed on. F$TYPE, F$PID and their abbreviations F$TY and F$PI receive a bare name as
  // an upper-cased string rather than its value. Function names are upper-cased in the record.
  const Case cases[] = {
      {R"(F$LENGTH(""))", {R"(F$LENGTH(""))"}},
      {R"(F$ELEMENT(0,",",))", {R"(F$ELEMENT(0,",",""))"}},
      {"F$X()", {"F$X()"}},
      {"F$X(,)", {R"(F$X("",""))"}},
      {"F$X(,1)", {R"(F$X("",1))"}},
      {"F$X(1,,2)", {R"(F$X(1,"",2))"}},
      {R"(f$x(1+2, "a"+"b", I5))", {R"(F$X(3,"ab",5))"}},
      {"F$X(F$Y(1), 2)", {"F$Y(1)", R"(F$X("F$Y",2))"}},
      // F$TYPE and F$PID take a bare name as the name itself.
      {"f$type(x)", {R"(F$TYPE("X"))"}},
      {"F$TYPE ( I5 )", {R"(F$TYPE("I5"))"}},
      {"F$PID(ctx)", {R"(F$PID("CTX"))"}},
      {"F$TY(x)", {R"(F$TY("X"))"}},
      {"f$pi(ctx)", {R"(F$PI("CTX"))"}},
      {R"(F$TYPE("x"))", {R"(F$TYPE("x"))"}},
      {"F$TYPE()", {"F$TYPE()"}},
      {"F$LENGTH(I5)", {"F$LENGTH(5)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    FakeEnv env;
    auto r = Eval(c.in, env);
    EXPECT_TRUE(r) << show(r);
    EXPECT_EQ(env.calls, c.calls);
  }
}

TEST(Eval, NestingAndLength) {
  struct Case {
    std::string in;
    std::string want;
  };
  const std::string tooDeep = "error invalid expression: nesting too deep";
  // Parentheses, unary minus, .NOT. and calls each take one nesting level; (- repeated 600 times
  // needs 1200. A long flat chain like 1+1+... does not nest, and an unterminated string of 100000
  // bytes is read to the end.
  const Case cases[] = {
      {repeat("(", kMaxNesting) + "1" + repeat(")", kMaxNesting), "int 1"},
      {repeat("(", kMaxNesting + 1) + "1" + repeat(")", kMaxNesting + 1), tooDeep},
      {repeat("-", kMaxNesting) + "1", "int 1"},
      {repeat(".NOT. ", kMaxNesting) + "1", "int 1"},
      {repeat("F$X(", kMaxNesting) + repeat(")", kMaxNesting), R"(str "F$X")"},
      {repeat("(", 100000) + "1" + repeat(")", 100000), tooDeep},
      {repeat("(", 100000), tooDeep},
      {repeat("- ", 100000) + "1", tooDeep},
      {repeat(".NOT.", 100000) + "1", tooDeep},
      {repeat("F$X(", 100000), tooDeep},
      {repeat("(-", 600) + "1", tooDeep},
      // A binary operator waiting for its right operand holds a level too.
      {repeat("1+(", 500) + "1" + repeat(")", 500), "int 501"},
      {repeat("1+(", 501) + "1" + repeat(")", 501), tooDeep},
      {"1" + repeat("+1", 100000), "int 100001"},
      {"\"" + repeat("ab", 50000), "str " + duzevavad::Quote(repeat("ab", 50000))},
  };
  for (const auto& c : cases) {
    // Only the first 20 characters label a failure, since some inputs are 100000 characters long.
    SCOPED_TRACE(c.in.substr(0, 20));
    FakeEnv env;
    EXPECT_EQ(show(Eval(c.in, env)), c.want);
  }
}

// EvalInto and EvalAppend give what Eval gives, also when the target is read in the
// expression, and leave target and output unchanged on failure.
TEST(Eval, IntoATargetAndAppended) {
  struct Case {
    std::string_view in, want;
  };
  const Case cases[] = {
      {R"(ABC + "d")", R"(str "ABCd")"},
      {R"(ABC + "d" + ABC + ABC)", R"(str "ABCdABCABC")"},
      {R"("<" + ABC + ">")", R"(str "<ABC>")"},
      {R"(ABC - "B" + ABC)", R"(str "ACABC")"},
      {R"(ABC + FIVE)", R"(str "ABC5")"},
      {R"(FIVE + ABC)", R"(str "5ABC")"},
      {R"("x" + ABC)", R"(str "xABC")"},
      {R"("x" + ABC + "y" + FIVE)", R"(str "xABCy5")"},
      {R"("x" + ("y" + ABC))", R"(str "xyABC")"},
      {R"("x" + ABC + ABC)", R"(str "xABCABC")"},
      {R"(ABC + ("x" + ABC))", R"(str "ABCxABC")"},
      {R"("x" + ABC - "B")", R"(str "xAC")"},
      {R"(1 + ("x" + ABC))", "int 1"},
      {R"(F$LENGTH("x" + ABC + "y"))", "int 5"},
      {R"(ABC + "1" + 2)", "int 2"},
      {R"(ABC + "d" .EQS. "ABCd")", "int 1"},
      {R"(F$LENGTH(ABC + "de"))", "int 5"},
      {"I5", "int 5"},
      {"ABC", R"(str "ABC")"},
      {R"(ABC + "d" + NOPE)", "error undefined symbol: NOPE"},
      {R"(ABC + "d" + F$FAIL(ABC))", "error invalid argument to a lexical function: F$FAIL"},
      {R"(ABC + "d" +)", "error invalid expression: the expression ends early"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    FakeEnv plain;
    EXPECT_EQ(show(Eval(c.in, plain)), c.want);

    FakeEnv env;
    // The target is the ABC symbol itself, so an expression that reads ABC reads the very value it
    // is writing into.
    Value* target = const_cast<Value*>(env.Symbol("ABC"));
    auto into = EvalInto(c.in, env, *target);
    // On failure the error is compared in the same show format as a successful result.
    EXPECT_EQ(into ? show(*target) : show(into.error()), c.want);
    if (!into) {
      // A failed EvalInto must leave the target's old value in place.
      EXPECT_EQ(show(*target), R"(str "ABC")");
    }

    FakeEnv appendEnv;
    std::string out = "out:";
    auto appended = EvalAppend(c.in, appendEnv, out);
    if (appended) {
      // The expected text comes from Eval with a separate environment, so EvalAppend must append
      // exactly the String of that value.
      auto want = Eval(c.in, plain);
      EXPECT_EQ(out, "out:" + want->String());
    } else {
      // On failure only the old prefix may remain in out.
      EXPECT_EQ(out, "out:");
    }
  }
}

// Text added in front and behind, in turns, gives what a plain string gives, whether the
// room in front suffices or the text moves; the record of quotes follows every change.
TEST(Text, BothEndsAndQuotes) {
  Text t;
  std::string want;
  for (int i = 0; i < 200; ++i) {
    // Pieces are 0 to 6 copies of one letter. Two of every three go in front, so the room at the
    // front runs out repeatedly and the text has to move.
    std::string piece(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26));
    if (i % 3 == 0) {
      t.append(piece);
      want += piece;
    } else {
      t.prepend(piece);
      want.insert(0, piece);
    }
    ASSERT_EQ(t.view(), want);
  }
  EXPECT_FALSE(t.hasQuote());
  // The copy is separate: the quote added to t later must not show up in copy's record of quotes.
  Text copy = t;
  EXPECT_EQ(copy.view(), want);
  t.prepend("\"");
  EXPECT_TRUE(t.hasQuote());
  EXPECT_FALSE(copy.hasQuote());
  // substr(1, 5) skips the quote just prepended and gives the first five characters of want, while
  // its own text is being replaced.
  t.assign(t.view().substr(1, 5));  // a part of its own text
  EXPECT_EQ(t.view(), want.substr(0, 5));
  EXPECT_FALSE(t.hasQuote());
  // Changes made through edit() are still tracked, so the quote added this way is seen by
  // hasQuote.
  t.edit() += "\"x";
  EXPECT_TRUE(t.hasQuote());
  EXPECT_EQ(t.take(), want.substr(0, 5) + "\"x");
  EXPECT_TRUE(t.empty());
  Text moved = std::move(copy);
  EXPECT_EQ(moved.view(), want);
  // The tests require a moved-from Text to read as empty.
  EXPECT_TRUE(copy.empty());
}

}  // namespace
}  // namespace korvane::expr

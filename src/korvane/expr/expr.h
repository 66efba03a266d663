// Expressions of the command language: values that are strings or 64-bit integers and
// convert between the two on demand, and the evaluator used by assignments, IF, EXIT and
// RETURN values, apostrophe substitution and lexical-function arguments. Symbols and
// lexical functions are reached through an Env that the interpreter supplies; the
// package holds no state of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"
#include "korvane/expr/text.h"

namespace korvane::expr {

// Syntax errors, and nesting deeper than kMaxNesting. The detail says what went wrong:
// "expected )", "expected ) in F$NAME", "unexpected \"TOKEN\"", "the expression ends
// early" or "nesting too deep".
inline constexpr duzevavad::ErrorKind ErrInvalidExpression{"invalid expression"};
// A name that the Env does not know; the detail is the upper-cased name.
inline constexpr duzevavad::ErrorKind ErrUndefinedSymbol{"undefined symbol"};
// A "/" whose divisor is 0 (after conversion with Integer).
inline constexpr duzevavad::ErrorKind ErrDivisionByZero{"division by zero"};

// The deepest nesting Eval accepts. Each open parenthesis (of a group or of a
// lexical-function call), each prefix "-", "+" or .NOT., and each binary operator still
// waiting for its right operand holds one level while it is open; a chain of operators
// of equal precedence (1+2+3) holds at most one at a time. Deeper texts fail with
// ErrInvalidExpression ("nesting too deep") instead of exhausting the stack.
inline constexpr int kMaxNesting = 1000;

// A string or a signed 64-bit integer.
struct Value {
  Text S;        // the text, when the value is a string
  int64_t I = 0;  // the number, when the value is an integer
  bool IsInt = false;

  static Value Int(int64_t i);
  static Value Str(std::string s);

  // An integer in decimal, with "-" when negative; a string as it is.
  std::string String() const;
  // An integer as it is. A string trimmed of blanks and tabs is read with ParseInt; when
  // that fails, a string whose first character is T, t, Y or y gives 1, any other 0.
  int64_t Integer() const;
  // The Integer is odd: "YES", "TRUE", 1, 3 and -1 are true; "NO", "", 0 and 2 false.
  bool True() const;
};

// The Integer of a text: trimmed of blanks and tabs and read with ParseInt; when that
// fails, 1 when the first character is T, t, Y or y, else 0.
int64_t TextInteger(std::string_view text);

// A lexical function's argument as the evaluator hands it over: an integer, or text that
// may be a view of a symbol's value, valid while the call runs.
struct Arg {
  std::string_view S;  // the text, when the argument is a string
  int64_t I = 0;       // the number, when the argument is an integer
  bool IsInt = false;

  // As Value's: an integer in decimal, a string as it is.
  std::string String() const;
  int64_t Integer() const { return IsInt ? I : TextInteger(S); }
};

// What an expression reaches outside itself; implemented by the interpreter.
class Env {
 public:
  virtual ~Env() = default;
  // Runs a lexical function. The name is upper-case and begins with F$. An argument left
  // empty in the call ("F$X(1,)") arrives as an empty string. The callee may move the
  // arguments out. Its error is passed to the caller of Eval unchanged.
  virtual duzevavad::Result<Value> Call(std::string_view name, std::vector<Value>& args) = 0;
  // The same call with arguments that may be views of symbol values, so that reading a
  // long symbol (F$EXTRACT(0,1,S)) copies nothing. The evaluator calls this one; the
  // default copies the arguments into Values and calls Call.
  virtual duzevavad::Result<Value> CallArgs(std::string_view name, std::span<const Arg> args);
  // The value of a symbol; the name is upper-case. Null when there is no such symbol.
  // The value is read in place: it must stay valid and unchanged until the evaluation
  // that asked for it ends (the evaluator itself changes no symbol).
  virtual const Value* Symbol(std::string_view name) = 0;
};

// Evaluates an expression. Operators, lowest precedence first: .OR.; .AND.; .NOT.; the
// comparisons .EQ. .NE. .LT. .LE. .GT. .GE. (on Integers) and .EQS. .NES. .LTS. .LES.
// .GTS. .GES. (on Strings, byte order), giving 1 or 0; "+" and "-" (two strings
// concatenate, or lose the first occurrence of the right one; otherwise Integers); "*"
// and "/" (division truncates; a divisor of 0 is an error); unary "-" and "+" (always an
// integer). Binary operators are left-associative, so A .EQ. B .EQ. C compares the
// first result with C. Integer arithmetic wraps around in two's complement. Blanks and
// tabs separate tokens; operator and symbol names take any case. A primary is a number
// (see ParseInt; 1F is a syntax error), a string in double quotes (two quotes stand for
// one; an unclosed string runs to the end), a parenthesised expression, a lexical-
// function call F$NAME(args) or a symbol name. An argument left out (F$X(1,)) is passed
// as an empty string. F$TYPE and F$PID given a bare name pass the name, not its value.
//
// The comparison and logical operators may be written without their closing dot where
// the letters end at a blank or at a character that cannot continue a name (A .EQ 1,
// .NOT (X)).
//
// Errors: ErrInvalidExpression for syntax errors and over-deep nesting;
// ErrUndefinedSymbol for an unknown symbol; ErrDivisionByZero; whatever Env::Call
// returns, unchanged.
duzevavad::Result<Value> Eval(std::string_view text, Env& env);

// Eval whose result replaces target, for an assignment to a symbol whose value target
// is. When the result is target's own text with more added at either end (S + "ab" + "c"
// or "abc" + S with target S), only the added text is copied, so that a string built up
// in a loop costs time in proportion to what is added; other results reuse target's
// storage where they can. On failure target is unchanged.
duzevavad::Result<void> EvalInto(std::string_view text, Env& env, Value& target);

// Evaluates text and appends its String to out, without copying a symbol's value more
// than once. On failure out is unchanged.
duzevavad::Result<void> EvalAppend(std::string_view text, Env& env, std::string& out);

// Reads an integer: an optional "-" or "+", then, when more than two characters remain
// and the first is "%", a base letter (D decimal, O octal, X hexadecimal, in either case),
// then digits of that base (decimal by default) whose value fits in a signed 64-bit
// number. Nothing else is allowed, not even blanks. Empty when the text is no such number.
std::optional<int64_t> ParseInt(std::string_view text);

}  // namespace korvane::expr

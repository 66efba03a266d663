// The expression scanner and evaluator: precedence climbing over a scanner that works
// in place on the text. Values are computed while parsing, so no tree is built. Symbol
// values and string literals are read in place; text is copied only where a result is
// built (appending, a value handed back) and for names and error texts.
#include "korvane/expr/expr.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "duzevavad/base/format.h"

namespace korvane::expr {

using duzevavad::Error;
using duzevavad::Result;
using duzevavad::Wrap;

namespace {

enum class Tok : uint8_t {
  End,
  Int,
  Str,
  Name,
  Other,  // any byte without a meaning, a dotted word that is no operator, a bad number
  Plus,
  Minus,
  Star,
  Slash,
  LParen,
  RParen,
  Comma,
  Or,
  And,
  Not,
  Eq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
  Eqs,
  Nes,
  Lts,
  Les,
  Gts,
  Ges,
};

struct Token {
  Tok kind = Tok::End;
  // As typed: a string's contents without the outer quotes (pairs of quotes still
  // doubled), a name or operator in the case the user wrote.
  std::string_view text;
  int64_t num = 0;       // Tok::Int
  bool doubled = false;  // Tok::Str: the contents hold "" pairs to be made single
  bool upper = false;    // names and dotted words are shown upper-cased
};

struct DotOp {
  std::string_view name;
  Tok kind;
};

constexpr DotOp kDotOps[] = {
    {".OR.", Tok::Or},    {".AND.", Tok::And},  {".NOT.", Tok::Not},  {".EQ.", Tok::Eq},
    {".NE.", Tok::Ne},    {".LT.", Tok::Lt},    {".LE.", Tok::Le},    {".GT.", Tok::Gt},
    {".GE.", Tok::Ge},    {".EQS.", Tok::Eqs},  {".NES.", Tok::Nes},  {".LTS.", Tok::Lts},
    {".LES.", Tok::Les},  {".GTS.", Tok::Gts},  {".GES.", Tok::Ges},
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '$' || c == '_'; }
char upperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void upperInto(std::string& out, std::string_view text) {
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) out[i] = upperChar(text[i]);
}

// The operator a dotted word names, compared without regard to case.
Tok dotKind(std::string_view word) {
  for (const DotOp& op : kDotOps) {
    if (op.name.size() != word.size()) continue;
    size_t i = 0;
    while (i < word.size() && upperChar(word[i]) == op.name[i]) ++i;
    if (i == word.size()) return op.kind;
  }
  return Tok::Other;
}

Tok singleKind(char c) {
  switch (c) {
    case '+': return Tok::Plus;
    case '-': return Tok::Minus;
    case '*': return Tok::Star;
    case '/': return Tok::Slash;
    case '(': return Tok::LParen;
    case ')': return Tok::RParen;
    case ',': return Tok::Comma;
    default: return Tok::Other;
  }
}

// Splits the text into tokens, skipping blanks and tabs between them. Cheap to copy,
// which is how the parser looks one token further ahead.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  Token next() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    Token t;
    if (pos_ >= text_.size()) return t;
    size_t start = pos_;
    char c = text_[pos_++];
    if (c == '"') return stringLiteral();
    if (isLetter(c) || c == '$' || c == '_') {
      skipNameChars();
      t.kind = Tok::Name;
      t.text = text_.substr(start, pos_ - start);
      t.upper = true;
      return t;
    }
    if (isDigit(c) || c == '%') {
      // A run that is no number (1F, %Z1) stays a token of its own, so that the
      // parser reports it as it was typed.
      skipNameChars();
      t.text = text_.substr(start, pos_ - start);
      auto n = ParseInt(t.text);
      t.kind = n ? Tok::Int : Tok::Other;
      t.num = n.value_or(0);
      return t;
    }
    if (c == '.') {
      if (Tok op = operatorWithoutDot(); op != Tok::Other) {
        t.kind = op;
        t.text = text_.substr(start, pos_ - start);
        t.upper = true;
        return t;
      }
      size_t close = text_.find('.', pos_);
      if (close != std::string_view::npos) {
        pos_ = close + 1;
        t.text = text_.substr(start, pos_ - start);
        t.kind = dotKind(t.text);
        t.upper = true;
        return t;
      }
    }
    t.kind = singleKind(c);
    t.text = text_.substr(start, 1);
    return t;
  }

 private:
  void skipNameChars() {
    while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
  }

  // Called after a "." that may open an operator. Procedures write operators without
  // their closing dot (A .EQ 1, .NOT (X)): the letters after the "." name one when they
  // end at a blank, at the end or at a character that cannot continue a name, and the
  // operator is taken with its closing dot when one follows. Anything else (.EQ1, .5)
  // gives Other and leaves the position where it was.
  Tok operatorWithoutDot() {
    size_t end = pos_;
    while (end < text_.size() && isLetter(text_[end])) ++end;
    if (end == pos_ || end - pos_ > 3) return Tok::Other;
    if (end < text_.size() && text_[end] != '.' && isNameChar(text_[end])) return Tok::Other;
    bool closed = end < text_.size() && text_[end] == '.';
    std::string_view word = text_.substr(pos_ - 1, end + 1 - pos_);
    char dotted[6];
    word.copy(dotted, word.size());
    dotted[word.size()] = '.';
    Tok kind = dotKind(std::string_view(dotted, word.size() + 1));
    if (kind == Tok::Other) return kind;
    pos_ = closed ? end + 1 : end;
    return kind;
  }

  // Called after the opening quote. Runs to the next lone quote, or to the end of the
  // text when there is none.
  Token stringLiteral() {
    Token t;
    t.kind = Tok::Str;
    size_t from = pos_;
    for (;;) {
      size_t q = text_.find('"', pos_);
      if (q == std::string_view::npos) {
        pos_ = text_.size();
        t.text = text_.substr(from);
        return t;
      }
      if (q + 1 < text_.size() && text_[q + 1] == '"') {
        t.doubled = true;
        pos_ = q + 2;
        continue;
      }
      pos_ = q + 1;
      t.text = text_.substr(from, q - from);
      return t;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// A string token's contents with each pair of quotes made one, written into out.
void stringContents(std::string& out, const Token& t) {
  if (!t.doubled) {
    out.assign(t.text);
    return;
  }
  out.clear();
  for (size_t i = 0; i < t.text.size(); ++i) {
    out += t.text[i];
    if (t.text[i] == '"') ++i;
  }
}

// A value while it is computed. A string may hold borrowed text (a symbol's value or a
// literal of the expression, read in place) with owned text before and after it, so that
// reading a symbol copies nothing and S + X or X + S copies only X.
struct Operand {
  std::string pre;        // when borrowed, the text in front of head
  std::string_view head;  // the borrowed text, when borrowed is set
  bool borrowed = false;
  bool isInt = false;
  int64_t num = 0;  // when isInt
  std::string s;    // a string; or, when borrowed, the text that follows head
};

// Operand assignments that reuse the operand's storage instead of building a temporary.
void setInt(Operand& o, int64_t n) {
  o.borrowed = false;
  o.pre.clear();
  o.s.clear();
  o.num = n;
  o.isInt = true;
}

void setBorrowed(Operand& o, std::string_view text) {
  o.borrowed = true;
  o.pre.clear();
  o.head = text;
  o.s.clear();
  o.num = 0;
  o.isInt = false;
}

void setString(Operand& o, const Token& t) {
  if (!t.doubled) return setBorrowed(o, t.text);
  o.borrowed = false;
  o.pre.clear();
  stringContents(o.s, t);
  o.num = 0;
  o.isInt = false;
}

bool isInt(const Operand& o) { return o.isInt; }

// The operand is a symbol's value or a literal as it stands, with nothing added.
bool isView(const Operand& o) { return o.borrowed && o.pre.empty() && o.s.empty(); }

// Copies the borrowed text into the operand, so that it holds its whole string, with
// room for that many more bytes.
void own(Operand& o, size_t room = 0) {
  if (!o.borrowed) return;
  std::string s;
  s.reserve(o.pre.size() + o.head.size() + o.s.size() + room);
  s.append(o.pre).append(o.head).append(o.s);
  o.s = std::move(s);
  o.pre.clear();
  o.borrowed = false;
}

// The String of an operand: a view of its text, or an integer written into buf. Only a
// borrowed text with more added is copied, to be seen whole.
std::string_view textOf(Operand& o, char (&buf)[24]) {
  if (isInt(o)) {
    auto r = std::to_chars(buf, buf + sizeof buf, o.num);
    return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
  }
  if (isView(o)) return o.head;
  own(o);
  return o.s;
}

// The length of an operand's String, at most 20 for an integer.
size_t textSize(const Operand& o) {
  if (o.isInt) return 20;
  return o.pre.size() + (o.borrowed ? o.head.size() : 0) + o.s.size();
}

// l + r on strings, left in l. Text appended after a borrowed head, and put in front of a
// borrowed head longer than itself, is all that is copied, which keeps S = S + X and
// S = X + S linear in the result. Otherwise a view shorter than what follows it is
// copied first, with room, so that the result is built once rather than once here and
// again where it is stored.
void concatenate(Operand& l, Operand& r) {
  char buf[24];
  if (r.borrowed && textSize(l) + r.pre.size() < r.head.size()) {
    r.pre.insert(0, textOf(l, buf));
    std::swap(l, r);
    return;
  }
  std::string_view right = textOf(r, buf);
  if (isView(l) && l.head.size() < right.size()) own(l, right.size());
  l.s.append(right);
}

int64_t integerOf(Operand& o) {
  if (isInt(o)) return o.num;
  char buf[24];
  return TextInteger(textOf(o, buf));
}

// Two's-complement arithmetic: overflow wraps around instead of being undefined.
int64_t wrapAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t wrapSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t wrapMul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
int64_t wrapNeg(int64_t a) { return wrapSub(0, a); }

// The divisor is not 0: the parser refuses that before it divides.
int64_t divide(int64_t a, int64_t b) {
  if (b == -1) return wrapNeg(a);  // the smallest number divided by -1 would trap
  return a / b;
}

// Removes the first occurrence of part from s, if any.
void removeFirst(std::string& s, std::string_view part) {
  size_t at = s.find(part);
  if (at != std::string::npos) s.erase(at, part.size());
}

// One of the comparisons: Eq to Ge compare Integers, Eqs to Ges Strings.
bool compare(Tok op, Operand& a, Operand& b) {
  if (op <= Tok::Ge) {
    int64_t x = integerOf(a);
    int64_t y = integerOf(b);
    switch (op) {
      case Tok::Eq: return x == y;
      case Tok::Ne: return x != y;
      case Tok::Lt: return x < y;
      case Tok::Le: return x <= y;
      case Tok::Gt: return x > y;
      default: return x >= y;
    }
  }
  char abuf[24];
  char bbuf[24];
  // string_view compares bytes as unsigned char, which is the byte order wanted here.
  int c = textOf(a, abuf).compare(textOf(b, bbuf));
  switch (op) {
    case Tok::Eqs: return c == 0;
    case Tok::Nes: return c != 0;
    case Tok::Lts: return c < 0;
    case Tok::Les: return c <= 0;
    case Tok::Gts: return c > 0;
    default: return c >= 0;
  }
}

// Whether a lexical function takes a bare symbol name as the name itself: F$TYPE and
// F$PID, also abbreviated as far as they stay apart from the other functions' names
// (F$TY, F$PI).
bool takesName(std::string_view name) {
  auto abbreviates = [name](std::string_view full, size_t least) {
    return name.size() >= least && full.starts_with(name);
  };
  return abbreviates("F$TYPE", 4) || abbreviates("F$PID", 4);
}

// Binary operator priorities, lowest first. An operator reads its right operand at its
// own priority, which makes every level left-associative. .NOT. is a prefix operator
// between .AND. and the comparisons; "-" and "+" as prefixes bind tightest.
constexpr int kNotPriority = 3;
constexpr int kUnaryPriority = 7;

int binaryPriority(Tok k) {
  switch (k) {
    case Tok::Or: return 1;
    case Tok::And: return 2;
    case Tok::Eq: case Tok::Ne: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge:
    case Tok::Eqs: case Tok::Nes: case Tok::Lts: case Tok::Les: case Tok::Gts: case Tok::Ges:
      return 4;
    case Tok::Plus: case Tok::Minus: return 5;
    case Tok::Star: case Tok::Slash: return 6;
    default: return 0;  // no binary operator
  }
}

// Combines the left operand l with r under a binary operator, leaving the result in l.
void apply(Tok op, Operand& l, Operand& r) {
  switch (op) {
    case Tok::Or: setInt(l, integerOf(l) | integerOf(r)); return;
    case Tok::And: setInt(l, integerOf(l) & integerOf(r)); return;
    case Tok::Plus:
    case Tok::Minus:
      if (!isInt(l) && !isInt(r)) {
        if (op == Tok::Plus) {
          concatenate(l, r);
        } else {
          char buf[24];
          own(l);
          removeFirst(l.s, textOf(r, buf));
        }
        return;
      }
      setInt(l, op == Tok::Plus ? wrapAdd(integerOf(l), integerOf(r)) : wrapSub(integerOf(l), integerOf(r)));
      return;
    case Tok::Star: setInt(l, wrapMul(integerOf(l), integerOf(r))); return;
    case Tok::Slash: setInt(l, divide(integerOf(l), integerOf(r))); return;
    default: setInt(l, compare(op, l, r) ? 1 : 0); return;
  }
}

// Evaluates while it parses. The parse functions return false on failure with the error
// kept in err_, and write their value into a caller's Operand: with no Result temporaries
// in the frames, each level of nesting costs little stack.
class Parser {
 public:
  Parser(std::string_view text, Env& env) : scan_(text), env_(env) { advance(); }

  // expression -> subexpr END
  bool expression(Operand& out) {
    if (!subexpr(0, out)) return false;
    if (tok_.kind != Tok::End) return failUnexpected();
    return true;
  }

  const Error& error() const { return *err_; }

 private:
  void advance() { tok_ = scan_.next(); }

  // The failure paths stay out of line so that their temporaries do not widen the
  // frames of the recursive functions.
  [[gnu::noinline]] bool fail(const duzevavad::ErrorKind& kind, std::string_view detail) {
    err_ = Wrap(kind, detail);
    return false;
  }

  [[gnu::noinline]] bool failUnexpected() {
    std::string text;
    if (tok_.kind == Tok::Str) {
      stringContents(text, tok_);
    } else if (tok_.upper) {
      upperInto(text, tok_.text);
    } else {
      text = tok_.text;
    }
    return fail(ErrInvalidExpression, "unexpected " + duzevavad::Quote(text));
  }

  [[gnu::noinline]] bool failDivision() {
    err_ = Error(ErrDivisionByZero);
    return false;
  }

  [[gnu::noinline]] bool failExpectedClose(const std::string& name) {
    return fail(ErrInvalidExpression, duzevavad::Format("expected ) in %s", name.c_str()));
  }

  // Reads a subexpression one level deeper, refusing to pass kMaxNesting.
  bool nested(int limit, Operand& out) {
    if (depth_ >= kMaxNesting) return fail(ErrInvalidExpression, "nesting too deep");
    ++depth_;
    bool ok = subexpr(limit, out);
    --depth_;
    return ok;
  }

  // subexpr -> ( ".NOT." subexpr | ("-" | "+") subexpr | primary ) { binop subexpr }
  // Reads the operators whose priority is above limit, which spells out the levels
  //   or -> and { ".OR." and }          and -> not { ".AND." not }
  //   not -> ".NOT." not | cmp          cmp -> add { comparison add }
  //   add -> mul { ("+" | "-") mul }    mul -> unary { ("*" | "/") unary }
  //   unary -> ("-" | "+") unary | primary
  bool subexpr(int limit, Operand& out) {
    if (tok_.kind == Tok::Not && limit <= kNotPriority) {
      advance();
      if (!nested(kNotPriority, out)) return false;
      setInt(out, ~integerOf(out));
    } else if (tok_.kind == Tok::Minus || tok_.kind == Tok::Plus) {
      bool negate = tok_.kind == Tok::Minus;
      advance();
      if (!nested(kUnaryPriority, out)) return false;
      int64_t n = integerOf(out);
      setInt(out, negate ? wrapNeg(n) : n);
    } else if (!primary(out)) {
      return false;
    }
    for (;;) {
      Tok op = tok_.kind;
      int priority = binaryPriority(op);
      if (priority <= limit) return true;
      advance();
      Operand right;
      if (!nested(priority, right)) return false;
      if (op == Tok::Slash && integerOf(right) == 0) return failDivision();
      apply(op, out, right);
    }
  }

  // primary -> INTEGER | STRING | "(" subexpr ")" | FNAME "(" call | NAME
  bool primary(Operand& out) {
    switch (tok_.kind) {
      case Tok::Int:
        setInt(out, tok_.num);
        advance();
        return true;
      case Tok::Str:
        setString(out, tok_);
        advance();
        return true;
      case Tok::LParen:
        advance();
        if (!nested(0, out)) return false;
        if (tok_.kind != Tok::RParen) return fail(ErrInvalidExpression, "expected )");
        advance();
        return true;
      case Tok::Name: {
        upperInto(name_, tok_.text);
        advance();
        if (tok_.kind == Tok::LParen && name_.starts_with("F$")) return call(out);
        const Value* v = env_.Symbol(name_);
        if (v == nullptr) return fail(ErrUndefinedSymbol, name_);
        if (v->IsInt) {
          setInt(out, v->I);
        } else {
          setBorrowed(out, v->S);
        }
        return true;
      }
      case Tok::End:
        return fail(ErrInvalidExpression, "the expression ends early");
      default:
        return failUnexpected();
    }
  }

  // call -> "(" ( NAME ")" | ")" | arg { "," arg } ")" )    the NAME form for F$TYPE, F$PID
  // arg -> [ subexpr ]                                      an empty arg is an empty string
  // Called with the function's name in name_ and the "(" as the current token.
  [[gnu::noinline]] bool call(Operand& out) {
    std::string name = name_;
    advance();
    std::vector<Operand> values;
    if (takesName(name) && tok_.kind == Tok::Name) {
      if (!nameArgument(name, values)) return false;
    } else if (tok_.kind != Tok::RParen) {
      for (;;) {
        values.emplace_back();
        if (tok_.kind != Tok::Comma && tok_.kind != Tok::RParen && !nested(0, values.back())) return false;
        if (tok_.kind == Tok::RParen) break;
        if (tok_.kind != Tok::Comma) return failExpectedClose(name);
        advance();
      }
    }
    advance();
    return invoke(name, values, out);
  }

  // F$TYPE and F$PID take a bare symbol name as the name itself, not its value. The
  // name is the current token; the ")" after it is left as the current token.
  [[gnu::noinline]] bool nameArgument(const std::string& function, std::vector<Operand>& values) {
    Scanner ahead = scan_;
    if (ahead.next().kind != Tok::RParen) return failExpectedClose(function);
    values.emplace_back();
    upperInto(values.back().s, tok_.text);
    advance();
    return true;
  }

  // Hands the arguments over as views: a symbol's value is passed in place, and only an
  // argument built by appending is copied, to be seen whole.
  [[gnu::noinline]] bool invoke(const std::string& name, std::vector<Operand>& values, Operand& out) {
    std::vector<Arg> args(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      Operand& o = values[i];
      if (isInt(o)) {
        args[i].I = o.num;
        args[i].IsInt = true;
      } else if (isView(o)) {
        args[i].S = o.head;
      } else {
        own(o);
        args[i].S = o.s;
      }
    }
    auto r = env_.CallArgs(name, args);
    if (!r) {
      err_ = r.error();
      return false;
    }
    if (r->IsInt) {
      setInt(out, r->I);
    } else {
      out.borrowed = false;
      out.pre.clear();
      out.isInt = false;
      out.s = r->S.take();
    }
    return true;
  }

  Scanner scan_;
  Env& env_;
  Token tok_;
  int depth_ = 0;
  std::string name_;  // reused for each symbol name looked up
  std::optional<Error> err_;
};

}  // namespace

Result<Value> Eval(std::string_view text, Env& env) {
  Parser p(text, env);
  Operand o;
  if (!p.expression(o)) return p.error();
  if (isInt(o)) return Value::Int(o.num);
  own(o);
  return Value::Str(std::move(o.s));
}

Result<void> EvalInto(std::string_view text, Env& env, Value& target) {
  Parser p(text, env);
  Operand o;
  if (!p.expression(o)) return p.error();
  target.I = 0;
  target.IsInt = false;
  if (isInt(o)) {
    target.S.clear();
    target.I = o.num;
    target.IsInt = true;
  } else if (!o.borrowed) {
    target.S = Text(std::move(o.s));
  } else if (o.head.data() == target.S.data() && o.head.size() == target.S.size()) {
    // The head is a whole symbol value or a piece of the text, so it is target's own
    // text exactly when it starts where target's does and is as long.
    target.S.prepend(o.pre);
    target.S.append(o.s);
  } else if (o.pre.empty()) {
    target.S.assign(o.head);
    target.S.append(o.s);
  } else {
    own(o);
    target.S = Text(std::move(o.s));
  }
  return {};
}

Result<void> EvalAppend(std::string_view text, Env& env, std::string& out) {
  Parser p(text, env);
  Operand o;
  if (!p.expression(o)) return p.error();
  if (isInt(o)) {
    char buf[24];
    out.append(textOf(o, buf));
    return {};
  }
  out.append(o.pre);
  if (o.borrowed) out.append(o.head);
  out.append(o.s);
  return {};
}

Result<Value> Env::CallArgs(std::string_view name, std::span<const Arg> args) {
  std::vector<Value> values;
  values.reserve(args.size());
  for (const Arg& a : args) values.push_back(a.IsInt ? Value::Int(a.I) : Value::Str(std::string(a.S)));
  return Call(name, values);
}

}  // namespace korvane::expr

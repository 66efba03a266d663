// The built-in terminal description and the parameter-string expander.
#include "duzevavad/term/terminfo.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace duzevavad::term {

int Terminfo::Number(std::string_view name) const {
  auto it = numbers.find(name);
  // A missing number reads as 0.
  return it == numbers.end() ? 0 : it->second;
}

const std::string& Terminfo::String(std::string_view name) const {
  static const std::string kEmpty;
  auto it = strings.find(name);
  // A missing string returns a static empty string, so the reference stays valid.
  return it == strings.end() ? kEmpty : it->second;
}

Terminfo ANSI() {
  Terminfo t;
  t.names = {"ansi", "the editors' ANSI/VT100"};
  t.numbers = {{"cols", 80}, {"lines", 24}};
  // cup takes row then column, and %i makes both 1-based: {0, 4} gives ESC [ 1 ; 5 H. setaf with 3
  // gives ESC [ 33 m, with 12 gives ESC [ 94 m, and with 200 gives ESC [ 38;5;200 m.
  t.strings = {
      {"clear", "\33[H\33[2J"},
      {"el", "\33[K"},
      {"cup", "\33[%i%p1%d;%p2%dH"},
      {"civis", "\33[?25l"},
      {"cnorm", "\33[?25h"},
      {"bold", "\33[1m"},
      {"rev", "\33[7m"},
      {"smul", "\33[4m"},
      {"sgr0", "\33[m"},
      {"smcup", "\33[?1049h"},
      {"rmcup", "\33[?1049l"},
      {"kbs", "\177"},
      {"kdch1", "\33[3~"},
      {"khome", "\33OH"},
      {"kend", "\33OF"},
      {"kich1", "\33[2~"},
      {"knp", "\33[6~"},
      {"kpp", "\33[5~"},
      {"smkx", "\33[?1h\33="},
      {"rmkx", "\33[?1l\33>"},
      {"kf1", "\33OP"},
      {"kf2", "\33OQ"},
      {"kf3", "\33OR"},
      {"kf4", "\33OS"},
      {"kf5", "\33[15~"},
      {"kf6", "\33[17~"},
      {"kf7", "\33[18~"},
      {"kf8", "\33[19~"},
      {"kf9", "\33[20~"},
      {"kf10", "\33[21~"},
      {"kf11", "\33[23~"},
      {"kf12", "\33[24~"},
      {"kcbt", "\33[Z"},
      {"setaf", "\33[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"},
      {"setab", "\33[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"},
      {"kcuu1", "\33OA"},
      {"kcud1", "\33OB"},
      {"kcuf1", "\33OC"},
      {"kcub1", "\33OD"},
  };
  return t;
}

namespace {

// A decimal text read as a number: optional sign and digits; 0 when not numeric.
int numberOf(const Param& v) {
  if (!v.isText) return v.num;
  const std::string& s = v.text;
  char* end = nullptr;
  long n = std::strtol(s.c_str(), &end, 10);
  // Text with anything after the digits, such as "12x", reads as 0.
  if (end == s.c_str() || *end != '\0') return 0;
  return static_cast<int>(n);
}

std::string textOf(const Param& v) {
  return v.isText ? v.text : std::to_string(v.num);
}

class Expander {
 public:
  Expander(std::string_view cap, const std::vector<Param>& params) : cap_(cap) {
    // Parameters not given stay 0.
    for (size_t i = 0; i < params.size() && i < 9; ++i) params_[i] = params[i];
  }

  std::string Run() {
    while (at_ < cap_.size()) {
      char c = cap_[at_++];
      // A "$<" with no closing '>' is output as it stands.
      if (c == '$' && at_ < cap_.size() && cap_[at_] == '<') {
        size_t close = cap_.find('>', at_);
        if (close != std::string_view::npos) {
          at_ = close + 1;
          continue;
        }
      }
      // A '%' as the last character is output literally.
      if (c != '%' || at_ >= cap_.size()) {
        out_ += c;
        continue;
      }
      op(cap_[at_++]);
    }
    return out_;
  }

 private:
  Param pop() {
    if (stack_.empty()) return 0;
    Param v = std::move(stack_.back());
    stack_.pop_back();
    return v;
  }
  int popInt() { return numberOf(pop()); }
  void push(Param v) { stack_.push_back(std::move(v)); }

  Param* variable(char letter) {
    if (letter >= 'a' && letter <= 'z') return &vars_[letter - 'a'];
    if (letter >= 'A' && letter <= 'Z') return &vars_[26 + letter - 'A'];
    return nullptr;
  }

  void op(char c) {
    switch (c) {
      case '%': out_ += '%'; return;
      case 'c': out_ += static_cast<char>(popInt()); return;
      case 's': out_ += textOf(pop()); return;
      case 'l': push(static_cast<int>(textOf(pop()).size())); return;
      case 'p':
        // %p followed by anything other than 1-9 pushes nothing.
        if (at_ < cap_.size() && cap_[at_] >= '1' && cap_[at_] <= '9') push(params_[cap_[at_++] - '1']);
        return;
      case 'P':
        if (at_ < cap_.size()) {
          // Letters a-z and A-Z address 52 variables; any other letter is consumed without
          // popping.
          if (Param* v = variable(cap_[at_++])) *v = pop();
        }
        return;
      case 'g':
        if (at_ < cap_.size()) {
          Param* v = variable(cap_[at_++]);
          push(v ? *v : Param(0));
        }
        return;
      case '\'':
        // %'x' pushes the byte x; if the constant is malformed, its characters are later output as
        // text.
        if (at_ + 1 < cap_.size() && cap_[at_ + 1] == '\'') {
          push(static_cast<unsigned char>(cap_[at_]));
          at_ += 2;
        }
        return;
      case '{': {
        size_t close = cap_.find('}', at_);
        // Without a closing brace only the '{' is consumed.
        if (close == std::string_view::npos) return;
        push(numberOf(std::string(cap_.substr(at_, close - at_))));
        at_ = close + 1;
        return;
      }
      // Changes the first two parameters in place, so only later %p1 and %p2 see the increment.
      case 'i':
        // Wraps like the arithmetic operators: the largest number plus one is the smallest.
        for (int i = 0; i < 2; ++i) params_[i] = static_cast<int>(static_cast<unsigned>(numberOf(params_[i])) + 1u);
        return;
      case '!': push(popInt() == 0 ? 1 : 0); return;
      case '~': push(~popInt()); return;
      // %? and %; do nothing when executed, because skip handles the structure of conditionals.
      case '?': return;
      case 't':
        // A false condition jumps past the matching %e, or to %; when there is none.
        if (popInt() == 0) skip(true);
        return;
      // Reaching %e means the then branch ran, so the else branch is skipped up to %;.
      case 'e': skip(false); return;
      case ';': return;
      default: break;
    }
    if (binary(c)) return;
    format();
  }

  bool binary(char c) {
    static constexpr std::string_view kOps = "+-*/m&|^=<>AO";
    if (kOps.find(c) == std::string_view::npos) return false;
    // Arithmetic in unsigned so that overflow wraps instead of being undefined.
    int y = popInt();
    // y is popped first, so %p1%{8}%- computes p1 - 8.
    int x = popInt();
    unsigned ux = static_cast<unsigned>(x), uy = static_cast<unsigned>(y);
    int r = 0;
    switch (c) {
      case '+': r = static_cast<int>(ux + uy); break;
      case '-': r = static_cast<int>(ux - uy); break;
      case '*': r = static_cast<int>(ux * uy); break;
      // Division or remainder by 0, and INT_MIN divided by -1, give 0.
      case '/': r = (y == 0 || (y == -1 && x == INT_MIN)) ? 0 : x / y; break;
      case 'm': r = (y == 0 || (y == -1 && x == INT_MIN)) ? 0 : x % y; break;
      case '&': r = x & y; break;
      case '|': r = x | y; break;
      case '^': r = x ^ y; break;
      // Comparisons and A/O push 1 or 0.
      case '=': r = x == y; break;
      case '<': r = x < y; break;
      case '>': r = x > y; break;
      case 'A': r = x && y; break;
      case 'O': r = x || y; break;
    }
    push(r);
    return true;
  }

  // %[[:]flags][width[.precision]][doxX]: anything else after % is dropped.
  void format() {
    std::string spec = "%";
    size_t i = at_ - 1;
    // i starts at the character right after %, which op has already consumed.
    if (cap_[i] == ':') ++i;
    while (i < cap_.size() && (cap_[i] == '-' || cap_[i] == '+' || cap_[i] == '#' || cap_[i] == ' ')) spec += cap_[i++];
    int run = 0;
    bool tooLong = false;
    while (i < cap_.size() && ((cap_[i] >= '0' && cap_[i] <= '9') || cap_[i] == '.')) {
      // run counts digits since the last '.', so width and precision each allow three digits:
      // "%03d" prints, while "%1000d" pops its value and prints nothing. The 1100-byte buffer
      // covers any width up to 999.
      run = cap_[i] == '.' ? 0 : run + 1;
      if (run > 3) tooLong = true;
      spec += cap_[i++];
    }
    if (i >= cap_.size() || std::string_view("doxX").find(cap_[i]) == std::string_view::npos) {
      // An unknown conversion consumes its character and pops nothing.
      at_ = i < cap_.size() ? i + 1 : i;
      return;
    }
    char conv = cap_[i];
    at_ = i + 1;
    int v = popInt();
    if (tooLong) return;
    spec += conv;
    char buf[1100];
    std::snprintf(buf, sizeof buf, spec.c_str(), v);
    out_ += buf;
  }

  // Moves past the matching %e (when toElse) or %; of the current conditional.
  void skip(bool toElse) {
    // depth counts nested %? so their %e and %; are passed over. Markers are read as pairs, so
    // "%%" is never mistaken for one.
    int depth = 0;
    while (at_ < cap_.size()) {
      if (cap_[at_] != '%' || at_ + 1 >= cap_.size()) {
        ++at_;
        continue;
      }
      char c = cap_[at_ + 1];
      at_ += 2;
      if (c == '?') {
        ++depth;
      } else if (c == ';') {
        if (depth == 0) return;
        --depth;
      } else if (c == 'e' && toElse && depth == 0) {
        return;
      }
    }
  }

  std::string_view cap_;
  size_t at_ = 0;
  Param params_[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<Param> vars_ = std::vector<Param>(52, Param(0));
  std::vector<Param> stack_;
  std::string out_;
};

}  // namespace

// A fresh Expander for each call means the stack and variables start empty every time.
std::string TParm(std::string_view cap, const std::vector<Param>& params) { return Expander(cap, params).Run(); }

}  // namespace duzevavad::term

// Values and their conversions, and the integer reader shared with the scanner.
#include "korvane/expr/expr.h"

#include <charconv>
#include <limits>

namespace korvane::expr {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The value of c as a digit, or a number no base accepts.
unsigned digitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A' + 10);
  // 99 is at least any base that ParseInt uses, so its digit check rejects the character; a letter
  // gives 10 to 35 and is rejected by every base it exceeds.
  return 99;
}

}  // namespace

Value Value::Int(int64_t i) {
  Value v;
  v.I = i;
  v.IsInt = true;
  return v;
}

Value Value::Str(std::string s) {
  Value v;
  v.S = Text(std::move(s));
  return v;
}

std::string Value::String() const {
  if (!IsInt) return S.str();
  // 24 bytes hold the longest int64, "-9223372036854775808", which is 20 characters.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, I);
  return std::string(buf, r.ptr);
}

int64_t Value::Integer() const { return IsInt ? I : TextInteger(S); }

std::string Arg::String() const {
  if (!IsInt) return std::string(S);
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, I);
  return std::string(buf, r.ptr);
}

// Examples: "  12 " gives 12, " yes" fails ParseInt and gives 1, and blanks alone give 0.
int64_t TextInteger(std::string_view t) {
  while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
  if (auto n = ParseInt(t)) return *n;
  if (t.empty()) return 0;
  switch (t.front()) {
    case 'T': case 't': case 'Y': case 'y': return 1;
    default: return 0;
  }
}

// Only bit 0 counts, so -1, whose bits are all set in two's complement, is true.
bool Value::True() const { return (Integer() & 1) != 0; }

std::optional<int64_t> ParseInt(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned base = 10;
  // More than two characters are needed so that a digit follows the base letter; "%X" alone falls
  // to the digit loop, where '%' is rejected.
  if (text.size() > 2 && text.front() == '%') {
    switch (text[1]) {
      case 'D': case 'd': base = 10; break;
      case 'O': case 'o': base = 8; break;
      case 'X': case 'x': base = 16; break;
      default: return std::nullopt;
    }
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
  uint64_t n = 0;
  for (char c : text) {
    unsigned d = digitValue(c);
    if (d >= base) return std::nullopt;
    // This is n*base+d <= kMax rewritten so that nothing overflows; with base 10, n
    // 922337203685477580 and d 8, (kMax-8)/10 is 922337203685477579, so the number is rejected.
    if (n > (kMax - d) / base) return std::nullopt;
    n = n * base + d;
  }
  auto v = static_cast<int64_t>(n);
  // v never exceeds INT64_MAX, so negating it cannot overflow, but the most negative int64 is
  // therefore not read.
  return negative ? -v : v;
}

}  // namespace korvane::expr

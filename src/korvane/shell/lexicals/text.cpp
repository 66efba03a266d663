// Lexical functions that take strings apart or put them together by rule: the bit
// fields of F$CVSI and F$CVUI, the edits of F$EDIT and the directives of F$FAO.
#include <algorithm>
#include <optional>

#include "duzevavad/base/format.h"
#include "korvane/shell/lexicals/lexicals.h"

namespace korvane::shell::lexical {

using expr::Value;

namespace {

// Bit i of the result is bit start+i of the string, counting from the least significant
// bit of the first byte. Bits outside the string, below it included, count as 0; bits
// past the 64th are dropped.
uint64_t bitField(int64_t start, int64_t width, std::string_view bytes) {
  uint64_t out = 0;
  int64_t bits = static_cast<int64_t>(bytes.size()) * 8;
  int64_t count = std::min<int64_t>(width, 64);
  for (int64_t i = 0; i < count; ++i) {
    // start + i, written so that it cannot overflow.
    if (start >= bits - i || start < -i) continue;
    int64_t at = start + i;
    if ((static_cast<unsigned char>(bytes[static_cast<size_t>(at / 8)]) >> (at % 8)) & 1) out |= uint64_t{1} << i;
  }
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string collapse(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (!isBlank(c)) out += c;
  }
  return out;
}

std::string compress(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!isBlank(s[i])) {
      out += s[i];
      continue;
    }
    out += ' ';
    while (i + 1 < s.size() && isBlank(s[i + 1])) ++i;
  }
  return out;
}

std::string changeCase(std::string_view s, bool upper) {
  std::string out(s);
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The string up to its first "!" outside double quotes, without trailing blanks.
std::string uncomment(std::string_view s) {
  std::string_view kept = stripComment(s);
  while (!kept.empty() && isBlank(kept.back())) kept.remove_suffix(1);
  return std::string(kept);
}

// Widths above this count as this, so that a mistyped directive cannot ask for gigabytes.
constexpr size_t kMaxFaoWidth = 65535;

// text cut to width, or padded with blanks on the right (left) to it; no width keeps it.
void appendFitted(std::string& out, std::string_view text, size_t width, bool padLeft) {
  if (width == 0) {
    out += text;
    return;
  }
  if (text.size() >= width) {
    out += text.substr(0, width);
    return;
  }
  if (padLeft) out.append(width - text.size(), ' ');
  out += text;
  if (!padLeft) out.append(width - text.size(), ' ');
}

}  // namespace

// F$CVUI(start, width, string)
Result cvui(Shell&, Args& args) {
  auto start = intArg(args, 0, 0, "F$CVUI");
  if (!start) return start.error();
  auto width = intArg(args, 1, 0, "F$CVUI");
  if (!width) return width.error();
  return Value::Int(static_cast<int64_t>(bitField(*start, *width, takeArg(args, 2))));
}

// F$CVSI(start, width, string): the field read as a two's complement number of width bits.
Result cvsi(Shell&, Args& args) {
  auto start = intArg(args, 0, 0, "F$CVSI");
  if (!start) return start.error();
  auto widthArg = intArg(args, 1, 0, "F$CVSI");
  if (!widthArg) return widthArg.error();
  int64_t width = *widthArg;
  uint64_t bits = bitField(*start, width, takeArg(args, 2));
  if (width >= 1 && width < 64 && ((bits >> (width - 1)) & 1)) bits -= uint64_t{1} << width;
  return Value::Int(static_cast<int64_t>(bits));
}

// F$EDIT(string, keywords): the keywords, cut at ",", applied in the order given.
Result edit(Shell&, Args& args) {
  std::string s = takeArg(args, 0);
  std::string keywords = cli::Upper(takeArg(args, 1));
  static const std::vector<std::string_view> kKeywords = {"COLLAPSE", "COMPRESS", "LOWERCASE",
                                                          "UPCASE",   "TRIM",     "UNCOMMENT"};
  std::string_view rest = keywords;
  for (;;) {
    size_t comma = rest.find(',');
    cli::MatchResult m = cli::Match(trim(rest.substr(0, comma)), kKeywords);
    if (m.found) {
      if (m.name == "COLLAPSE") s = collapse(s);
      if (m.name == "COMPRESS") s = compress(s);
      if (m.name == "LOWERCASE") s = changeCase(s, false);
      if (m.name == "UPCASE") s = changeCase(s, true);
      if (m.name == "TRIM") s = std::string(trim(s));
      if (m.name == "UNCOMMENT") s = uncomment(s);
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return Value::Str(std::move(s));
}

// A numeric directive of F$FAO: the first letter says how the value is shown (S signed,
// U unsigned, Z unsigned with leading zeros), the second its size (B byte, W word, L the
// whole value); XL is the low longword in hexadecimal.
bool isNumeric(std::string_view code) {
  return code == "XL" || (code.size() == 2 && std::string_view("SUZ").find(code[0]) != std::string_view::npos &&
                          std::string_view("BWL").find(code[1]) != std::string_view::npos);
}

// The text of a value under a numeric directive.
std::string numericText(std::string_view code, int64_t v) {
  char kind = code[0], size = code[1];
  if (kind == 'X') return duzevavad::Format("%08X", static_cast<uint32_t>(v));
  if (size == 'L') return std::to_string(v);
  int bits = size == 'B' ? 8 : 16;
  uint64_t field = static_cast<uint64_t>(v) & ((uint64_t{1} << bits) - 1);
  int64_t shown = static_cast<int64_t>(field);
  if (kind == 'S' && (field >> (bits - 1)) != 0) shown -= int64_t{1} << bits;
  return std::to_string(shown);
}

// F$FAO(control, arguments...): the control string with its directives replaced.
// directive -> "!" [count] "(" [width] simple ")" | "!" [width] (simple | "*" char)
// simple -> code | "/" | "_" | "!" | "%S" | "%D" | "%T"
// code -> "AS" | "AD" | "XL" | ("S" | "U" | "Z") ("B" | "W" | "L")
// count, width -> digits | "#"                        "#" takes the next argument's Integer
Result fao(Shell& sh, Args& args) {
  std::string control = takeArg(args, 0);
  size_t next = 1;
  auto nextText = [&] { return takeArg(args, next++); };
  bool haveNumber = false;
  int64_t lastNumber = 0;
  auto nextInt = [&] {
    lastNumber = argInt(args, next++, 0);
    haveNumber = true;
    return lastNumber;
  };
  // A count or width at control[at], moved past; none when neither digits nor "#" stand
  // there.
  auto number = [&](size_t& at) -> std::optional<size_t> {
    if (at < control.size() && control[at] == '#') {
      ++at;
      return static_cast<size_t>(std::clamp<int64_t>(argInt(args, next++, 0), 0, static_cast<int64_t>(kMaxFaoWidth)));
    }
    if (at >= control.size() || control[at] < '0' || control[at] > '9') return std::nullopt;
    size_t n = 0;
    while (at < control.size() && control[at] >= '0' && control[at] <= '9') {
      n = std::min(n * 10 + static_cast<size_t>(control[at] - '0'), kMaxFaoWidth);
      ++at;
    }
    return n;
  };
  // The length of the simple directive at control[at]; 0 when none stands there.
  auto simpleLength = [&](size_t at) -> size_t {
    if (at >= control.size()) return 0;
    if (control[at] == '/' || control[at] == '_' || control[at] == '!') return 1;
    std::string code = cli::Upper(std::string_view(control).substr(at, 2));
    bool known = code == "%S" || code == "%D" || code == "%T" || code == "AS" || code == "AD" || isNumeric(code);
    return known ? 2 : 0;
  };
  std::string out;
  // Writes the simple directive at control[at] with a width (0 for none).
  auto simple = [&](size_t at, size_t width) -> duzevavad::Result<void> {
    char c = control[at];
    if (c == '/' || c == '_' || c == '!') {
      out += c == '/' ? "\r\n" : c == '_' ? "\t" : "!";
      return {};
    }
    std::string code = cli::Upper(std::string_view(control).substr(at, 2));
    if (code == "%S") {
      // The plural ending, in the case of the letter before it.
      if (!haveNumber || lastNumber != 1) out += !out.empty() && out.back() >= 'a' && out.back() <= 'z' ? 's' : 'S';
    } else if (code == "%D" || code == "%T") {
      // The time given as a time text, or now for none or 0.
      std::string when = nextText();
      auto t = parseTime(when == "0" ? std::string() : when, sh.host());
      if (!t) return t.error();
      std::string text = dclTime(*t);  // the time of day is its last 11 characters
      appendFitted(out, code == "%D" ? text : text.substr(text.size() - 11), width, false);
    } else if (code == "AS") {
      appendFitted(out, nextText(), width, false);
    } else if (code == "AD") {
      int64_t length = std::clamp<int64_t>(argInt(args, next++, 0), 0, static_cast<int64_t>(kMaxFaoWidth));
      std::string text = nextText();
      text.resize(static_cast<size_t>(length), ' ');
      appendFitted(out, text, width, false);
    } else {
      std::string number = numericText(code, nextInt());
      if (code[0] == 'Z') {
        if (number.size() < width) out.append(width - number.size(), '0');
        out += number;
      } else {
        appendFitted(out, number, width, true);
      }
    }
    return {};
  };
  size_t i = 0;
  while (i < control.size()) {
    char c = control[i];
    if (c != '!' || i + 1 == control.size()) {
      out += c;
      ++i;
      continue;
    }
    // Arguments that "#" took are given back when the text turns out to be no directive.
    const size_t argsBefore = next;
    size_t j = i + 1;
    std::optional<size_t> first = number(j);
    if (j < control.size() && control[j] == '(') {
      // The directive in parentheses, count times, each time with the next arguments.
      size_t k = j + 1;
      size_t width = number(k).value_or(0);
      size_t length = simpleLength(k);
      if (length != 0 && k + length < control.size() && control[k + length] == ')') {
        for (size_t n = first.value_or(1); n > 0; --n) {
          if (auto r = simple(k, width); !r) return r.error();
        }
        i = k + length + 1;
        continue;
      }
    } else if (j + 1 < control.size() && control[j] == '*') {
      out.append(first.value_or(0), control[j + 1]);
      i = j + 2;
      continue;
    } else if (size_t length = simpleLength(j); length != 0) {
      if (auto r = simple(j, first.value_or(0)); !r) return r.error();
      i = j + length;
      continue;
    }
    // Not a directive: the "!" is an ordinary character.
    next = argsBefore;
    out += '!';
    ++i;
  }
  return Value::Str(std::move(out));
}

}  // namespace korvane::shell::lexical

// Lexical functions that take strings apart or put them together by rule: the bit
// fields of F$CVSI and F$CVUI, the edits of F$EDIT and the directives of F$FAO.
#include <algorithm>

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
  int64_t start = argInt(args, 0, 0);
  int64_t width = argInt(args, 1, 0);
  return Value::Int(static_cast<int64_t>(bitField(start, width, takeArg(args, 2))));
}

// F$CVSI(start, width, string): the field read as a two's complement number of width bits.
Result cvsi(Shell&, Args& args) {
  int64_t start = argInt(args, 0, 0);
  int64_t width = argInt(args, 1, 0);
  uint64_t bits = bitField(start, width, takeArg(args, 2));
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
// directive -> "!" [width] (code | "/" | "_" | "!" | "%S" | "%D" | "%T" | "*" char)
// code -> "AS" | "AD" | "XL" | ("S" | "U" | "Z") ("B" | "W" | "L")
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
  std::string out;
  size_t i = 0;
  while (i < control.size()) {
    char c = control[i];
    if (c != '!' || i + 1 == control.size()) {
      out += c;
      ++i;
      continue;
    }
    size_t j = i + 1;
    size_t width = 0;
    while (j < control.size() && control[j] >= '0' && control[j] <= '9') {
      width = std::min(width * 10 + static_cast<size_t>(control[j] - '0'), kMaxFaoWidth);
      ++j;
    }
    if (j < control.size() && (control[j] == '/' || control[j] == '_' || control[j] == '!')) {
      out += control[j] == '/' ? "\r\n" : control[j] == '_' ? "\t" : "!";
      i = j + 1;
      continue;
    }
    if (j + 1 < control.size() && control[j] == '*') {
      out.append(width, control[j + 1]);
      i = j + 2;
      continue;
    }
    std::string code = cli::Upper(std::string_view(control).substr(j, 2));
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
    } else if (isNumeric(code)) {
      std::string number = numericText(code, nextInt());
      if (code[0] == 'Z') {
        if (number.size() < width) out.append(width - number.size(), '0');
        out += number;
      } else {
        appendFitted(out, number, width, true);
      }
    } else {
      // Not a directive: the "!" is an ordinary character.
      out += '!';
      ++i;
      continue;
    }
    i = j + 2;
  }
  return Value::Str(std::move(out));
}

}  // namespace korvane::shell::lexical

// Delimiters, flags and the replacement language of the substitute command.
#include "corrik/replace.h"

#include <utf8proc.h>

#include "duzevavad/base/utf8.h"

namespace corrik {

namespace utf8 = duzevavad::utf8;

namespace {

// The utf8proc category of c, which the letter, digit and space tests below compare against.
utf8proc_category_t categoryOf(char32_t c) { return utf8proc_category(static_cast<utf8proc_int32_t>(c)); }

// Letters are the categories from Lu through Lo in utf8proc's order: upper, lower and title case,
// modifier and other letters.
bool isLetter(char32_t c) {
  utf8proc_category_t k = categoryOf(c);
  return k >= UTF8PROC_CATEGORY_LU && k <= UTF8PROC_CATEGORY_LO;
}

bool isDigit(char32_t c) { return categoryOf(c) == UTF8PROC_CATEGORY_ND; }

bool isSpace(char32_t c) {
  // Tab through carriage return, NEL and no-break space are taken directly; then the categories Zs
  // through Zp count: space, line and paragraph separators.
  if (c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0) return true;
  utf8proc_category_t k = categoryOf(c);
  return k >= UTF8PROC_CATEGORY_ZS && k <= UTF8PROC_CATEGORY_ZP;
}

// The first character of text: a byte that is not part of valid UTF-8 stands for
// U+10FF00 + byte, as in the editor's lines.
utf8::Decoded decodeFirst(std::string_view text) {
  utf8::Decoded d = utf8::Decode(text);
  if (!d.valid && !text.empty()) d.rune = char32_t{0x10FF00} + static_cast<unsigned char>(text[0]);
  return d;
}

char32_t toUpper(char32_t c) { return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))); }
char32_t toLower(char32_t c) { return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c))); }

}  // namespace

bool badDelim(char32_t c) { return isLetter(c) || isDigit(c) || isSpace(c) || c == '"' || c == '\\' || c == '|'; }

bool isSubFlags(std::string_view arg) {
  if (arg.empty()) return false;
  char32_t c = decodeFirst(arg).rune;
  // Only the first character is checked: "/a/b/g" gives true; "g", "&&" and "3" give false.
  return c != '&' && c != ' ' && c != '\t' && !isLetter(c) && !isDigit(c);
}

DelimPart splitDelim(std::string_view text, char32_t delim) {
  std::string d;
  // d holds the delimiter's UTF-8 bytes, so a delimiter of several bytes is matched as a byte
  // sequence.
  utf8::Append(d, delim);
  DelimPart out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, d.size(), d) == 0) {
      out.rest = text.substr(i + d.size());
      return out;
    }
    // An escaped delimiter keeps only the delimiter. For delimiter '/', the text a\/b/g gives the
    // part "a/b" and the rest "g".
    if (text[i] == '\\' && text.compare(i + 1, d.size(), d) == 0) {
      out.part += d;
      i += 1 + d.size();
      continue;
    }
    if (text[i] == '\\' && i + 1 < text.size()) {
      // The backslash and the whole character after it stay together.
      size_t n = 1 + decodeFirst(text.substr(i + 1)).size;
      out.part.append(text, i, n);
      i += n;
      continue;
    }
    size_t n = decodeFirst(text.substr(i)).size;
    out.part.append(text, i, n);
    i += n;
  }
  // Without a closing delimiter, rest keeps its empty default.
  return out;
}

std::string expandTilde(std::string_view rep, std::string_view prev) {
  std::string out;
  out.reserve(rep.size());
  for (size_t i = 0; i < rep.size(); i++) {
    // A trailing lone backslash fails this test and is copied by the last step.
    if (rep[i] == '\\' && i + 1 < rep.size()) {
      out += rep[i];
      out += rep[++i];
      continue;
    }
    if (rep[i] == '~') {
      // prev goes in verbatim, and its own ~ characters are not expanded again. For rep "a~b" with
      // prev "X", the result is "aXb".
      out += prev;
      continue;
    }
    out += rep[i];
  }
  return out;
}

Replacement parseRep(std::string_view rep) {
  Replacement r;
  auto chars = [&](Replacement::Op op, char32_t c) {
    auto at = static_cast<uint32_t>(r.chars_.size());
    r.chars_ += c;
    // Neighbouring characters of the same kind share a step.
    if (!r.steps_.empty() && r.steps_.back().op == op && r.steps_.back().to == at) {
      r.steps_.back().to = at + 1;
      return;
    }
    r.steps_.push_back({op, at, at + 1});
  };
  // A step that writes no characters keeps its argument (a group number) in from and to, which
  // leaves an empty range.
  auto step = [&](Replacement::Op op, uint32_t n = 0) { r.steps_.push_back({op, n, n}); };
  using Op = Replacement::Op;
  while (!rep.empty()) {
    utf8::Decoded d = decodeFirst(rep);
    rep.remove_prefix(d.size);
    if (d.rune == '&') {
      step(Op::Group, 0);
      continue;
    }
    if (d.rune != '\\') {
      chars(Op::Text, d.rune);
      continue;
    }
    // A backslash at the very end stands for itself.
    if (rep.empty()) {
      chars(Op::Text, '\\');
      break;
    }
    d = decodeFirst(rep);
    rep.remove_prefix(d.size);
    switch (d.rune) {
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        step(Op::Group, d.rune - '0');
        break;
      case 'u': step(Op::UpperOne); break;
      case 'l': step(Op::LowerOne); break;
      case 'U': step(Op::UpperAll); break;
      case 'L': step(Op::LowerAll); break;
      case 'e': case 'E': step(Op::EndCase); break;
      case 'n': chars(Op::Raw, 0); break;
      case 'r': chars(Op::Raw, '\n'); break;
      case 't': chars(Op::Raw, '\t'); break;
      default: chars(Op::Text, d.rune);
    }
  }
  return r;
}

void expandRep(const Replacement& rep, std::u32string_view line, std::span<const Span> match,
               std::u32string& out) {
  using Op = Replacement::Op;
  Op one = Op::EndCase;  // a pending \u or \l
  Op all = Op::EndCase;  // \U or \L in force
  auto put = [&](std::u32string_view text) {
    for (char32_t c : text) {
      Op mode = one != Op::EndCase ? one : all;
      one = Op::EndCase;
      if (mode == Op::UpperOne || mode == Op::UpperAll) c = toUpper(c);
      if (mode == Op::LowerOne || mode == Op::LowerAll) c = toLower(c);
      out += c;
    }
  };
  const std::u32string_view chars = rep.chars_;
  for (const Replacement::Step& s : rep.steps_) {
    switch (s.op) {
      case Op::Text:
        put(chars.substr(s.from, s.to - s.from));
        break;
      case Op::Raw:
        out.append(chars.substr(s.from, s.to - s.from));
        break;
      case Op::Group:
        if (s.from < match.size() && match[s.from].start >= 0) {
          const Span& g = match[s.from];
          put(line.substr(static_cast<size_t>(g.start), static_cast<size_t>(g.end - g.start)));
        }
        break;
      case Op::UpperOne:
      case Op::LowerOne:
        one = s.op;
        break;
      case Op::UpperAll:
      case Op::LowerAll:
        all = s.op;
        break;
      // \e and \E clear both the pending one-character case and the case in force.
      case Op::EndCase:
        one = all = Op::EndCase;
        break;
    }
  }
}

}  // namespace corrik

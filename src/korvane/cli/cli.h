// The command-line parser: parameters, /QUALIFIERS with values and lists, keyword
// abbreviation, and resolving qualifier names against a verb's list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"

namespace korvane::cli {

inline constexpr duzevavad::ErrorKind ErrUnterminated{"unterminated quoted string"};
inline constexpr duzevavad::ErrorKind ErrInvalidQualifier{"invalid qualifier"};

struct Qual {
  std::string name;  // upper case, without a leading NO; the full name after Resolve
  bool neg = false;  // written with NO in front
  std::string value;  // as written, quotes removed; a list joined with ","
  std::vector<std::string> values;  // one element for a plain value, the elements of a list
  bool hasValue = false;  // "=" or ":" followed the name
  int after = 0;  // parameters complete when the qualifier appeared
};

struct Line {
  std::vector<std::string> params;  // quotes removed, case as typed
  std::vector<Qual> quals;  // in order of appearance

  // The last occurrence of the qualifier with this full name, or null.
  const Qual* Find(std::string_view name) const;
  // The qualifier is present: its last occurrence exists and is not negated.
  bool Has(std::string_view name) const;
};

// True for the letters, the digits, "$" and "_".
inline bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '_';
}

// The text upper-cased (ASCII letters only).
std::string Upper(std::string_view text);

// Parses the text after a verb. Errors: ErrUnterminated for a quoted string without its
// closing quote; ErrInvalidQualifier (wrapped with "/name" or "unmatched (") otherwise.
duzevavad::Result<Line> Parse(std::string_view text);

struct MatchResult {
  std::string name;  // the matched entry, when found
  bool found = false;
  bool ambiguous = false;
  size_t index = 0;  // the matched entry's position in the list, when found
  bool pastName = false;  // found because the word begins with the whole entry
};

// The keyword abbreviation rule: an exact entry wins; else the one entry that begins with
// the word; else, for words of four or more characters, the first such entry in list
// order; else the word is ambiguous. A word that no entry begins with but that itself
// begins with whole entries is the longest of them (READONLY is READ). The word is
// upper-cased; an empty word matches nothing.
MatchResult Match(std::string_view word, const std::vector<std::string_view>& names);

struct Unresolved {
  std::string name;  // empty when every qualifier resolved; "NO" in front when negated
  bool ambiguous = false;
};

// Replaces each qualifier name of the line by its full name from the verb's list. An
// entry with a leading "!" may not be negated; a negated qualifier also matches a list
// entry that begins with NO. Stops at the first qualifier that does not resolve.
Unresolved Resolve(Line& line, const std::vector<std::string_view>& verbQuals);

// Cuts a text at the commas outside quoted strings; quotes are removed and each element
// trimmed. Always one element more than there are cutting commas.
std::vector<std::string> SplitList(std::string_view text);

struct Quoted {
  std::string content;
  size_t consumed;  // bytes, both quotes included
};

// Reads the quoted string at the start of text (which begins with '"'); two quotes in a
// row stand for one. ErrUnterminated when the closing quote is missing.
duzevavad::Result<Quoted> QuotedString(std::string_view text);

// The index of the ")" that matches the "(" at the start of text, skipping nested
// parentheses and quoted strings; -1 when there is none.
long Closing(std::string_view text);

}  // namespace korvane::cli

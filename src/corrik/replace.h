// The pieces of a substitute command that need no editor: splitting its argument at the
// delimiter, checking the delimiter and the flags, and the replacement language.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corrik/pattern.h"

namespace corrik {

// Whether c may not delimit a pattern: a letter, a digit, white space, a double quote, a
// backslash or "|".
bool badDelim(char32_t c);

// Whether a substitute argument is a full :s/pat/rep/ form rather than the flags of a
// repeat: it is not empty and does not start with "&", a blank, a letter or a digit.
bool isSubFlags(std::string_view arg);

// One part of a delimited argument and what follows its closing delimiter.
struct DelimPart {
  std::string part;
  std::string_view rest;  // points into the text split; empty when no delimiter closed it
};

// Splits text (the argument after the opening delimiter) at the next delimiter that is not
// escaped. In the part, a backslash before the delimiter gives the delimiter; a backslash
// before anything else stays, with that character. Without a closing delimiter the part
// runs to the end. The one rule serves the pattern and the replacement alike.
DelimPart splitDelim(std::string_view text, char32_t delim);

// Replaces each ~ of a replacement with the previous replacement. A backslash and the
// character after it are copied unchanged, so \~ stays for the replacement language,
// where it is a literal tilde.
std::string expandTilde(std::string_view rep, std::string_view prev);

// A replacement parsed once for all the matches it fills in.
class Replacement {
 private:
  friend Replacement parseRep(std::string_view rep);
  friend void expandRep(const Replacement& rep, std::u32string_view line, std::span<const Span> match,
                        std::u32string& out);

  // Each step writes chars_[from, to) (Text case-changed, Raw as it is), a group (its
  // number in from), or changes the case mode.
  enum class Op : uint8_t { Text, Raw, Group, UpperOne, LowerOne, UpperAll, LowerAll, EndCase };
  struct Step {
    Op op;
    uint32_t from;
    uint32_t to;
  };
  std::vector<Step> steps_;
  std::u32string chars_;
};

// Parses the replacement language:
//   & and \0 the whole match; \1 ... \9 a group (nothing when it does not exist or took no
//   part); \u \l the next character produced upper- or lower-cased (before \U or \L, for
//   that one character); \U \L every following character; \e \E ends both; \n a NUL
//   character; \r a line break (a line feed in the result, where the caller splits the
//   line); \t a tab; a backslash before any other character gives that character, at the
//   end a backslash; anything else is itself. \n, \r and \t are not case-changed.
// The text is UTF-8; a byte that is not part of valid UTF-8 gives U+10FF00 + byte.
Replacement parseRep(std::string_view rep);

// Appends the replacement for one match to out. match holds the spans of the match and of
// its groups (as submatchesIn lists them), in code points of line.
void expandRep(const Replacement& rep, std::u32string_view line, std::span<const Span> match,
               std::u32string& out);

}  // namespace corrik

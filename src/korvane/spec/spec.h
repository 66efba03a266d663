// File specifications: the text DEVICE:[DIR.SUB]NAME.TYPE;VERSION parsed into a Spec,
// wildcard matching of host names against it, and the caret escape in which host names
// are shown so that what is shown can be typed back and names the same file.
//
// This half of the package is pure: it reads no files and knows nothing of the host.
// Turning a Spec into host paths, and host paths back into specification form, is the
// job of the Mapper, which builds on what is declared here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"

namespace korvane::spec {

// The one error of Parse, plain or wrapped with detail.
inline constexpr duzevavad::ErrorKind ErrInvalidSpec{"invalid file specification"};
// A device or logical name that does not resolve to a host directory (made by the Mapper).
inline constexpr duzevavad::ErrorKind ErrNoSuchDevice{"no such device"};

// One parsed file specification. A plain record: callers copy it and fill in defaults.
// Name and type keep the case in which they were typed; only the device is upper-cased.
struct Spec {
  std::string device;  // the text before the first colon, upper-cased, without the colon; empty when none
  bool hasDir = false;  // a bracketed directory was given
  bool relative = false;  // the directory is relative to the default directory ([], [.A], [-], [...])
  int up = 0;  // leading minus signs of the directory: steps to the parent
  std::vector<std::string> dir;  // directory components, unescaped, in order; "000000" is dropped
  bool ellipsis = false;  // the directory ended with "...": this directory and all below it
  std::string name;  // the file name, unescaped; may be empty
  bool hasName = false;  // the name as typed was not empty
  std::string type;  // "." and the unescaped type (".TXT"); "." alone after a bare dot; empty without a dot
  bool hasType = false;  // a dot separated a type
  std::string version;  // everything after the semicolon, as typed (not unescaped): empty, a number
                        // with an optional sign, or digits, "*" and "%"; Parse refuses anything else
  bool hasVersion = false;  // a semicolon was present
  // The pattern forms of name, type and dir, read by WildPattern: unescaped as well, but a
  // "*", "%" or "^" that was typed with an escape keeps a caret in front, so that it
  // matches only itself (per^%cent names the one file perXcent does not).
  std::string namePattern;
  std::string typePattern;
  std::vector<std::string> dirPatterns;

  // True when name or type holds a "*" or "%" typed without an escape, when the directory
  // has the ellipsis, or when a directory component holds one. A wildcard in the version
  // does not count.
  bool HasWild() const;
  // True when name or type holds a "*" or "%" typed without an escape.
  bool HasWildName() const;

  // Whether a host file of this name and type (type with its leading dot, or empty or "."
  // for none) matches the name and type of the specification, ignoring case. A missing
  // name matches every name, a missing type every type; a bare dot only files without a
  // type. Directory and version are not looked at. Does not allocate.
  bool Match(std::string_view candName, std::string_view candType) const;

  // A copy with a missing name replaced by defName and a missing type by defType (".LIS").
  // hasName or hasType of a filled-in field becomes true only when the default is not empty.
  // The defaults are patterns as well: "*" filled in matches every name.
  Spec WithDefaults(std::string_view defName, std::string_view defType) const;

  bool operator==(const Spec&) const = default;
};

// Parses a file specification; white space around it is ignored. Carets escape the
// character after them in the name, type and directory components, which are stored
// unescaped (and in pattern form, see Spec). An escaped bracket is part of a name (A^[B,
// [X^]Y]). A dot after the last directory component marks the root of a concealed device
// and adds nothing ([DIR.TOP.] is [DIR.TOP]); such a root may be followed by the directory
// below it ([DIR.TOP.][SUB] is [DIR.TOP.SUB]). Fails with ErrInvalidSpec when the text holds "::" (wrapped with "nodes are
// not supported"), when the device before the first colon is empty or holds a blank or a
// bracket, when a directory's closing bracket is missing, when a directory has an empty
// component ([A..B]), or when the name or type holds a bracket typed without an escape
// ("FOO]").
duzevavad::Result<Spec> Parse(std::string_view text);

// Wildcard match of text against pattern, character by character and ignoring case (both
// are upper-cased with the simple Unicode mapping). "%" matches exactly one character, "*"
// any run of characters, also an empty one; there is no escape inside a pattern. Bytes that
// are not UTF-8 count as one character each and match only the same byte. Takes time in
// proportion to pattern length times text length at worst, and does not allocate.
bool Wild(std::string_view pattern, std::string_view text);

// Whether a pattern form of a Spec holds a "*" or "%" that no caret escapes.
bool PatternHasWild(std::string_view pattern);

// Wild for the pattern forms of a Spec: a caret makes the character after it ordinary,
// so "^*" matches only an asterisk, "^%" a percent sign and "^^" a caret.
bool WildPattern(std::string_view pattern, std::string_view text);

// The text upper-cased character by character with the simple Unicode mapping; bytes that
// are not UTF-8 are kept as they are. Devices are upper-cased this way.
std::string Upper(std::string_view text);

// A host name, or one component of a host path, in the displayable form that Parse reads
// back: a blank becomes "^_"; each of . , ; [ ] % * ^ & : ! ' ( ) < > = + " / gets a caret in
// front; control characters, DEL and the characters U+0080 to U+00FF become a caret and two
// upper-case hex digits (a tab is ^09, é is ^E9); characters from U+0100 to U+FFFF become
// "^U" and four hex digits (^U4E2D); a character above U+FFFF becomes its UTF-16 surrogate
// pair written as two such escapes (U+1F600 is ^UD83D^UDE00). Every other printable ASCII
// character stays as it is. Each byte that is not UTF-8 becomes ^UFFFD. The result is
// printable ASCII only, and Unescape gives back any valid UTF-8 name.
std::string Escape(std::string_view text);

// The reverse of Escape, left to right: "^_" is a blank; "^U" and four hex digits (either
// case) are that character, and a high surrogate escape directly followed by a low one is
// the character the pair encodes (a surrogate alone becomes U+FFFD); a caret and two hex
// digits are the character with that code; a caret before any other character is that
// character; a caret at the very end stays a caret. Text without a caret comes back as it is.
std::string Unescape(std::string_view text);

// Unescape into the pattern form of Spec: as Unescape, but a "*", "%" or "^" that an
// escape gave is written with a caret in front (per^%cent gives per^%cent, per%cent stays
// a wildcard).
std::string UnescapePattern(std::string_view text);

// A pattern form shown as typed: its wildcards as they are, every other character as
// Escape shows it (so per^%cent* shows as per^%cent*, and a blank as ^_).
std::string EscapePattern(std::string_view pattern);

struct NameVersion {
  std::string_view name;  // a view into the host name given
  int version;  // 1 to 32767
};

// Splits a host name at its last semicolon when what follows is a decimal number from 1
// to 32767 (no sign; leading zeros accepted: x;007 is version 7). Otherwise the whole
// name with version 1.
NameVersion SplitVersion(std::string_view hostName);

struct NameType {
  std::string_view name;  // a view into the host name given
  std::string_view type;  // a view into the host name, or the static "." for no dot
};

// Splits a host name at its last dot; the type keeps its dot. A name without a dot gets
// the type ".". So ".profile" is an empty name with the type ".profile".
NameType SplitName(std::string_view hostName);

// The displayed name of a file with a version: the escaped name, a dot, the escaped type
// without its leading dot, a semicolon and the version in decimal (notes.txt;2).
std::string DisplayVersion(std::string_view name, std::string_view type, int version);

// The displayed name of a host directory entry, as the host spells it, with version 1: a
// directory is its whole escaped name and ".DIR" (lib.old gives lib^.old.DIR;1); a file is
// split at its last dot (README gives README.;1, archive.tar.gz gives archive^.tar.gz;1).
std::string EntryName(std::string_view hostName, bool isDir);

}  // namespace korvane::spec

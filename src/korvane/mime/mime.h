// Internet mail messages as the MIME utility reads them: header fields, media types,
// multipart bodies, and the base64 and quoted-printable transfer encodings. Works on
// text in memory and never prints; every failure is a value.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"

namespace korvane::mime {

// A header that cannot be read (a line that is neither a field nor a continuation).
inline constexpr duzevavad::ErrorKind ErrMalformedHeader{"malformed message header"};
// A media type that does not parse (no slash, a bad token, a bad parameter).
inline constexpr duzevavad::ErrorKind ErrMalformedMediaType{"malformed media type"};
// Base64 text with a character outside the alphabet or misplaced padding.
inline constexpr duzevavad::ErrorKind ErrBadBase64{"invalid base64 data"};

// One header field: its name as written and its value with folded lines joined and outer
// blanks removed.
struct Field {
  std::string name;
  std::string value;
};

// The fields of a header in the order written.
struct Header {
  std::vector<Field> fields;

  // The value of the first field with that name (compared ignoring ASCII case); none
  // when there is no such field.
  std::optional<std::string> Get(std::string_view name) const;
};

// A media type: type and subtype in lower case ("text/plain") and the parameters with
// lower-case names and their values unquoted.
struct MediaType {
  std::string type;
  std::map<std::string, std::string> params;
};

// Parses a Content-Type value: token "/" token, then any number of ";" name "=" value
// (a token or a quoted string). A trailing ";" is allowed. ErrMalformedMediaType.
duzevavad::Result<MediaType> ParseMediaType(std::string_view text);

// One part of a message: its header fields and its decoded body.
struct Part {
  Header header;
  std::string body;
  // The body is base64 that does not decode: body is empty, and writing it out would
  // pass nothing off as the attachment.
  bool undecodable = false;
};

struct Message {
  Header header;
  // The message's Content-Type header text; empty when it has none.
  std::string contentType;
  // A message that is not multipart/... has one part: its own header and decoded body.
  // A multipart message has one per part read, in order.
  std::vector<Part> parts;
};

// Reads a message: the header (fields, then a blank line or the end of the text; lines
// end with LF or CR LF; a line beginning with a blank or tab continues the field before
// it), then the body. When the Content-Type is multipart/... with a boundary parameter,
// the body is cut into parts at the delimiter lines ("--" boundary, then only blanks or
// tabs; "--" boundary "--" ends the parts); the preamble and epilogue are dropped. Each
// part's header is read as above and its body decoded by its own
// Content-Transfer-Encoding. A part that cannot be read (a bad header, no delimiter after
// it) ends the list. Any other message is one part decoded by the message's encoding.
// ErrMalformedHeader when the message's own header cannot be read.
duzevavad::Result<Message> Parse(std::string_view text);

// Reads a header up to and including its blank line (or to the end of text). rest is
// set to what follows. ErrMalformedHeader.
duzevavad::Result<Header> ParseHeader(std::string_view text, std::string_view& rest);

// Decodes a body by its transfer encoding (trimmed, any case): base64 (blanks, tabs,
// CR and LF removed first; undecodable text gives an empty body), quoted-printable, or
// anything else unchanged.
std::string DecodeBody(std::string_view encoding, std::string_view bytes);

// Standard-alphabet base64; padding may be left out. ErrBadBase64.
duzevavad::Result<std::string> DecodeBase64(std::string_view text);

// Quoted-printable: "=" and two hexadecimal digits (either case) stand for a byte, "="
// at the end of a line joins it to the next, blanks and tabs at the end of a line are
// dropped, line ends are kept as written. An "=" not followed by either form is kept
// as it stands, so that carelessly encoded text still reads.
std::string DecodeQuotedPrintable(std::string_view text);

}  // namespace korvane::mime

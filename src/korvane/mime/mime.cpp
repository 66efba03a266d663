// Reading mail messages: header fields, media types, multipart bodies and the two
// transfer encodings that carry binary data in text.
#include "korvane/mime/mime.h"

#include <array>
#include <cstdint>

namespace korvane::mime {

using duzevavad::Error;
using duzevavad::Result;

namespace {

// Only A-Z change. Bytes of 0x80 and above pass through untouched, so UTF-8 text is not altered.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

bool equalFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// Unlike skipBlanks, this also strips CR and LF at both ends.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (blank(s.front()) || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (blank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// One line of text starting at pos: its content without the line end, and where the
// next line starts.
struct Line {
  std::string_view content;
  std::string_view end;  // "\r\n", "\n" or "" at the end of the text
  size_t next;
};

// Example: for "ab\r\ncd" at pos 0, lf is 3 and stop is 2, giving content "ab", end "\r\n" and
// next 4. At pos 4 there is no LF, giving content "cd", end "" and next 6. A CR that does not come
// right before an LF stays in the content.
Line lineAt(std::string_view text, size_t pos) {
  size_t lf = text.find('\n', pos);
  if (lf == std::string_view::npos) return {text.substr(pos), {}, text.size()};
  size_t stop = lf;
  if (stop > pos && text[stop - 1] == '\r') --stop;
  return {text.substr(pos, stop - pos), text.substr(stop, lf + 1 - stop), lf + 1};
}

// A token character of a media type: printable ASCII except blanks and the separators.
bool tokenChar(char c) {
  if (c <= ' ' || c >= 0x7F) return false;
  return std::string_view("()<>@,;:\\\"/[]?=").find(c) == std::string_view::npos;
}

// Takes the longest run of token characters off the front of s. When the first character is not
// one, it returns an empty view and leaves s unchanged.
std::string_view token(std::string_view& s) {
  size_t n = 0;
  while (n < s.size() && tokenChar(s[n])) ++n;
  std::string_view t = s.substr(0, n);
  s.remove_prefix(n);
  return t;
}

void skipBlanks(std::string_view& s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
}

Error badType(std::string_view text) { return duzevavad::Wrap(ErrMalformedMediaType, text); }

// The value of a parameter: a token or a quoted string, in which a backslash takes the
// next character as it is.
Result<std::string> paramValue(std::string_view& s) {
  if (s.empty() || s.front() != '"') {
    std::string_view t = token(s);
    if (t.empty()) return duzevavad::Wrap(ErrMalformedMediaType, "missing parameter value");
    return std::string(t);
  }
  std::string out;
  // Index 0 is the opening quote. For "a\"b" the result is a"b. A backslash that is the last
  // character is copied as is, and the loop then ends without a closing quote.
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      // Drops everything through the closing quote, so ParseMediaType goes on right after the
      // value.
      s.remove_prefix(i + 1);
      return out;
    }
    if (c == '\\' && i + 1 < s.size()) c = s[++i];
    out += c;
  }
  return duzevavad::Wrap(ErrMalformedMediaType, "unterminated quoted parameter");
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The quoted-printable bytes of one line's content (no line end).
void decodeQPLine(std::string_view s, std::string& out) {
  for (size_t i = 0; i < s.size(); ++i) {
    // Both hex digits must be present. "=3D" gives 3*16+13 = 61, the byte '='. "=4" at the end of
    // the content, or "=G1", copies the '=' as it stands.
    if (s[i] == '=' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
      continue;
    }
    out += s[i];
  }
}

// The position and kind of a delimiter line of the boundary.
enum class Delimiter { None, Part, Close };

// With boundary "xyz": "--xyz" and "--xyz \t" are Part, "--xyz--" is Close, and "--xyzw" or
// "--xyz--x" are None.
Delimiter delimiterKind(std::string_view line, std::string_view boundary) {
  if (line.size() < boundary.size() + 2 || line.substr(0, 2) != "--" || line.substr(2, boundary.size()) != boundary) {
    return Delimiter::None;
  }
  std::string_view after = line.substr(boundary.size() + 2);
  Delimiter kind = Delimiter::Part;
  if (after.substr(0, 2) == "--") {
    kind = Delimiter::Close;
    after.remove_prefix(2);
  }
  for (char c : after) {
    if (!blank(c)) return Delimiter::None;
  }
  return kind;
}

// A body decoded by its transfer encoding; ErrBadBase64 for base64 that does not decode.
duzevavad::Result<std::string> decodeBody(std::string_view encoding, std::string_view bytes) {
  // The name is trimmed and lower-cased first, so " Base64 " selects base64.
  std::string enc = lower(trimBlanks(encoding));
  if (enc == "base64") {
    std::string packed;
    packed.reserve(bytes.size());
    for (char c : bytes) {
      // Line breaks and blanks are removed because DecodeBase64 rejects any character outside its
      // alphabet.
      if (!blank(c) && c != '\r' && c != '\n') packed += c;
    }
    return DecodeBase64(packed);
  }
  if (enc == "quoted-printable") return DecodeQuotedPrintable(bytes);
  return std::string(bytes);
}

Part makePart(Header header, std::string_view body) {
  std::string encoding = header.Get("Content-Transfer-Encoding").value_or("");
  auto decoded = decodeBody(encoding, body);
  // Only base64 can fail. The part keeps its header, gets an empty body and is flagged
  // undecodable.
  if (!decoded) return Part{std::move(header), std::string(), true};
  return Part{std::move(header), std::move(*decoded), false};
}

// The parts of a multipart body, as far as they can be read.
std::vector<Part> multipartParts(std::string_view body, std::string_view boundary) {
  std::vector<Part> parts;
  size_t partStart = std::string_view::npos;  // none until the first delimiter
  for (size_t pos = 0; pos < body.size();) {
    Line line = lineAt(body, pos);
    Delimiter kind = delimiterKind(line.content, boundary);
    // While partStart is npos, everything before the first Part delimiter (the preamble) is
    // skipped.
    if (kind != Delimiter::None && partStart != std::string_view::npos) {
      // The line end before a delimiter belongs to the delimiter.
      size_t end = pos;
      // At most one LF, then one CR, are cut. For "body\r\n--b" the part's text ends at "body".
      if (end > partStart && body[end - 1] == '\n') --end;
      if (end > partStart && body[end - 1] == '\r') --end;
      std::string_view raw = body.substr(partStart, end - partStart);
      std::string_view rest;
      auto header = ParseHeader(raw, rest);
      // A part whose header does not parse ends the list; the parts already read are kept.
      if (!header) return parts;
      parts.push_back(makePart(std::move(*header), rest));
    }
    // A Close line seen before any Part delimiter does not stop the scan. After a Close, the
    // epilogue is never read.
    if (kind == Delimiter::Close && partStart != std::string_view::npos) return parts;
    // The next part begins on the line after its delimiter.
    if (kind == Delimiter::Part) partStart = line.next;
    pos = line.next;
  }
  // Reached without a Close line. The last part opened has no delimiter after it and is not added.
  return parts;
}

}  // namespace

// When a name occurs more than once, the first field written wins.
std::optional<std::string> Header::Get(std::string_view name) const {
  for (const Field& f : fields) {
    if (equalFold(f.name, name)) return f.value;
  }
  return std::nullopt;
}

// media-type -> token "/" token *( ";" name "=" ( token / quoted-string ) ) [";"]
Result<MediaType> ParseMediaType(std::string_view text) {
  std::string_view s = trimBlanks(text);
  MediaType mt;
  std::string_view type = token(s);
  if (type.empty() || s.empty() || s.front() != '/') return badType(text);
  s.remove_prefix(1);
  std::string_view sub = token(s);
  if (sub.empty()) return badType(text);
  mt.type = lower(type) + "/" + lower(sub);
  for (;;) {
    skipBlanks(s);
    if (s.empty()) return mt;
    if (s.front() != ';') return badType(text);
    s.remove_prefix(1);
    skipBlanks(s);
    // A trailing ";", possibly followed by blanks, ends the type without a parameter.
    if (s.empty()) return mt;
    std::string name = lower(token(s));
    skipBlanks(s);
    if (name.empty() || s.empty() || s.front() != '=') return badType(text);
    s.remove_prefix(1);
    skipBlanks(s);
    auto value = paramValue(s);
    if (!value) return value.error();
    // Names are lower-cased before insertion, so "charset=a; CHARSET=b" is a duplicate and an
    // error.
    if (!mt.params.emplace(std::move(name), std::move(*value)).second) return badType(text);
  }
}

// header -> *( field-line *( continuation-line ) ) ( blank-line / end )
Result<Header> ParseHeader(std::string_view text, std::string_view& rest) {
  Header h;
  for (size_t pos = 0; pos < text.size();) {
    Line line = lineAt(text, pos);
    pos = line.next;
    // Only a truly empty line ends the header. A line of blanks starts with a blank and is handled
    // as a continuation.
    if (line.content.empty()) {
      rest = text.substr(pos);
      return h;
    }
    if (blank(line.content.front())) {
      if (h.fields.empty()) return duzevavad::Wrap(ErrMalformedHeader, "continuation line before any field");
      std::string_view more = trimBlanks(line.content);
      std::string& value = h.fields.back().value;
      // Continuations are joined with one space: "Subject: a" followed by " b" gives "a b". A
      // continuation of only blanks adds nothing.
      if (!more.empty()) value += value.empty() ? std::string(more) : " " + std::string(more);
      continue;
    }
    size_t colon = line.content.find(':');
    if (colon == std::string_view::npos) return duzevavad::Wrap(ErrMalformedHeader, "line without a colon");
    std::string_view name = line.content.substr(0, colon);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    if (name.empty()) return duzevavad::Wrap(ErrMalformedHeader, "field without a name");
    for (char c : name) {
      if (c <= ' ' || c >= 0x7F) return duzevavad::Wrap(ErrMalformedHeader, "invalid character in a field name");
    }
    h.fields.push_back(Field{std::string(name), std::string(trimBlanks(line.content.substr(colon + 1)))});
  }
  // The text ended without an empty line, so nothing follows the header.
  rest = {};
  return h;
}

Result<Message> Parse(std::string_view text) {
  std::string_view body;
  auto header = ParseHeader(text, body);
  if (!header) return header.error();
  Message msg;
  msg.contentType = header->Get("Content-Type").value_or("");
  auto mt = ParseMediaType(msg.contentType);
  // A Content-Type that does not parse, is not multipart, or has a missing or empty boundary falls
  // through and is read as one part.
  if (mt && mt->type.starts_with("multipart/")) {
    auto boundary = mt->params.find("boundary");
    if (boundary != mt->params.end() && !boundary->second.empty()) {
      msg.parts = multipartParts(body, boundary->second);
      msg.header = std::move(*header);
      return msg;
    }
  }
  // This is a copy, because the header is moved into the single part on the next line.
  msg.header = *header;
  msg.parts.push_back(makePart(std::move(*header), body));
  return msg;
}

std::string DecodeBody(std::string_view encoding, std::string_view bytes) {
  auto decoded = decodeBody(encoding, bytes);
  // A base64 failure comes back as an empty string, with no error to tell it apart from an empty
  // body.
  return decoded ? std::move(*decoded) : std::string();
}

Result<std::string> DecodeBase64(std::string_view text) {
  // The table is built once at compile time. Every byte outside the alphabet maps to -1.
  static constexpr std::array<int8_t, 256> kValue = [] {
    std::array<int8_t, 256> v{};
    v.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return v;
  }();
  size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  std::string_view data = text.substr(0, text.size() - padding);
  // "QQ==" (length 4, two pads) passes. "QQ=" fails, because padding needs a length divisible by
  // 4. "QQ" without padding passes. "====" fails with four pads. A remainder of one character
  // cannot make a byte.
  if (padding > 2 || (padding > 0 && text.size() % 4 != 0) || data.size() % 4 == 1) {
    return duzevavad::Wrap(ErrBadBase64, "bad length or padding");
  }
  std::string out;
  out.reserve(data.size() / 4 * 3 + 2);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : data) {
    int v = kValue[static_cast<unsigned char>(c)];
    if (v < 0) return duzevavad::Wrap(ErrBadBase64, "character outside the alphabet");
    // Example "QQ": Q is 16. After the second character acc is 16<<6|16 = 1040 and bits is 12.
    // bits then drops to 4, and 1040>>4 = 65 ('A') is written. The leftover 4 bits are dropped.
    // bits stays below 8 after each step, so the high bits that shift out of acc are never needed.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    Line line = lineAt(text, pos);
    pos = line.next;
    std::string_view content = line.content;
    while (!content.empty() && blank(content.back())) content.remove_suffix(1);
    if (!content.empty() && content.back() == '=') {
      decodeQPLine(content.substr(0, content.size() - 1), out);
      continue;
    }
    decodeQPLine(content, out);
    // The line end is kept as written. The last line, when it has no line end, adds nothing here.
    out += line.end;
  }
  return out;
}

}  // namespace korvane::mime

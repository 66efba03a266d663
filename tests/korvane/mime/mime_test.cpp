// Tests of the mail message reader: headers, media types, multipart bodies and decoders.
#include "korvane/mime/mime.h"

#include <gtest/gtest.h>

namespace mime = korvane::mime;

namespace {

// Checks that the header ends at the first empty line and that rest is set to the text after it. A
// line that starts with whitespace continues the field before it, so "one" and "  two" join as
// "one two". Get matches names without regard to case, so "x-a" finds "X-A". A name that is absent
// gives an empty optional.
TEST(MimeHeader, FieldsFoldingAndEnd) {
  std::string_view rest;
  auto h = mime::ParseHeader("Subject: one\r\n  two\r\nX-A:b\r\n\r\nbody\r\n", rest);
  ASSERT_TRUE(h);
  ASSERT_EQ(h->fields.size(), 2u);
  EXPECT_EQ(h->fields[0].value, "one two");
  EXPECT_EQ(*h->Get("x-a"), "b");
  EXPECT_FALSE(h->Get("To").has_value());
  EXPECT_EQ(rest, "body\r\n");
}

// Each text must fail with ErrMalformedHeader. The four texts are a line with no colon, a
// continuation line before any field, an empty field name, and a name that contains a space.
TEST(MimeHeader, Malformed) {
  struct Case {
    std::string_view text;
  };
  constexpr Case kCases[] = {{"no colon here\n\n"}, {" leading continuation\n\n"}, {": empty name\n\n"},
                             {"bad name: x\n\n"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string_view rest;
    auto h = mime::ParseHeader(c.text, rest);
    ASSERT_FALSE(h);
    EXPECT_TRUE(h.error().Is(mime::ErrMalformedHeader));
  }
}

// The type and subtype come back in lower case. A quoted parameter value loses its quotes, and a
// backslash takes the next character as it is, so "a b\"c" yields a b"c. Parameter names are found
// in lower case, so "Boundary" is found as "boundary", and a trailing ";" is accepted. A missing
// subtype, a parameter without "=", a repeated name, an unclosed quote, and words after the type
// are all rejected.
TEST(MimeMediaType, Table) {
  struct Case {
    std::string_view text;
    bool ok;
    std::string_view type, boundary;
  };
  constexpr Case kCases[] = {
      {"text/plain", true, "text/plain", ""},
      {"Multipart/Mixed; Boundary=\"a b\\\"c\"", true, "multipart/mixed", "a b\"c"},
      {"multipart/mixed; boundary=xyz;", true, "multipart/mixed", "xyz"},
      {"text", false, "", ""},
      {"text/", false, "", ""},
      {"text/plain; charset", false, "", ""},
      {"text/plain; a=1; a=2", false, "", ""},
      {"text/plain; a=\"open", false, "", ""},
      {"text/plain junk", false, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    auto mt = mime::ParseMediaType(c.text);
    ASSERT_EQ(mt.has_value(), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(mt.error().Is(mime::ErrMalformedMediaType));
      continue;
    }
    EXPECT_EQ(mt->type, c.type);
    // A missing boundary parameter compares as "", so the cases without one expect "".
    auto b = mt->params.find("boundary");
    EXPECT_EQ(b == mt->params.end() ? "" : b->second, c.boundary);
  }
}

// Padding is optional, so "TQ" and "TWE" decode like "TQ==" and "TWE=". A single leftover
// character, too many or too few "=" ("TQ===", "TQ="), a character outside the alphabet, and data
// after the padding are errors. "/+8=" exercises the two symbol characters of the standard
// alphabet.
TEST(MimeDecode, Base64) {
  struct Case {
    std::string_view in;
    bool ok;
    std::string_view out;
  };
  constexpr Case kCases[] = {
      {"", true, ""},          {"TWFu", true, "Man"},     {"TWE=", true, "Ma"},   {"TQ==", true, "M"},
      {"TQ", true, "M"},       {"TWE", true, "Ma"},       {"T", false, ""},       {"TQ===", false, ""},
      {"TQ=", false, ""},      {"TW*u", false, ""},       {"TQ==TQ==", false, ""}, {"/+8=", true, "\xff\xef"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    auto r = mime::DecodeBase64(c.in);
    ASSERT_EQ(r.has_value(), c.ok);
    if (c.ok) EXPECT_EQ(*r, c.out);
    else EXPECT_TRUE(r.error().Is(mime::ErrBadBase64));
  }
}

// The encoding name is trimmed and matched without regard to case. Line breaks inside a base64
// body are skipped, and an undecodable base64 body yields "". Quoted-printable decodes =XX in
// either case, drops blanks before a line end, and removes a soft break "=" at a line end even
// when blanks follow it. It keeps malformed escapes such as "=ZZ" and a cut-off "=4" as they are.
// Any other encoding, or none, returns the input unchanged.
TEST(MimeDecode, BodyByEncoding) {
  struct Case {
    std::string_view encoding, in, out;
  };
  constexpr Case kCases[] = {
      {" BASE64 ", "SGVs\r\nbG8=\r\n", "Hello"},
      {"base64", "SGVs*G8=", ""},
      {"Quoted-Printable", "caf=C3=A9 =3d ok   \r\nsoft=\r\nbreak=  \nend", "caf\xc3\xa9 = ok\r\nsoftbreakend"},
      {"quoted-printable", "a=ZZ=4", "a=ZZ=4"},
      {"7bit", "as =3D is", "as =3D is"},
      {"", "plain", "plain"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(mime::DecodeBody(c.encoding, c.in), c.out);
  }
}

// With no Content-Type the whole message is one part. That part keeps the message header, and its
// body is decoded by the message's transfer encoding, while contentType stays "".
TEST(MimeMessage, PlainMessageIsOnePart) {
  auto m = mime::Parse("From: a@b\nContent-Transfer-Encoding: quoted-printable\n\nx=3Dy\n");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->contentType, "");
  ASSERT_EQ(m->parts.size(), 1u);
  EXPECT_EQ(m->parts[0].body, "x=y\n");
  EXPECT_EQ(*m->parts[0].header.Get("from"), "a@b");
}

// A delimiter is "--" and the boundary at the start of a line, and it may be followed by blanks
// ("--XX  "). "--XXnot a delimiter" is therefore body text. The preamble and the epilogue after
// "--XX--" are dropped. The line break before a delimiter belongs to the delimiter, so the first
// body ends without "\r\n". The second part's base64, split over two lines, decodes to "%PDF", and
// contentType keeps the raw header value.
TEST(MimeMessage, MultipartCutsAtDelimiters) {
  std::string_view text =
      "Content-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n"
      "preamble\r\n--XX\r\n"
      "Content-Type: text/plain\r\n\r\nfirst\r\n--XXnot a delimiter\r\n"
      "--XX  \r\n"
      "Content-Type: application/pdf\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBE\r\nRg==\r\n"
      "--XX--\r\nepilogue\r\n";
  auto m = mime::Parse(text);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->contentType, "multipart/mixed; boundary=\"XX\"");
  ASSERT_EQ(m->parts.size(), 2u);
  EXPECT_EQ(m->parts[0].body, "first\r\n--XXnot a delimiter");
  EXPECT_EQ(m->parts[1].body, "%PDF");
}

// Parts are collected until one cannot be read. A part with a broken header, or one that no
// delimiter closes, ends the list without failing Parse, so both of the first two bodies keep only
// "one". A body with no delimiter at all gives no parts.
TEST(MimeMessage, UnreadablePartEndsTheList) {
  struct Case {
    std::string_view body;
    size_t parts;
  };
  constexpr Case kCases[] = {
      {"--b\n\none\n--b\nbroken header\n\ntwo\n--b\n\nthree\n--b--\n", 1},
      {"--b\n\none\n--b\n\ntruncated, no delimiter after it\n", 1},
      {"no delimiter at all\n", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.body);
    auto m = mime::Parse("Content-Type: multipart/mixed; boundary=b\n\n" + std::string(c.body));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->parts.size(), c.parts);
  }
}

// Unlike a broken part header, a broken top-level header makes Parse itself fail with
// ErrMalformedHeader.
TEST(MimeMessage, BadHeaderIsAnError) {
  auto m = mime::Parse("not a header line\n\nbody");
  ASSERT_FALSE(m);
  EXPECT_TRUE(m.error().Is(mime::ErrMalformedHeader));
}

}  // namespace

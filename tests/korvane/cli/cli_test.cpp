// The command-line parser: parameters, qualifiers, lists, matching and resolving.
#include <gtest/gtest.h>

#include "korvane/cli/cli.h"

namespace korvane::cli {
namespace {

// Puts "|" only between elements, so {} and {""} both give "", while {"a", ""} gives "a|".
std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "|" : "") + v[i];
  return s;
}

// A qualifier written as NAME[-][=value|(values)]@after, for comparing whole lines.
std::string describe(const Line& l) {
  // Every parameter comes first and then the qualifiers in stored order, so where a qualifier
  // stood is shown only by after. The cases show after as the count of parameters before the
  // qualifier: A.TXT/LOG gives 1.
  std::string s = "params=" + joined(l.params);
  for (const Qual& q : l.quals) {
    s += " /" + q.name + (q.neg ? "-" : "");
    // value is printed as stored and values as its split items, so /KEY=(A,"B,C", D) shows A,B,C,D
    // in value but A|B,C|D in values.
    if (q.hasValue) s += "=" + q.value + "(" + joined(q.values) + ")";
    s += "@" + std::to_string(q.after);
  }
  return s;
}

TEST(Parse, Lines) {
  struct Case {
    std::string_view in, want;
  };
  // Per these cases, names are upper-cased. /NO before a name sets neg, but a bare /NO stays a
  // name. Quotes are dropped while the commas and slashes inside them are kept. A list keeps
  // nested parentheses as one item. A colon with blanks around it is a parameter, unlike "=".
  const Case cases[] = {
      {"A.TXT/LOG B.TXT", "params=A.TXT|B.TXT /LOG@1"},
      {"/LOG A.TXT B.TXT", "params=A.TXT|B.TXT /LOG@0"},
      {"/OUTPUT=x.lis", "params= /OUTPUT=x.lis(x.lis)@0"},
      {"/OUTPUT:X", "params= /OUTPUT=X(X)@0"},
      {"/KEY=(A,\"B,C\", D)", "params= /KEY=A,B,C,D(A|B,C|D)@0"},
      {"/NOLOG /NO", "params= /LOG-@0 /NO@0"},
      {"\"a\"\"b\"", "params=a\"b"},
      {"x\"y z\"w", "params=xy zw"},
      {"/X=", "params= /X=()@0"},
      {"/X=a\"b/c\"d/Y", "params= /X=ab/cd(ab/cd)@0 /Y@0"},
      {"  a\tb  ", "params=a|b"},
      {"\"\"", "params="},
      {"/x=(a,(b,c)) p", "params=p /X=a,(b,c)(a|(b|c))@0"},
      // Blanks around "=" belong to the qualifier; they do not make "=" a parameter.
      {"/END_OF_FILE = DONE F LINE", "params=F|LINE /END_OF_FILE=DONE(DONE)@0"},
      {"/TRANS =CONCEALED X", "params=X /TRANS=CONCEALED(CONCEALED)@0"},
      {"/TRANS=\tCONCEALED X", "params=X /TRANS=CONCEALED(CONCEALED)@0"},
      {"/KEY = (A, B) p", "params=p /KEY=A,B(A|B)@0"},
      {"/X = /Y", "params= /X=()@0 /Y@0"},
      {"/X =", "params= /X=()@0"},
      {"/LOG : X", "params=:|X /LOG@0"},
  };
  for (const auto& c : cases) {
    // Labels any failure with the input line, since one test runs every case.
    SCOPED_TRACE(c.in);
    auto line = Parse(c.in);
    // The ASSERT ends the case before describe would dereference a failed result, and it prints
    // the error text.
    ASSERT_TRUE(line) << line.error().Text();
    EXPECT_EQ(describe(*line), c.want);
  }
  // The empty quoted parameter is a parameter of its own.
  EXPECT_EQ(Parse("\"\" b")->params.size(), 2u);
}

TEST(Parse, Errors) {
  struct Case {
    std::string_view in;
    const duzevavad::ErrorKind* kind;
    std::string_view text;
  };
  const Case cases[] = {
      {"\"abc", &ErrUnterminated, "unterminated quoted string"},
      {"/X=\"abc", &ErrUnterminated, "unterminated quoted string"},
      {"/X=(A", &ErrInvalidQualifier, "invalid qualifier: unmatched ("},
      {"a /", &ErrInvalidQualifier, "invalid qualifier: /"},
      {"a /=5 b", &ErrInvalidQualifier, "invalid qualifier: /=5"},
      {"/*.TXT", &ErrInvalidQualifier, "invalid qualifier: /*.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto line = Parse(c.in);
    ASSERT_FALSE(line);
    // Both the kind, checked through Is, and the exact message must match.
    EXPECT_TRUE(line.error().Is(*c.kind));
    EXPECT_EQ(line.error().Text(), c.text);
  }
}

TEST(Parse, HugeAndHostileInputs) {
  // A single 1048576-byte word must come back as one whole parameter.
  std::string big(1 << 20, 'a');
  auto line = Parse(big);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->params.at(0).size(), big.size());
  std::string nested(100000, '(');
  // 100000 open parentheses must fail with an error rather than succeed.
  EXPECT_FALSE(Parse("/X=" + nested));
  // The explicit length 8 keeps the NUL, which a C-string constructor would stop at. The cases
  // show that the byte stays inside the parameter.
  std::string withNul("a\0b /LOG", 8);
  line = Parse(withNul);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->params.at(0), std::string("a\0b", 3));
}

// Per these cases, empty input still gives one empty element, a trailing comma adds an empty last
// element, and an unclosed quote is kept as written, quote included.
TEST(SplitList, Elements) {
  struct Case {
    std::string_view in, want;
    size_t count;
  };
  const Case cases[] = {
      {"", "", 1},
      {"A,", "A|", 2},
      {" a , \"b,c\" ,d", "a|b,c|d", 3},
      {"a,\"open", "a|\"open", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto parts = SplitList(c.in);
    EXPECT_EQ(parts.size(), c.count);
    EXPECT_EQ(joined(parts), c.want);
  }
}

TEST(Closing, MatchesNestingAndSkipsQuotes) {
  // The result is the index of the ")" matching the "(" at index 0: in "(a(b)c)d" the inner pair
  // is skipped and index 6 is returned.
  EXPECT_EQ(Closing("(a(b)c)d"), 6);
  // In ( " ) " ) the ")" inside the quotes is skipped, so the match is the one at index 4.
  EXPECT_EQ(Closing("(\")\")"), 4);
  EXPECT_EQ(Closing("(a"), -1);
  EXPECT_EQ(Closing("(\"a)"), -1);  // an unclosed quote stops the search
}

TEST(Match, AbbreviationRule) {
  const std::vector<std::string_view> verbs = {"DEASSIGN", "DEFINE", "DELETE", "DIFFERENCES", "DIRECTORY"};
  struct Case {
    std::string_view word, name;
    bool found, ambiguous;
  };
  // DE and DI fit several verbs and are ambiguous, while DEF, DIFF and DIRE fit one each. The
  // empty word finds nothing and is not ambiguous. DEX and DELETEX^ find nothing, but DEFINE_
  // still finds DEFINE.
  const Case cases[] = {
      {"DE", "", false, true},           {"def", "DEFINE", true, false},   {"DIRE", "DIRECTORY", true, false},
      {"DIFF", "DIFFERENCES", true, false}, {"DI", "", false, true},     {"", "", false, false},
      {"DEFINE_", "DEFINE", true, false}, {"delete", "DELETE", true, false},
      {"DELETEX^", "", false, false},    {"DEX", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    MatchResult m = Match(c.word, verbs);
    EXPECT_EQ(m.name, c.name);
    EXPECT_EQ(m.found, c.found);
    EXPECT_EQ(m.ambiguous, c.ambiguous);
  }
  // Four characters or more take the first candidate in table order; index tells where.
  EXPECT_EQ(Match("SHOW", {"SHOWX", "SHOWY"}).name, "SHOWX");
  // index counts from zero in the list passed, so with "A" in front SHOWX is at 1.
  EXPECT_EQ(Match("show", {"A", "SHOWX", "SHOWY"}).index, 1u);
  EXPECT_EQ(Match("DIRE", verbs).index, 4u);
  // An exact name beats longer names that begin with it.
  EXPECT_EQ(Match("RUN", {"RUNNER", "RUN"}).name, "RUN");
  // A word past whole names is the longest of them, and says so.
  MatchResult past = Match("READONLY", {"RE", "READ", "WRITE"});
  EXPECT_EQ(past.name, "READ");
  EXPECT_TRUE(past.pastName);
  // A word exactly equal to a name is not past it.
  EXPECT_FALSE(Match("READ", {"READ"}).pastName);
}

TEST(Resolve, Qualifiers) {
  // The cases show that /NOCONFIRM stays unresolved while /CONF becomes CONFIRM, so the leading !
  // bars the negated form and is not part of the resolved name.
  const std::vector<std::string_view> copy = {"LOG", "!CONFIRM", "OVERLAY", "REPLACE", "CONCATENATE"};
  const std::vector<std::string_view> run = {"DEBUG", "NODEBUG"};
  // HE fits both HEAD and HEADER and is ambiguous, but the whole word HEAD is taken exactly.
  const std::vector<std::string_view> type = {"PAGE", "OUTPUT", "TAIL", "HEAD", "CONFIRM", "HEADER"};
  struct Case {
    std::string_view text;
    const std::vector<std::string_view>* list;
    std::string_view bad;
    bool ambiguous;
    std::string_view firstName;  // after resolving, when everything resolved
  };
  const Case cases[] = {
      {"/LO a", &copy, "", false, "LOG"},
      {"/NOLOG", &copy, "", false, "LOG"},
      {"/NOCONFIRM", &copy, "NOCONFIRM", false, ""},
      {"/CONF", &copy, "", false, "CONFIRM"},
      {"/XYZ", &copy, "XYZ", false, ""},
      {"/C", &copy, "C", true, ""},
      {"/NODEB", &run, "", false, "DEBUG"},
      {"/HE", &type, "HE", true, ""},
      {"/HEAD", &type, "", false, "HEAD"},
      {"/NOXYZ", &copy, "NOXYZ", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto line = Parse(c.text);
    ASSERT_TRUE(line);
    // Resolve rewrites the names inside line itself, which is why quals.at(0) is read afterwards.
    // It returns the first name it could not resolve, or an empty name when all resolved.
    Unresolved u = Resolve(*line, *c.list);
    EXPECT_EQ(u.name, c.bad);
    EXPECT_EQ(u.ambiguous, c.ambiguous);
    // firstName means something only when every qualifier resolved.
    if (c.bad.empty()) {
      EXPECT_EQ(line->quals.at(0).name, c.firstName);
    }
  }
  // /NODEBUG matches the list entry NODEBUG and counts as given, not negated.
  auto line = Parse("/NODEBUG");
  ASSERT_TRUE(line);
  ASSERT_TRUE(Resolve(*line, {"NODEBUG"}).name.empty());
  EXPECT_EQ(line->quals[0].name, "NODEBUG");
  EXPECT_FALSE(line->quals[0].neg);
}

TEST(Line, LastOccurrenceDecides) {
  auto line = Parse("/LOG /NOLOG /OUT=a /OUT=b");
  ASSERT_TRUE(line);
  // /NOLOG comes after /LOG, so the later negation wins and Has reports false.
  EXPECT_FALSE(line->Has("LOG"));
  ASSERT_NE(line->Find("OUT"), nullptr);
  EXPECT_EQ(line->Find("OUT")->value, "b");
  EXPECT_EQ(line->Find("NONE"), nullptr);
}

}  // namespace
}  // namespace korvane::cli

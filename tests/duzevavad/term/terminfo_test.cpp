// The built-in description and the parameter-string language.
#include "duzevavad/term/terminfo.h"

#include <gtest/gtest.h>

namespace duzevavad::term {
namespace {

// cup takes a 0-based row and column and writes them 1-based, so {4, 9} gives 5;10. Colours 0 to 7
// use the 30s or 40s, and 8 to 15 the bright 90s or 100s (setaf 12 is 94). Higher colours use the
// 256-colour form.
TEST(TParm, BuiltInCapabilities) {
  Terminfo ti = ANSI();
  struct Case {
    const char* cap;
    std::vector<Param> params;
    std::string want;
  };
  const Case cases[] = {
      {"cup", {4, 9}, "\33[5;10H"},  {"cup", {0, 0}, "\33[1;1H"},    {"setaf", {3}, "\33[33m"},
      {"setaf", {12}, "\33[94m"},    {"setaf", {200}, "\33[38;5;200m"}, {"setab", {0}, "\33[40m"},
      {"setab", {15}, "\33[107m"},   {"setab", {16}, "\33[48;5;16m"}, {"sgr0", {}, "\33[m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cap);
    EXPECT_EQ(TParm(ti.String(c.cap), c.params), c.want);
  }
  EXPECT_EQ(ti.Number("cols"), 80);
  EXPECT_EQ(ti.Number("lines"), 24);
  // Missing capabilities read as 0 or an empty string rather than failing.
  EXPECT_EQ(ti.Number("nothing"), 0);
  EXPECT_EQ(ti.String("nothing"), "");
}

TEST(TParm, Language) {
  struct Case {
    const char* in;
    std::vector<Param> params;
    std::string want;
  };
  // %Pa pops into a variable and %ga pushes it, so {5} gives 5+5. %i adds one to the first two
  // parameters only, giving 2,3,3. Division or remainder by zero yields 0. A width of 1000 drops
  // the conversion. A parameter past the ninth is ignored. Arithmetic wraps, so 2147483647+1
  // prints -2147483648.
  const Case cases[] = {
      {"100%%", {}, "100%"},
      {"%p1%c", {65}, "A"},
      {"%p1%s-%p2%s", {std::string("ab"), 7}, "ab-7"},
      {"%p1%l%d", {std::string("hello")}, "5"},
      {"%p1%l%d", {1234}, "4"},
      {"%'x'%c", {}, "x"},
      {"%{42}%d", {}, "42"},
      {"%p1%Pa%ga%ga%+%d", {5}, "10"},
      {"%gZ%d", {}, "0"},
      {"%PA%gA%d", {}, "0"},
      {"%p1%p2%-%d %p1%p2%*%d %p1%p2%/%d %p1%p2%m%d", {7, 2}, "5 14 3 1"},
      {"%p1%{0}%/%d %p1%{0}%m%d", {7}, "0 0"},
      {"%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d", {12, 10}, "8 14 6"},
      {"%p1%p2%=%d%p1%p2%<%d%p1%p2%>%d", {3, 4}, "010"},
      {"%p1%p2%A%d%p1%p2%O%d%p1%!%d%p2%~%d", {0, 4}, "011-5"},
      {"%i%p1%d,%p2%d,%p3%d", {1, 2, 3}, "2,3,3"},
      {"%?%p1%t yes%e no%;", {1}, " yes"},
      {"%?%p1%t yes%e no%;", {0}, " no"},
      {"%?%p1%tA%e%p2%tB%eC%;", {0, 1}, "B"},
      {"%?%p1%t%?%p2%tAB%eA-%;%eN%;!", {1, 0}, "A-!"},
      {"%?%p1%t%?%p2%tAB%eA-%;%eN%;!", {0, 1}, "N!"},
      {"%?%p1%tyes%;", {std::string("0")}, ""},
      {"%?%p1%tyes%;", {std::string("3")}, "yes"},
      // Without ":" a "-" is subtraction: it pops 42 and an empty stack's 0.
      {"%p1%5d|%p1%-5d|%p1%:-5d|%p1%05d", {42}, "   42|5d|42   |00042"},
      {"%p1%o %p1%x %p1%X %p1%:#x %p1%.3d %p1%:+d", {255}, "377 ff FF 0xff 255 +255"},
      {"%p1%1000d", {1}, ""},
      {"%p1%3.1000d|", {1}, "|"},
      {"a$<5>b$<2/*>c", {}, "abc"},
      {"%d%d", {}, "00"},
      {"%p1%d", {std::string("x1")}, "0"},
      {"%p9%d%p1%d", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "91"},
      {"%p1%{1}%+%d", {2147483647}, "-2147483648"},
      {"%i%p1%d", {2147483647}, "-2147483648"},
      {"%{", {}, ""},
      {"%p", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TParm(c.in, c.params), c.want);
  }
}

// A variable set in one call reads as 0 in the next.
TEST(TParm, VariablesDoNotSurviveACall) {
  EXPECT_EQ(TParm("%{7}%Pq"), "");
  EXPECT_EQ(TParm("%gq%d"), "0");
}

}  // namespace
}  // namespace duzevavad::term

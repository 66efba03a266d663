// Tests of the Windows command lines written from argument vectors. The round trip
// through a real Windows program is in process_test.cpp.
#include "duzevavad/hollin/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duzevavad::hollin {
namespace {

struct Case {
  std::vector<std::string> args;
  std::string want;
};

// The program name is always quoted, and any quotes inside it are dropped. An argument is quoted
// only when it is empty or holds a blank or a quote. Backslashes are doubled only before a quote,
// either one inside the argument or the closing one ("a b\" becomes "a b\\"); other backslashes
// stay as they are. The characters ^ & | < > % ! pass untouched.
TEST(CommandLine, ProgramRuntimeRules) {
  const Case kCases[] = {
      {{"prog", "a", "b"}, R"("prog" a b)"},
      {{"C:\\Program Files\\x.exe"}, R"("C:\Program Files\x.exe")"},
      {{"pro\"g"}, R"("prog")"},
      {{""}, R"("")"},
      {{"p", ""}, R"("p" "")"},
      {{"p", "", ""}, R"("p" "" "")"},
      {{"p", "a b"}, R"("p" "a b")"},
      {{"p", "tab\there"}, "\"p\" \"tab\there\""},
      {{"p", "a\"b"}, R"("p" "a\"b")"},
      {{"p", "\""}, R"("p" "\"")"},
      {{"p", "a\\b"}, R"("p" a\b)"},
      {{"p", "a\\\\b"}, R"("p" a\\b)"},
      {{"p", "a\\\"b"}, R"("p" "a\\\"b")"},
      {{"p", "a\\"}, R"("p" a\)"},
      {{"p", "a b\\"}, R"("p" "a b\\")"},
      {{"p", "a b\\\\"}, R"("p" "a b\\\\")"},
      {{"p", "^", "a^b", "&|<>%PATH%!x!"}, R"("p" ^ a^b &|<>%PATH%!x!)"},
      {{"p", "\"^\""}, R"("p" "\"^\"")"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.want);
    auto line = WindowsCommandLine(c.args);
    ASSERT_TRUE(line) << line.error().Text();
    EXPECT_EQ(*line, c.want);
  }
}

TEST(CommandLine, CommandShell) {
  // After /c or /k, in either case, the remaining arguments are joined with spaces inside one pair
  // of quotes, and any quotes inside them are kept as they are. Switches before it are passed
  // plain. Without /c or /k, arguments are quoted in the usual way.
  const Case kCases[] = {
      {{"cmd.exe", "/c", "echo \"a b\" & dir"}, R"("cmd.exe" /c "echo "a b" & dir")"},
      {{"cmd.exe", "/d", "/C", "x", "y z"}, R"("cmd.exe" /d /C "x y z")"},
      {{"cmd.exe", "/K", ""}, R"("cmd.exe" /K "")"},
      {{"cmd.exe", "/k"}, R"("cmd.exe" /k)"},
      {{"cmd.exe"}, R"("cmd.exe")"},
      {{"cmd.exe", "/q", "a b"}, R"("cmd.exe" /q "a b")"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.want);
    auto line = WindowsShellCommandLine(c.args);
    ASSERT_TRUE(line) << line.error().Text();
    EXPECT_EQ(*line, c.want);
  }
}

TEST(CommandLine, BatchFile) {
  // The batch file runs through cmd.exe with fixed switches, and everything after /c sits inside
  // one outer pair of quotes. An argument is quoted when it is empty or holds a blank, & | ^ or a
  // quote. A quote inside it is doubled, backslashes before a quote are doubled, and % is wrapped
  // as shown. Non-ASCII text passes unquoted.
  const Case kCases[] = {
      {{"x.bat"}, R"(cmd.exe /e:ON /v:OFF /d /c ""C:\t\x.bat"")"},
      {{"x.bat", "a", "-b/c:d.e"}, R"(cmd.exe /e:ON /v:OFF /d /c ""C:\t\x.bat" a -b/c:d.e")"},
      {{"x.bat", "", "a b"}, R"(cmd.exe /e:ON /v:OFF /d /c ""C:\t\x.bat" "" "a b"")"},
      {{"x.bat", "a&b", "x|y", "^"}, R"(cmd.exe /e:ON /v:OFF /d /c ""C:\t\x.bat" "a&b" "x|y" "^"")"},
      {{"x.bat", "say \"hi\""}, R"(cmd.exe /e:ON /v:OFF /d /c ""C:\t\x.bat" "say ""hi"""")"},
      {{"x.bat", "a\\\"b"}, R"(cmd.exe /e:ON /v:OFF /d /c ""C:\t\x.bat" "a\\""b"")"},
      {{"x.bat", "dir\\"}, R"(cmd.exe /e:ON /v:OFF /d /c ""C:\t\x.bat" "dir\\"")"},
      {{"x.bat", "%PATH%"}, R"(cmd.exe /e:ON /v:OFF /d /c ""C:\t\x.bat" "%%cd:~,%PATH%%cd:~,%"")"},
      {{"x.bat", "\xc3\xa9t\xc3\xa9"}, "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\t\\x.bat\" \xc3\xa9t\xc3\xa9\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.want);
    auto line = WindowsBatchCommandLine("C:\\t\\x.bat", c.args);
    ASSERT_TRUE(line) << line.error().Text();
    EXPECT_EQ(*line, c.want);
  }
}

TEST(CommandLine, Refused) {
  using namespace std::string_literals;
  // A NUL byte is refused by all three builders, and CR and LF are refused for batch files. A
  // batch path that holds a quote fails with the message shown.
  EXPECT_TRUE(WindowsCommandLine({"p", "a\0b"s}).error().Is(ErrBadArgument));
  EXPECT_TRUE(WindowsShellCommandLine({"cmd", "/c", "a\0b"s}).error().Is(ErrBadArgument));
  for (const std::string& bad : {"a\nb"s, "a\rb"s, "a\0b"s}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(WindowsBatchCommandLine("C:\\x.bat", {"x.bat", bad}).error().Is(ErrBadArgument));
  }
  auto quoted = WindowsBatchCommandLine("C:\\a\"b.bat", {"b.bat"});
  ASSERT_FALSE(quoted);
  EXPECT_EQ(quoted.error().Text(), "argument cannot be passed to the program: a file name cannot hold a quote");
}

}  // namespace
}  // namespace duzevavad::hollin

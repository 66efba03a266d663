// Tests of the path forms: Windows host paths and shell paths in both directions, the
// environment conversion, and the lexical slash-path rules.
#include "duzevavad/hollin/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duzevavad::hollin {
namespace {

struct PathCase {
  std::string_view in, want;
};

// A drive path becomes "/" plus the lower-case letter, with any trailing separator dropped, and
// "D:work" maps to "/d/work". UNC names keep two leading slashes. A digit before ":" is no drive,
// so only the separators change.
TEST(Paths, WindowsShellPath) {
  constexpr PathCase kCases[] = {
      {"C:\\", "/c"},
      {"C:", "/c"},
      {"c:\\A\\B\\", "/c/A/B"},
      {"C:\\Users\\me", "/c/Users/me"},
      {"D:work", "/d/work"},
      {"C:/x/", "/c/x"},
      {"\\\\srv\\share", "//srv/share"},
      {"\\\\srv\\share\\x", "//srv/share/x"},
      {"\\temp", "/temp"},
      {"\\temp\\", "/temp/"},
      {"X", "X"},
      {"\\", "/"},
      {"", ""},
      {"1:\\x", "1:/x"},
      {"rel\\dir", "rel/dir"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(WindowsShellPath(c.in), c.want);
  }
}

// A single-letter first component becomes an upper-case drive. "/cd" and "/1" are not drives, so
// they stay rooted with backslashes. "/" alone stays as it is.
TEST(Paths, WindowsHostPath) {
  constexpr PathCase kCases[] = {
      {"/c", "C:\\"},
      {"/c/", "C:\\"},
      {"/c/a/b", "C:\\a\\b"},
      {"/Z/y", "Z:\\y"},
      {"/cd/x", "\\cd\\x"},
      {"//srv/share/a", "\\\\srv\\share\\a"},
      {"/", "/"},
      {"/1/x", "\\1\\x"},
      {"a/b", "a\\b"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(WindowsHostPath(c.in), c.want);
  }
}

// Only a variable named PATH, in any case, is converted. Its ':' separators become ';', empty
// entries are dropped, and "/d" becomes "D:\\". Entries without "=" or starting with "=" pass
// unchanged.
TEST(Paths, WindowsHostEnv) {
  struct Case {
    std::vector<std::string> in, want;
  };
  const Case kCases[] = {
      {{"PATH=/c/Windows:/c/Tools"}, {"PATH=C:\\Windows;C:\\Tools"}},
      {{"Path=/c/x", "HOME=/c/u"}, {"Path=C:\\x", "HOME=/c/u"}},
      {{"path=/c/a::/d:"}, {"path=C:\\a;D:\\"}},
      {{"PATHEXT=.COM:.EXE", "MYPATH=/c/x"}, {"PATHEXT=.COM:.EXE", "MYPATH=/c/x"}},
      {{"PATH="}, {"PATH="}},
      {{"PATH", "=C:=C:\\"}, {"PATH", "=C:=C:\\"}},
      {{"PATH=/work/bin:rel/dir"}, {"PATH=\\work\\bin;rel\\dir"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in[0]);
    EXPECT_EQ(WindowsHostEnv(c.in), c.want);
  }
}

TEST(Paths, HostForms) {
  // The platform's pair of conversions: the Windows ones on Windows, identity elsewhere.
  const std::string_view kHost[] = {"C:\\Users\\me", "\\\\srv\\share", "/usr/bin", "rel"};
  for (std::string_view h : kHost) {
    SCOPED_TRACE(h);
    EXPECT_EQ(ShellPath(h), IsWindowsHost() ? WindowsShellPath(h) : std::string(h));
    EXPECT_EQ(HostPath(ShellPath(h)), IsWindowsHost() ? WindowsHostPath(WindowsShellPath(h)) : std::string(h));
  }
}

// ".." above the root is dropped, while the leading ".." of a relative path is kept. "//srv"
// collapses to "/srv", unlike the UNC form WindowsShellPath gives.
TEST(Paths, CleanSlashPath) {
  constexpr PathCase kCases[] = {
      {"", "."},
      {".", "."},
      {"./", "."},
      {"/", "/"},
      {"//", "/"},
      {"/./", "/"},
      {"/..", "/"},
      {"/../a", "/a"},
      {"/a/./b/", "/a/b"},
      {"a//b", "a/b"},
      {"a/b/../../c", "c"},
      {"a/../..", ".."},
      {"../a/..", ".."},
      {"../../x", "../../x"},
      {"/c/Users/./bob/../bob", "/c/Users/bob"},
      {"//srv/share/x", "/srv/share/x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CleanSlashPath(c.in), c.want);
  }
}

// SlashDir keeps everything before the last slash, so "a/b/" gives "a/b", while SlashBase ignores
// a trailing slash and gives "b". An empty path gives "." for both.
TEST(Paths, SlashDirAndBase) {
  struct Case {
    std::string_view in, dir, base;
  };
  constexpr Case kCases[] = {
      {"/c/a/b", "/c/a", "b"}, {"/c", "/", "c"}, {"/", "/", "/"},    {"a", ".", "a"},
      {"a/b", "a", "b"},       {"a/b/", "a/b", "b"}, {"", ".", "."}, {"//x", "/", "x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(SlashDir(c.in), c.dir);
    EXPECT_EQ(SlashBase(c.in), c.base);
  }
}

}  // namespace
}  // namespace duzevavad::hollin

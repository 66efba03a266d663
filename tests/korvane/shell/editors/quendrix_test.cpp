// The names the menu editor is given by the interpreter: store paths from typed names in
// both path styles, the names shown for store paths, and the host editor's default.
#include <gtest/gtest.h>

#include "korvane/shell/commands.h"

namespace korvane::shell {
namespace {

TEST(EditNames, PathsAndShownNames) {
  struct Case {
    const char* dir;
    const char* name;
    bool windows;
    const char* path;
  };
  const Case cases[] = {
      {"/home/ann", "a.txt", false, "/home/ann/a.txt"},
      {"/home/ann", "../bob/./b.txt", false, "/home/bob/b.txt"},
      {"/home/ann", "/etc//x", false, "/etc/x"},
      {"C:\\Users\\ann", "a.txt", true, "C:\\Users\\ann\\a.txt"},
      {"C:\\Users\\ann", "D:\\x\\..\\y.txt", true, "D:\\y.txt"},
      {"C:\\Users\\ann", "\\top.txt", true, "\\top.txt"},
      {"C:\\Users\\ann", "/top.txt", true, "\\top.txt"},
      {"C:\\Users\\ann", "sub/z.txt", true, "C:\\Users\\ann\\sub\\z.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(editPath(c.dir, c.name, c.windows), c.path) << c.name;
  EXPECT_EQ(editName("/c/Users/ann/a.txt", true), "C:\\Users\\ann\\a.txt");
  EXPECT_EQ(editName("/home/ann/a.txt", false), "/home/ann/a.txt");
  EXPECT_EQ(defaultEditor(true), "notepad");
  EXPECT_EQ(defaultEditor(false), "vi");
}

}  // namespace
}  // namespace korvane::shell

// The Open and Save As dialog over an in-memory file store, and the file-name rules it
// uses.
#include <gtest/gtest.h>

#include "events.h"
#include "quendrix/path.h"

namespace quendrix {
namespace {

using testing::Keys;
using testing::MemFiles;
using testing::Mouse;
using testing::Rig;
namespace scr = duzevavad::screen;

MemFiles store() {
  MemFiles f;
  f.listing["/home/u"] = {{"c.md", false}, {"a.txt", false}, {"sub", true}, {"B.TXT", false}, {"Docs", true}};
  f.listing["/home/u/sub"] = {{"x.txt", false}};
  f.listing["/home"] = {{"u", true}};
  f.drives = {"C:", "D:"};
  return f;
}

// The code points shown from (x, y) on, n cells.
std::string cells(scr::testing::MemScreen& s, int x, int y, int n) {
  std::u32string t;
  for (int i = 0; i < n; ++i) t += static_cast<char32_t>(s.At(x + i, y).r);
  return EncodeAll(t);
}

struct Outcome {
  std::string path;
  std::string dir, spec;  // remembered after a choice
};

Outcome run(Rig& r, bool open, std::string_view keys) {
  for (const auto& ev : Keys(keys)) r.scr.Push(ev);
  std::string path = EditorProbe::FileDialog(r.ed, open);
  return {path, EditorProbe::FileDir(r.ed), EditorProbe::FileSpec(r.ed)};
}

TEST(FileDialog, OpenShowsSortedFilesDirectoriesAndDrives) {
  MemFiles f = store();
  Rig r("", {}, 80, 25, &f);
  run(r, true, "");
  // The dialog's corner is at (8, 3); the files list's rows start at (11, 10), the
  // directories' at (49, 10).
  EXPECT_EQ(cells(r.scr, 8, 3, 64), "┌──────────────────────────── Open ────────────────────────────┐");
  EXPECT_EQ(cells(r.scr, 10, 5, 14), "File Name:  │*");
  EXPECT_EQ(cells(r.scr, 23, 5, 6), "*.*   ");
  EXPECT_EQ(cells(r.scr, 10, 7, 10), "/home/u   ");
  std::vector<std::string> filesShown, dirsShown;
  for (int y = 10; y < 15; ++y) {
    filesShown.push_back(cells(r.scr, 11, y, 6));
    dirsShown.push_back(cells(r.scr, 49, y, 6));
  }
  EXPECT_EQ(filesShown, (std::vector<std::string>{"a.txt ", "B.TXT ", "c.md  ", "      ", "      "}));
  EXPECT_EQ(dirsShown, (std::vector<std::string>{"..    ", "Docs  ", "sub   ", "[-C-] ", "[-D-] "}));
  // The name field has the focus and its text is selected.
  EXPECT_EQ(r.scr.At(23, 5), (scr::Cell{'*', 7, 0, 0}));
}

TEST(FileDialog, Flows) {
  const struct {
    bool open;
    const char* keys;
    const char* path;  // returned
    const char* dir;   // remembered
    const char* spec;
  } kCases[] = {
      // A wildcard filters the files and the dialog stays; a cancelled dialog remembers nothing.
      {true, "*.txt<Enter><Esc>", "", "", ""},
      {true, "*.txt<Enter>a.txt<Enter>", "/home/u/a.txt", "/home/u", "*.txt"},
      // A directory name moves into it and the filter comes back into the name field.
      {true, "sub<Enter>x.txt<Enter>", "/home/u/sub/x.txt", "/home/u/sub", "*.*"},
      {true, "sub<Enter><Enter>", "", "", ""},  // "*.*" again: stays
      {true, "  /home/u/sub/  <Enter><Tab><Enter>", "/home/u/sub/x.txt", "/home/u/sub", "*.*"},
      // Enter in the files list takes the picked file; picking copies it into the field.
      {true, "<A-f><Down><Enter>", "/home/u/B.TXT", "/home/u", "*.*"},
      {true, "<A-f><Down><Tab><Tab><Enter>", "/home/u/B.TXT", "/home/u", "*.*"},
      // Enter in the directories list moves and stays; ".." goes up.
      {true, "<A-d><Enter><A-d><End><Up><Up><Enter><Esc>", "", "", ""},
      {true, "<A-d><Down><Down><Enter><A-f><Enter>", "/home/u/sub/x.txt", "/home/u/sub", "*.*"},
      {true, "<A-d><Enter><A-n>u/sub/x.txt<Enter>", "/home/u/sub/x.txt", "/home", "*.*"},
      // An empty name stays; OK takes the field like Enter does.
      {true, "<BS><Enter><Esc>", "", "", ""},
      {true, "new.txt<Tab><Tab><Tab><Enter>", "/home/u/new.txt", "/home/u", "*.*"},
      {true, "new.txt<A-c>", "", "", ""},  // no hot letter on Cancel: "c" picks nothing
      // Save As starts from the file's name; a missing name is returned.
      {false, "<Enter>", "/home/u/name.txt", "/home/u", "*.*"},
      {false, "other.txt<Enter>", "/home/u/other.txt", "/home/u", "*.*"},
      // Moving into a typed directory keeps the typed name in Save As.
      {false, "sub<Enter>y.txt<Enter>", "/home/u/sub/suby.txt", "/home/u/sub", "*.*"},
      {false, "<A-d><Down><Down><Enter><A-n><Enter>", "/home/u/sub/name.txt", "/home/u/sub", "*.*"},
      {false, "<Esc>", "", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    MemFiles f = store();
    Rig r("", {}, 80, 25, &f);
    EditorProbe::SetFileName(r.ed, "/old/dir/name.txt");
    Outcome o = run(r, c.open, c.keys);
    EXPECT_EQ(o.path, c.path);
    EXPECT_EQ(o.dir, c.dir);
    EXPECT_EQ(o.spec, c.spec);
  }
}

TEST(FileDialog, FilterAndDirectoryShownAfterEnter) {
  MemFiles f = store();
  Rig r("", {}, 80, 25, &f);
  run(r, true, "*.TXT<Enter>");
  EXPECT_EQ(cells(r.scr, 11, 10, 6), "a.txt ");
  EXPECT_EQ(cells(r.scr, 11, 11, 6), "B.TXT ");
  EXPECT_EQ(cells(r.scr, 11, 12, 6), "      ");
  EXPECT_EQ(cells(r.scr, 23, 5, 6), "*.TXT ");
  run(r, true, "sub<Enter>");
  EXPECT_EQ(cells(r.scr, 10, 7, 14), "/home/u/sub   ");
  EXPECT_EQ(cells(r.scr, 11, 10, 6), "x.txt ");
  EXPECT_EQ(cells(r.scr, 23, 5, 6), "*.*   ");
}

TEST(FileDialog, DriveEntryMovesToTheDriveRoot) {
  MemFiles f = store();
  f.slash = false;
  f.listing["D:\\"] = {{"r.txt", false}};
  Rig r("", {}, 80, 25, &f);
  run(r, true, "<A-d><End><Enter>");
  EXPECT_EQ(f.reads.back(), "D:\\");
  EXPECT_EQ(cells(r.scr, 10, 7, 4), "D:\\ ");
  EXPECT_EQ(cells(r.scr, 11, 10, 6), "r.txt ");
}

TEST(FileDialog, LongDirectoriesAndAmpersandsInTheLabel) {
  MemFiles f;
  f.cwd = "/" + std::string(70, 'd') + "/a&b";
  f.listing[f.cwd] = {};
  Rig r("", {}, 80, 25, &f);
  run(r, true, "");
  EXPECT_EQ(cells(r.scr, 10, 7, 61), "..." + std::string(53, 'd') + "/a&b ");
}

TEST(FileDialog, NoFileStoreNoDialog) {
  Rig r("");
  EXPECT_EQ(EditorProbe::FileDialog(r.ed, true), "");
}

TEST(FileDialog, MousePicksAFile) {
  MemFiles f = store();
  Rig r("", {}, 80, 25, &f);
  r.scr.Push(Mouse(scr::MouseKind::Press, 12, 12));  // c.md
  for (const auto& ev : Keys("<Tab><Tab><Enter>")) r.scr.Push(ev);
  EXPECT_EQ(EditorProbe::FileDialog(r.ed, true), "/home/u/c.md");
}

TEST(Paths, SlashRulesAndWildcards) {
  PathRules p(true);
  EXPECT_EQ(p.Clean(""), ".");
  EXPECT_EQ(p.Clean("a//b/./../c/"), "a/c");
  EXPECT_EQ(p.Clean("/../x"), "/x");
  EXPECT_EQ(p.Clean("../../x"), "../../x");
  EXPECT_EQ(p.Dir("/a/b"), "/a");
  EXPECT_EQ(p.Dir("/"), "/");
  EXPECT_EQ(p.Dir("b"), ".");
  EXPECT_EQ(p.Base(""), ".");
  EXPECT_EQ(p.Base("/a/b//"), "b");
  EXPECT_EQ(p.Base("/"), "/");
  EXPECT_EQ(p.Join("/a", "../b"), "/b");
  EXPECT_TRUE(p.IsAbs("/x"));
  EXPECT_FALSE(p.IsAbs("C:x"));
  EXPECT_TRUE(PathRules(false).IsAbs("C:x"));
  EXPECT_FALSE(PathRules(false).IsAbs("x"));

  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } kWild[] = {{"*.*", "noext", true}, {"*", "", true},          {"*.txt", "A.TXT", true},
               {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true}, {"a?c", "ac", false},
               {"[a-c]*", "Bee", true}, {"[!a-c]*", "bee", false}, {"*x*y", "axbxcy", true},
               {"[a", "a", false},     {"é*", "Éclair", true}};
  for (const auto& w : kWild) EXPECT_EQ(WildMatch(w.pattern, w.name), w.match) << w.pattern << " " << w.name;
}

}  // namespace
}  // namespace quendrix

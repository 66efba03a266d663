// Tests of the Mapper and its host-path operations, over an in-memory disk in both host
// styles: Windows trees (C:\...) with a Windows mapper, slash trees with a slash mapper.
#include "korvane/spec/mapper.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "duzevavad/base/format.h"

namespace korvane::spec {

// Shown by GoogleTest when two records differ.
void PrintTo(const Found& f, std::ostream* os) {
  *os << "{" << duzevavad::Quote(f.path) << " name " << duzevavad::Quote(f.name) << " v" << f.version << "}";
}

namespace {

using duzevavad::ErrorKind;

// Error kinds the fake disk returns; tests check them with Is to see that the Mapper passes a
// listing failure through.
constexpr ErrorKind kNoDir{"fake disk: no such directory"};
constexpr ErrorKind kDenied{"fake disk: access denied"};

// A disk in memory. Each directory lists its entries in the order they were added, which
// is not sorted, so that the tests see the Mapper's own ordering. Every listing is counted.
class FakeDisk {
 public:
  // Full host paths: a trailing separator marks a directory, a trailing "@" a symbolic link
  // that reports its target's kind as a directory (the hardest kind of link for a walk).
  // Ancestors are made as directories.
  FakeDisk(PathStyle style, const std::vector<std::string>& paths) : style_(style) {
    // Each path is added in turn, so the list's order is the order in which entries appear in
    // their directories.
    for (const auto& p : paths) Add(p);
  }

  void Add(std::string_view path) {
    const char sep = Separator(style_);
    std::string dir(path.substr(0, style_ == PathStyle::Windows ? 3 : 1));
    // Creates the root's listing even when the path has no components.
    dirs[dir];
    path.remove_prefix(dir.size());
    while (!path.empty()) {
      size_t end = path.find(sep);
      std::string name(path.substr(0, end));
      // A component followed by a separator is a directory; the last one is a file unless it ends
      // in @.
      bool isDir = end != std::string_view::npos;
      bool isLink = !isDir && name.back() == '@';
      if (isLink) name.pop_back();
      auto& entries = dirs[dir];
      bool known = false;
      // Ancestors shared by several paths are entered once. The check is by name only, so a later
      // file or link with an existing name is not added again.
      for (const auto& e : entries) known = known || e.name == name;
      // A link is stored with the directory flag set as well as the link flag, since it reports
      // its target's kind.
      if (!known) entries.push_back({name, isDir || isLink, isLink});
      dir += (dir.back() == sep ? "" : std::string(1, sep)) + name;
      // Registers the directory so it can be listed even if nothing is added below it.
      if (isDir) dirs[dir];
      // Drops the component and its separator, or the whole rest when it was the last one.
      path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    }
  }

  // The Mapper holds a copy of logicals but a pointer to this disk, so it must not outlive the
  // disk, and it sees entries added later.
  Mapper MakeMapper(std::string defaultDir, std::map<std::string, std::string> logicals = {}) {
    Mapper m;
    m.defaultDir = std::move(defaultDir);
    m.windows = style_ == PathStyle::Windows;
    // Names not in the map give nullopt, meaning no translation.
    m.translate = [logicals](std::string_view name) -> std::optional<std::string> {
      auto it = logicals.find(std::string(name));
      if (it == logicals.end()) return std::nullopt;
      return it->second;
    };
    m.readDir = [this](const std::string& path) -> duzevavad::Result<std::vector<DirEntry>> {
      // Counted before any check, so failed reads count as well; the tests use this to see that
      // each directory is asked for once.
      ++listed[path];
      // Unreadable is tested first, so a directory that exists but is in this set fails with
      // kDenied.
      if (unreadable.count(path)) return duzevavad::Error(kDenied);
      auto it = dirs.find(path);
      if (it == dirs.end()) return duzevavad::Error(kNoDir);
      // Returns a copy of the entries in the order they were added.
      return it->second;
    };
    return m;
  }

  std::map<std::string, std::vector<DirEntry>> dirs;
  std::set<std::string> unreadable;
  std::map<std::string, int> listed;  // listings asked for, per path

 private:
  PathStyle style_;
};

// Short names that keep the case tables narrow.
constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle S = PathStyle::Slash;

// Each input gives four results. Rooted paths drop .. at the root (C:\..\.. cleans to C:\), while
// relative ones keep it (a\b\..\..\..\c gives ..\c), and drive-relative C:x\..\.. keeps its ..
// after the C:. An empty path cleans to a dot. In slash style a backslash is an ordinary
// character, so C:\x is one base name with parent dot.
TEST(HostPath, CleanParentBaseVolume) {
  struct Case {
    PathStyle style;
    std::string_view in, clean, parent, base, volume;
  };
  constexpr Case kCases[] = {
      {W, "C:\\Work\\..\\Src\\.\\x\\", "C:\\Src\\x", "C:\\Src", "x", "C:"},
      {W, "c:/a//b", "c:\\a\\b", "c:\\a", "b", "c:"},
      {W, "C:\\", "C:\\", "C:\\", "", "C:"},
      {W, "C:\\..\\..", "C:\\", "C:\\", "", "C:"},
      {W, "C:", "C:", "C:", "", "C:"},
      {W, "C:x\\..\\..", "C:..", "C:", "..", "C:"},
      {W, "\\\\srv\\share\\dir\\f", "\\\\srv\\share\\dir\\f", "\\\\srv\\share\\dir", "f", "\\\\srv\\share"},
      {W, "//srv/share/..", "\\\\srv\\share\\", "\\\\srv\\share\\", "", "//srv/share"},
      {W, "\\\\srv\\share", "\\\\srv\\share", "\\\\srv\\share", "", "\\\\srv\\share"},
      {W, "\\\\srv", "\\\\srv", "\\\\srv", "", "\\\\srv"},
      {W, "\\\\\\x", "\\x", "\\", "x", ""},
      {W, "\\x\\..\\..\\y", "\\y", "\\", "y", ""},
      {W, "a\\b\\..\\..\\..\\c", "..\\c", "..", "c", ""},
      {W, "", ".", ".", "", ""},
      {S, "/home//bob/./x/../", "/home/bob", "/home", "bob", ""},
      {S, "/", "/", "/", "", ""},
      {S, "/..", "/", "/", "", ""},
      {S, "C:\\x", "C:\\x", ".", "C:\\x", ""},
      {S, "//srv/share", "/srv/share", "/srv", "share", ""},
      {S, "a/../../b", "../b", "..", "b", ""},
      {S, "x", "x", ".", "x", ""},
  };
  // The same input goes through all four functions; SCOPED_TRACE names the input when any of them
  // differs.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CleanPath(c.in, c.style), c.clean);
    EXPECT_EQ(ParentPath(c.in, c.style), c.parent);
    EXPECT_EQ(BaseName(c.in, c.style), c.base);
    EXPECT_EQ(VolumeName(c.in, c.style), c.volume);
  }
}

TEST(HostPath, Join) {
  struct Case {
    PathStyle style;
    std::string_view dir, name, want;
  };
  constexpr Case kCases[] = {
      {W, "C:\\Work", "Src", "C:\\Work\\Src"},
      {W, "C:\\", "a", "C:\\a"},
      {W, "C:", "a", "C:a"},
      {W, "C:\\Work", "..\\..\\..", "C:\\"},
      {W, "\\\\srv\\share", "x", "\\\\srv\\share\\x"},
      {S, "/", "x", "/x"},
      {S, "/a", "../b", "/b"},
      {S, "", "x", "x"},
      {S, "/a/", "", "/a"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.dir) + " + " + std::string(c.name));
    EXPECT_EQ(JoinPath(c.dir, c.name, c.style), c.want);
  }
}

// Logical names shared by the device, directory and file tests.
std::map<std::string, std::string> logicals() {
  // Translations are raw and left for the Mapper to clean. They include doubled separators, dot
  // segments, spec forms with brackets, one name that points at itself and one malformed spec.
  std::map<std::string, std::string> l = {
      {"WORK", "C:\\Temp\\.\\x\\..\\"},
      {"DRV", "D:"},
      {"SHARE", "\\\\srv\\share\\\\x\\"},
      {"FOO", "C:[X]"},
      {"DATA", "D:\\Data"},
      {"REL", "[.SUB]"},
      {"LOOP", "LOOP:"},
      {"BAD", "[oops"},
      {"HOME", "/home//bob/./"},
      {"WINPATH", "C:\\x"},
      {"TOPR", "C:[Work.]"},
      {"STOP", "ROOT:[home.bob.]"},
  };
  // A chain of eleven names, the last a host path, and one of twelve.
  for (int i = 1; i <= 11; ++i) l["A" + std::to_string(i)] = i < 11 ? "A" + std::to_string(i + 1) + ":" : "C:\\End";
  // Device shows that the eleven translations from A1 reach C:\End, while the chain from B1 fails
  // at B12.
  for (int i = 1; i <= 12; ++i) l["B" + std::to_string(i)] = i < 12 ? "B" + std::to_string(i + 1) + ":" : "C:\\End";
  return l;
}

TEST(Mapper, Device) {
  FakeDisk win(W, {"C:\\Work\\sub\\", "C:\\X\\"});
  FakeDisk slash(S, {"/home/bob/"});
  // Both mappers share the same logicals; only the style and the default directory differ.
  Mapper mw = win.MakeMapper("C:\\Work", logicals());
  Mapper ms = slash.MakeMapper("/home/bob", logicals());
  // A 300-character name, echoed whole in its error text.
  const std::string longName(300, 'Q');
  struct Case {
    PathStyle style;
    std::string name;
    std::string want;  // the host path, or the full error text
    bool fails = false;
  };
  // On Windows, single letters and names ending in a colon name drives, in any case and with
  // surrounding blanks or a leading underscore; two letters (CC) do not. Translations are cleaned
  // and may themselves be specs: FOO's C:[X] gives C:\X, and REL's [.SUB] is taken under the
  // default directory and folded to the existing sub. In slash style ROOT is /, and a Windows
  // translation fails naming its drive.
  const std::vector<Case> cases = {
      {W, "c", "C:\\"},
      {W, " _d: ", "D:\\"},
      {W, "WORK", "C:\\Temp"},
      {W, "drv:", "D:\\"},
      {W, "SHARE", "\\\\srv\\share\\x"},
      {W, "FOO", "C:\\X"},
      {W, "REL", "C:\\Work\\sub"},
      {W, "A1", "C:\\End"},
      {W, "B1", "no such device: B12 (logical names nest too deep)", true},
      {W, "LOOP", "no such device: LOOP (logical names nest too deep)", true},
      {W, "BAD", "no such device: BAD is \"[oops\"", true},
      {W, "NOPE", "no such device: NOPE", true},
      {W, "ROOT", "no such device: ROOT", true},
      {W, "CC", "no such device: CC", true},
      {W, longName, "no such device: " + longName, true},
      {W, "SYS$DISK:", "C:\\Work"},
      {W, "TOPR", "C:\\Work"},
      {S, "root:", "/"},
      {S, "sys$disk", "/home/bob"},
      {S, "HOME", "/home/bob"},
      {S, "C", "no such device: C", true},
      {S, "WINPATH", "no such device: C", true},
  };
  for (const auto& c : cases) {
    // Only the first 20 characters, to keep the long name out of the trace.
    SCOPED_TRACE(c.name.substr(0, 20));
    auto got = (c.style == W ? mw : ms).Device(c.name);
    if (c.fails) {
      // The value is printed only if a device came back where an error was expected.
      ASSERT_FALSE(got.has_value()) << *got;
      EXPECT_TRUE(got.error().Is(ErrNoSuchDevice));
      EXPECT_EQ(got.error().Text(), c.want);
      continue;
    }
    ASSERT_TRUE(got.has_value()) << got.error().Text();
    EXPECT_EQ(*got, c.want);
  }
}

TEST(Mapper, DirAndFile) {
  FakeDisk win(W, {
                      "C:\\Work\\Src\\main.c",
                      "C:\\Work\\NOTES.txt",
                      "C:\\Work\\README",
                      "C:\\Work\\sub\\",
                      "C:\\A\\",
                      "C:\\X\\",
                      "D:\\Data\\Y\\",
                  });
  FakeDisk slash(S, {
                        "/etc/passwd",
                        "/home/bob/SRC/",
                        "/home/bob/src/",
                        "/home/bob/NOTES.txt",
                        "/home/bob/notes.txt",
                        "/home/bob/Ωmega/λόγος.txt",
                        "/home/bob/straße",
                        "/home/bob/ı",
                        "/home/bob/i.c",
                    });
  Mapper mw = win.MakeMapper("C:\\Work", logicals());
  Mapper ms = slash.MakeMapper("/home/bob", logicals());
  const std::string longName(300, 'n');
  struct Case {
    PathStyle style;
    std::string spec, dir, file;
  };
  // Dir gives the directory of a spec, and File adds its name. Existing parts take the disk's
  // spelling (MAIN.C finds main.c), while new parts keep the spec's (new.Txt, NEW\SUB). A version
  // is dropped, a trailing dot means no type (readme. finds README), [-] and [--] stop at the
  // root, and [000000] is the root.
  const std::vector<Case> cases = {
      {W, "[]", "C:\\Work", "C:\\Work"},
      {W, "[-]", "C:\\", "C:\\"},
      {W, "[.A]", "C:\\Work\\A", "C:\\Work\\A"},
      {W, "[A]", "C:\\A", "C:\\A"},
      {W, "[a]x.y", "C:\\A", "C:\\A\\x.y"},
      {W, "[000000]", "C:\\", "C:\\"},
      {W, "[--]", "C:\\", "C:\\"},
      {W, "[.SRC]MAIN.C", "C:\\Work\\Src", "C:\\Work\\Src\\main.c"},
      {W, "[-.work.src]", "C:\\Work\\Src", "C:\\Work\\Src"},
      {W, "c:[work]", "C:\\Work", "C:\\Work"},
      {W, "notes.TXT", "C:\\Work", "C:\\Work\\NOTES.txt"},
      {W, "new.Txt;3", "C:\\Work", "C:\\Work\\new.Txt"},
      {W, "readme.", "C:\\Work", "C:\\Work\\README"},
      {W, "FOO:[Y]Z.TXT", "C:\\X\\Y", "C:\\X\\Y\\Z.TXT"},
      {W, "DATA:[y]", "D:\\Data\\Y", "D:\\Data\\Y"},
      {W, "DATA:", "D:\\Data", "D:\\Data"},
      {W, "[.NEW.SUB]x.y", "C:\\Work\\NEW\\SUB", "C:\\Work\\NEW\\SUB\\x.y"},
      {W, "[.sub]" + longName + ".TXT", "C:\\Work\\sub", "C:\\Work\\sub\\" + longName + ".TXT"},
      // A concealed device's root with directories below it.
      {W, "TOPR:[SRC]MAIN.C", "C:\\Work\\Src", "C:\\Work\\Src\\main.c"},
      {W, "TOPR:[000000]notes.txt", "C:\\Work", "C:\\Work\\NOTES.txt"},
      {W, "C:[WORK.][SUB]", "C:\\Work\\sub", "C:\\Work\\sub"},
      {S, "STOP:[src]", "/home/bob/src", "/home/bob/src"},
      {S, "[]", "/home/bob", "/home/bob"},
      {S, "[-]", "/home", "/home"},
      {S, "[000000]", "/", "/"},
      {S, "[ETC]PASSWD", "/etc", "/etc/passwd"},
      {S, "ROOT:[HOME.BOB]", "/home/bob", "/home/bob"},
      {S, "HOME:", "/home/bob", "/home/bob"},
      {S, "[.src]", "/home/bob/src", "/home/bob/src"},
      {S, "[.Src.NEW.x]", "/home/bob/SRC/NEW/x", "/home/bob/SRC/NEW/x"},  // the existing part folded
      {S, "[-.BOB.new]Y.Z", "/home/bob/new", "/home/bob/new/Y.Z"},
      {S, "[.SRC]", "/home/bob/SRC", "/home/bob/SRC"},
      {S, "[.Src]", "/home/bob/SRC", "/home/bob/SRC"},
      {S, "notes.txt", "/home/bob", "/home/bob/notes.txt"},
      {S, "Notes.TXT", "/home/bob", "/home/bob/NOTES.txt"},
      {S, "[.ωMEGA]ΛΌΓΟΣ.TXT", "/home/bob/Ωmega", "/home/bob/Ωmega/λόγος.txt"},
      {S, "STRAẞE", "/home/bob", "/home/bob/straße"},
      {S, "I", "/home/bob", "/home/bob/I"},
      {S, "İ.C", "/home/bob", "/home/bob/İ.C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec.substr(0, 40));
    // Every spec here must parse, so the cases test only the mapping.
    auto s = Parse(c.spec);
    ASSERT_TRUE(s.has_value()) << s.error().Text();
    const Mapper& m = c.style == W ? mw : ms;
    auto dir = m.Dir(*s);
    ASSERT_TRUE(dir.has_value()) << dir.error().Text();
    EXPECT_EQ(*dir, c.dir);
    auto file = m.File(*s);
    ASSERT_TRUE(file.has_value()) << file.error().Text();
    EXPECT_EQ(*file, c.file);
  }
  // A device whose translation does not parse fails File with the same device error that Device
  // gives it.
  auto bad = mw.File(*Parse("BAD:X.Y"));
  ASSERT_FALSE(bad.has_value());
  EXPECT_TRUE(bad.error().Is(ErrNoSuchDevice));
}

TEST(Mapper, Find) {
  FakeDisk win(W, {
                      "C:\\Work\\Src\\main.c",
                      "C:\\Work\\Src\\util.C",
                      "C:\\Work\\Lib\\x.c",
                      "C:\\Work\\top.c",
                  });
  FakeDisk slash(S, {
                        "/w/b.txt",
                        "/w/A.TXT",
                        "/w/c.Txt",
                        "/w/d.c",
                        "/w/README",
                        "/w/docs.txt/",
                        "/w/a/x.txt",
                        "/w/a/q.c",
                        "/w/B/y.TXT",
                        "/w/B/deep/z.txt",
                        "/w/link@",
                        "/w/B.TXT",
                    });
  Mapper mw = win.MakeMapper("C:\\Work", logicals());
  Mapper ms = slash.MakeMapper("/w", logicals());
  struct Case {
    PathStyle style;
    std::string spec;
    std::vector<std::string> want;  // paths in order
    // Null when the case must succeed; otherwise the error kind expected.
    const ErrorKind* err = nullptr;
  };
  // Files in a directory come sorted ignoring case (A.TXT, b.txt, B.TXT, c.Txt), not in the order
  // added. With [...] the matches come directory by directory, in byte order of their paths, so
  // /w/B and /w/B/deep come before /w/a. Directories match as type DIR, the link included, and the
  // directory docs.txt is not matched by *.TXT. A wildcard matching no directory gives an empty
  // list, while a named directory that is missing is an error.
  const std::vector<Case> cases = {
      {S, "*.TXT", {"/w/A.TXT", "/w/b.txt", "/w/B.TXT", "/w/c.Txt"}},
      {S,
       "[...]*.TXT",
       {"/w/A.TXT", "/w/b.txt", "/w/B.TXT", "/w/c.Txt", "/w/B/y.TXT", "/w/B/deep/z.txt", "/w/a/x.txt"}},
      {S, "[...]*.C", {"/w/d.c", "/w/a/q.c"}},
      {S, "*.DIR", {"/w/a", "/w/B", "/w/docs.txt", "/w/link"}},
      {S, "*.", {"/w/README"}},
      {S, "[.b]*.*", {"/w/B/deep", "/w/B/y.TXT"}},
      {S, "[.%]*.TXT", {"/w/B/y.TXT", "/w/a/x.txt"}},
      {S, "[.*.DEEP]*.*", {"/w/B/deep/z.txt"}},
      {S, "[.X*]*.*", {}},
      {S, "NOTHING.AT.ALL", {}},
      {S, "[.NOPE]*.*", {}, &ErrNotFound},
      {S, "[.NOPE.*]*.*", {}, &ErrNotFound},
      {S, "NOPE:*.*", {}, &ErrNoSuchDevice},
      {W, "[.S*C]*.C", {"C:\\Work\\Src\\main.c", "C:\\Work\\Src\\util.C"}},
      {W, "[...]*.C", {"C:\\Work\\top.c", "C:\\Work\\Lib\\x.c", "C:\\Work\\Src\\main.c", "C:\\Work\\Src\\util.C"}},
      {W, "C:[WORK.*]X.C", {"C:\\Work\\Lib\\x.c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    FakeDisk& disk = c.style == W ? win : slash;
    // Counts are reset per case so that the once-per-call check covers this call alone.
    disk.listed.clear();
    auto got = (c.style == W ? mw : ms).Find(*Parse(c.spec));
    if (c.err) {
      ASSERT_FALSE(got.has_value());
      EXPECT_TRUE(got.error().Is(*c.err)) << got.error().Text();
      continue;
    }
    ASSERT_TRUE(got.has_value()) << got.error().Text();
    std::vector<std::string> paths;
    for (const auto& f : *got) {
      paths.push_back(f.path);
      // Each Found keeps its parts consistent: the path is its directory joined with the entry
      // name, and with versions off the name is the entry name and the version is 1.
      EXPECT_EQ(f.path, JoinPath(f.dir, f.entry.name, c.style));
      EXPECT_EQ(f.name, f.entry.name);
      EXPECT_EQ(f.version, 1);
    }
    EXPECT_EQ(paths, c.want);
    // Each directory is read once per call, however it was reached.
    for (const auto& [path, n] : disk.listed) EXPECT_EQ(n, 1) << path;
  }
  auto missing = ms.Find(*Parse("[.NOPE]*.*"));
  // The error text names the host path that was opened.
  EXPECT_EQ(missing.error().Text(), "no such file or directory: open /w/NOPE");
}

TEST(Mapper, FindSeesTheDiskOfEachCall) {
  FakeDisk disk(S, {"/w/a.txt"});
  Mapper m = disk.MakeMapper("/w");
  auto spec = *Parse("*.TXT");
  // No listing is kept between calls, so the second Find sees the file added in between.
  ASSERT_EQ(m.Find(spec)->size(), 1u);
  disk.Add("/w/b.txt");
  EXPECT_EQ(m.Find(spec)->size(), 2u);

  // A Mapper with no readDir cannot search, but File still maps a spec to a path, keeping the
  // wildcard in the name.
  Mapper blind;
  blind.defaultDir = "/w";
  auto got = blind.Find(spec);
  ASSERT_FALSE(got.has_value());
  EXPECT_TRUE(got.error().Is(ErrNoDirReader));
  EXPECT_EQ(*blind.File(spec), "/w/*.TXT");
}

TEST(Mapper, DirsWalk) {
  FakeDisk disk(S, {
                       "/t/a/b/f",
                       "/t/a/B2/",
                       "/t/loop@",
                       "/t/locked/inner/",
                       "/t/Zed/",
                   });
  // Were the link entered, it would lead back to /t for ever.
  disk.dirs["/t/loop"] = disk.dirs["/t"];
  // /t/locked exists, but every read of it fails with kDenied.
  disk.unreadable.insert("/t/locked");
  Mapper m = disk.MakeMapper("/t");
  struct Case {
    std::string spec;
    std::vector<std::string> want;
    const ErrorKind* err = nullptr;
  };
  // [...] gives the default directory and everything below it in byte order of path, including the
  // unreadable /t/locked but not the inner directory it hides, and never the link. [*] is
  // absolute, so it matches the one directory under the root, /t; [.*] is one level under the
  // default directory. A pattern matching nothing gives an empty list, while a named directory
  // that is missing gives ErrNotFound.
  const std::vector<Case> cases = {
      {"[...]", {"/t", "/t/Zed", "/t/a", "/t/a/B2", "/t/a/b", "/t/locked"}},
      {"[*]", {"/t"}},
      {"[.*]", {"/t/Zed", "/t/a", "/t/locked"}},
      {"[.*.*]", {"/t/a/B2", "/t/a/b"}},
      {"[.A...]", {"/t/a", "/t/a/B2", "/t/a/b"}},
      {"[.%...]", {"/t/a", "/t/a/B2", "/t/a/b"}},
      {"[.Q*...]", {}},
      {"[.nope...]", {}, &ErrNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    disk.listed.clear();
    auto got = m.Dirs(*Parse(c.spec));
    if (c.err) {
      ASSERT_FALSE(got.has_value());
      EXPECT_TRUE(got.error().Is(*c.err)) << got.error().Text();
      continue;
    }
    ASSERT_TRUE(got.has_value()) << got.error().Text();
    EXPECT_EQ(*got, c.want);
    // The link's listing, which would repeat /t, is never requested.
    EXPECT_EQ(disk.listed.count("/t/loop"), 0u);
  }
  // The unreadable directory is kept by the walk, and reading it fails the search.
  auto found = m.Find(*Parse("[...]*.*"));
  ASSERT_FALSE(found.has_value());
  EXPECT_TRUE(found.error().Is(kDenied));
}

// FindEach passes the directories of Dirs in the same order with the matches Find gives,
// reading each directory once, also where siblings' names sort between a directory and
// those below it ("a-b" and "a.c" come between "a" and "a/x" in byte order).
TEST(Mapper, FindEachInOrder) {
  // /t/a/x/z/ is an empty directory, and /t/a.c/y becomes an unreadable one below.
  FakeDisk disk(S, {"/t/a/x/f1", "/t/a/f2", "/t/a-b/f3", "/t/a.c/y/f4", "/t/a0/f5", "/t/f6", "/t/a/x/z/"});
  disk.unreadable.insert("/t/a.c/y");
  Mapper m = disk.MakeMapper("/t");
  Spec spec = *Parse("[...]*.*");
  // The directories FindEach reports: those Dirs gives, less /t/a.c/y, which could not be read.
  const std::vector<std::string> walked = {"/t", "/t/a", "/t/a-b", "/t/a.c", "/t/a/x", "/t/a/x/z", "/t/a0"};
  EXPECT_EQ(*m.Dirs(spec), (std::vector<std::string>{"/t", "/t/a", "/t/a-b", "/t/a.c", "/t/a.c/y", "/t/a/x",
                                                     "/t/a/x/z", "/t/a0"}));

  disk.listed.clear();
  std::vector<std::string> dirs;
  std::vector<Found> each;
  std::vector<Unlisted> unlisted;
  // The callback gets each directory and its matches in turn; the unreadable directory goes to
  // unlisted instead of failing the call.
  auto r = m.FindEach(
      spec,
      [&](const std::string& dir, std::vector<Found>& found) {
        dirs.push_back(dir);
        each.insert(each.end(), found.begin(), found.end());
      },
      &unlisted);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(dirs, walked);
  // Every directory, the unreadable one included, was asked for exactly once.
  for (const auto& [path, n] : disk.listed) EXPECT_EQ(n, 1) << path;
  ASSERT_EQ(unlisted.size(), 1u);
  EXPECT_EQ(unlisted[0].dir, "/t/a.c/y");

  // Find with a collector gives the same matches, in the same order, as all FindEach batches put
  // together.
  std::vector<Unlisted> unlistedAll;
  auto all = m.Find(spec, &unlistedAll);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(each, *all);
  std::vector<std::string> paths;
  for (const Found& f : each) paths.push_back(f.path);
  // Matches of *.* include directories, so /t/a.c/y is listed as an entry of /t/a.c even though
  // its own contents could not be read.
  EXPECT_EQ(paths, (std::vector<std::string>{"/t/a", "/t/a-b", "/t/a.c", "/t/a0", "/t/f6", "/t/a/f2", "/t/a/x",
                                             "/t/a-b/f3", "/t/a.c/y", "/t/a/x/f1", "/t/a/x/z", "/t/a0/f5"}));
}

TEST(Mapper, Names) {
  struct Case {
    PathStyle style;
    bool versions;
    std::string_view path, specDir, pathName;
  };
  // SpecDir names the path as a directory, and PathName names it as a file in its parent with
  // version 1. Slash paths sit under ROOT:, the root is [000000], and a share becomes an
  // upper-cased device. Within names, a dot other than the type's, a blank and a semicolon are
  // escaped with ^, and characters beyond ASCII get caret escapes too. Only a file name's last dot
  // separates its type. In slash style a backslash also separates directories. With versions on,
  // ;3 becomes the version, but ;40000 does not and stays escaped.
  constexpr Case kCases[] = {
      {W, false, "C:\\Users\\bob", "C:[Users.bob]", "C:[Users]bob.;1"},
      {W, false, "C:\\", "C:[000000]", "C:[000000].;1"},
      {W, false, "D:\\my docs\\rel.2", "D:[my^_docs.rel^.2]", "D:[my^_docs]rel.2;1"},
      {W, false, "c:/x//y/.", "C:[x.y]", "C:[x]y.;1"},
      {W, false, "\\\\srv\\share\\x", "\\\\SRV\\SHARE:[x]", "\\\\SRV\\SHARE:[000000]x.;1"},
      {W, false, "C:\\Users\\bob\\notes.txt", "C:[Users.bob.notes^.txt]", "C:[Users.bob]notes.txt;1"},
      {W, false, "C:\\a\\archive.tar.gz", "C:[a.archive^.tar^.gz]", "C:[a]archive^.tar.gz;1"},
      {W, false, "C:\\Ünï\\中", "C:[^DCn^EF.^U4E2D]", "C:[^DCn^EF]^U4E2D.;1"},
      {S, false, "/home/bob", "ROOT:[home.bob]", "ROOT:[home]bob.;1"},
      {S, false, "/", "ROOT:[000000]", "ROOT:[000000].;1"},
      {S, false, "/a\\b/c", "ROOT:[a.b.c]", "ROOT:[a.b]c.;1"},
      {S, false, "/v/notes.txt;3", "ROOT:[v.notes^.txt^;3]", "ROOT:[v]notes.txt^;3;1"},
      {S, true, "/v/notes.txt;3", "ROOT:[v.notes^.txt^;3]", "ROOT:[v]notes.txt;3"},
      {S, true, "/v/README;40000", "ROOT:[v.README^;40000]", "ROOT:[v]README^;40000.;1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    Mapper m;
    m.windows = c.style == W;
    m.versions = c.versions;
    EXPECT_EQ(m.SpecDir(c.path), c.specDir);
    EXPECT_EQ(m.PathName(c.path), c.pathName);
  }
}

TEST(Mapper, EntryNames) {
  struct Case {
    bool versions;
    DirEntry entry;
    std::string_view want;
  };
  // Directories always take type DIR and version 1, so with versions on d;2 keeps ;2 escaped in
  // its name; ;0 is not taken as a version either.
  const std::vector<Case> cases = {
      {false, {"src", true}, "C:[Users]src.DIR;1"},
      {false, {"lib.old", true}, "C:[Users]lib^.old.DIR;1"},
      {false, {"notes.txt"}, "C:[Users]notes.txt;1"},
      {false, {"a.txt;2"}, "C:[Users]a.txt^;2;1"},
      {true, {"a.txt;2"}, "C:[Users]a.txt;2"},
      {true, {"README;3"}, "C:[Users]README.;3"},
      {true, {"d;2", true}, "C:[Users]d^;2.DIR;1"},
      {true, {"x;0"}, "C:[Users]x^;0.;1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.name);
    Mapper m;
    m.windows = true;
    m.versions = c.versions;
    // The directory is passed with a lower-case drive and a trailing separator, and every result
    // still shows C:[Users].
    EXPECT_EQ(m.FullName("c:\\Users\\", c.entry), c.want);
  }
}

TEST(Mapper, WithoutVersionsOnlyVersionOneNamesAFile) {
  FakeDisk disk(S, {"/w/OUT.TMP", "/w/sub/"});
  Mapper m = disk.MakeMapper("/w");
  struct Case {
    std::string_view spec;
    size_t want;
  };
  // With versions off each file is version 1. An empty version, 0, -0, 1 and wildcards that can
  // match 1 all find it, while 2, -1 and 2* find nothing. *.*;1 finds both the file and the
  // directory.
  constexpr Case kCases[] = {
      {"OUT.TMP", 1},    {"OUT.TMP;", 1},   {"OUT.TMP;0", 1},  {"OUT.TMP;1", 1},   {"OUT.TMP;*", 1},
      {"OUT.TMP;%", 1},  {"OUT.TMP;-0", 1}, {"*.*;1", 2},      {"OUT.TMP;2", 0},   {"OUT.TMP;-1", 0},
      {"OUT.TMP;2*", 0}, {"SUB.DIR;2", 0},  {"SUB.DIR;1", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.spec);
    auto got = m.Find(*Parse(c.spec));
    ASSERT_TRUE(got.has_value()) << got.error().Text();
    EXPECT_EQ(got->size(), c.want);
  }
}

TEST(Mapper, Versions) {
  FakeDisk disk(S, {
                       "/v/a.txt",
                       "/v/A.TXT;3",
                       "/v/a.txt;2",
                       "/v/b.txt;5",
                       "/v/b.txt",
                       "/v/d/",
                       "/v/c.txt;32767",
                       "/v/n.txt;2",
                       "/v/N.TXT;2",
                   });
  // Host names ending in ;N carry version N, and a name without one is version 1. Names compare
  // ignoring case, so A.TXT;3, a.txt;2 and a.txt are three versions of one file.
  Mapper m = disk.MakeMapper("/v");
  m.versions = true;
  struct Case {
    std::string spec;
    std::vector<Found> want;
  };
  // Builds an expected Found in /v from the entry's host name and directory flag, its path, the
  // name without the version, and the version.
  auto f = [](std::string host, std::string name, int version, bool isDir = false) {
    return Found{"/v", {host, isDir}, "/v/" + host, std::move(name), version};
  };
  // No version, or an empty one, gives the newest, and ;* gives all, newest first. ;-1 and ;-2
  // count back from the newest; counting past the oldest gives nothing, as does a version too
  // large to hold. n.txt;2 and N.TXT;2 share a version: both appear under ;*, but plain n.txt
  // gives only n.txt;2. *.* gives the newest of each name, and 3%%%% matches 32767 digit by digit.
  const std::vector<Case> cases = {
      {"a.txt", {f("A.TXT;3", "A.TXT", 3)}},
      {"a.txt;", {f("A.TXT;3", "A.TXT", 3)}},
      {"A.TXT;*", {f("A.TXT;3", "A.TXT", 3), f("a.txt;2", "a.txt", 2), f("a.txt", "a.txt", 1)}},
      {"a.txt;-1", {f("a.txt;2", "a.txt", 2)}},
      {"a.txt;-2", {f("a.txt", "a.txt", 1)}},
      {"a.txt;-3", {}},
      {"a.txt;2", {f("a.txt;2", "a.txt", 2)}},
      {"a.txt;+1", {f("a.txt", "a.txt", 1)}},
      {"a.txt;99999999999", {}},
      {"n.txt;*", {f("n.txt;2", "n.txt", 2), f("N.TXT;2", "N.TXT", 2)}},
      {"n.txt", {f("n.txt;2", "n.txt", 2)}},
      {"*.*",
       {f("A.TXT;3", "A.TXT", 3), f("b.txt;5", "b.txt", 5), f("c.txt;32767", "c.txt", 32767), f("d", "d", 1, true),
        f("n.txt;2", "n.txt", 2)}},
      {"*.*;1", {f("a.txt", "a.txt", 1), f("b.txt", "b.txt", 1), f("d", "d", 1, true)}},
      {"*.TXT;3%%%%", {f("c.txt;32767", "c.txt", 32767)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    auto got = m.Find(*Parse(c.spec));
    ASSERT_TRUE(got.has_value()) << got.error().Text();
    EXPECT_EQ(*got, c.want);
  }

  struct FileCase {
    std::string spec, want;
  };
  // File gives the host path of the version the spec names. A version no name carries, such as ;9,
  // gives the plain name, and so does a new file.
  const std::vector<FileCase> files = {
      {"a.txt", "/v/A.TXT;3"},
      {"a.txt;1", "/v/a.txt"},
      {"a.txt;9", "/v/a.txt"},
      {"B.TXT;-1", "/v/b.txt"},
      {"new.txt", "/v/new.txt"},
      {"d", "/v/d"},
  };
  for (const auto& c : files) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(*m.File(*Parse(c.spec)), c.want);
  }

  struct NextCase {
    bool versions;
    std::string_view name;
    NextFile want;
  };
  // NextVersion gives the path for one above the newest, using the newest's spelling (A.TXT;4,
  // b.txt;6), and at 32767 it stays at 32767. A new name or a directory is version 1 without a
  // suffix, as is any name with versions off.
  const std::vector<NextCase> next = {
      {true, "A.txt", {"/v/A.TXT;4", 4}},
      {true, "B.TXT", {"/v/b.txt;6", 6}},
      {true, "c.txt", {"/v/c.txt;32767", 32767}},
      {true, "new", {"/v/new", 1}},
      {true, "d", {"/v/d", 1}},
      {false, "a.txt", {"/v/a.txt", 1}},
  };
  for (const auto& c : next) {
    SCOPED_TRACE(c.name);
    // Each case sets versions itself, so the last case, with versions off, does not change the
    // cases before it.
    m.versions = c.versions;
    EXPECT_EQ(m.NextVersion("/v/", c.name), c.want);
  }
}

}  // namespace
}  // namespace korvane::spec

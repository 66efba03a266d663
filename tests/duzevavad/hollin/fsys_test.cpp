// Tests of the interpreter's file system over the in-memory files: the naming hook,
// whole-file reads and writes, MkdirAll, SameFile and the missing capabilities.
#include "duzevavad/hollin/fsys.h"

#include <gtest/gtest.h>

#include <string>

#include "duzevavad/hollin/paths.h"
#include "duzevavad/hollin/testing/fake_files.h"

namespace duzevavad::hollin {
namespace {

using testing::FakeFiles;

// Only the Files operations of another Files: no Chmoder, no Linker.
class PlainFiles final : public Files {
 public:
  // Holds a reference to the wrapped Files, which must outlive it, and forwards each operation
  // unchanged. Offering neither Chmoder nor Linker, it makes Fsys report those calls as
  // unsupported in MissingCapabilities.
  explicit PlainFiles(Files& f) : f_(f) {}
  Result<void> Chtimes(std::string_view p, std::optional<Time> a, std::optional<Time> m) override {
    return f_.Chtimes(p, a, m);
  }
  Result<FileInfo> Lstat(std::string_view p) override { return f_.Lstat(p); }
  Result<void> Mkdir(std::string_view p, FileMode perm) override { return f_.Mkdir(p, perm); }
  Result<std::unique_ptr<File>> OpenFile(std::string_view p, OpenFlag fl, FileMode perm) override {
    return f_.OpenFile(p, fl, perm);
  }
  Result<std::vector<DirEntry>> ReadDir(std::string_view p) override { return f_.ReadDir(p); }
  Result<void> Remove(std::string_view p) override { return f_.Remove(p); }
  Result<void> Rename(std::string_view a, std::string_view b) override { return f_.Rename(a, b); }
  Result<void> Truncate(std::string_view p, int64_t size) override { return f_.Truncate(p, size); }
  Result<FileInfo> Stat(std::string_view p) override { return f_.Stat(p); }

 private:
  Files& f_;
};

// The interpreter's setting on Windows: host paths in, slash paths to the files.
class FsysTest : public ::testing::Test {
 protected:
  // fake is declared before fsys, which is built on a reference to it. The hook turns "C:\\data"
  // into "/c/data" before the fake sees it.
  FakeFiles fake;
  Fsys fsys{fake, WindowsShellPath};
};

// Each Fsys call takes a host path and reaches the fake at its slash form; a lower-case drive
// letter maps to the same "/c".
TEST_F(FsysTest, PathsPassTheHook) {
  fake.AddDir("/c/data");
  // The 0600 permission takes effect because the file is new, as the later rewrite with 0644
  // shows.
  ASSERT_TRUE(fsys.WriteFile("C:\\data\\f.txt", "hello", 0600));
  EXPECT_EQ(fake.Content("/c/data/f.txt"), "hello");
  auto fi = fsys.Stat("C:\\data\\f.txt");
  ASSERT_TRUE(fi);
  EXPECT_EQ(fi->mode, 0600u);
  EXPECT_EQ(fi->size, 5);
  auto data = fsys.ReadFile("c:\\data\\f.txt");
  ASSERT_TRUE(data);
  EXPECT_EQ(*data, "hello");
  ASSERT_TRUE(fsys.WriteFile("C:\\data\\f.txt", "bye", 0644));  // truncates, keeps the permission
  EXPECT_EQ(fake.Content("/c/data/f.txt"), "bye");
  EXPECT_EQ(fsys.Stat("C:\\data\\f.txt")->mode, 0600u);

  ASSERT_TRUE(fsys.Rename("C:\\data\\f.txt", "C:\\data\\g.txt"));
  EXPECT_EQ(fake.Content("/c/data/g.txt"), "bye");
  // A trailing backslash on a directory still lists it.
  auto entries = fsys.ReadDir("C:\\data\\");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ((*entries)[0].Name(), "g.txt");

  // The target of a link is stored as given; only the link's path is converted.
  ASSERT_TRUE(fsys.Symlink("C:\\data\\g.txt", "C:\\data\\ln"));
  auto target = fake.Readlink("/c/data/ln");
  ASSERT_TRUE(target);
  EXPECT_EQ(*target, "C:\\data\\g.txt");
  EXPECT_EQ(*fsys.Readlink("C:\\data\\ln"), "C:\\data\\g.txt");
  EXPECT_EQ(fsys.Lstat("C:\\data\\ln")->mode & kModeType, kModeSymlink);

  // Chmod and Chtimes are checked on the fake's side. A nullopt access time leaves only the
  // modification time set.
  ASSERT_TRUE(fsys.Chmod("C:\\data\\g.txt", 0444));
  EXPECT_EQ(fake.Stat("/c/data/g.txt")->mode, 0444u);
  Time when = Time(std::chrono::seconds(1000));
  ASSERT_TRUE(fsys.Chtimes("C:\\data\\g.txt", std::nullopt, when));
  EXPECT_EQ(fake.Stat("/c/data/g.txt")->modTime, when);
  ASSERT_TRUE(fsys.Remove("C:\\data\\g.txt"));
  EXPECT_TRUE(fake.Stat("/c/data/g.txt").error().Is(ErrNotExist));
}

// The host would read a name only up to a NUL (a.txt<NUL>.new is a.txt): refused, and
// the file that the shorter name would reach is left alone.
TEST_F(FsysTest, NameWithANulIsRefused) {
  using namespace std::string_literals;
  fake.AddFile("/c/a.txt", "keep");
  // The "s" suffix keeps the NUL and the ".new" after it in the std::string.
  const std::string bad = "C:\\a.txt\0.new"s;
  auto status = [](auto r) -> Result<void> {
    if (!r) return r.error();
    return {};
  };
  // Every operation with a NUL in any of its paths fails with ErrBadName. This holds on either
  // side of a rename, and even for a link target, which is otherwise stored as given.
  const Result<void> results[] = {
      status(fsys.Open(bad)),
      status(fsys.Create(bad)),
      status(fsys.OpenFile(bad, OpenFlag::WriteOnly | OpenFlag::Truncate, 0644)),
      fsys.WriteFile(bad, "lost", 0644),
      status(fsys.Stat(bad)),
      status(fsys.Lstat(bad)),
      status(fsys.ReadDir(bad)),
      fsys.Remove(bad),
      fsys.Truncate(bad, 0),
      fsys.Rename("C:\\a.txt", bad),
      fsys.Rename(bad, "C:\\b.txt"),
      fsys.Chmod(bad, 0),
      fsys.Symlink(bad, "C:\\ln"),
      fsys.MkdirAll(bad, 0755),
  };
  for (const auto& r : results) {
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().Is(ErrBadName)) << r.error().Text();
  }
  // The text names the path as given, in host form, with the NUL shown as "^00". The missing-file
  // text in CreateAndOpen instead names the converted slash path.
  EXPECT_EQ(fsys.Open(bad).error().Text(), "open C:\\a.txt^00.new: a file name cannot hold a NUL character");
  // SameFile answers false instead of failing.
  EXPECT_FALSE(fsys.SameFile(bad, "C:\\a.txt"));
  // The refusals touched nothing: the content stays, and neither the rename target nor the link
  // exists.
  EXPECT_EQ(fake.Content("/c/a.txt"), "keep");
  EXPECT_FALSE(fake.Stat("/c/b.txt"));
  EXPECT_FALSE(fake.Lstat("/c/ln"));
}

// Create truncates an existing file and opens it read-write, and a new file gets 0666. Open is
// read-only.
TEST_F(FsysTest, CreateAndOpen) {
  fake.AddFile("/c/f", "old content");
  auto f = fsys.Create("C:\\f");
  ASSERT_TRUE(f);
  ASSERT_TRUE((*f)->Write("new"));
  char buf[8];
  // After writing "new", the position is at the end, so a read gives 0 bytes.
  auto n = (*f)->Read(buf, sizeof buf);  // read-write: reading is allowed, at the end
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 0u);
  EXPECT_EQ(fake.Content("/c/f"), "new");
  auto made = fsys.Create("C:\\g");
  ASSERT_TRUE(made);
  EXPECT_EQ(fake.Stat("/c/g")->mode, 0666u);
  auto r = fsys.Open("C:\\f");
  ASSERT_TRUE(r);
  EXPECT_FALSE((*r)->Write("x"));
  EXPECT_TRUE(fsys.Open("C:\\missing").error().Is(ErrNotExist));
  // Errors from the fake name the converted slash path.
  EXPECT_EQ(fsys.Open("C:\\missing").error().Text(), "open /c/missing: no such file or directory");
}

// MkdirAll makes each missing level with the given permission. It succeeds when the path already
// exists, when it is the drive root, or when it needs one new level.
TEST_F(FsysTest, MkdirAll) {
  fake.AddDir("/c/a");
  fake.AddFile("/c/a/file", "x");
  ASSERT_TRUE(fsys.MkdirAll("C:\\a\\b\\c\\d", 0750));
  for (std::string_view p : {"/c/a/b", "/c/a/b/c", "/c/a/b/c/d"}) {
    SCOPED_TRACE(p);
    auto fi = fake.Stat(p);
    ASSERT_TRUE(fi);
    EXPECT_TRUE(fi->isDir);
    EXPECT_EQ(fi->mode & kModePerm, 0750u);
  }
  EXPECT_TRUE(fsys.MkdirAll("C:\\a\\b", 0755));
  EXPECT_TRUE(fsys.MkdirAll("C:\\", 0755));
  EXPECT_TRUE(fsys.MkdirAll("C:\\new", 0755));

  struct Case {
    std::string_view path, text;
  };
  // A file on the way fails with ErrNotDir naming that file, even when more levels follow it, so
  // creation stops at the first non-directory.
  constexpr Case kCases[] = {
      {"C:\\a\\file", "mkdir /c/a/file: not a directory"},
      {"C:\\a\\file\\x\\y", "mkdir /c/a/file: not a directory"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    auto r = fsys.MkdirAll(c.path, 0755);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().Is(ErrNotDir));
    EXPECT_EQ(r.error().Text(), c.text);
  }
}

// fake.Fail makes the named operation on the named path return the given error.
TEST_F(FsysTest, MkdirAllFailures) {
  fake.AddDir("/c");
  // Someone else made the directory meanwhile: success.
  fake.Fail("mkdir", "/c/raced", PathError(ErrExist, "mkdir", "/c/raced", "file exists"));
  EXPECT_TRUE(fsys.MkdirAll("C:\\raced", 0755));
  fake.Fail("mkdir", "/c/locked", PathError(ErrPermission, "mkdir", "/c/locked", "permission denied"));
  // A permission failure on an upper level ends MkdirAll with that error, and nothing deeper is
  // made.
  auto r = fsys.MkdirAll("C:\\locked\\inner", 0755);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().Is(ErrPermission));
  EXPECT_TRUE(fake.Stat("/c/locked/inner").error().Is(ErrNotExist));
}

TEST_F(FsysTest, FailuresPassThrough) {
  fake.AddFile("/c/f", "data");
  fake.Fail("open", "/c/f", PathError(ErrPermission, "open", "/c/f", "permission denied"));
  auto data = fsys.ReadFile("C:\\f");
  ASSERT_FALSE(data);
  EXPECT_TRUE(data.error().Is(ErrPermission));
  // The failing open keeps WriteFile from touching the content.
  EXPECT_TRUE(fsys.WriteFile("C:\\f", "x", 0644).error().Is(ErrPermission));
  EXPECT_EQ(fake.Content("/c/f"), "data");
  // An empty path makes the failure hit every stat, as the next call on "/c/f" shows.
  fake.Fail("stat", "", PathError(ErrFile, "stat", "any", "input/output error"));
  EXPECT_TRUE(fsys.Stat("C:\\f").error().Is(ErrFile));
  // SameFile answers false when it cannot stat, even for identical paths.
  EXPECT_FALSE(fsys.SameFile("C:\\f", "C:\\f"));
}

// With fake.ids off, SameFile compares cleaned paths only; with it on, it compares file ids, so a
// link to f counts as f. Missing files are never the same, not even as themselves.
TEST_F(FsysTest, SameFile) {
  fake.AddFile("/c/dir/f", "x");
  fake.AddFile("/c/dir/g", "x");
  ASSERT_TRUE(fake.Symlink("/c/dir/f", "/c/dir/ln"));
  struct Case {
    std::string_view a, b;
    bool byPath, byId;
  };
  // Cleaning is lexical: "sub" need not exist, and the drive letter's case does not matter.
  constexpr Case kCases[] = {
      {"C:\\dir\\f", "C:\\dir\\.\\f", true, true},
      {"C:\\dir\\f", "c:\\dir\\sub\\..\\f", true, true},
      {"C:\\dir\\f", "C:\\dir\\g", false, false},
      {"C:\\dir\\f", "C:\\dir\\missing", false, false},
      {"C:\\dir\\missing", "C:\\dir\\missing", false, false},
      {"C:\\dir\\f", "C:\\dir\\ln", false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " " + std::string(c.b));
    fake.ids = false;
    EXPECT_EQ(fsys.SameFile(c.a, c.b), c.byPath);
    fake.ids = true;
    EXPECT_EQ(fsys.SameFile(c.a, c.b), c.byId);
  }
}

// Without Chmoder or Linker these calls fail with ErrNotSupported. The text names the operation
// and the path as given, which for Symlink is the link's path.
TEST(Fsys, MissingCapabilities) {
  FakeFiles fake;
  PlainFiles plain(fake);
  Fsys fsys(plain, WindowsShellPath);
  struct Case {
    Result<void> got;
    std::string_view text;
  };
  auto status = [](auto r) -> Result<void> {
    if (!r) return r.error();
    return {};
  };
  const Case kCases[] = {
      {fsys.Chmod("C:\\x", 0644), "chmod C:\\x: not supported by these files"},
      {fsys.Symlink("C:\\t", "C:\\l"), "symlink C:\\l: not supported by these files"},
      {status(fsys.Readlink("C:\\l")), "readlink C:\\l: not supported by these files"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    ASSERT_FALSE(c.got);
    EXPECT_TRUE(c.got.error().Is(ErrNotSupported));
    EXPECT_EQ(c.got.error().Text(), c.text);
  }
}

// The fake itself, as other libraries' tests rely on it behaving like a host.
TEST(FakeFiles, BehavesLikeAHost) {
  FakeFiles fake;
  fake.AddFile("/d/f", "x");
  struct Case {
    std::string_view what;
    Result<void> got;
    const ErrorKind& want;
    std::string_view text;
  };
  auto status = [](auto r) -> Result<void> {
    if (!r) return r.error();
    return {};
  };
  // Texts follow "op path: words", and ReadDir uses the operation word "readdirent". Mkdir over a
  // file gives ErrExist, Mkdir with a missing parent gives ErrNotExist, and a non-empty
  // directory's removal gives ErrFile.
  const Case kCases[] = {
      {"stat", status(fake.Stat("/d/none")), ErrNotExist, "stat /d/none: no such file or directory"},
      {"under a file", status(fake.Stat("/d/f/x")), ErrNotDir, "stat /d/f/x: not a directory"},
      {"mkdir", fake.Mkdir("/d/f", 0755), ErrExist, "mkdir /d/f: file exists"},
      {"mkdir no parent", fake.Mkdir("/e/x", 0755), ErrNotExist, "mkdir /e/x: no such file or directory"},
      {"remove", fake.Remove("/d"), ErrFile, "remove /d: directory not empty"},
      {"readdir", status(fake.ReadDir("/d/f")), ErrNotDir, "readdirent /d/f: not a directory"},
      {"exclusive", status(fake.OpenFile("/d/f", OpenFlag::WriteOnly | OpenFlag::Create | OpenFlag::Exclusive, 0)),
       ErrExist, "open /d/f: file exists"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.got);
    EXPECT_TRUE(c.got.error().Is(c.want));
    EXPECT_EQ(c.got.error().Text(), c.text);
  }
  // Renaming a directory carries its contents along.
  ASSERT_TRUE(fake.Rename("/d", "/moved"));
  EXPECT_EQ(fake.Content("/moved/f"), "x");
  EXPECT_TRUE(fake.Stat("/d").error().Is(ErrNotExist));
}

// A held file cannot be opened in any way, under any of its names, until it is released;
// other files open as before, and the file written beside it is not listed meanwhile.
TEST_F(FsysTest, AHeldFileCannotBeOpenedUntilReleased) {
  fake.ids = true;
  fake.AddFile("/c/data/out.txt", "old");
  fake.AddFile("/c/data/other.txt", "other");
  ASSERT_TRUE(fake.Symlink("out.txt", "/c/data/link.txt"));
  fake.AddFile("/c/data/.out.txt.part", "half");
  // Hold takes the file and the file written beside it, and returns a non-negative handle that
  // Release later takes.
  const int hold = fsys.Hold("C:\\data\\out.txt", "C:\\data\\.out.txt.part");
  ASSERT_GE(hold, 0);
  // Three spellings: direct, through the symbolic link, and with "DATA\\.." that cleans away, case
  // and all.
  for (const char* name : {"C:\\data\\out.txt", "C:\\data\\link.txt", "c:\\DATA\\..\\data\\out.txt"}) {
    SCOPED_TRACE(name);
    auto opened = fsys.Open(name);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().Is(ErrLocked));
    // Writing is refused too, so the old content survives.
    EXPECT_FALSE(fsys.WriteFile(name, "new", 0644));
  }
  EXPECT_TRUE(fsys.Open("C:\\data\\other.txt"));
  // The file written beside it is left out of listings.
  auto listed = fsys.ReadDir("C:\\data");
  ASSERT_TRUE(listed);
  // Four files are present, but ".out.txt.part" is left out.
  EXPECT_EQ(listed->size(), 3u);
  fsys.Release(hold);
  EXPECT_TRUE(fsys.Open("C:\\data\\link.txt"));
  // After Release the link opens again and the part file is listed again.
  EXPECT_EQ(fsys.ReadDir("C:\\data")->size(), 4u);
  EXPECT_EQ(fake.Content("/c/data/out.txt"), "old");
}

}  // namespace
}  // namespace duzevavad::hollin

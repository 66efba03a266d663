// Tests of the file layer's conventions (protection strings, blocks, the virtual
// root's details) and of the host file system on real temporary directories.
#include "duzevavad/hollin/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duzevavad/hollin/fsys.h"
#include "duzevavad/hollin/paths.h"
#include "temp_dir.h"

namespace duzevavad::hollin {
namespace {

using testing::TempDir;

// Each mode gives four fields in the order SYSTEM, OWNER, GROUP, WORLD, built from the octal
// digits. For example, 0213 has owner 2 (write), which gives "WD", group 1 (execute), which gives
// "E", and world 3 (write and execute), which gives "WED".
TEST(Protection, BothForms) {
  struct Case {
    FileMode mode;
    std::string_view shortForm, longForm;
  };
  // In every row SYSTEM repeats OWNER and W is followed by D. An empty digit leaves its short
  // field empty or drops the "=" in the long form. The directory bit in kModeDir | 0777 changes
  // neither text.
  constexpr Case kCases[] = {
      {0644, "(RWD,RWD,R,R)", "SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD=R"},
      {0755, "(RWED,RWED,RE,RE)", "SYSTEM=RWED, OWNER=RWED, GROUP=RE, WORLD=RE"},
      {0, "(,,,)", "SYSTEM, OWNER, GROUP, WORLD"},
      {0640, "(RWD,RWD,R,)", "SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD"},
      {kModeDir | 0777, "(RWED,RWED,RWED,RWED)", "SYSTEM=RWED, OWNER=RWED, GROUP=RWED, WORLD=RWED"},
      {0444, "(R,R,R,R)", "SYSTEM=R, OWNER=R, GROUP=R, WORLD=R"},
      {0213, "(WD,WD,E,WED)", "SYSTEM=WD, OWNER=WD, GROUP=E, WORLD=WED"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.shortForm);
    EXPECT_EQ(Protection(c.mode, false), c.shortForm);
    EXPECT_EQ(Protection(c.mode, true), c.longForm);
  }
}

// Blocks counts 512-byte units rounded up, but a directory counts as one block whatever its size.
// Allocation rounds a block count up to a multiple of 16, with 16 as the least.
TEST(Blocks, SizesAndAllocation) {
  struct Case {
    int64_t size;
    bool isDir;
    int64_t blocks, allocation;
  };
  // Worked rows: 513 bytes need 2 blocks, and 8193 bytes need 17 blocks, whose allocation rounds
  // up to 32. 1 << 20 bytes make 2048 blocks, already a multiple of 16. An empty file still
  // allocates 16.
  constexpr Case kCases[] = {
      {0, false, 0, 16},      {1, false, 1, 16},    {512, false, 1, 16},          {513, false, 2, 16},
      {8192, false, 16, 16},  {8193, false, 17, 32}, {16384, false, 32, 32},      {0, true, 1, 16},
      {1 << 20, true, 1, 16}, {1 << 20, false, 2048, 2048},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(Blocks(c.size, c.isDir), c.blocks);
    // Allocation is given the expected block count rather than Blocks' result, so each function is
    // checked on its own.
    EXPECT_EQ(Allocation(c.blocks), c.allocation);
  }
}

// Names and host texts in messages can steer no terminal.
TEST(PrintableText, ControlsBecomeCaretEscapes) {
  using namespace std::string_literals;
  // Control bytes such as ESC, BEL, NUL, TAB and DEL, C1 controls written as UTF-8, and stray
  // bytes that are not valid UTF-8 each become "^" and two upper-case hex digits. The two-byte
  // "\xc2\x9b" and a lone "\x9b" both give "^9B". Valid multi-byte characters and a literal caret
  // pass through unchanged.
  struct Case {
    std::string in, want;
  };
  // The "s" suffix makes a std::string that keeps the bytes after the embedded NUL.
  const Case cases[] = {
      {"plain /path/x.txt", "plain /path/x.txt"},
      {"a\x1b[31mred\x1b]0;title\x07", "a^1B[31mred^1B]0;title^07"},
      {"nul\0tab\tdel\x7f"s, "nul^00tab^09del^7F"},
      {"c1 \xc2\x9b" "2J and \xc2\x85", "c1 ^9B2J and ^85"},
      {"bad \x9b and \xff", "bad ^9B and ^FF"},
      {"été 中 😀 ^ caret", "été 中 😀 ^ caret"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(PrintableText(c.in), c.want);
  }
  // PathError's text is "op path: message", with the path passed through the same escaping.
  EXPECT_EQ(PathError(ErrFile, "open", "/x/\x1b[2J", "gone").Text(), "open /x/^1B[2J: gone");
}

// VirtualRoot below expects these same constant details from Stat of "/" on Windows.
TEST(RootInfo, Details) {
  FileInfo fi = RootInfo();
  EXPECT_EQ(fi.name, "/");
  EXPECT_EQ(fi.size, 0);
  EXPECT_EQ(fi.mode, kModeDir | 0555);
  EXPECT_EQ(fi.modTime, Time{});
  EXPECT_TRUE(fi.isDir);
  EXPECT_FALSE(fi.id.has_value());
}

// Runs on the host's files. Each test gets a fresh temporary directory, and paths under it are
// built with dir / name.
class OSFilesTest : public ::testing::Test {
 protected:
  // Creates or truncates with permission 0644 and returns the first failure of open, write or
  // close. Close's own result is returned, so an error on close is not lost.
  Result<void> write(std::string_view path, std::string_view data) {
    auto f = fs->OpenFile(path, OpenFlag::WriteOnly | OpenFlag::Create | OpenFlag::Truncate, 0644);
    if (!f) return f.error();
    if (auto w = (*f)->Write(data); !w) return w.error();
    return (*f)->Close();
  }
  // Errors come back as text inside angle brackets, so a failed read shows up as a content
  // mismatch carrying the error rather than stopping the test.
  std::string read(std::string_view path) {
    auto f = fs->OpenFile(path, OpenFlag::ReadOnly, 0);
    if (!f) return "<" + f.error().Text() + ">";
    std::string out;
    char buf[3];  // small reads, so that reading on across several calls is covered
    for (;;) {
      auto n = (*f)->Read(buf, sizeof buf);
      if (!n) return "<" + n.error().Text() + ">";
      // A count of zero marks the end of the file; any other count is appended and reading goes
      // on.
      if (*n == 0) return out;
      out.append(buf, *n);
    }
  }

  // fs must be declared before dir, because members are built in declaration order and dir's
  // constructor uses *fs.
  std::unique_ptr<Files> fs = OSFiles();
  TempDir dir{*fs};
};

// The expected listing is in byte order, so "C.txt" comes before "a.txt". An entry's Type carries
// only the kind bits: kModeDir for the directory and 0 for regular files.
TEST_F(OSFilesTest, ReadDirSortedWithKinds) {
  for (std::string_view name : {"b.txt", "a.txt", "C.txt"}) ASSERT_TRUE(write(dir / name, "12345"));
  ASSERT_TRUE(fs->Mkdir(dir / "sub", 0755));
  auto entries = fs->ReadDir(dir.path());
  ASSERT_TRUE(entries) << entries.error().Text();
  struct Want {
    std::string_view name;
    bool isDir;
    FileMode type;
  };
  constexpr Want kWant[] = {
      {"C.txt", false, 0}, {"a.txt", false, 0}, {"b.txt", false, 0}, {"sub", true, kModeDir}};
  ASSERT_EQ(entries->size(), std::size(kWant));
  for (size_t i = 0; i < entries->size(); ++i) {
    const DirEntry& e = (*entries)[i];
    SCOPED_TRACE(e.Name());
    EXPECT_EQ(e.Name(), kWant[i].name);
    EXPECT_EQ(e.IsDir(), kWant[i].isDir);
    EXPECT_EQ(e.Type(), kWant[i].type);
    auto fi = e.Info();
    ASSERT_TRUE(fi) << fi.error().Text();
    EXPECT_EQ(fi->name, kWant[i].name);
    EXPECT_EQ(fi->isDir, kWant[i].isDir);
    // Only files have their size checked, against the five bytes written; a directory's size is
    // left to the host.
    if (!kWant[i].isDir) {
      EXPECT_EQ(fi->size, 5);
    }
  }
}

// The directory is listed once. Info is then asked of that same entry after a rewrite and again
// after a removal.
TEST_F(OSFilesTest, EntryDetailsAreReadWhenAsked) {
  ASSERT_TRUE(write(dir / "f", "abc"));
  auto entries = fs->ReadDir(dir.path());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  // Details asked after the file changed: a listing that reads them on request sees the
  // change (POSIX); one that had them from the directory read keeps the old ones (Windows).
  ASSERT_TRUE(write(dir / "f", "abcdef"));
  auto fi = (*entries)[0].Info();
  ASSERT_TRUE(fi);
  EXPECT_EQ(fi->size, IsWindowsHost() ? 3 : 6);
  ASSERT_TRUE(fs->Remove(dir / "f"));
  // On POSIX the removal makes this Info fail with ErrNotExist. On Windows the details kept from
  // the listing still answer.
  auto gone = (*entries)[0].Info();
  if (IsWindowsHost()) {
    EXPECT_TRUE(gone);
  } else {
    ASSERT_FALSE(gone);
    EXPECT_TRUE(gone.error().Is(ErrNotExist)) << gone.error().Text();
  }
}

// Each case runs its operation while the array is built, in the order written, so "file" and
// "full" exist for all of them.
TEST_F(OSFilesTest, ErrorKinds) {
  ASSERT_TRUE(write(dir / "file", "x"));
  ASSERT_TRUE(fs->Mkdir(dir / "full", 0755));
  ASSERT_TRUE(write(dir / "full/inner", "x"));
  struct Case {
    std::string_view what;
    Result<void> got;
    const ErrorKind& want;
  };
  // Keeps only the error of a Result of any value type, so every result fits the Result<void>
  // field.
  auto status = [](auto r) -> Result<void> {
    if (!r) return r.error();
    return {};
  };
  // Mkdir fails with ErrExist whether the name holds a file or a directory. ReadDir of a file
  // gives ErrNotDir. Removing a non-empty directory is checked only against the general ErrFile.
  const Case kCases[] = {
      {"stat missing", status(fs->Stat(dir / "missing")), ErrNotExist},
      {"lstat missing", status(fs->Lstat(dir / "missing")), ErrNotExist},
      {"open missing", status(fs->OpenFile(dir / "missing", OpenFlag::ReadOnly, 0)), ErrNotExist},
      {"readdir missing", status(fs->ReadDir(dir / "missing")), ErrNotExist},
      {"remove missing", fs->Remove(dir / "missing"), ErrNotExist},
      {"rename missing", fs->Rename(dir / "missing", dir / "other"), ErrNotExist},
      {"mkdir existing", fs->Mkdir(dir / "file", 0755), ErrExist},
      {"mkdir existing dir", fs->Mkdir(dir / "full", 0755), ErrExist},
      {"exclusive create",
       status(fs->OpenFile(dir / "file", OpenFlag::WriteOnly | OpenFlag::Create | OpenFlag::Exclusive, 0644)),
       ErrExist},
      {"readdir of a file", status(fs->ReadDir(dir / "file")), ErrNotDir},
      {"remove full directory", fs->Remove(dir / "full"), ErrFile},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.got);
    EXPECT_TRUE(c.got.error().Is(c.want)) << c.got.error().Text();
  }
  // The text names the operation and the host path, then gives the host's words.
  auto missing = fs->Stat(dir / "missing");
  // HostPath gives the form the host prints (backslashes on Windows), so the expected prefix
  // matches on either platform.
  std::string prefix = "stat " + HostPath(dir / "missing") + ": ";
  EXPECT_TRUE(missing.error().Text().starts_with(prefix)) << missing.error().Text();
  // The text must run on past the prefix, so the host's own words are not empty.
  EXPECT_GT(missing.error().Text().size(), prefix.size());
}

// Append writes at the end. ReadWrite without Truncate writes from offset 0 over the first byte,
// turning "hello world" into "Jello world".
TEST_F(OSFilesTest, OpenFlags) {
  ASSERT_TRUE(write(dir / "f", "hello"));
  {
    auto f = fs->OpenFile(dir / "f", OpenFlag::WriteOnly | OpenFlag::Append, 0);
    ASSERT_TRUE(f);
    auto n = (*f)->Write(" world");
    ASSERT_TRUE(n);
    // Write reports how many bytes it wrote: all six of " world".
    EXPECT_EQ(*n, 6u);
  }  // closed by the destructor
  EXPECT_EQ(read(dir / "f"), "hello world");
  {
    auto f = fs->OpenFile(dir / "f", OpenFlag::ReadWrite, 0);
    ASSERT_TRUE(f);
    ASSERT_TRUE((*f)->Write("J"));
    ASSERT_TRUE((*f)->Close());
    // Close succeeds once; a second Close reports failure.
    EXPECT_FALSE((*f)->Close());
  }
  EXPECT_EQ(read(dir / "f"), "Jello world");
  // The helper opens with Truncate, so the 11-byte file shrinks to 2.
  ASSERT_TRUE(write(dir / "f", "ab"));
  EXPECT_EQ(read(dir / "f"), "ab");
  auto fi = fs->Stat(dir / "f");
  ASSERT_TRUE(fi);
  EXPECT_EQ(fi->size, 2);
  EXPECT_EQ(fi->name, "f");
  EXPECT_FALSE(fi->isDir);
  EXPECT_EQ(fi->mode & kModeType, 0u);
  auto ro = fs->OpenFile(dir / "f", OpenFlag::ReadOnly, 0);
  ASSERT_TRUE(ro);
  // A file opened ReadOnly refuses writes.
  EXPECT_FALSE((*ro)->Write("x"));
}

TEST_F(OSFilesTest, TruncateCutsAFileBack) {
  ASSERT_TRUE(write(dir / "file", "0123456789"));
  // Cuts ten bytes back to four. Truncate on a missing path reports ErrNotExist.
  ASSERT_TRUE(fs->Truncate(dir / "file", 4));
  EXPECT_EQ(fs->Stat(dir / "file")->size, 4);
  EXPECT_TRUE(fs->Truncate(dir / "missing", 0).error().Is(ErrNotExist));
}

TEST_F(OSFilesTest, ChtimesAndChmod) {
  ASSERT_TRUE(write(dir / "f", "x"));
  Time when = Time(std::chrono::seconds(981173106));  // 2001-02-03 04:05:06 UTC
  ASSERT_TRUE(fs->Chtimes(dir / "f", when, when));
  auto fi = fs->Stat(dir / "f");
  ASSERT_TRUE(fi);
  EXPECT_EQ(fi->modTime, when);
  // The first time argument is the access time. Changing only it, with the modification time given
  // as nullopt, leaves the modification time at when.
  ASSERT_TRUE(fs->Chtimes(dir / "f", when + std::chrono::hours(1), std::nullopt));
  fi = fs->Stat(dir / "f");
  ASSERT_TRUE(fi);
  EXPECT_EQ(fi->modTime, when);

  // Chmod belongs to a separate capability reached by dynamic_cast, which the host files are
  // expected to offer.
  auto* c = dynamic_cast<Chmoder*>(fs.get());
  ASSERT_NE(c, nullptr);
  struct Case {
    FileMode set, posix, windows;
  };
  // On Windows only the read-only state is kept, so 0444 reads back as set while 0640 and 0600
  // read back as 0666.
  constexpr Case kCases[] = {{0444, 0444, 0444}, {0640, 0640, 0666}, {0600, 0600, 0666}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.set);
    ASSERT_TRUE(c->Chmod(dir / "f", k.set));
    fi = fs->Stat(dir / "f");
    ASSERT_TRUE(fi);
    EXPECT_EQ(fi->mode & kModePerm, IsWindowsHost() ? k.windows : k.posix);
  }
  auto d = fs->Stat(dir.path());
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->isDir);
  EXPECT_EQ(d->mode & kModeType, kModeDir);
  if (IsWindowsHost()) {
    // On Windows a directory reports full permission 0777.
    EXPECT_EQ(d->mode & kModePerm, 0777u);
  }
  EXPECT_TRUE(c->Chmod(dir / "missing", 0644).error().Is(ErrNotExist));
}

TEST_F(OSFilesTest, RenameAndRemove) {
  ASSERT_TRUE(write(dir / "a", "first"));
  ASSERT_TRUE(write(dir / "b", "second"));
  // Rename replaces an existing target: "b" now holds "first" and "a" is gone.
  ASSERT_TRUE(fs->Rename(dir / "a", dir / "b"));
  EXPECT_TRUE(fs->Stat(dir / "a").error().Is(ErrNotExist));
  EXPECT_EQ(read(dir / "b"), "first");
  ASSERT_TRUE(fs->Mkdir(dir / "d", 0755));
  // A rename can also move a file into a subdirectory.
  ASSERT_TRUE(fs->Rename(dir / "b", dir / "d/b"));
  EXPECT_EQ(read(dir / "d/b"), "first");
  ASSERT_TRUE(fs->Remove(dir / "d/b"));
  // The directory is removed only after its one file, since removing a non-empty directory fails.
  ASSERT_TRUE(fs->Remove(dir / "d"));
  EXPECT_TRUE(fs->Stat(dir / "d").error().Is(ErrNotExist));
}

TEST_F(OSFilesTest, SymbolicLinks) {
  ASSERT_TRUE(write(dir / "target.txt", "1234567"));
  // Symlink and Readlink belong to the Linker capability, reached by dynamic_cast.
  auto* l = dynamic_cast<Linker*>(fs.get());
  ASSERT_NE(l, nullptr);
  // The target is stored as given, in the host's form.
  auto made = l->Symlink("target.txt", dir / "ln");
  // Some Windows hosts refuse to make symbolic links, so there the test is skipped instead of
  // failed.
  if (!made && IsWindowsHost()) {
    GTEST_SKIP() << "this Windows host makes no symbolic links: " << made.error().Text();
  }
  ASSERT_TRUE(made) << made.error().Text();
  auto target = l->Readlink(dir / "ln");
  ASSERT_TRUE(target) << target.error().Text();
  EXPECT_EQ(*target, "target.txt");
  // Lstat describes the link itself, not its target.
  auto link = fs->Lstat(dir / "ln");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->mode & kModeType, kModeSymlink);
  EXPECT_EQ(link->name, "ln");
  // Stat follows the link, and the relative target is found beside the link: seven bytes and no
  // type bits.
  auto followed = fs->Stat(dir / "ln");
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->mode & kModeType, 0u);
  EXPECT_EQ(followed->size, 7);
  auto entries = fs->ReadDir(dir.path());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  // Listing does not follow links. "ln" sorts before "target.txt", and its Type is kModeSymlink.
  EXPECT_EQ((*entries)[0].Name(), "ln");
  EXPECT_EQ((*entries)[0].Type(), kModeSymlink);
  // Making a link over an existing name fails with ErrExist, and Readlink of a regular file fails.
  EXPECT_TRUE(l->Symlink("x", dir / "ln").error().Is(ErrExist));
  EXPECT_FALSE(l->Readlink(dir / "target.txt"));
  // Removing the link leaves its target in place.
  ASSERT_TRUE(fs->Remove(dir / "ln"));
  EXPECT_TRUE(fs->Stat(dir / "target.txt"));
}

TEST_F(OSFilesTest, SameFileBySpelling) {
  ASSERT_TRUE(write(dir / "Data.txt", "x"));
  // With ShellPath as the hook, SameFile takes host paths, so the separator is chosen per
  // platform.
  Fsys fsys(*fs, ShellPath);
  std::string hostDir = HostPath(dir.path());
  std::string sep = IsWindowsHost() ? "\\" : "/";
  EXPECT_TRUE(fsys.SameFile(hostDir + sep + "Data.txt", hostDir + sep + "." + sep + "Data.txt"));
  // Names differing in case are one file on Windows and two (the second missing) elsewhere.
  EXPECT_EQ(fsys.SameFile(hostDir + sep + "Data.txt", hostDir + sep + "DATA.TXT"), IsWindowsHost());
  // A missing file never counts as the same as an existing one.
  EXPECT_FALSE(fsys.SameFile(hostDir + sep + "Data.txt", hostDir + sep + "missing"));
}

// On Windows "/" is a virtual root whose entries are the drives. Elsewhere it is the real root
// directory and has an id.
TEST(VirtualRoot, ListsDrives) {
  auto fs = OSFiles();
  if (!IsWindowsHost()) {
    // Elsewhere "/" is the real root directory.
    auto fi = fs->Stat("/./");
    ASSERT_TRUE(fi);
    EXPECT_TRUE(fi->isDir);
    EXPECT_TRUE(fi->id.has_value());
    return;
  }
  // The root is found through each spelling that cleans to "/".
  for (std::string_view root : {"/", "//", "/./"}) {
    SCOPED_TRACE(root);
    auto fi = fs->Stat(root);
    ASSERT_TRUE(fi);
    EXPECT_EQ(fi->name, "/");
    EXPECT_EQ(fi->mode, kModeDir | 0555);
    EXPECT_FALSE(fi->id.has_value());
    EXPECT_TRUE(fs->Lstat(root));
  }
  auto entries = fs->ReadDir("/");
  ASSERT_TRUE(entries) << entries.error().Text();
  std::vector<std::string> names;
  for (const DirEntry& e : *entries) {
    names.push_back(e.Name());
    // Every drive entry is a directory, both in the entry's own kind and in its Info.
    EXPECT_TRUE(e.IsDir());
    EXPECT_EQ(e.Type(), kModeDir);
    auto fi = e.Info();
    ASSERT_TRUE(fi);
    EXPECT_TRUE(fi->isDir);
  }
  // Drive names come back sorted, and the listing must include "c" and "z".
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "c"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "z"), names.end());
}

}  // namespace
}  // namespace duzevavad::hollin

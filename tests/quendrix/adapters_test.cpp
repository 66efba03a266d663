// The menu editor's host adapters: file names, safe replacement of files (full disk,
// permissions, links, read-only files), listings and the settings file.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "duzevavad/hollin/testing/fake_files.h"
#include "duzevavad/hollin/testing/flaky_files.h"
#include "quendrix/host/adapters.h"

namespace quendrix::host {
namespace {

namespace hollin = duzevavad::hollin;
using hollin::testing::FakeFiles;
using hollin::testing::FlakyFiles;

// Relative names are joined to dir, and ".", ".." and doubled slashes are collapsed. With the path
// and name hooks set, Abs sends the name through path and then name, and SlashNames turns false.
// Drives stays empty until driveList is set.
TEST(EditFiles, NamesAreJoinedToTheDirectoryOrConverted) {
  FakeFiles fake;
  EditFiles f(fake);
  f.dir = "/home/ann";
  struct Case {
    const char* name;
    const char* abs;
  };
  for (const Case& c : {Case{"a.txt", "/home/ann/a.txt"}, Case{"../b/./c.txt", "/home/b/c.txt"},
                        Case{"/x//y/../z", "/x/z"}}) {
    EXPECT_EQ(*f.Abs(c.name), c.abs);
  }
  EXPECT_TRUE(f.SlashNames());
  f.path = [](std::string_view n) -> duzevavad::Result<std::string> { return "/store/" + std::string(n); };
  f.name = [](std::string_view p) { return "shown:" + std::string(p); };
  EXPECT_EQ(*f.Abs("q"), "shown:/store/q");
  EXPECT_FALSE(f.SlashNames());
  EXPECT_TRUE(f.Drives().empty());
  f.driveList = [] { return std::vector<std::string>{"C:", "D:"}; };
  EXPECT_EQ(f.Drives(), (std::vector<std::string>{"C:", "D:"}));
}

TEST(EditFiles, ReadsAndListsWithTheEditorsErrorKinds) {
  FakeFiles fake;
  fake.AddFile("/d/a.txt", "text");
  fake.AddDir("/d/sub");
  ASSERT_TRUE(fake.Symlink("/d/sub", "/d/link"));
  EditFiles f(fake);
  f.dir = "/d";
  EXPECT_EQ(*f.ReadFile("a.txt"), "text");
  auto missing = f.ReadFile("none.txt");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().Is(ErrFileNotFound));
  // Read a piece at a time, the same bytes and the same error.
  std::string pieces;
  auto take = [&](std::string_view piece) -> duzevavad::Result<void> {
    pieces += piece;
    return {};
  };
  ASSERT_TRUE(f.ReadPieces("a.txt", take));
  EXPECT_EQ(pieces, "text");
  auto missingPieces = f.ReadPieces("none.txt", take);
  ASSERT_FALSE(missingPieces);
  EXPECT_TRUE(missingPieces.error().Is(ErrFileNotFound));
  duzevavad::Result<void> err;
  // ReadDir reports failure through err, not through its return value, so err must be checked
  // after each call. A link to a directory is listed as a directory.
  auto entries = f.ReadDir("/d", err);
  ASSERT_TRUE(err);
  ASSERT_EQ(entries.size(), 3u);
  for (const auto& e : entries) EXPECT_EQ(e.dir, e.name != "a.txt") << e.name;  // the link leads to a directory
  f.ReadDir("/nowhere", err);
  ASSERT_FALSE(err);
  EXPECT_TRUE(err.error().Is(ErrFileNotFound));
}

// With only 5 bytes of room, the write fails with the disk-full text and the old contents stay
// whole. The listing shows that no temporary file is left beside the original.
TEST(EditFiles, AFullDiskLeavesTheOldFileWholeAndNoTemporaryFile) {
  FakeFiles fake;
  fake.AddFile("/d/f.txt", "old contents\n", 0640);
  FlakyFiles flaky(fake);
  flaky.writeRoom = 5;
  EditFiles f(flaky);
  auto w = f.WriteFile("/d/f.txt", "new contents that do not fit\n");
  ASSERT_FALSE(w);
  EXPECT_NE(w.error().Text().find("no space left on device"), std::string::npos);
  EXPECT_EQ(fake.Content("/d/f.txt"), "old contents\n");
  duzevavad::Result<void> err;
  // The listing goes through the plain fake, not the flaky one, so the disk limit cannot affect
  // it.
  EditFiles lister(fake);
  auto entries = lister.ReadDir("/d", err);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "f.txt");

  // Once the limit is lifted, the replacement succeeds and keeps the file's 0640 mode.
  flaky.writeRoom.reset();
  ASSERT_TRUE(f.WriteFile("/d/f.txt", "new\n"));
  EXPECT_EQ(fake.Content("/d/f.txt"), "new\n");
  EXPECT_EQ(fake.Stat("/d/f.txt")->mode & hollin::kModePerm, 0640u);
  EXPECT_EQ(lister.ReadDir("/d", err).size(), 1u);
}

// Writing through two links replaces the final target's contents, and both links stay links. The
// relative link "../t/real.txt" is resolved from the directory that holds the link, and the target
// keeps its 0600 mode.
TEST(EditFiles, ALinkStaysALinkAndItsTargetIsReplaced) {
  FakeFiles fake;
  fake.AddFile("/t/real.txt", "old\n", 0600);
  fake.AddDir("/d");
  ASSERT_TRUE(fake.Symlink("../t/real.txt", "/d/link.txt"));
  ASSERT_TRUE(fake.Symlink("/d/link.txt", "/d/chain.txt"));
  FlakyFiles flaky(fake);
  EditFiles f(flaky);
  ASSERT_TRUE(f.WriteFile("/d/chain.txt", "new\n"));
  EXPECT_EQ(fake.Content("/t/real.txt"), "new\n");
  EXPECT_NE(fake.Lstat("/d/link.txt")->mode & hollin::kModeSymlink, 0u);
  EXPECT_NE(fake.Lstat("/d/chain.txt")->mode & hollin::kModeSymlink, 0u);
  EXPECT_EQ(fake.Stat("/t/real.txt")->mode & hollin::kModePerm, 0600u);
  // A full disk leaves the target whole.
  flaky.writeRoom = 1;
  ASSERT_FALSE(f.WriteFile("/d/link.txt", "newer\n"));
  EXPECT_EQ(fake.Content("/t/real.txt"), "new\n");
}

// With the write hook set, WriteFile gives it the absolute path and a fill function and leaves the
// file system alone. The hook's permission error becomes ErrAccessDenied.
TEST(EditFiles, AHostsOwnWriterReplacesFiles) {
  FakeFiles fake;
  fake.AddFile("/d/f.txt", "old\n");
  EditFiles f(fake);
  f.dir = "/d";
  std::string got;
  f.write = [&](const std::string& path, const duzevavad::WriterFill& fill) -> duzevavad::Result<void> {
    duzevavad::StringWriter bytes;
    // fill must be run to get the bytes, and its failure is returned unchanged.
    if (auto filled = fill(bytes); !filled) return filled;
    got = path + ":" + bytes.Text();
    if (bytes.Text() == "fail") return hollin::PathError(hollin::ErrPermission, "open", path, "permission denied");
    return {};
  };
  ASSERT_TRUE(f.WriteFile("f.txt", "new"));
  EXPECT_EQ(got, "/d/f.txt:new");
  EXPECT_EQ(fake.Content("/d/f.txt"), "old\n");  // only the writer wrote
  auto w = f.WriteFile("f.txt", "fail");
  ASSERT_FALSE(w);
  EXPECT_TRUE(w.error().Is(ErrAccessDenied));
}

TEST(EditFiles, AnUnwritableFileIsRefused) {
  FakeFiles fake;
  fake.AddFile("/d/f.txt", "old\n");
  fake.Fail("open", "/d/f.txt", hollin::PathError(hollin::ErrPermission, "open", "/d/f.txt", "permission denied"));
  EditFiles f(fake);
  auto w = f.WriteFile("/d/f.txt", "new\n");
  ASSERT_FALSE(w);
  EXPECT_TRUE(w.error().Is(ErrAccessDenied));
}

#ifndef _WIN32
// On the real file system: permission bits exactly kept past the process's mask, a stale
// temporary file from a run that died is no obstacle, and a new file follows the mask.
TEST(EditFiles, OnDiskPermissionBitsAreKept) {
  // The directory name holds the process id, so runs at the same time do not share files.
  auto dir = std::filesystem::temp_directory_path() / ("quendrix_adapters_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string d = dir.string();
  std::ofstream(d + "/f.txt") << "old\n";
  // 0757 holds the group and other write bits that a 022 mask would clear (0757 & ~022 is 0755),
  // so getting 0757 back shows the bits were set after any mask.
  ASSERT_EQ(chmod((d + "/f.txt").c_str(), 0757), 0);
  // A leftover file in the temporary name that the writer uses; the write must succeed anyway and
  // leave no such file behind.
  std::ofstream(d + "/.f.txt.quendrix-new") << "stale";
  auto os = hollin::OSFiles();
  EditFiles f(*os);
  ASSERT_TRUE(f.WriteFile(d + "/f.txt", "new\n"));
  struct stat st {};
  ASSERT_EQ(stat((d + "/f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0757u);
  EXPECT_EQ(*f.ReadFile(d + "/f.txt"), "new\n");
  EXPECT_FALSE(std::filesystem::exists(d + "/.f.txt.quendrix-new"));
  // A new file follows the mask: 0666 with 022 cleared gives 0644. The old mask is restored
  // straight after.
  mode_t mask = umask(022);
  ASSERT_TRUE(f.WriteFile(d + "/g.txt", ""));
  umask(mask);
  ASSERT_EQ(stat((d + "/g.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(st.st_size, 0);
  std::filesystem::remove_all(dir);
}
#endif

TEST(EditConfig, TheSettingsFileAndItsDirectory) {
  // The env helper returns "" for unset variables, so unset and empty look the same to
  // EditConfigName.
  auto env = [](std::map<std::string, std::string> vars) {
    return [vars](std::string_view name) {
      auto it = vars.find(std::string(name));
      return it == vars.end() ? std::string() : it->second;
    };
  };
  // XDG_CONFIG_HOME, with its trailing slash dropped, takes priority over HOME. With neither set,
  // the name is empty.
  EXPECT_EQ(EditConfigName(env({{"HOME", "/home/ann"}})), "/home/ann/.config/quendrix/quendrix.ini");
  EXPECT_EQ(EditConfigName(env({{"HOME", "/c/Users/ann"}})), "/c/Users/ann/.config/quendrix/quendrix.ini");
  EXPECT_EQ(EditConfigName(env({{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg/"}})), "/cfg/quendrix/quendrix.ini");
  EXPECT_EQ(EditConfigName(env({})), "");

  FakeFiles fake;
  fake.AddDir("/home/ann");
  EditConfig c(fake, "/home/ann/.config/quendrix/quendrix.ini");
  auto none = c.Load();
  ASSERT_FALSE(none);
  EXPECT_TRUE(none.error().Is(ErrFileNotFound));
  // Save creates the missing directories with mode 0700 and the file with 0600.
  ASSERT_TRUE(c.Save("keys=wordstar\n"));
  EXPECT_EQ(*c.Load(), "keys=wordstar\n");
  EXPECT_EQ(fake.Stat("/home/ann/.config/quendrix")->mode & hollin::kModePerm, 0700u);
  EXPECT_EQ(fake.Stat("/home/ann/.config")->mode & hollin::kModePerm, 0700u);
  EXPECT_EQ(fake.Stat("/home/ann/.config/quendrix/quendrix.ini")->mode & hollin::kModePerm, 0600u);
  ASSERT_TRUE(c.Save("keys=modern\n"));  // the directory exists now
  EXPECT_EQ(*c.Load(), "keys=modern\n");
  // A file where the directory should be.
  fake.AddFile("/home/bob/.config", "");
  EditConfig bad(fake, "/home/bob/.config/quendrix/quendrix.ini");
  EXPECT_FALSE(bad.Save("x"));
}

TEST(RunEdit, WithoutAScreenNothingHappens) {
  Host none;
  // A Host with no screen fails with ErrNoTerminal before any editing starts.
  auto r = RunEdit(none, nullptr, nullptr, {}, "x");
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().Is(ErrNoTerminal));
}

}  // namespace
}  // namespace quendrix::host

// CREATE, DELETE and PURGE over an in-memory file system that can be told to fail:
// refused writes, a disk that fills up, removals that fail, confirmation prompts, and
// PURGE over versioned files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "duzevavad/hollin/testing/flaky_files.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;
using hollin::PathError;

// Each test builds its own fixture, so no file, output or status carries over between tests. The
// shell gets disk, not files, as its file system. Tests set up and inspect files directly, so a
// refused write seen through disk never hides what really landed. sh is declared last because the
// shell refers to out, err, in and disk.
struct Fixture {
  testing::FakePlatform world;
  hollin::testing::FakeFiles& files = world.files;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in;
  hollin::testing::FlakyFiles disk{world.files};
  std::unique_ptr<Shell> sh;

  // A shell whose terminal gives the lines typed; with room, a disk that fills up.
  explicit Fixture(std::vector<std::string> typed = {}, std::optional<size_t> room = std::nullopt)
      : in(std::move(typed)) {
    // writeRoom must be set before the shell is built, because the shell takes disk as it stands.
    // With nullopt every write fits; with 5, a write past five bytes fails as a full disk.
    disk.writeRoom = room;
    sh = std::make_unique<Shell>(out, err, in, Platform{world.host, world.system, disk, world.procs, false});
  }
  // Output is cleared before each command, so every check sees only the last command's text. The
  // status is not reset, which lets later checks see whether a command changed it.
  void run(std::string_view line) {
    out.Clear();
    err.Clear();
    sh->Command(line);
  }
  // Asks the underlying files through Lstat, so an entry counts as present whatever it is. The
  // flaky wrapper is never consulted.
  bool exists(std::string_view path) { return files.Lstat(path).has_value(); }
};

// The trailing slash lets at() join a name straight on.
constexpr std::string_view kWork = "/home/bob/work/";

std::string at(std::string_view name) { return std::string(kWork) + std::string(name); }

// NOTES.TXT reaches the existing Notes.txt, and the message keeps the stored spelling. The empty
// line and the leading spaces come through unchanged. Four prompts for three typed lines: the
// reader is asked once more after the last line.
TEST(Create, DataLinesReplaceTheFileOnlyOnceTheyAreRead) {
  Fixture f({"first", "", "  third"});
  f.files.AddFile(at("Notes.txt"), "old contents that are longer\n");
  f.run("CREATE/LOG NOTES.TXT");
  EXPECT_EQ(f.files.Content(at("Notes.txt")), "first\n\n  third\n");
  EXPECT_EQ(f.out.Text(), "%CREATE-I-CREATED, ROOT:[home.bob.work]Notes.txt;1 created\n");
  EXPECT_EQ(f.sh->status, 1u);
  EXPECT_EQ(f.in.prompts, (std::vector<std::string>{"", "", "", ""}));
}

TEST(Create, RefusedFileKeepsItsContents) {
  Fixture f({"new"});
  f.files.AddFile(at("ro.txt"), "keep\n", 0444);
  // Only open of this one path fails; the shell's message names the path as typed, RO.TXT, with no
  // version.
  f.files.Fail("open", at("ro.txt"), PathError(hollin::ErrPermission, "open", at("ro.txt"), "permission denied"));
  f.run("CREATE RO.TXT");
  EXPECT_EQ(f.err.Text(),
            "%CREATE-E-OPENOUT, error opening ROOT:[home.bob.work]RO.TXT; as output\n"
            "-RMS-E-PRV, open /home/bob/work/ro.txt: permission denied\n");
  EXPECT_EQ(f.sh->status, 0x1001C04Au);
  // The refused open left the old text untouched.
  EXPECT_EQ(f.files.Content(at("ro.txt")), "keep\n");
}

TEST(Create, FullDiskRemovesANewFileAndReports) {
  // Five bytes of room against a 24-character line, so the very first write fails.
  Fixture f({"a line that does not fit"}, 5);
  f.run("CREATE NEW.TXT;");
  EXPECT_EQ(f.err.Text(),
            "%CREATE-E-WRITEERR, error writing ROOT:[home.bob.work]NEW.TXT;1\n"
            "-RMS-E-PRV, write /home/bob/work/NEW.TXT: no space left on device\n");
  EXPECT_EQ(f.sh->status, 0x1001C04Au);
  // The file CREATE made itself is gone after the write error, not left half written.
  EXPECT_FALSE(f.exists(at("NEW.TXT")));
}

TEST(Create, FullDiskLeavesAnExistingFileInPlace) {
  Fixture f({"a line that does not fit"}, 5);
  f.files.AddFile(at("old.txt"), "old\n");
  f.run("CREATE OLD.TXT");
  EXPECT_EQ(f.sh->status, 0x1001C04Au);
  EXPECT_EQ(f.files.Content(at("old.txt")), "old\n");  // whole: the new text went beside it
  auto left = f.files.ReadDir("/home/bob/work");
  ASSERT_TRUE(left);
  // One entry means the partial new text placed beside old.txt was removed as well, not only that
  // old.txt survived.
  EXPECT_EQ(left->size(), 1u);
}

TEST(Create, DirectoryFailures) {
  Fixture f;
  // Creating [.NEW.SUB] needs NEW first, so failing mkdir of NEW stops that specification.
  // [.OTHER] still goes ahead.
  f.files.Fail("mkdir", at("NEW"), PathError(hollin::ErrPermission, "mkdir", at("NEW"), "permission denied"));
  f.run("CREATE/DIRECTORY/LOG [.NEW.SUB],[.OTHER]");
  EXPECT_EQ(f.err.Text(),
            "%CREATE-E-DIRNOTCRE, ROOT:[home.bob.work.NEW.SUB] directory file not created\n"
            "-RMS-E-PRV, mkdir /home/bob/work/NEW: permission denied\n");
  EXPECT_EQ(f.out.Text(), "%CREATE-I-CREATED, ROOT:[home.bob.work.OTHER] created\n");
  EXPECT_FALSE(f.exists(at("NEW")));
  EXPECT_TRUE(f.files.Stat(at("OTHER"))->isDir);
  // The status is success even though the first directory was not created.
  EXPECT_EQ(f.sh->status, 1u);
}

TEST(Delete, FailuresGoOnWithTheNextEntry) {
  Fixture f;
  f.files.AddFile(at("a.txt"), "a");
  f.files.AddFile(at("b.txt"), "b");
  f.files.AddFile(at("c.txt"), "c");
  // Only removing b.txt fails; a.txt before it and c.txt after it must still go.
  f.files.Fail("remove", at("b.txt"), PathError(hollin::ErrPermission, "remove", at("b.txt"), "permission denied"));
  f.run("DELETE/LOG *.TXT;*");
  EXPECT_EQ(f.err.Text(),
            "%DELETE-W-FILNOTDEL, error deleting ROOT:[home.bob.work]b.txt;1\n"
            "-RMS-E-PRV, insufficient privilege or file protection violation\n");
  // Each one-byte file is reported as 8KB, and the total adds those figures: 2 × 8KB = 16KB.
  EXPECT_EQ(f.out.Text(),
            "%DELETE-I-FILDEL, ROOT:[home.bob.work]a.txt;1 deleted (8KB)\n"
            "%DELETE-I-FILDEL, ROOT:[home.bob.work]c.txt;1 deleted (8KB)\n"
            "%DELETE-I-TOTAL, 2 files deleted (16KB)\n");
  EXPECT_FALSE(f.exists(at("a.txt")));
  EXPECT_TRUE(f.exists(at("b.txt")));
  EXPECT_FALSE(f.exists(at("c.txt")));
  // The failure is the command's status, though files were deleted after it.
  EXPECT_EQ(f.sh->status, 0x109311F0u);
  // b.txt is still refused, so the same failure status comes back from a one-file command.
  f.run("DELETE B.TXT;");
  EXPECT_EQ(f.sh->status, 0x109311F0u);
}

// Every specification is searched before anything is deleted; then a tree is deleted a
// directory at a time in the order of its listing, a directory deleted before its turn
// (e, empty) holding nothing more, one that is not empty (d) failing before its files go.
TEST(Delete, SearchedFirstThenDeletedDirectoryByDirectory) {
  Fixture f;
  f.files.AddFile(at("x.txt"), "x");
  f.files.AddFile(at("d/y.txt"), "y");
  f.files.AddDir(at("e"));
  f.run("DELETE/LOG [...]*.*;*,NOPE.TXT;*");
  EXPECT_EQ(f.err.Text(),
            "%DELETE-W-SEARCHFAIL, error searching for ROOT:[home.bob.work]NOPE.TXT;*\n"
            "-RMS-E-FNF, file not found\n"
            "%DELETE-W-FILNOTDEL, error deleting ROOT:[home.bob.work]d.DIR;1\n"
            "-RMS-E-MKD, ACP could not mark file for deletion\n"
            "-SYSTEM-F-DIRNOTEMPTY, directory file is not empty\n");
  EXPECT_EQ(f.out.Text(),
            "%DELETE-I-FILDEL, ROOT:[home.bob.work]e.DIR;1 deleted (8KB)\n"
            "%DELETE-I-FILDEL, ROOT:[home.bob.work]x.txt;1 deleted (8KB)\n"
            "%DELETE-I-FILDEL, ROOT:[home.bob.work.d]y.txt;1 deleted (8KB)\n"
            "%DELETE-I-TOTAL, 3 files deleted (24KB)\n");
  EXPECT_TRUE(f.exists(at("d")));
  EXPECT_FALSE(f.exists(at("d/y.txt")));
  EXPECT_FALSE(f.exists(at("e")));
}

TEST(Delete, DelverDeletesNothing) {
  // Each line has at least one specification without a version: the whole name, the bare B after a
  // comma, or B.TXT as a second parameter. In every case a.txt;1 is spared as well.
  const std::string_view lines[] = {"DELETE A.TXT", "DELETE A.TXT;1,B", "DELETE A.TXT;1 B.TXT"};
  for (std::string_view line : lines) {
    SCOPED_TRACE(line);
    Fixture f;
    f.files.AddFile(at("a.txt"), "a");
    f.files.AddFile(at("b.txt"), "b");
    f.run(line);
    EXPECT_EQ(f.err.Text(), "%DELETE-E-DELVER, explicit version number or wild card required\n");
    EXPECT_EQ(f.sh->status, 0x10938242u);
    EXPECT_TRUE(f.exists(at("a.txt")));
    EXPECT_TRUE(f.exists(at("b.txt")));
  }
}

// A specification without a name (often a symbol that substituted to nothing) never
// stands for every name: it is refused and nothing is deleted, also the procedure that runs.
TEST(Delete, WithoutANameDeletesNothing) {
  struct Case {
    std::string_view line, err;
  };
  constexpr Case kCases[] = {
      {"DELETE ;*",
       "%DELETE-E-NONAME, no file name in ROOT:[home.bob.work].;*\n"
       "-DELETE-I-NOTDEL, nothing deleted: give a name, or * for every name\n"},
      {"DELETE [];*",
       "%DELETE-E-NONAME, no file name in ROOT:[home.bob.work].;*\n"
       "-DELETE-I-NOTDEL, nothing deleted: give a name, or * for every name\n"},
      {"DELETE [...];",
       "%DELETE-E-NONAME, no file name in ROOT:[home.bob.work].;\n"
       "-DELETE-I-NOTDEL, nothing deleted: give a name, or * for every name\n"},
      {"DELETE SYS$LOGIN:;*",
       "%DELETE-E-NONAME, no file name in ROOT:[home.bob].;*\n"
       "-DELETE-I-NOTDEL, nothing deleted: give a name, or * for every name\n"},
      {"DELETE A.TXT;1,.*;*",
       "%DELETE-E-NONAME, no file name in ROOT:[home.bob.work].*;*\n"
       "-DELETE-I-NOTDEL, nothing deleted: give a name, or * for every name\n"},
      {"DELETE .;*",
       "%DELETE-E-NONAME, no file name in ROOT:[home.bob.work].;*\n"
       "-DELETE-I-NOTDEL, nothing deleted: give a name, or * for every name\n"},
      // A type without a name names the file whose whole name it is, and no other.
      {"DELETE .TMP;*",
       "%DELETE-W-SEARCHFAIL, error searching for ROOT:[home.bob.work].TMP;*\n"
       "-RMS-E-FNF, file not found\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    f.files.AddFile(at("a.txt"), "a");
    f.files.AddFile(at("b.tmp"), "b");
    f.files.AddFile(at("sub/c.tmp"), "c");
    // login.com sits in SYS$LOGIN, the directory one case reaches with a device and no name.
    f.files.AddFile("/home/bob/login.com", "$ EXIT\n");
    f.run(c.line);
    EXPECT_EQ(f.err.Text(), c.err);
    // Only the low bit is checked, since the cases end in both errors and a warning.
    EXPECT_FALSE(f.sh->status & 1);
    // sub/c.tmp checks that [...] with no name did not reach into subdirectories either.
    for (std::string_view name : {"a.txt", "b.tmp", "sub/c.tmp"}) EXPECT_TRUE(f.exists(at(name))) << name;
    EXPECT_TRUE(f.exists("/home/bob/login.com"));
  }
}

TEST(Delete, ANameShownWithoutANameIsTypedBack) {
  Fixture f;
  f.files.AddFile(at(".profile"), "p");
  f.files.AddFile(at("x.profile"), "x");
  // .profile;1 names the file whose whole name is .profile, so x.profile, which ends the same way,
  // stays.
  f.run("DELETE .profile;1");
  EXPECT_EQ(f.err.Text(), "");
  EXPECT_FALSE(f.exists(at(".profile")));
  EXPECT_TRUE(f.exists(at("x.profile")));
}

TEST(Delete, AnEscapedWildcardIsOnlyItself) {
  Fixture f;
  f.files.AddFile(at("per%cent.txt"), "p");
  f.files.AddFile(at("perXcent.txt"), "x");
  f.files.AddFile(at("st*r.txt"), "s");
  f.files.AddFile(at("stXYr.txt"), "y");
  // ^ makes the % and * that follow plain characters. Here they are not wildcards, so perXcent.txt
  // and stXYr.txt do not match.
  f.run("DELETE per^%cent.txt;1,st^*r.txt;1");
  EXPECT_EQ(f.err.Text(), "");
  EXPECT_FALSE(f.exists(at("per%cent.txt")));
  EXPECT_TRUE(f.exists(at("perXcent.txt")));
  EXPECT_FALSE(f.exists(at("st*r.txt")));
  EXPECT_TRUE(f.exists(at("stXYr.txt")));
}

TEST(Delete, ConfirmAsksForEachEntry) {
  // Trace of the answers: "" takes the default N and keeps a.txt. "maybe" is no answer, so b.txt
  // is asked again and "y" deletes it. "q" on c.txt stops the command, so d.txt is never asked
  // about. Nothing is printed.
  Fixture f({"", "maybe", "y", "q"});
  for (std::string_view name : {"a.txt", "b.txt", "c.txt", "d.txt"}) f.files.AddFile(at(name), "x");
  f.run("DELETE/CONFIRM *.TXT;");
  EXPECT_EQ(f.in.prompts, (std::vector<std::string>{"ROOT:[home.bob.work]a.txt;1, delete? [N]: ",
                                                    "ROOT:[home.bob.work]b.txt;1, delete? [N]: ",
                                                    "ROOT:[home.bob.work]b.txt;1, delete? [N]: ",
                                                    "ROOT:[home.bob.work]c.txt;1, delete? [N]: "}));
  EXPECT_TRUE(f.exists(at("a.txt")));
  EXPECT_FALSE(f.exists(at("b.txt")));
  EXPECT_TRUE(f.exists(at("c.txt")));
  EXPECT_TRUE(f.exists(at("d.txt")));
  EXPECT_EQ(f.out.Text() + f.err.Text(), "");
}

TEST(Purge, WithoutVersionsDoesNothing) {
  Fixture f;
  f.files.AddFile(at("a.txt"), "a");
  // A failing status is set first, so the check can show that PURGE itself set success.
  f.sh->status = 0x10018290;
  // With versions off, neither /KEEP=0 nor the unclosed [A is reported, though both are refused in
  // BadKeepValuesAndSpecifications.
  f.run("PURGE/KEEP=0/LOG [A");
  EXPECT_EQ(f.sh->status, 1u);
  EXPECT_EQ(f.out.Text() + f.err.Text(), "");
  EXPECT_TRUE(f.exists(at("a.txt")));
}

// Versioned files: a.txt is version 1, a.txt;N version N.
struct Versioned : Fixture {
  using Fixture::Fixture;
  void make() {
    // Versions are switched on in the mapper before any name carries ;N. a.txt, a.txt;2 and
    // A.TXT;3 then count as three versions of one name despite the case.
    sh->mapper.versions = true;
    for (std::string_view name : {"a.txt", "a.txt;2", "A.TXT;3", "b.txt;5", "b.txt;7", "c.dat"}) {
      files.AddFile(at(name), std::string(600, 'x'));
    }
    // The only version of its name, in a subdirectory that PURGE without [...] leaves alone.
    files.AddFile(at("Sub/a.txt;4"), "x");
  }
  std::vector<std::string> left() {
    std::vector<std::string> names;
    // The result is used without a check; the expected lists follow the order ReadDir returns.
    auto entries = files.ReadDir(std::string(kWork));
    for (const auto& e : *entries) names.push_back(e.Name());
    return names;
  }
};

TEST(Purge, KeepsTheNewestVersionsOfEachName) {
  struct Case {
    std::string_view line;
    std::vector<std::string> left;
    std::string_view out;
  };
  // By default one version is kept, so a.txt, a.txt;2 and b.txt;5 go. /KEEP=2 keeps two per name,
  // and only a.txt (version 1) goes. B.TXT limits the purge to b. c.dat and Sub/a.txt;4 each have
  // one version, so the last case deletes nothing.
  const Case cases[] = {
      {"PURGE", {"A.TXT;3", "Sub", "b.txt;7", "c.dat"}, ""},
      {"PURGE/KEEP=2/LOG",
       {"A.TXT;3", "Sub", "a.txt;2", "b.txt;5", "b.txt;7", "c.dat"},
       "%PURGE-I-FILPURG, ROOT:[home.bob.work]a.txt;1 deleted (8KB)\n"},
      {"PURGE/LOG B.TXT",
       {"A.TXT;3", "Sub", "a.txt", "a.txt;2", "b.txt;7", "c.dat"},
       "%PURGE-I-FILPURG, ROOT:[home.bob.work]b.txt;5 deleted (8KB)\n"},
      {"PURGE *.DAT,[.SUB]", {"A.TXT;3", "Sub", "a.txt", "a.txt;2", "b.txt;5", "b.txt;7", "c.dat"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Versioned f;
    f.make();
    f.run(c.line);
    EXPECT_EQ(f.left(), c.left);
    EXPECT_EQ(f.out.Text(), c.out);
    EXPECT_EQ(f.err.Text(), "");
    EXPECT_EQ(f.sh->status, 1u);
  }
}

TEST(Purge, ConfirmAndFailures) {
  // Versions are offered newest first. "n" keeps a.txt;2, "y" deletes a.txt (version 1), and "q"
  // on b.txt;5 ends the command before anything else.
  Versioned f({"n", "y", "q"});
  f.make();
  // The removal of a.txt;2 fails, but the first PURGE never reaches it because that version was
  // declined.
  f.files.Fail("remove", at("a.txt;2"), PathError(hollin::ErrPermission, "remove", at("a.txt;2"), "denied"));
  f.run("PURGE/CONFIRM");
  EXPECT_EQ(f.in.prompts, (std::vector<std::string>{"ROOT:[home.bob.work]a.txt;2, delete? [N]: ",
                                                    "ROOT:[home.bob.work]a.txt;1, delete? [N]: ",
                                                    "ROOT:[home.bob.work]b.txt;5, delete? [N]: "}));
  EXPECT_EQ(f.left(), (std::vector<std::string>{"A.TXT;3", "Sub", "a.txt;2", "b.txt;5", "b.txt;7", "c.dat"}));
  // Without confirmation the same version is tried, fails, and gives the same status as a failed
  // DELETE.
  f.run("PURGE A.TXT");
  EXPECT_EQ(f.err.Text(),
            "%PURGE-W-FILNOTDEL, error deleting ROOT:[home.bob.work]a.txt;2\n"
            "-RMS-E-PRV, insufficient privilege or file protection violation\n");
  EXPECT_EQ(f.sh->status, 0x109311F0u);
}

TEST(Purge, BadKeepValuesAndSpecifications) {
  struct Case {
    std::string_view line, err;
    uint32_t status;
  };
  // The bad /KEEP value is echoed between backslashes. [B fails to parse, and [.NOPE] is searched
  // with *.*;* filled in.
  const Case cases[] = {
      {"PURGE/KEEP=0", "%DCL-W-IVVALUE, invalid value syntax - check use of special characters\n \\0\\\n", 0x38240},
      {"PURGE/KEEP=2X", "%DCL-W-IVVALUE, invalid value syntax - check use of special characters\n \\2X\\\n", 0x38240},
      {"PURGE/KEEP=-1", "%DCL-W-IVVALUE, invalid value syntax - check use of special characters\n \\-1\\\n", 0x38240},
      {"PURGE A.TXT [B", "%PURGE-E-PARSEFAIL, error parsing [B\n-RMS-F-SYN, file specification syntax error\n",
       0x38260},
      {"PURGE [.NOPE]",
       "%PURGE-W-SEARCHFAIL, error searching for ROOT:[home.bob.work.NOPE]*.*;*\n-RMS-E-DNF, directory not found\n",
       0x10951238},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Versioned f;
    f.make();
    f.run(c.line);
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(f.sh->status, c.status);
    // Seven entries: the six files made at the top plus Sub. Every refusal left all of them.
    EXPECT_EQ(f.left().size(), 7u);
  }
}

}  // namespace
}  // namespace korvane::shell

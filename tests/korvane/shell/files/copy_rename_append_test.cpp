// COPY, RENAME and APPEND when the file system fails under them: a full disk, a file that
// cannot be read to its end, a rename that cannot cross devices, a target that is one of
// the inputs. No input may be lost and no partly written file may stand under a target's
// name.
#include <gtest/gtest.h>

#include <algorithm>

#include "duzevavad/hollin/testing/fake_files.h"
#include "duzevavad/hollin/testing/flaky_files.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;
using duzevavad::Error;
using duzevavad::Result;
using hollin::testing::FakeFiles;
using hollin::testing::FlakyFiles;

// No trailing "/"; at joins the directory and a name with one, so at("A.TXT") is
// "/home/bob/work/A.TXT".
constexpr std::string_view kWork = "/home/bob/work";

std::string at(std::string_view name) { return std::string(kWork) + "/" + std::string(name); }

// A shell in /home/bob/work over the flaky files, with files compared by identity.
struct World {
  testing::FakePlatform base;
  // Set-up and checks use base.files directly, so the fault limits set on flaky touch only what
  // the shell does.
  FakeFiles& files = base.files;
  FlakyFiles flaky{base.files};
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  std::unique_ptr<Shell> sh;

  World() {
    // Set before any file is added and before the shell is built.
    files.ids = true;
    // The shell is made here, after ids is set, so it is held by pointer rather than built as a
    // member.
    sh = std::make_unique<Shell>(out, err, in, Platform{base.host, base.system, flaky, base.procs, false});
  }

  // Both writers are cleared first, so each check sees only this command's messages.
  void run(std::string_view command) {
    out.Clear();
    err.Clear();
    sh->Command(command);
  }

  // Uses Lstat, so a link counts as existing even when what it leads to does not.
  bool exists(std::string_view name) { return static_cast<bool>(files.Lstat(at(name))); }

  // The names in a directory.
  std::vector<std::string> names(std::string_view dir = kWork) {
    std::vector<std::string> n;
    auto entries = files.ReadDir(dir);
    // A failed listing becomes one entry holding the error in parentheses, so a comparison fails
    // visibly instead of matching an empty list.
    if (!entries) return {"(" + entries.error().Text() + ")"};
    for (const auto& e : *entries) n.push_back(e.Name());
    return n;
  }
};

// Text of n bytes: numbered lines, so that a copy that loses or repeats a chunk differs.
std::string text(size_t n) {
  std::string s;
  for (size_t i = 0; s.size() < n; ++i) s += "line " + std::to_string(i) + "\n";
  s.resize(n);
  return s;
}

// Every write limit of 300 KB below falls inside this size, so those copies fail partway through.
constexpr size_t kBig = 700 * 1024;  // more than two chunks

// For both a new and an existing B.TXT, the disk fills after 300 KB. The command must report
// WRITEERR with the host error and status kPrivilege. The directory must list the same names as
// before, and an existing B.TXT must keep "old\n".
TEST(CopyFaults, FullDiskLeavesTheTargetAsItWasAndNoPartialFile) {
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "over an existing target" : "to a new target");
    World w;
    w.files.AddFile(at("A.TXT"), text(kBig));
    if (existed) w.files.AddFile(at("B.TXT"), "old\n");
    auto before = w.names();
    w.flaky.writeRoom = 300 * 1024;
    w.run("COPY A.TXT B.TXT");
    EXPECT_EQ(w.err.Text(),
              "%COPY-E-WRITEERR, error writing ROOT:[home.bob.work]B.TXT;1\n"
              "-RMS-E-PRV, write /home/bob/work/B.TXT: no space left on device\n");
    EXPECT_EQ(w.sh->status, status::kPrivilege);
    EXPECT_EQ(w.names(), before);
    if (existed) {
      EXPECT_EQ(w.files.Content(at("B.TXT")), "old\n");
    }
  }
}

// Reading A.TXT fails after 400 KB. B.TXT must not receive the part already read, and no other
// file may be left.
TEST(CopyFaults, InputUnreadableMidwayLeavesTheTargetAsItWas) {
  World w;
  w.files.AddFile(at("A.TXT"), text(kBig));
  w.files.AddFile(at("B.TXT"), "old\n");
  w.flaky.badRead = at("A.TXT");
  w.flaky.readRoom = 400 * 1024;
  w.run("COPY A.TXT B.TXT");
  EXPECT_EQ(w.err.Text(),
            "%COPY-E-READERR, error reading ROOT:[home.bob.work]A.TXT;1\n"
            "-RMS-E-PRV, read /home/bob/work/A.TXT: input/output error\n");
  EXPECT_EQ(w.files.Content(at("B.TXT")), "old\n");
  EXPECT_EQ(w.names(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

// A.TXT cannot be opened, which is reported as OPENIN, and B.TXT is never created.
TEST(CopyFaults, InputThatCannotBeOpenedIsNamed) {
  World w;
  w.files.AddFile(at("A.TXT"), "alpha\n");
  w.files.Fail("open", at("A.TXT"), hollin::PathError(hollin::ErrPermission, "open", at("A.TXT"), "permission denied"));
  w.run("COPY A.TXT B.TXT");
  EXPECT_EQ(w.err.Text(),
            "%COPY-E-OPENIN, error opening ROOT:[home.bob.work]A.TXT;1 as input\n"
            "-RMS-E-PRV, open /home/bob/work/A.TXT: permission denied\n");
  EXPECT_EQ(w.names(), (std::vector<std::string>{"A.TXT"}));
}

// The injected rename failure strikes where the finished copy would take B.TXT's place. It is
// reported as OPENOUT of B.TXT with the rename error's own text. B.TXT keeps "old\n", and the
// written copy does not remain under another name.
TEST(CopyFaults, TargetThatCannotTakeThePlaceOfTheOld) {
  World w;
  w.files.AddFile(at("A.TXT"), "new\n");
  w.files.AddFile(at("B.TXT"), "old\n");
  w.files.Fail("rename", "", hollin::PathError(hollin::ErrPermission, "rename", "x y", "permission denied"));
  w.run("COPY A.TXT B.TXT");
  EXPECT_EQ(w.err.Text(),
            "%COPY-E-OPENOUT, error opening ROOT:[home.bob.work]B.TXT;1 as output\n"
            "-RMS-E-PRV, rename x y: permission denied\n");
  EXPECT_EQ(w.files.Content(at("B.TXT")), "old\n");
  EXPECT_EQ(w.names(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

// Opening B.TXT for output is denied. This is reported as OPENOUT, and its content stays "old\n".
TEST(CopyFaults, ReadOnlyTargetIsRefusedUntouched) {
  World w;
  w.files.AddFile(at("A.TXT"), "new\n");
  w.files.AddFile(at("B.TXT"), "old\n", 0444);
  w.files.Fail("open", at("B.TXT"),
               hollin::PathError(hollin::ErrPermission, "open", at("B.TXT"), "permission denied"));
  w.run("COPY A.TXT B.TXT");
  EXPECT_EQ(w.err.Text(),
            "%COPY-E-OPENOUT, error opening ROOT:[home.bob.work]B.TXT;1 as output\n"
            "-RMS-E-PRV, open /home/bob/work/B.TXT: permission denied\n");
  EXPECT_EQ(w.files.Content(at("B.TXT")), "old\n");
  EXPECT_EQ(w.names(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

// A comma list is concatenated into C.TXT. With kBig + 1000 bytes of room, A.TXT fits and the disk
// fills during B.TXT. In the other case B.TXT is made unreadable. Either way A.TXT's /LOG line is
// already printed as 700KB, yet C.TXT keeps "old\n" and no other file is left.
TEST(CopyFaults, ConcatenationThatFailsKeepsTheOldOutput) {
  struct Case {
    std::string_view name;
    bool fullDisk;
    std::string_view err;
  };
  const Case cases[] = {
      {"full disk", true,
       "%COPY-E-WRITEERR, error writing ROOT:[home.bob.work]C.TXT;1\n"
       "-RMS-E-PRV, write /home/bob/work/C.TXT: no space left on device\n"},
      {"second input unreadable", false,
       "%COPY-E-READERR, error reading ROOT:[home.bob.work]B.TXT;1\n"
       "-RMS-E-PRV, read /home/bob/work/B.TXT: input/output error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.files.AddFile(at("A.TXT"), text(kBig));
    w.files.AddFile(at("B.TXT"), text(kBig));
    w.files.AddFile(at("C.TXT"), "old\n");
    if (c.fullDisk) w.flaky.writeRoom = kBig + 1000;
    w.flaky.badRead = c.fullDisk ? "" : at("B.TXT");
    w.flaky.readRoom = 1000;
    w.run("COPY/LOG A.TXT,B.TXT C.TXT");
    EXPECT_EQ(w.err.Text(), c.err);
    EXPECT_EQ(w.out.Text(),
              "%COPY-S-APPENDED, ROOT:[home.bob.work]A.TXT;1 appended to ROOT:[home.bob.work]C.TXT;1 (700KB)\n");
    EXPECT_EQ(w.files.Content(at("C.TXT")), "old\n");
    EXPECT_EQ(w.names(), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"}));
  }
}

// The interrupt is set before the command. COPY must abort with kAbort and say B.TXT is as before,
// and since B.TXT did not exist, no file is left.
TEST(CopyFaults, CtrlCStopsACopyAndLeavesNothingBehind) {
  World w;
  w.files.AddFile(at("A.TXT"), text(kBig));
  w.sh->interrupted.store(true);
  w.sh->execute("COPY A.TXT B.TXT", false);
  EXPECT_EQ(w.sh->status, status::kAbort);
  EXPECT_EQ(w.err.Text(),
            "%COPY-F-ABORT, interrupted by Ctrl-C\n"
            "-COPY-I-UNCHANGED, ROOT:[home.bob.work]B.TXT;1 is as it was before\n");
  EXPECT_EQ(w.names(), (std::vector<std::string>{"A.TXT"}));
}

// A target that is an input is refused with RMS-E-FLK and status kLocked before anything is
// written. The match may come by its own name, through a wildcard that resolves to A.TXT, or
// through LINK.TXT, which leads to A.TXT. With one input the target is named with ";1", with
// several with ";".
TEST(CopyFaults, TargetThatIsAnInputIsRefusedAndTheInputKept) {
  struct Case {
    std::string_view command, err;
  };
  const Case cases[] = {
      {"COPY A.TXT A.TXT",
       "%COPY-E-OPENOUT, error opening ROOT:[home.bob.work]A.TXT;1 as output\n"
       "-RMS-E-FLK, file is both input and output of this command\n"},
      {"COPY a.txt *.*",
       "%COPY-E-OPENOUT, error opening ROOT:[home.bob.work]A.TXT;1 as output\n"
       "-RMS-E-FLK, file is both input and output of this command\n"},
      {"COPY A.TXT LINK.TXT",
       "%COPY-E-OPENOUT, error opening ROOT:[home.bob.work]LINK.TXT;1 as output\n"
       "-RMS-E-FLK, file is both input and output of this command\n"},
      {"COPY B.TXT,A.TXT LINK.TXT",
       "%COPY-E-OPENOUT, error opening ROOT:[home.bob.work]LINK.TXT; as output\n"
       "-RMS-E-FLK, file is both input and output of this command\n"},
      {"APPEND B.TXT,A.TXT LINK.TXT",
       "%APPEND-E-OPENOUT, error opening ROOT:[home.bob.work]LINK.TXT; as output\n"
       "-RMS-E-FLK, file is both input and output of this command\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    World w;
    w.files.AddFile(at("A.TXT"), "precious\n");
    w.files.AddFile(at("B.TXT"), "other\n");
    ASSERT_TRUE(w.files.Symlink("A.TXT", at("LINK.TXT")));
    w.run(c.command);
    EXPECT_EQ(w.err.Text(), c.err);
    EXPECT_EQ(w.sh->status, status::kLocked);
    EXPECT_EQ(w.files.Content(at("A.TXT")), "precious\n");
    EXPECT_EQ(w.names(), (std::vector<std::string>{"A.TXT", "B.TXT", "LINK.TXT"}));
  }
}

// Copies to a new file, over an existing regular file and through a link. None of the three may
// report an error.
TEST(CopyTargets, PermissionsAndLinks) {
  World w;
  w.files.AddFile(at("A.TXT"), "alpha\n", 0600);
  w.files.AddFile(at("OLD.TXT"), "old\n", 0664);
  w.files.AddFile(at("REAL.TXT"), "real\n", 0644);
  ASSERT_TRUE(w.files.Symlink("REAL.TXT", at("LINK.TXT")));
  w.run("COPY A.TXT NEW.TXT");
  w.run("COPY A.TXT OLD.TXT");
  w.run("COPY A.TXT LINK.TXT");
  EXPECT_EQ(w.err.Text(), "");
  // A new file takes the input's permission bits; an existing one keeps its own.
  EXPECT_EQ(w.files.Stat(at("NEW.TXT"))->mode & hollin::kModePerm, 0600u);
  EXPECT_EQ(w.files.Stat(at("OLD.TXT"))->mode & hollin::kModePerm, 0664u);
  EXPECT_EQ(w.files.Content(at("OLD.TXT")), "alpha\n");
  // A link is written through, and stays a link.
  EXPECT_NE(w.files.Lstat(at("LINK.TXT"))->mode & hollin::kModeSymlink, 0u);
  EXPECT_EQ(w.files.Content(at("REAL.TXT")), "alpha\n");
}

// The file a link leads to is written beside itself and replaced whole, so a copy that
// fails leaves it as it was, and the link stays a link.
TEST(CopyTargets, ALinkedFileIsReplacedWholeOrNotAtAll) {
  for (bool fullDisk : {false, true}) {
    SCOPED_TRACE(fullDisk ? "full disk" : "complete");
    World w;
    w.files.AddFile(at("A.TXT"), text(kBig));
    w.files.AddFile(at("Sub/REAL.TXT"), "real\n", 0640);
    // LINK.TXT leads to Sub/HOP.TXT, and HOP.TXT leads to REAL.TXT relative to Sub. The copy must
    // follow both links to reach Sub/REAL.TXT.
    ASSERT_TRUE(w.files.Symlink("Sub/HOP.TXT", at("LINK.TXT")));
    ASSERT_TRUE(w.files.Symlink("REAL.TXT", at("Sub/HOP.TXT")));
    if (fullDisk) w.flaky.writeRoom = 300 * 1024;
    w.run("COPY A.TXT LINK.TXT");
    // The message names the target as typed but gives the host path of the final file.
    EXPECT_EQ(w.err.Text(), fullDisk ? "%COPY-E-WRITEERR, error writing ROOT:[home.bob.work]LINK.TXT;1\n"
                                       "-RMS-E-PRV, write /home/bob/work/Sub/REAL.TXT: no space left on device\n"
                                     : "");
    EXPECT_EQ(w.files.Content(at("Sub/REAL.TXT")), fullDisk ? "real\n" : text(kBig));
    EXPECT_EQ(w.files.Stat(at("Sub/REAL.TXT"))->mode & hollin::kModePerm, 0640u);
    EXPECT_NE(w.files.Lstat(at("LINK.TXT"))->mode & hollin::kModeSymlink, 0u);
    EXPECT_NE(w.files.Lstat(at("Sub/HOP.TXT"))->mode & hollin::kModeSymlink, 0u);
    // Only the two original names remain in Sub, so no temporary file is left beside REAL.TXT.
    EXPECT_EQ(w.names(at("Sub")), (std::vector<std::string>{"HOP.TXT", "REAL.TXT"}));
  }
}

// RENAME of a link onto the file it leads to, or of a file onto itself, would leave a
// link to itself or nothing at all: refused like COPY and APPEND refuse it.
TEST(RenameTargets, OntoItselfIsRefused) {
  struct Case {
    std::string_view command, err;
  };
  const Case cases[] = {
      {"RENAME LINK.TXT A.TXT",
       "%RENAME-E-OPENOUT, error opening ROOT:[home.bob.work]A.TXT;1 as output\n"
       "-RMS-E-FLK, file is both input and output of this command\n"},
      {"RENAME [.SUB]UP.TXT A.TXT",
       "%RENAME-E-OPENOUT, error opening ROOT:[home.bob.work]A.TXT;1 as output\n"
       "-RMS-E-FLK, file is both input and output of this command\n"},
      {"RENAME A.TXT A.TXT",
       "%RENAME-E-OPENOUT, error opening ROOT:[home.bob.work]A.TXT;1 as output\n"
       "-RMS-E-FLK, file is both input and output of this command\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    World w;
    w.files.AddFile(at("A.TXT"), "precious\n");
    ASSERT_TRUE(w.files.Symlink("A.TXT", at("LINK.TXT")));
    w.files.AddDir(at("SUB"));
    // UP.TXT in SUB leads back to A.TXT through "..", so renaming it onto A.TXT is also renaming a
    // file onto itself.
    ASSERT_TRUE(w.files.Symlink("../A.TXT", at("SUB/UP.TXT")));
    w.run(c.command);
    EXPECT_EQ(w.err.Text(), c.err);
    EXPECT_EQ(w.sh->status, status::kLocked);
    EXPECT_EQ(w.files.Content(at("A.TXT")), "precious\n");
    // A.TXT must still be a regular file, not a link.
    EXPECT_EQ(w.files.Lstat(at("A.TXT"))->mode & hollin::kModeSymlink, 0u);
    EXPECT_EQ(w.names(), (std::vector<std::string>{"A.TXT", "LINK.TXT", "SUB"}));
  }
  // A link renamed onto another name stays a link.
  World w;
  w.files.AddFile(at("A.TXT"), "precious\n");
  ASSERT_TRUE(w.files.Symlink("A.TXT", at("LINK.TXT")));
  w.run("RENAME LINK.TXT OTHER.TXT");
  EXPECT_EQ(w.err.Text(), "");
  // The link itself moves: OTHER.TXT replaces LINK.TXT in the listing, and A.TXT stays.
  EXPECT_EQ(w.names(), (std::vector<std::string>{"A.TXT", "OTHER.TXT"}));
}

// Renaming A.TXT is made to fail with a cross-device error, so RENAME must copy and then remove
// the source. The result keeps mode 0640 and the old modification time. The directory is named as
// it exists, Sub, though the command typed [.SUB].
TEST(RenameAcrossDevices, CopiesThenRemovesTheSource) {
  World w;
  w.files.AddFile(at("A.TXT"), text(kBig), 0640);
  w.files.AddDir(at("Sub"));
  // A fixed past time, so a kept time cannot be confused with the time of the copy.
  const hollin::Time old = hollin::Time(std::chrono::seconds(1500000000));
  ASSERT_TRUE(w.files.Chtimes(at("A.TXT"), std::nullopt, old));
  w.files.Fail("rename", at("A.TXT"),
               hollin::PathError(hollin::ErrCrossDevice, "rename", "a b", "invalid cross-device link"));
  w.run("RENAME/LOG A.TXT [.SUB]B.DAT");
  EXPECT_EQ(w.err.Text(), "");
  EXPECT_EQ(w.out.Text(),
            "%RENAME-I-RENAMED, ROOT:[home.bob.work]A.TXT;1 renamed to ROOT:[home.bob.work.Sub]B.DAT;1\n");
  EXPECT_EQ(w.sh->status, status::kNormal);
  EXPECT_FALSE(w.exists("A.TXT"));
  EXPECT_EQ(w.files.Content(at("Sub/B.DAT")), text(kBig));
  auto moved = w.files.Stat(at("Sub/B.DAT"));
  EXPECT_EQ(moved->mode & hollin::kModePerm, 0640u);
  EXPECT_EQ(moved->modTime, old);
}

// In every case the source stays. If the copy runs out of room, Sub stays empty and the status is
// kPrivilege. If the source cannot be removed, the copy stays and the status is kNotDeleted with
// FILNOTDEL. A directory is not copied, and the cross-device error is reported as OPENOUT.
TEST(RenameAcrossDevices, FailuresKeepTheSource) {
  struct Case {
    std::string_view name;
    bool fullDisk, undeletable, directory;
    std::string_view err;
    uint32_t status;
    bool copied;
  };
  const Case cases[] = {
      {"the copy fails", true, false, false,
       "%RENAME-E-WRITEERR, error writing ROOT:[home.bob.work.Sub]A.TXT;1\n"
       "-RMS-E-PRV, write /home/bob/work/Sub/A.TXT: no space left on device\n",
       status::kPrivilege, false},
      {"the source cannot be removed", false, true, false,
       "%RENAME-W-FILNOTDEL, error deleting ROOT:[home.bob.work]A.TXT;1\n"
       "-RMS-E-PRV, remove /home/bob/work/A.TXT: permission denied\n",
       status::kNotDeleted, true},
      {"a directory is not copied", false, false, true,
       "%RENAME-E-OPENOUT, error opening ROOT:[home.bob.work.Sub]A.DIR;1 as output\n"
       "-RMS-E-PRV, rename a b: invalid cross-device link\n",
       status::kPrivilege, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    const std::string source = c.directory ? "A" : "A.TXT";
    if (c.directory) {
      w.files.AddFile(at("A/inner.txt"), "inner\n");
    } else {
      w.files.AddFile(at(source), "alpha\n");
    }
    w.files.AddDir(at("Sub"));
    w.files.Fail("rename", at(source),
                 hollin::PathError(hollin::ErrCrossDevice, "rename", "a b", "invalid cross-device link"));
    if (c.fullDisk) w.flaky.writeRoom = 2;
    if (c.undeletable) {
      w.files.Fail("remove", at(source),
                   hollin::PathError(hollin::ErrPermission, "remove", at(source), "permission denied"));
    }
    // The target is only a directory, so the source keeps its name. Nothing is logged on out even
    // with /LOG.
    w.run("RENAME/LOG " + source + (c.directory ? ".DIR" : "") + " [.SUB]");
    EXPECT_EQ(w.err.Text(), c.err);
    EXPECT_EQ(w.out.Text(), "");
    EXPECT_EQ(w.sh->status, c.status);
    EXPECT_TRUE(w.exists(source));
    EXPECT_EQ(w.exists("Sub/" + source), c.copied);
    EXPECT_EQ(w.names(at("Sub")), c.copied ? std::vector<std::string>{source} : std::vector<std::string>{});
  }
}

// With 2 bytes of room nothing of A.TXT fits, so no /LOG line is printed. When B.TXT cannot be
// read, A.TXT is already logged as 1 record, though "alpha" has no line end.
TEST(AppendFaults, StopsAtTheFirstFailure) {
  struct Case {
    std::string_view name;
    bool fullDisk;
    std::string_view err, out;
  };
  const Case cases[] = {
      {"full disk", true,
       "%APPEND-E-WRITEERR, error writing ROOT:[home.bob.work]OUT.TXT;1\n"
       "-RMS-E-PRV, write /home/bob/work/OUT.TXT: no space left on device\n",
       ""},
      {"second input unreadable", false,
       "%APPEND-E-READERR, error reading ROOT:[home.bob.work]B.TXT;1\n"
       "-RMS-E-PRV, read /home/bob/work/B.TXT: input/output error\n",
       "%APPEND-S-APPENDED, ROOT:[home.bob.work]A.TXT;1 appended to ROOT:[home.bob.work]OUT.TXT;1 (1 record)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.files.AddFile(at("A.TXT"), "alpha");
    w.files.AddFile(at("B.TXT"), "beta\n");
    w.files.AddFile(at("C.TXT"), "gamma\n");
    w.files.AddFile(at("OUT.TXT"), "out\n");
    if (c.fullDisk) w.flaky.writeRoom = 2;
    w.flaky.badRead = c.fullDisk ? "" : at("B.TXT");
    w.run("APPEND/LOG A.TXT,B.TXT,C.TXT OUT.TXT");
    EXPECT_EQ(w.err.Text(), c.err);
    EXPECT_EQ(w.out.Text(), c.out);
    // An APPEND that does not complete gives the target its old length back.
    EXPECT_EQ(w.files.Content(at("OUT.TXT")), "out\n");
  }
}

// Ctrl-C during an APPEND to an existing OUT.TXT leaves it as "out\n". A full disk under
// /NEW_VERSION, with no OUT.TXT before, leaves no OUT.TXT at all. Both must end with a status
// whose low bit is clear.
TEST(AppendFaults, NothingIsLeftOfAnAppendThatDidNotComplete) {
  struct Case {
    std::string_view name, command;
    bool interrupt, existed;
  };
  const Case cases[] = {
      {"Ctrl-C", "APPEND A.TXT OUT.TXT", true, true},
      {"full disk, new target", "APPEND/NEW_VERSION A.TXT OUT.TXT", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.files.AddFile(at("A.TXT"), text(kBig));
    if (c.existed) w.files.AddFile(at("OUT.TXT"), "out\n");
    if (!c.interrupt) w.flaky.writeRoom = 300 * 1024;
    w.sh->interrupted.store(c.interrupt);
    w.sh->execute(c.command, false);
    EXPECT_FALSE(w.sh->status & 1);
    EXPECT_EQ(w.exists("OUT.TXT"), c.existed);
    if (c.existed) {
      EXPECT_EQ(w.files.Content(at("OUT.TXT")), "out\n");
    }
  }
}

// The write fails, and cutting OUT.TXT back is denied as well. A third line must then warn
// NOTUNDONE, naming the truncate error, after the write error.
TEST(AppendFaults, ATargetThatCannotBePutBackIsReported) {
  World w;
  w.files.AddFile(at("A.TXT"), "alpha\n");
  w.files.AddFile(at("OUT.TXT"), "out\n");
  w.flaky.writeRoom = 2;
  w.files.Fail("truncate", at("OUT.TXT"),
               hollin::PathError(hollin::ErrPermission, "truncate", at("OUT.TXT"), "permission denied"));
  w.run("APPEND A.TXT OUT.TXT");
  EXPECT_EQ(w.err.Text(),
            "%APPEND-E-WRITEERR, error writing ROOT:[home.bob.work]OUT.TXT;1\n"
            "-RMS-E-PRV, write /home/bob/work/OUT.TXT: no space left on device\n"
            "%APPEND-W-NOTUNDONE, ROOT:[home.bob.work]OUT.TXT;1 keeps a partial tail, truncate "
            "/home/bob/work/OUT.TXT: permission denied\n");
}

}  // namespace
}  // namespace korvane::shell

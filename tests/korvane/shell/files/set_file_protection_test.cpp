// SET FILE and SET PROTECTION over an in-memory file system in a zone one hour east of
// UTC: the permission bits and modification times they leave, and their messages.
#include <gtest/gtest.h>

#include <string>

#include "duzevavad/hollin/testing/fake_files.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;

// Relative names in the commands resolve here, which is why messages name ROOT:[home.bob.work].
constexpr std::string_view kDir = "/home/bob/work/";

// Each test case builds a fresh fixture: a.txt at 0644, b.txt at 0600 and a directory sub. A
// case's changes never carry into the next one.
struct Fixture {
  testing::FakePlatform world;
  hollin::testing::FakeFiles& files = world.files;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  std::unique_ptr<Shell> sh;

  Fixture() {
    files.AddFile(std::string(kDir) + "a.txt", "a", 0644);
    files.AddFile(std::string(kDir) + "b.txt", "b", 0600);
    files.AddDir(std::string(kDir) + "sub");
    sh = std::make_unique<Shell>(out, err, in, world.platform());
  }
  void run(std::string_view line) {
    out.Clear();
    err.Clear();
    sh->Command(line);
  }
  // A missing file yields 01000. No expected mode in these tests equals it, so a missing file
  // fails the comparison instead of passing by chance.
  hollin::FileMode perm(std::string_view name) {
    auto info = files.Stat(std::string(kDir) + std::string(name));
    return info ? info->mode & hollin::kModePerm : 01000;
  }
  // Seconds since 1970 UTC.
  int64_t modified(std::string_view name) {
    auto info = files.Stat(std::string(kDir) + std::string(name));
    // duration_cast to seconds truncates, so a time such as 00:00:01.50 reads back as one whole
    // second after midnight. A missing file gives -1.
    return info ? std::chrono::duration_cast<std::chrono::seconds>(info->modTime.time_since_epoch()).count() : -1;
  }
};

TEST(SetProtection, ChangesTheClassesGiven) {
  struct Case {
    std::string_view line;
    hollin::FileMode a, b;
  };
  // Worked from the table: R, W and E give 4, 2 and 1, and D gives no bit, so (g:w,o:d) takes
  // b.txt from 0600 to 0020. OWNER:RWED, GROUP:RE and a bare WORLD give 0750. S changes no bit,
  // and classes not named keep theirs, so (O:R) takes 0644 to 0444. Both "=" and ":" separate a
  // class from its access, and lower case is accepted. /DEFAULT and a bare SET PROTECTION leave
  // both files as they were.
  const Case cases[] = {
      {"SET PROTECTION=(O:R) A.TXT", 0444, 0600},
      {"SET PROTECTION=(OWNER:RWED,GROUP:RE,WORLD) *.TXT", 0750, 0750},
      {"SET PROTECTION=(W=RW,S:RWED) A.TXT,B.TXT", 0646, 0606},
      {"SET PROTECTION=(g:w,o:d) b.txt", 0644, 0020},
      {"SET FILE/PROTECTION=(O:RE) A.TXT", 0544, 0600},
      {"SET PROTECTION/DEFAULT=(O:R) A.TXT", 0644, 0600},
      {"SET PROTECTION A.TXT", 0644, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    f.run(c.line);
    EXPECT_EQ(f.err.Text(), "");
    EXPECT_EQ(f.sh->status, status::kNormal);
    EXPECT_EQ(f.perm("a.txt"), c.a);
    EXPECT_EQ(f.perm("b.txt"), c.b);
  }
}

TEST(SetProtection, Refusals) {
  struct Case {
    std::string_view line, err;
    uint32_t status;
  };
  // Each refusal is matched on its exact message text, including the echoed keyword between
  // backslashes, and on its exact status value.
  const Case cases[] = {
      {"SET PROTECTION=(X:R) A.TXT", "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n \\X\\\n",
       0x00038080},
      {"SET PROTECTION=(O:R,G:RQ) A.TXT",
       "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n \\RQ\\\n", 0x00038080},
      {"SET PROTECTION=(O:R)/BAD A.TXT",
       "%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n \\BAD\\\n", 0x00038240},
      {"SET PROTECTION=(O:R)", "%DCL-W-INSFPRM, missing command parameters - supply all required parameters\n",
       0x00038048},
      {"SET PROTECTION=(O:R) A]B", "%SET-E-OPENIN, error opening A]B\n-RMS-F-SYN, file specification syntax error\n",
       0x00038260},
      {"SET PROTECTION=(O:R) NONE.TXT,A.TXT",
       "%SET-W-SEARCHFAIL, error searching for ROOT:[home.bob.work]NONE.TXT;\n-RMS-E-FNF, file not found\n",
       0x10951238},
      {"SET FILE/PROTECTION=(O:R)/ATTRIBUTES=(REVDATE=NOW) A.TXT,NONE.TXT",
       "%SET-W-SEARCHFAIL, error searching for ROOT:[home.bob.work]NONE.TXT;\n-RMS-E-FNF, file not found\n",
       0x10951238},
      {"SET FILE/PROTECTION=(O:R) \"A.TXT",
       "%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters\n", 0x00038260},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    f.run(c.line);
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(f.sh->status, c.status);
    // Nothing is changed by a refused command; a search that fails leaves the files found.
    const bool applied = c.status == 0x10951238;
    // (O:R) sets the owner bits of 0644 to 4, giving 0444. A.TXT is named in both SEARCHFAIL
    // cases, so only those cases expect it.
    EXPECT_EQ(f.perm("a.txt"), applied ? 0444u : 0644u);
  }
}

TEST(SetProtection, AFileThatCannotBeChangedIsReportedAndTheOthersAreChanged) {
  Fixture f;
  const std::string a = std::string(kDir) + "a.txt";
  // Only chmod on a.txt is made to fail. The ErrPermission error must come out as -RMS-E-PRV and
  // the status as kPrivilege, while the command goes on to b.txt.
  f.files.Fail("chmod", a, hollin::PathError(hollin::ErrPermission, "chmod", a, "operation not permitted"));
  f.run("SET PROTECTION=(W:) *.TXT");
  // The file is named as found on disk, in lower case, with version ;1 added.
  EXPECT_EQ(f.err.Text(),
            "%SET-E-WRITEERR, error modifying ROOT:[home.bob.work]a.txt;1\n"
            "-RMS-E-PRV, insufficient privilege or file protection violation\n");
  EXPECT_EQ(f.sh->status, status::kPrivilege);
  EXPECT_EQ(f.perm("a.txt"), 0644u);
  EXPECT_EQ(f.perm("b.txt"), 0600u);
}

TEST(SetFile, ModificationDates) {
  // 1-JAN-2020 00:00 in the host's zone (UTC+1) is 31-DEC-2019 23:00 UTC.
  constexpr int64_t kNewYear2020 = 1577833200;
  // A newly made FakeFiles's now, in seconds, is the time every file the command does not set is
  // expected to keep. b.txt is compared to it in every case.
  const int64_t untouched = std::chrono::duration_cast<std::chrono::seconds>(
                                hollin::testing::FakeFiles().now.time_since_epoch())
                                .count();
  struct Case {
    std::string_view line;
    int64_t a, sub;
  };
  const Case cases[] = {
      {"SET FILE/ATTRIBUTES=(REVDATE=1-JAN-2020) A.TXT", kNewYear2020, untouched},
      {"SET FILE/ATTRIBUTES=(MODDATE=2020-01-01 01:00:30) A.TXT,SUB.DIR", kNewYear2020 + 3630, kNewYear2020 + 3630},
      {"SET FILE/ATTRIBUTES=(REV=1-JAN-2020:00:00:01.50) A.TXT", kNewYear2020 + 1, untouched},
      // The last modification date counts; the other dates are accepted and change nothing.
      {"SET FILE/ATTRIBUTES=(MODDATE=1-JAN-2021,CREDATE=2-JAN-2020,REVDATE=1-JAN-2020,EXPDATE=TODAY) A.TXT",
       kNewYear2020, untouched},
      {"SET FILE/ATTRIBUTES=(BAKDATE=1-JAN-2020) A.TXT", untouched, untouched},
      {"SET FILE/ATTRIBUTES=(REVDATE=TODAY) A.TXT", 1797202800, untouched},
      // Record attributes and the owner are accepted: host files have neither.
      {"SET FILE/ATTRIBUTES=(RFM:STM,RAT:CR,MRS=0,ORG:SEQ) A.TXT", untouched, untouched},
      {"SET FILE/OWNER=[SYSTEM]/ATTRIBUTES=(RFM:STMLF,REVDATE=1-JAN-2020) A.TXT", kNewYear2020, untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    f.run(c.line);
    EXPECT_EQ(f.err.Text(), "");
    EXPECT_EQ(f.sh->status, status::kNormal);
    EXPECT_EQ(f.modified("a.txt"), c.a);
    EXPECT_EQ(f.modified("b.txt"), untouched);
    // sub changes only when a command names SUB.DIR, which resolves to the directory sub.
    EXPECT_EQ(f.modified("sub"), c.sub);
  }
}

TEST(SetFile, Refusals) {
  struct Case {
    std::string_view line, err;
    uint32_t status;
  };
  const Case cases[] = {
      {"SET FILE/ATTRIBUTES=(REVDATE=BOGUS) A.TXT",
       "%SET-E-INVTIME, invalid time BOGUS\n-SYSTEM-F-IVTIME, invalid time\n", 0x00038260},
      {"SET FILE/ATTRIBUTES=(REVDATE=31-FEB-2020) A.TXT",
       "%SET-E-INVTIME, invalid time 31-FEB-2020\n-SYSTEM-F-IVTIME, invalid time\n", 0x00038260},
      {"SET FILE/ATTRIBUTES=(SIZE=1,REVDATE=NOW) A.TXT",
       "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n \\SIZE\\\n", 0x00038080},
      {"SET FILE/NOSUCH A.TXT",
       "%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n \\NOSUCH\\\n", 0x00038240},
      // A wrong attribute stops the command before the protection is applied.
      {"SET FILE/PROTECTION=(W:RWE)/ATTRIBUTES=(RFM:STM,SIZE=1) A.TXT",
       "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n \\SIZE\\\n", 0x00038080},
      {"SET FILE/ATTRIBUTES=(REVDATE=NOW)",
       "%DCL-W-INSFPRM, missing command parameters - supply all required parameters\n", 0x00038048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    // Time and mode are taken before the command runs, since every refusal below must leave both
    // exactly as they were.
    const int64_t before = f.modified("a.txt");
    const auto perm = f.perm("a.txt");
    f.run(c.line);
    // 31-FEB-2020 is refused even though each of its fields lies within its own range on its own.
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(f.sh->status, c.status);
    EXPECT_EQ(f.modified("a.txt"), before);
    EXPECT_EQ(f.perm("a.txt"), perm);
  }
}

}  // namespace
}  // namespace korvane::shell

// Messages that name the real cause: a file that is there but cannot be read or written
// is never reported as missing, and a failure is never passed off as success.
#include <gtest/gtest.h>

#include "duzevavad/hollin/testing/fake_files.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;

// Has a trailing "/" so file names are appended directly. The expected messages show this
// directory as ROOT:[home.bob.work].
constexpr std::string_view kWork = "/home/bob/work/";

// LOCKED.TXT exists but every open of it is made to fail with permission denied. Each command must
// then report RMS-E-PRV with status kPrivilege, never a missing file, and write nothing to out.
// Files opened as input are named with ";1", files opened as output with a bare ";", and @ names
// the host path.
TEST(Causes, AFileThatCannotBeOpenedIsNotCalledMissing) {
  struct Case {
    std::string command, err;
    uint32_t status;
  };
  const Case cases[] = {
      {"SEARCH LOCKED.TXT text",
       "%SEARCH-E-OPENIN, error opening ROOT:[home.bob.work]LOCKED.TXT;1 as input\n"
       "-RMS-E-PRV, open /home/bob/work/LOCKED.TXT: permission denied\n",
       status::kPrivilege},
      {"CHECKSUM/ALGORITHM=MD5 LOCKED.TXT",
       "%CKSM-E-OPENIN, error opening ROOT:[home.bob.work]LOCKED.TXT;1 as input\n"
       "-RMS-E-PRV, open /home/bob/work/LOCKED.TXT: permission denied\n",
       status::kPrivilege},
      {"APPEND IN.TXT LOCKED.TXT",
       "%APPEND-E-OPENOUT, error opening ROOT:[home.bob.work]LOCKED.TXT; as output\n"
       "-RMS-E-PRV, open /home/bob/work/LOCKED.TXT: permission denied\n",
       status::kPrivilege},
      {"@LOCKED.TXT",
       "%DCL-E-OPENIN, error opening /home/bob/work/LOCKED.TXT as input\n"
       "-RMS-E-PRV, open /home/bob/work/LOCKED.TXT: permission denied\n",
       status::kPrivilege},
      {"OPEN/WRITE F LOCKED.TXT",
       "%DCL-E-OPENOUT, error opening ROOT:[home.bob.work]LOCKED.TXT; as output\n"
       "-RMS-E-PRV, open /home/bob/work/LOCKED.TXT: permission denied\n",
       status::kPrivilege},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    testing::FakePlatform base;
    duzevavad::StringWriter out, err;
    testing::ScriptReader in{{}};
    Shell sh(out, err, in, base.platform());
    base.files.AddFile(std::string(kWork) + "IN.TXT", "text\n");
    base.files.AddFile(std::string(kWork) + "LOCKED.TXT", "text\n");
    const std::string locked = std::string(kWork) + "LOCKED.TXT";
    // The file stays in place; only opening it fails, with this error.
    base.files.Fail("open", locked, hollin::PathError(hollin::ErrPermission, "open", locked, "permission denied"));
    sh.Command(c.command);
    EXPECT_EQ(err.Text(), c.err);
    EXPECT_EQ(out.Text(), "");
    EXPECT_EQ(sh.status, c.status);
  }
}

// The interrupt is set before the command runs. APPEND must say it was aborted, undo what it
// added, leave LOG.TXT as "old\n" and end with kAbort.
TEST(Causes, AnInterruptedAppendSaysSoAndTakesItsLinesBack) {
  testing::FakePlatform base;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  Shell sh(out, err, in, base.platform());
  base.files.AddFile(std::string(kWork) + "IN.TXT", "new\n");
  base.files.AddFile(std::string(kWork) + "LOG.TXT", "old\n");
  sh.interrupted.store(true);
  sh.execute("APPEND IN.TXT LOG.TXT", false);
  EXPECT_EQ(err.Text(),
            "%APPEND-F-ABORT, interrupted by Ctrl-C\n"
            "-APPEND-I-UNDONE, what was added to ROOT:[home.bob.work]LOG.TXT;1 is taken back\n");
  EXPECT_EQ(base.files.Content(std::string(kWork) + "LOG.TXT"), "old\n");
  EXPECT_EQ(sh.status, status::kAbort);
}

}  // namespace
}  // namespace korvane::shell

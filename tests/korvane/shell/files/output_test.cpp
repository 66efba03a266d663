// Output files on a disk that fills up: a redirected or /OUTPUT file that cannot be
// written to its end leaves the file it would have replaced whole, no partial file beside
// it, and a WRITEERR naming the real cause.
#include <gtest/gtest.h>

#include "duzevavad/hollin/testing/fake_files.h"
#include "duzevavad/hollin/testing/flaky_files.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;

// Each command gets a fresh FakePlatform, disk and shell, so nothing one case writes or leaves
// behind can reach the next.
TEST(Output, AFullDiskLeavesTheOldFileWhole) {
  struct Case {
    std::string command, message;
  };
  const Case cases[] = {
      {"PIPE TYPE IN.TXT > OUT.TXT", "%DCL-E-WRITEERR, error writing OUT.TXT"},
      {"TYPE IN.TXT /OUTPUT=OUT.TXT", "%TYPE-E-WRITEERR, error writing OUT.TXT"},
      {"SEARCH IN.TXT line /OUTPUT=OUT.TXT", "%SEARCH-E-WRITEERR, error writing OUT.TXT"},
      {"DUMP/OUTPUT=OUT.TXT IN.TXT", "%DUMP-E-WRITEERR, error writing OUT.TXT"},
      {"DIRECTORY/OUTPUT=OUT.TXT", "%DIRECT-E-WRITEERR, error writing OUT.TXT"},
      {"DIFFERENCES IN.TXT OTHER.TXT /OUTPUT=OUT.TXT", "%DIFF-E-WRITEERR, error writing OUT.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    testing::FakePlatform base;
    hollin::testing::FlakyFiles disk(base.files);
    // Only the shell is handed disk, which wraps base.files. The test reads back through
    // base.files and so sees just what reached the files underneath. A writeRoom of 5 is the limit
    // under which the writes are expected to fail with "no space left on device".
    disk.writeRoom = 5;
    duzevavad::StringWriter out, err;
    testing::ScriptReader in{{}};
    Shell sh(out, err, in, {base.host, base.system, disk, base.procs, false});
    base.files.AddFile("/home/bob/work/IN.TXT", "a line of text\nanother line\n");
    base.files.AddFile("/home/bob/work/OTHER.TXT", "a line of text\nchanged\n");
    // OUT.TXT starts with its own text and mode 0640, so the old file can be told apart from any
    // output that replaced it.
    base.files.AddFile("/home/bob/work/OUT.TXT", "old output\n", 0640);
    sh.Command(c.command);
    EXPECT_EQ(base.files.Content("/home/bob/work/OUT.TXT"), "old output\n");
    auto left = base.files.ReadDir("/home/bob/work");
    ASSERT_TRUE(left);
    // The three entries are IN.TXT, OTHER.TXT and OUT.TXT; a fourth would be something the failed
    // write left in the directory.
    EXPECT_EQ(left->size(), 3u);  // no partial file stays beside it
    EXPECT_NE(err.Text().find(c.message + "\n"), std::string::npos) << err.Text();
    // The command's own WRITEERR line is not enough: the cause text from the file system must
    // reach err as well.
    EXPECT_NE(err.Text().find("no space left on device"), std::string::npos) << err.Text();
    // Only the low bit is tested: it must be clear, whatever the status's other bits hold.
    EXPECT_EQ(sh.status & 1, 0u);
  }
}

// OUT.TXT is made with mode 0640 before the redirected TYPE replaces it. Masking the new file's
// mode with kModePerm shows it took over those bits along with the new content.
TEST(Output, AWrittenFileKeepsThePermissionOfTheOneItReplaces) {
  testing::FakePlatform base;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  Shell sh(out, err, in, base.platform());
  base.files.AddFile("/home/bob/work/IN.TXT", "new\n");
  base.files.AddFile("/home/bob/work/OUT.TXT", "old\n", 0640);
  sh.Command("PIPE TYPE IN.TXT > OUT.TXT");
  EXPECT_EQ(err.Text(), "");
  EXPECT_EQ(base.files.Content("/home/bob/work/OUT.TXT"), "new\n");
  auto info = base.files.Stat("/home/bob/work/OUT.TXT");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->mode & hollin::kModePerm, 0640u);
}

// MIME EXTRACT at the terminal asks before it replaces a file: no keeps the file, yes
// replaces it.
TEST(Output, ExtractAsksBeforeReplacingAFile) {
  struct Case {
    std::string answer, content;
  };
  // An empty answer acts like N, the default shown in brackets in the question, and keeps "old\n".
  const Case cases[] = {{"", "old\n"}, {"N", "old\n"}, {"Y", "note\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    testing::FakePlatform base;
    duzevavad::StringWriter out, err;
    // The lines are read in order: MIME> takes OPEN, MIME> takes EXTRACT, the replace question
    // takes c.answer, and a last MIME> takes EXIT, which gives the four prompts expected below.
    testing::ScriptReader in{{"OPEN MSG.TXT", "EXTRACT KEEP.TXT", c.answer, "EXIT"}};
    Shell sh(out, err, in, base.platform());
    sh.Interactive = true;
    base.files.AddFile("/home/bob/work/MSG.TXT", "Subject: x\n\nnote\n");
    base.files.AddFile("/home/bob/work/KEEP.TXT", "old\n");
    mimeUtility(sh);
    EXPECT_EQ(in.prompts,
              (std::vector<std::string>{"MIME> ", "MIME> ", "ROOT:[home.bob.work]KEEP.TXT exists, replace? [N]: ", "MIME> "}));
    EXPECT_EQ(base.files.Content("/home/bob/work/KEEP.TXT"), c.content);
  }
}

}  // namespace
}  // namespace korvane::shell

// SORT at an interactive terminal asks for a missing output; a key of fixed size pads
// short lines with zero bytes; an output file that exists (the input itself, too)
// survives a full disk.
#include <gtest/gtest.h>

#include <algorithm>

#include "duzevavad/hollin/testing/fake_files.h"
#include "duzevavad/hollin/testing/flaky_files.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;
using duzevavad::Result;

struct World {
  testing::FakePlatform base;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in;
  std::unique_ptr<Shell> sh;

  explicit World(std::vector<std::string> typed) : in(std::move(typed)) {
    sh = std::make_unique<Shell>(out, err, in, base.platform());
    sh->Interactive = true;
  }
};

TEST(Sort, AsksForTheOutputAtAnInteractiveTerminal) {
  struct Case {
    std::string answer, out, err;
    std::vector<std::string> files;  // the directory's files afterwards
  };
  const std::string maxparm = "%DCL-W-MAXPARM, too many parameters - reenter command with fewer parameters\n";
  const std::vector<std::string> input = {"IN.TXT"};
  const Case cases[] = {
      {"TT", "a\nb\n", "", input},
      {"  ", "", "%DCL-W-INSFPRM, missing command parameters - supply all required parameters\n", input},
      // One file specification only: the rest of a line is not part of a file name.
      {"DIFFERENCES abc.txt abx.txt", "", maxparm, input},
      {"OUT.TXT/KEY=(SIZE:1)", "", maxparm, input},
      {" \"my out.txt\" ", "", "", {"IN.TXT", "my out.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    World w({c.answer});
    w.base.files.AddFile("/home/bob/work/IN.TXT", "b\na\n");
    w.sh->Command("SORT IN.TXT");
    EXPECT_EQ(w.in.prompts, std::vector<std::string>{"_Output: "});
    EXPECT_EQ(w.out.Text(), c.out);
    EXPECT_EQ(w.err.Text(), c.err);
    auto listed = w.base.files.ReadDir("/home/bob/work");
    ASSERT_TRUE(listed.has_value());
    std::vector<std::string> files;
    for (const auto& e : *listed) files.push_back(e.Name());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
  }
}

TEST(Sort, FixedSizeKeysPadShortLinesWithZeroBytes) {
  // "ab" keyed on three bytes is "ab" and a zero byte: equal to "ab\0", so the input
  // order stays; a line with a byte above zero there sorts after both.
  World w({});
  w.base.files.AddFile("/home/bob/work/IN.TXT", std::string("ab\1\nab\0\nab\n", 11));
  w.sh->Command("SORT/KEY=(SIZE:3) IN.TXT TT");
  EXPECT_EQ(w.out.Text(), std::string("ab\0\nab\nab\1\n", 11));
  w.out.Clear();
  w.sh->Command("SORT IN.TXT TT");
  EXPECT_EQ(w.out.Text(), std::string("ab\nab\0\nab\1\n", 11));
}

TEST(Sort, AnOutputFileThatExistsSurvivesAFullDisk) {
  testing::FakePlatform base;
  hollin::testing::FlakyFiles disk(base.files);
  disk.writeRoom = 5;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  Shell sh(out, err, in, {base.host, base.system, disk, base.procs, false});
  base.files.AddFile("/home/bob/work/IN.TXT", "delta\ncharlie\nbravo\nalpha\n", 0600);
  sh.Command("SORT IN.TXT IN.TXT");
  EXPECT_EQ(base.files.Content("/home/bob/work/IN.TXT"), "delta\ncharlie\nbravo\nalpha\n");
  EXPECT_EQ(err.Text(),
            "%SORT-F-WRITEERR, error writing IN.TXT\n"
            "-RMS-E-PRV, write /home/bob/work/IN.TXT: no space left on device\n");
  auto left = base.files.ReadDir("/home/bob/work");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->size(), 1u);  // no partial file stays beside it
  EXPECT_EQ(sh.status, 0x101C109Cu);
  // Another output file that exists is not lost either.
  base.files.AddFile("/home/bob/work/OUT.TXT", "old output\n", 0640);
  sh.Command("SORT IN.TXT OUT.TXT");
  EXPECT_EQ(base.files.Content("/home/bob/work/OUT.TXT"), "old output\n");
  EXPECT_EQ(base.files.ReadDir("/home/bob/work")->size(), 2u);

  disk.writeRoom = 1000;
  Shell again(out, err, in, {base.host, base.system, disk, base.procs, false});
  again.Command("SORT IN.TXT IN.TXT");
  EXPECT_EQ(base.files.Content("/home/bob/work/IN.TXT"), "alpha\nbravo\ncharlie\ndelta\n");
  auto info = base.files.Stat("/home/bob/work/IN.TXT");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->mode & hollin::kModePerm, 0600u);  // the file keeps its permission
}

}  // namespace
}  // namespace korvane::shell

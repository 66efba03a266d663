// SORT at an interactive terminal asks for a missing output; a key of fixed size pads
// short lines with zero bytes.
#include <gtest/gtest.h>

#include "korvane/shell/commands.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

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
  };
  const Case cases[] = {
      {"TT", "a\nb\n", ""},
      {"  ", "", "%DCL-W-INSFPRM, missing command parameters - supply all required parameters\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    World w({c.answer});
    w.base.files.AddFile("/home/bob/work/IN.TXT", "b\na\n");
    w.sh->Command("SORT IN.TXT");
    EXPECT_EQ(w.in.prompts, std::vector<std::string>{"_Output: "});
    EXPECT_EQ(w.out.Text(), c.out);
    EXPECT_EQ(w.err.Text(), c.err);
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

}  // namespace
}  // namespace korvane::shell

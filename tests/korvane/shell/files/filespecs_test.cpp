// The helpers of commands that take file specifications: comma lists and the message
// pair of a search that found nothing.
#include <gtest/gtest.h>

#include "korvane/shell/commands.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

// specs splits each parameter at commas that are neither quoted nor escaped with ^, trims spaces
// and drops empty items. ^^ is a literal caret, so the comma after it still splits.
TEST(Specs, CommaListsWithEmptyItemsSkipped) {
  struct Case {
    std::vector<std::string> params;
    std::vector<std::string> names;  // name and type of each specification
  };
  const Case cases[] = {
      {{"A.TXT"}, {"A.TXT"}},
      {{"A.TXT,B", "[.X]C.DAT"}, {"A.TXT", "B", "C.DAT"}},
      {{",A.TXT,,", ""}, {"A.TXT"}},
      {{"\"my file.txt\",b^,c.txt"}, {"my file.txt", "b,c.txt"}},
      {{"a^^,b"}, {"a^", "b"}},
      {{" x.y , \"q,r\" "}, {"x.y", "q,r"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    auto got = specs(c.params);
    // On failure the parameter count is printed so the cases can be told apart.
    ASSERT_TRUE(got) << c.params.size();
    std::vector<std::string> names;
    // Only name and type are compared, so the directory of [.X]C.DAT plays no part here.
    for (const spec::Spec& s : *got) names.push_back(s.name + s.type);
    EXPECT_EQ(names, c.names);
  }
}

TEST(Specs, DeviceAndDirectoryCarryOverWithinAList) {
  struct Case {
    std::vector<std::string> params;
    std::vector<std::string> want;  // each specification as device:[dir]name.type
  };
  // Rebuilds each spec from its fields, so the parsed structure is what gets compared. An empty
  // device still shows its colon.
  auto shown = [](const spec::Spec& s) {
    std::string text = s.device + ":";
    if (s.hasDir) {
      text += s.relative ? "[." : "[";
      for (int i = 0; i < s.up; ++i) text += "-";
      for (size_t i = 0; i < s.dir.size(); ++i) text += (i > 0 ? "." : "") + s.dir[i];
      text += s.ellipsis ? "...]" : "]";
    }
    return text + s.name + s.type;
  };
  // Device and directory carry from one item to the later items of the same parameter, never into
  // the next parameter. A new device replaces the old one. An absolute directory keeps the carried
  // device, but a relative one clears it, as in D:[A]X,[.B]Y. [-] is a relative directory one
  // level up, shown as [.-].
  const Case cases[] = {
      {{"[.A]X.TXT,Y.TXT"}, {":[.A]X.TXT", ":[.A]Y.TXT"}},
      {{"[.A]X.TXT,Y.TXT,Z"}, {":[.A]X.TXT", ":[.A]Y.TXT", ":[.A]Z"}},
      {{"D:[A...]X,Y"}, {"D:[A...]X", "D:[A...]Y"}},
      {{"D:[A]X,[B]Y,Z"}, {"D:[A]X", "D:[B]Y", "D:[B]Z"}},
      {{"D:[A]X,[.B]Y"}, {"D:[A]X", ":[.B]Y"}},
      {{"D:X,E:Y,Z"}, {"D:X", "E:Y", "E:Z"}},
      {{"[-]X,Y"}, {":[.-]X", ":[.-]Y"}},
      {{"[.A]X", "Y"}, {":[.A]X", ":Y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params[0]);
    auto got = specs(c.params);
    ASSERT_TRUE(got);
    std::vector<std::string> texts;
    for (const spec::Spec& s : *got) texts.push_back(shown(s));
    EXPECT_EQ(texts, c.want);
  }
}

TEST(Specs, FirstBadItemFails) {
  // The unclosed [C in the second parameter fails the whole call, even though A.TXT and B.TXT are
  // valid.
  const std::vector<std::string> params = {"A.TXT", "B.TXT,[C", "D["};
  auto got = specs(params);
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(spec::ErrInvalidSpec));
}

// searchFail writes two lines under the given command name and severity letter, and sets
// kSearchFail whatever the severity.
TEST(SearchFail, SecondLineTellsWhatFailed) {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  const duzevavad::Error device = duzevavad::Wrap(spec::ErrNoSuchDevice, "NOPE");
  const duzevavad::Error missing = duzevavad::Wrap(spec::ErrNotFound, "open /home/bob/work/X");
  struct Case {
    std::string_view text;
    const duzevavad::Error* err;
    char severity;
    std::string_view want;
  };
  // The first line shows the spec resolved against the current directory when no device is typed,
  // and adds an empty version if none was given. With no error the cause is file not found. The
  // device error gives DEV, and the not-found error in the third case is reported as directory not
  // found.
  const Case cases[] = {
      {"*.TXT", nullptr, 'W',
       "%DELETE-W-SEARCHFAIL, error searching for ROOT:[home.bob.work]*.TXT;\n-RMS-E-FNF, file not found\n"},
      {"NOPE:A.B;3", &device, 'W',
       "%DELETE-W-SEARCHFAIL, error searching for NOPE:A.B;3\n"
       "-RMS-F-DEV, error in device name or inappropriate device type for operation\n"},
      {"[.X]my^_file.;*", &missing, 'E',
       "%DELETE-E-SEARCHFAIL, error searching for ROOT:[home.bob.work.X]my^_file.;*\n"
       "-RMS-E-DNF, directory not found\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    err.Clear();
    auto s = spec::Parse(c.text);
    ASSERT_TRUE(s);
    searchFail(sh, "DELETE", c.severity, *s, c.err);
    EXPECT_EQ(err.Text(), c.want);
    EXPECT_EQ(sh.status, status::kSearchFail);
  }
}

}  // namespace
}  // namespace korvane::shell

// SEARCH over texts larger than its blocks against a plain model that looks at one line
// at a time, and the bold marks of highlighting, also where upper-casing changes the
// length of a character.
#include <gtest/gtest.h>

#include <random>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"
#include "korvane/spec/spec.h"

namespace korvane::shell {
namespace {

struct World {
  testing::FakePlatform base;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  std::unique_ptr<Shell> sh;

  World() { sh = std::make_unique<Shell>(out, err, in, base.platform()); }
  void add(std::string_view name, std::string_view content) {
    base.files.AddFile("/home/bob/work/" + std::string(name), content);
  }
  void run(std::string_view command) {
    out.Clear();
    err.Clear();
    sh->Command(command);
  }
};

// The model: the text cut at line feeds (a last piece counts when not empty), one
// carriage return dropped, each line tested on its own.
std::string model(const std::string& text, const std::vector<std::string>& strings, bool exact, bool all) {
  std::string out;
  size_t start = 0;
  long n = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    std::string line = text.substr(start, lf - start);
    start = lf + 1;
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string hay = exact ? line : spec::Upper(line);
    size_t count = 0;
    for (const std::string& s : strings) count += hay.find(exact ? s : spec::Upper(s)) != std::string::npos;
    if (count != 0 && (!all || count == strings.size())) out += duzevavad::Format("%5ld ", n) + line + "\n";
  }
  return out;
}

TEST(Search, MatchesTheLineByLineModelAcrossBlocks) {
  // Lines of every length up to past the block size, with Windows line ends, non-ASCII
  // letters (some whose upper case is shorter or longer in bytes) and the words sought
  // at the start, the end and across nothing.
  std::mt19937 rng(7);
  const std::vector<std::string> words = {"apple", "APPLE", "Pear", "straße", "ıi", "ſun", "xx", "é", "ɐa", "\t", "a"};
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    size_t len = i % 700 == 7 ? 260000 + rng() % 90000 : rng() % 80;
    std::string line;
    while (line.size() < len) line += rng() % 3 == 0 ? words[rng() % words.size()] : std::string(1, 'b' + rng() % 20);
    text += line;
    text += rng() % 5 == 0 ? "\r\n" : "\n";
  }
  text += "last apple without a line end";
  World w;
  w.add("BIG.TXT", text);
  struct Case {
    std::string quals;
    std::vector<std::string> strings;
    bool exact, all;
  };
  const Case cases[] = {
      {"", {"apple"}, false, false},      {"/EXACT", {"apple"}, true, false}, {"", {"APPLE", "pear"}, false, false},
      {"/MATCH=AND", {"apple", "pear"}, false, true}, {"", {"STRASSE"}, false, false}, {"", {"straße"}, false, false},
      {"", {"II"}, false, false},          {"", {"SUN"}, false, false},         {"", {"É"}, false, false},
      {"/EXACT", {"é", "xx"}, true, false}, {"", {"ⱯA"}, false, false},          {"", {"bc"}, false, false},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& s : c.strings) joined += (joined.empty() ? "" : ",") + ("\"" + s + "\"");
    std::string want = model(text, c.strings, c.exact, c.all);
    // The file read in blocks, and its text lent piece by piece from a pipeline's
    // buffer, where lines run from one piece into the next.
    for (std::string command : {"SEARCH/NUMBERS" + c.quals + " BIG.TXT " + joined,
                                "PIPE TYPE BIG.TXT | SEARCH/NUMBERS" + c.quals + " SYS$PIPE " + joined}) {
      SCOPED_TRACE(command);
      w.run(command);
      ASSERT_EQ(w.out.Text().size(), want.size());
      EXPECT_TRUE(w.out.Text() == want);
    }
  }
}

TEST(Search, HighlightMarksEveryCoveredByteOnTheLineAsRead) {
  struct Case {
    std::string line, command, want;
  };
  const Case cases[] = {
      // Overlapping occurrences are all marked.
      {"aaaa", "SEARCH A.TXT aaa", "\33[1maaaa\33[0m"},
      {"abcabc", "SEARCH A.TXT b", "a\33[1mb\33[0mca\33[1mb\33[0mc"},
      {"an Apple", "SEARCH A.TXT apple,an", "\33[1man\33[0m \33[1mApple\33[0m"},
      {"an Apple", "SEARCH/EXACT A.TXT apple,an", "\33[1man\33[0m Apple"},
      // The dotless i is two bytes and upper-cases to the one byte I; the long s to S.
      {"xıy", "SEARCH A.TXT I", "x\33[1mı\33[0my"},
      {"ſun and sun", "SEARCH A.TXT SUN", "\33[1mſun\33[0m and \33[1msun\33[0m"},
      // An empty string matches but marks nothing.
      {"plain", "SEARCH A.TXT \"\"", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    World w;
    w.sh->Highlight = true;
    w.add("A.TXT", c.line + "\n");
    w.run(c.command);
    EXPECT_EQ(w.out.Text(), c.want + "\n");
    EXPECT_EQ(w.sh->status, status::kNormal);
  }
}

TEST(Search, SysInputReadsAPipeSegmentsInput) {
  // SEARCH and SORT read the bytes of a PIPE segment's input when there is one.
  struct Case {
    std::string command, want;
  };
  const Case cases[] = {
      {"SEARCH SYS$INPUT apple", "red apple\nApple pie\n"},
      {"SEARCH/NUMBERS SYS$PIPE pie", "    3 Apple pie\n"},
      {"SORT SYS$PIPE TT", "Apple pie\ngreen pear\nred apple\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    World w;
    duzevavad::StringReader text("red apple\ngreen pear\r\nApple pie");
    duzevavad::BufferedReader piped(text);
    w.sh->pipeIn = &piped;
    w.run(c.command);
    EXPECT_EQ(w.out.Text(), c.want);
    EXPECT_EQ(w.err.Text(), "");
  }
}

}  // namespace
}  // namespace korvane::shell

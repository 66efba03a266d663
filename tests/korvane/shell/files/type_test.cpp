// TYPE over files larger than its chunks: /HEAD and /TAIL against a plain model of the
// first and last lines, unreadable files, and the pager's screens on a terminal that is
// the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "duzevavad/hollin/testing/fake_files.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/pager.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;

struct World {
  testing::FakePlatform base;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in;
  std::unique_ptr<Shell> sh;

  explicit World(std::vector<std::string> typed = {}) : in(std::move(typed)) {
    sh = std::make_unique<Shell>(out, err, in, base.platform());
  }
  void add(std::string_view name, std::string_view content) {
    base.files.AddFile("/home/bob/work/" + std::string(name), content);
  }
  void run(std::string_view command) {
    out.Clear();
    err.Clear();
    sh->Command(command);
  }
};

// The model: pieces cut after each line feed, a last piece without one counting as a line.
std::vector<std::string> pieces(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    out.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

// The first count pieces, and a line end when the result is not empty and lacks one.
std::string head(const std::string& text, size_t count) {
  std::vector<std::string> p = pieces(text);
  std::string out;
  for (size_t i = 0; i < std::min(count, p.size()); ++i) out += p[i];
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

// One final line feed dropped, the last count pieces, then a line feed.
std::string tail(std::string text, size_t count) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::vector<std::string> p = pieces(text);
  std::string out;
  for (size_t i = p.size() - std::min(count, p.size()); i < p.size(); ++i) out += p[i];
  return out + "\n";
}

// Lines of the given lengths (without their line feeds), numbered so that a lost or
// repeated line shows.
std::string lines(std::initializer_list<std::pair<size_t, size_t>> runs, bool finalLf) {
  std::string out;
  size_t n = 0;
  for (auto [count, length] : runs) {
    for (size_t i = 0; i < count; ++i, ++n) {
      std::string line = std::to_string(n) + ":";
      line.resize(std::max(length, line.size()), 'x');
      out += line + "\n";
    }
  }
  if (!finalLf && !out.empty()) out.pop_back();
  return out;
}

TEST(TypeLines, HeadAndTailAcrossChunks) {
  struct Case {
    std::string_view name;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one line feed", "\n"},
      {"no line feed", "abc"},
      {"empty last line", "a\n\n"},
      {"CR LF line ends", "one\r\ntwo\r\n\r\nthree\r\n"},
      {"CR LF and a last line without a line feed", "one\r\ntwo\r\nthree"},
      {"many short lines over several chunks", lines({{200000, 7}}, true)},
      {"short lines without a final line feed", lines({{200000, 7}}, false)},
      {"lines longer than a chunk", lines({{3, 5}, {4, 300 * 1024}, {3, 5}}, true)},
      // 17 MB of long lines: more than /TAIL keeps in memory, so it reads the file twice.
      {"the last lines too long to keep", lines({{5, 10}, {2, 9 * 1024 * 1024}, {3, 10}}, false)},
  };
  const size_t counts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 199999, 200001, SIZE_MAX};
  // A file that can seek is read from its end for /TAIL, one that cannot from its start.
  for (const Case& c : cases) {
    for (bool seekable : {true, false}) {
      World w;
      w.base.files.seekable = seekable;
      w.add("F.TXT", c.text);
      for (size_t n : counts) {
        SCOPED_TRACE(std::string(c.name) + (seekable ? "" : ", not seekable") + ", count " + std::to_string(n));
        w.run("TYPE/HEAD=" + std::to_string(n) + " F.TXT");
        EXPECT_TRUE(w.out.Text() == head(c.text, n)) << "head differs; " << w.out.Text().size() << " bytes";
        w.run("TYPE/TAIL=" + std::to_string(n) + " F.TXT");
        EXPECT_TRUE(w.out.Text() == tail(c.text, n)) << "tail differs; " << w.out.Text().size() << " bytes";
        EXPECT_EQ(w.err.Text(), "");
      }
      w.run("TYPE F.TXT");
      EXPECT_TRUE(w.out.Text() == head(c.text, SIZE_MAX)) << c.name;
    }
  }
}

TEST(TypeFiles, UnreadableFileIsReportedAndTheOthersShown) {
  World w;
  w.add("A.TXT", "alpha\n");
  w.add("B.TXT", "beta\n");
  w.base.files.Fail("open", "/home/bob/work/A.TXT",
                    hollin::PathError(hollin::ErrPermission, "open", "/home/bob/work/A.TXT", "permission denied"));
  w.run("TYPE *.TXT");
  EXPECT_EQ(w.out.Text(),
            " \nROOT:[home.bob.work]A.TXT;1\n \n"
            " \nROOT:[home.bob.work]B.TXT;1\n \nbeta\n");
  EXPECT_EQ(w.err.Text(),
            "%TYPE-E-OPENIN, error opening ROOT:[home.bob.work]A.TXT;1 as input\n"
            "-RMS-E-PRV, insufficient privilege or file protection violation\n");
  EXPECT_EQ(w.sh->status, status::kNormal);
  w.run("TYPE A.TXT");
  EXPECT_EQ(w.sh->status, status::kPrivilege);
}

// An output that copies files in as the host's standard output to a plain file does:
// by reading the file, a piece of at most a few bytes at a time, or refusing as a host
// that cannot copy does. Counts the pieces copied.
class CopyingWriter final : public duzevavad::Writer, public hollin::FileCopyTarget {
 public:
  explicit CopyingWriter(bool copies) : copies_(copies) {}
  duzevavad::Result<void> Write(std::string_view text) override {
    text_.append(text);
    return {};
  }
  duzevavad::Result<size_t> CopyFileIn(hollin::File& from, size_t size) override {
    if (!copies_) return duzevavad::Error(hollin::ErrNotSupported, "copy: not here");
    char buf[3];
    auto n = from.Read(buf, std::min(size, sizeof buf));
    if (!n) return n.error();
    text_.append(buf, *n);
    if (*n > 0) ++pieces;
    return *n;
  }
  const std::string& Text() const { return text_; }
  int pieces = 0;

 private:
  bool copies_;
  std::string text_;
};

// TYPE to an output that copies files inside the host shows the same bytes as TYPE that
// reads and writes: a line end added after a text without one, none after an empty file.
TEST(TypeFiles, CopiedInsideTheHostAsWritten) {
  const std::vector<std::string> commands = {"TYPE A.TXT", "TYPE B.TXT", "TYPE C.TXT", "TYPE *.TXT",
                                             "TYPE B.TXT,A.TXT", "TYPE/HEAD=1 A.TXT"};
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    World plain;
    plain.add("A.TXT", "alpha\nbeta\n");
    plain.add("B.TXT", "no line end");
    plain.add("C.TXT", "");
    plain.run(command);
    for (bool copies : {true, false}) {
      testing::FakePlatform base;
      base.files.AddFile("/home/bob/work/A.TXT", "alpha\nbeta\n");
      base.files.AddFile("/home/bob/work/B.TXT", "no line end");
      base.files.AddFile("/home/bob/work/C.TXT", "");
      CopyingWriter copying(copies);
      duzevavad::CheckedWriter out(copying);
      duzevavad::StringWriter err;
      testing::ScriptReader in({});
      Shell sh(out, err, in, base.platform());
      sh.Command(command);
      EXPECT_EQ(copying.Text(), plain.out.Text());
      EXPECT_EQ(err.Text(), "");
      EXPECT_EQ(copying.pieces > 0, copies && command != "TYPE C.TXT" && command != "TYPE/HEAD=1 A.TXT");
    }
  }
}

TEST(TypeInput, PipeInputPassesUnchangedAndDataLinesGetLineEnds) {
  World w({"typed one", "typed two"});
  duzevavad::StringReader piped(std::string("a\r\nb\0c", 7));
  duzevavad::BufferedReader reader(piped);
  w.sh->pipeIn = &reader;
  w.run("TYPE SYS$PIPE");
  EXPECT_EQ(w.out.Text(), std::string("a\r\nb\0c", 7));
  EXPECT_EQ(w.in.prompts.size(), 0u);
  w.sh->pipeIn = nullptr;
  w.run("TYPE sys$input:");
  EXPECT_EQ(w.out.Text(), "typed one\ntyped two\n");
  EXPECT_EQ(w.sh->status, status::kNormal);
}

// The pager on a terminal of 4 rows: 3 lines a screen, the prompt on line 4.
struct Paged {
  World w;
  explicit Paged(std::vector<std::string> typed) : w(std::move(typed)) {
    w.sh->Terminal = &w.out;
    w.sh->Rows = 4;
  }
};

constexpr std::string_view kStart = "\033<";
constexpr std::string_view kClear = "\033[1;1f\033[J\0337\033[1;3r\0338\r";
constexpr std::string_view kPrompt = "\r\033[7m\033[4;29fPress RETURN to continue\033[0m";
constexpr std::string_view kScroll = "\033[4;29f\033[K\033[3;1f\n\r";
constexpr std::string_view kEnd = "\r\0337\033[r\0338\n";

std::string seq(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (auto p : parts) s += p;
  return s;
}

TEST(Pager, ScreensOfRowsMinusOneLines) {
  Paged p({"", ""});
  p.w.add("F.TXT", "1\n2\n3\n4\n5\n6\n7");
  p.w.run("TYPE/PAGE F.TXT");
  EXPECT_EQ(p.w.out.Text(), seq({kStart, kClear, "1", "\n", "2", "\n", "3", kPrompt, kScroll, "4", "\n", "5", "\n",
                                 "6", kPrompt, kScroll, "7", kEnd}));
  EXPECT_EQ(p.w.in.prompts, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(p.w.sh->status, status::kNormal);
}

TEST(Pager, EachFileOnAClearedScreenAndEndOfInputEndsTheDisplay) {
  Paged p({""});
  p.w.add("A.TXT", "a\n");
  p.w.add("B.TXT", "b1\nb2\nb3\n");
  p.w.add("C.TXT", "c\n");
  p.w.run("TYPE/PAGE A.TXT,B.TXT,C.TXT");
  // A has no header; B starts after RETURN on a cleared screen with its header; the end
  // of input at the next prompt ends the command before C.
  EXPECT_EQ(p.w.out.Text(), seq({kStart, kClear, "a", kPrompt, kClear, "ROOT:[home.bob.work]B.TXT;1", "\n", " ",
                                 "\n", "b1", kPrompt, kEnd}));
  EXPECT_EQ(p.w.in.prompts.size(), 2u);
}

TEST(Pager, OnlyOnATerminalThatIsTheOutput) {
  struct Case {
    std::string_view name, command;
    int rows;
    bool terminalIsOut, paged;
  };
  const Case cases[] = {
      {"paged", "TYPE/PAGE F.TXT", 4, true, true},
      {"no /PAGE", "TYPE F.TXT", 4, true, false},
      {"/NOPAGE", "TYPE/PAGE/NOPAGE F.TXT", 4, true, false},
      {"/OUTPUT to the terminal", "TYPE/PAGE/OUTPUT=TT: F.TXT", 4, true, false},
      {"/NOOUTPUT still pages", "TYPE/PAGE/NOOUTPUT F.TXT", 4, true, true},
      {"two rows", "TYPE/PAGE F.TXT", 2, true, false},
      {"output elsewhere", "TYPE/PAGE F.TXT", 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w({""});
    duzevavad::StringWriter terminal;
    w.sh->Terminal = c.terminalIsOut ? &w.out : &terminal;
    w.sh->Rows = c.rows;
    w.add("F.TXT", "1\n2\n3\n4\n");
    w.run(c.command);
    EXPECT_EQ(w.out.Text() == "1\n2\n3\n4\n", !c.paged);
    EXPECT_EQ(w.in.prompts.size(), c.paged ? 1u : 0u);
  }
}

TEST(Pager, PromptColumnCentresTheText) {
  struct Case {
    int width, col;
  };
  const Case cases[] = {{80, 29}, {81, 29}, {132, 55}, {24, 1}, {10, 1}};
  for (const Case& c : cases) {
    World w;
    w.sh->width = c.width;
    w.sh->Rows = 25;
    EXPECT_EQ(Pager(*w.sh).col(), c.col) << c.width;
    EXPECT_EQ(Pager(*w.sh).rows(), 24);
  }
}

}  // namespace
}  // namespace korvane::shell

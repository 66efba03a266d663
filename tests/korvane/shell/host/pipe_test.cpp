// PIPE: splitting at separators, taking out redirections, and segments that fail midway
// or throw: the shell's streams and input come back and redirected files are closed, an
// error file appears only when something was written to it.
#include "korvane/shell/host/pipe.h"

#include <gtest/gtest.h>

#include <new>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/fake_processes.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

// Renders each token as its separator when it has one, else as its text in brackets, so an empty
// segment shows as "[]" and the blanks kept at the edges of segments stay visible: "A ; B" gives
// "[A ];[ B]".
std::string show(const std::vector<PipeToken>& tokens) {
  std::string s;
  for (const auto& t : tokens) s += t.sep.empty() ? "[" + t.text + "]" : t.sep;
  return s;
}

TEST(SplitPipe, SeparatorsOutsideQuotesAndParentheses) {
  struct Case {
    std::string_view in, want;
  };
  // In these cases a ';' or '&' splits only where a blank comes before it, so "A;B", "A&B" and the
  // ';' in "X.TXT;1" stay inside one segment, while '|' splits with or without blanks. Nothing
  // inside quotes or inside parentheses splits, nested ones included. An empty line gives one
  // empty segment, and a separator at either end gives an empty segment on that side.
  const Case cases[] = {
      {"A ; B", "[A ];[ B]"},
      {"A;B", "[A;B]"},
      {"X.TXT;1 ;B", "[X.TXT;1 ];[B]"},
      {"A && B || C", "[A ]&&[ B ]||[ C]"},
      {"A|B | C", "[A]|[B ]|[ C]"},
      {"A &", "[A ]&[]"},
      {"A & B", "[A ]&[ B]"},
      {"A&B", "[A&B]"},
      {"W \"a | b ; c && d\" | E", "[W \"a | b ; c && d\" ]|[ E]"},
      {"(A ; B | C) ; D", "[(A ; B | C) ];[ D]"},
      {"(A ; (B | C)) | D", "[(A ; (B | C)) ]|[ D]"},
      {"", "[]"},
      {"| A", "[]|[ A]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(show(splitPipe(c.in)), c.want);
  }
}

TEST(Redirections, TakenOutOfTheCommand) {
  struct Case {
    std::string_view in, command, input, output, error;
  };
  // The operator and its file name are cut out of the command, but the blanks around them stay.
  // "2>" counts only where it starts a word, so "A2>B" keeps "A2" and sends output to B. When the
  // same stream is named twice the last one wins. Quoted text and parenthesised groups are left
  // alone, so the "> Y" inside the group stays with the group's command.
  const Case cases[] = {
      {"TYPE X.TXT > Y.TXT", "TYPE X.TXT ", "", "Y.TXT", ""},
      {"SORT SYS$PIPE Z <  IN.TXT 2> E.TXT", "SORT SYS$PIPE Z  ", "IN.TXT", "", "E.TXT"},
      {"2>E.TXT DIR", " DIR", "", "", "E.TXT"},
      {"ECHO A2>B", "ECHO A2", "", "B", ""},
      {"DIR >A.TXT >B.TXT", "DIR  ", "", "B.TXT", ""},
      {"WRITE SYS$OUTPUT \"a > b < c 2> d\"", "WRITE SYS$OUTPUT \"a > b < c 2> d\"", "", "", ""},
      {"(TYPE X > Y ; DIR) > Z", "(TYPE X > Y ; DIR) ", "", "Z", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto r = redirections(c.in);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->command, c.command);
    EXPECT_EQ(r->input, c.input);
    EXPECT_EQ(r->output, c.output);
    EXPECT_EQ(r->error, c.error);
  }
  // An operator followed by nothing, or only by blanks or a tab, is an error carrying
  // ErrNoRedirectFile rather than a redirection to an empty name.
  for (std::string_view in : {"DIR >", "DIR <  ", "DIR 2> ", "DIR 2>\t"}) {
    SCOPED_TRACE(in);
    auto r = redirections(in);
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().Is(ErrNoRedirectFile));
  }
}

// A writer that runs out of memory on the first write.
class ThrowingWriter final : public duzevavad::Writer {
 public:
  duzevavad::Result<void> Write(std::string_view) override { throw std::bad_alloc(); }
};

// Builds a shell over the fake platform with string writers for its output and error, an empty
// script, and a separate console reader. That reader is what lets expectRestored tell the original
// input from one a segment put in its place.
struct Fixture {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  duzevavad::StringReader console{""};
  std::unique_ptr<Shell> sh;

  Fixture() {
    sh = std::make_unique<Shell>(out, err, in, world.platform());
    // Stdin is pointed at the console only after construction, so the test knows the exact pointer
    // that must be back after each PIPE.
    sh->Stdin = &console;
  }
  // The fake files are keyed by full host path under the fake working directory, so a relative
  // name in a command such as E.TXT is checked through this path.
  std::string path(std::string_view name) const { return world.host.workingDirectory + "/" + std::string(name); }
  bool exists(std::string_view name) { return world.files.Stat(path(name)).has_value(); }
  // The four fields a segment changes are back as they were before it.
  void expectRestored(duzevavad::Writer* wantOut) const {
    EXPECT_EQ(sh->Out, wantOut);
    EXPECT_EQ(sh->Err, &err);
    EXPECT_EQ(sh->Stdin, &console);
    EXPECT_EQ(sh->pipeIn, nullptr);
  }
};

TEST(PipeSegment, FailuresMidwayRestoreTheShell) {
  struct Case {
    std::string_view command;
    std::string_view wantErr;  // the start of the message
    std::vector<std::string_view> absent;  // files that must not exist afterwards
  };
  // Each case fails at a different point: a missing input file, an output file in a directory that
  // does not exist, a "2>" with no file name, and a bad output file on the second segment of a
  // pipe. In every case none of the files listed in absent may be left behind.
  const Case cases[] = {
      {"PIPE TYPE SYS$PIPE < NOSUCH.TXT > O.TXT 2> E.TXT", "%DCL-E-OPENIN, error opening ", {"O.TXT", "E.TXT"}},
      {"PIPE TYPE SYS$PIPE < X.TXT > [.NODIR]NOPE.TXT 2> E.TXT", "%DCL-E-OPENOUT, error opening ", {"E.TXT"}},
      {"PIPE TYPE SYS$PIPE < X.TXT > O.TXT 2>", "%DCL-W-PARMDEL, invalid parameter delimiter", {"O.TXT"}},
      {"PIPE TYPE SYS$PIPE < X.TXT | TYPE SYS$PIPE > [.NODIR]NOPE.TXT", "%DCL-E-OPENOUT, error opening ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Fixture f;
    // X.TXT exists in every case, so the only thing that can fail is the redirection each case
    // aims at.
    f.world.files.AddFile(f.path("X.TXT"), "x\n");
    f.sh->Command(c.command);
    EXPECT_EQ(f.err.Text().substr(0, c.wantErr.size()), c.wantErr);
    // The low bit of the status is clear after every one of these failures.
    EXPECT_EQ(f.sh->status & 1, 0u);
    f.expectRestored(&f.out);
    for (auto name : c.absent) EXPECT_FALSE(f.exists(name)) << name;
  }
}

TEST(PipeSegment, AThrowingCommandRestoresTheShell) {
  Fixture f;
  f.world.files.AddFile(f.path("X.TXT"), "x\n");
  ThrowingWriter throwing;
  // The throwing writer is put in place of Out, so the bad_alloc is raised inside the segment's
  // own output. The shell reports it as INSFMEM on the fixture's error stream and afterwards puts
  // the throwing writer back as Out.
  f.sh->Out = &throwing;
  f.sh->Command("PIPE TYPE SYS$PIPE < X.TXT 2> E.TXT");
  EXPECT_EQ(f.err.Text(), "%SYSTEM-F-INSFMEM, insufficient dynamic memory\n");
  f.expectRestored(&throwing);
  // The memory message went to the shell's own error stream, not into E.TXT, so the error file is
  // never written and must not exist.
  EXPECT_FALSE(f.exists("E.TXT"));
}

TEST(PipeSegment, ErrorFileOnlyWhenWrittenTo) {
  Fixture f;
  // This command writes only to its output, so its "2> E.TXT" makes no file. The second command's
  // TYPE fails, and its message lands in E.TXT instead of on the shell's error stream.
  f.sh->Command("PIPE WRITE SYS$OUTPUT \"quiet\" 2> E.TXT");
  EXPECT_FALSE(f.exists("E.TXT"));
  EXPECT_EQ(f.out.Text(), "quiet\n");
  f.sh->Command("PIPE TYPE NOSUCH.TXT 2> E.TXT");
  EXPECT_TRUE(f.exists("E.TXT"));
  EXPECT_NE(f.world.files.Content(f.path("E.TXT")).find("NOSUCH.TXT"), std::string::npos);
  EXPECT_EQ(f.err.Text(), "");
  f.expectRestored(&f.out);
}

TEST(PipeSegment, AnErrorFileThatCannotBeMadeIsReportedOnTheErrorStream) {
  Fixture f;
  // When the error file itself cannot be made, there is nowhere to redirect to, so the OPENOUT
  // message goes to the shell's error stream.
  f.sh->Command("PIPE TYPE NOSUCH.TXT 2> [.NODIR]E.TXT");
  EXPECT_NE(f.err.Text().find("%DCL-E-OPENOUT, error opening"), std::string::npos) << f.err.Text();
  f.expectRestored(&f.out);
}

TEST(PipeSegment, ASegmentFailingMidwayKeepsWhatItWroteAndClosesItsFiles) {
  struct Case {
    std::string_view command;
    std::string_view wantOut;  // O.TXT afterwards
    std::string_view wantErr;  // the start of E.TXT afterwards
  };
  // In the first case the group keeps going after the TYPE that fails, so O.TXT holds both copies
  // and E.TXT holds the warning. In the second case the first segment fails and writes only to its
  // E.TXT, and the next segment then reads an empty pipe and makes an empty O.TXT.
  const Case cases[] = {
      {"PIPE (TYPE X.TXT ; TYPE NOSUCH.TXT ; TYPE X.TXT) > O.TXT 2> E.TXT", "x\nx\n", "%TYPE-W-SEARCHFAIL, error "},
      // The failing segment's error file, and a later segment that runs on what it got.
      {"PIPE TYPE NOSUCH.TXT 2> E.TXT | TYPE SYS$PIPE > O.TXT", "", "%TYPE-W-SEARCHFAIL, error "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Fixture f;
    f.world.files.AddFile(f.path("X.TXT"), "x\n");
    f.sh->Command(c.command);
    // O.TXT must exist even when nothing was written to it, unlike an error file.
    EXPECT_TRUE(f.exists("O.TXT"));
    EXPECT_EQ(f.world.files.Content(f.path("O.TXT")), c.wantOut);
    EXPECT_EQ(f.world.files.Content(f.path("E.TXT")).substr(0, c.wantErr.size()), c.wantErr);
    EXPECT_EQ(f.err.Text(), "");
    EXPECT_EQ(f.out.Text(), "");
    f.expectRestored(&f.out);
  }
}

TEST(Pipeline, ACtrlCInACopyStopsTheWholePipe) {
  // The procedure's program ends by the user's Ctrl-C, which the procedure stepper of the
  // copy that runs it then takes: the caller sees it too, and nothing after it runs.
  const std::string_view commands[] = {
      "PIPE @P | SEARCH SYS$PIPE \"x\"",
      "PIPE (@P) ; WRITE SYS$OUTPUT \"went on\"",
      "PIPE WRITE SYS$OUTPUT \"x\" | (@P ; WRITE SYS$OUTPUT \"went on\") | SEARCH SYS$PIPE \"x\"",
  };
  for (auto command : commands) {
    SCOPED_TRACE(command);
    Fixture f;
    // A shell of its own is built around a FakeProcesses whose program reports that it was
    // interrupted. osHost is false and PATH is fixed, so the word "prog" in P.COM is found among
    // procs.programs.
    testing::FakeProcesses procs;
    procs.programs = {"/usr/bin/prog"};
    procs.interrupted = true;
    Shell sh(f.out, f.err, f.in, {f.world.host, f.world.system, f.world.files, procs, false});
    sh.osHost = false;
    sh.hostEnv = {"PATH=/usr/bin"};
    f.world.files.AddFile(f.path("P.COM"), "$ prog\n$ WRITE SYS$OUTPUT \"after the program\"\n");
    sh.Command(command);
    // Only prog starts. Nothing written before or after it reaches either stream, and the shell's
    // interrupted flag is still set when Command returns.
    EXPECT_EQ(procs.started.size(), 1u);
    EXPECT_EQ(f.out.Text(), "");
    EXPECT_EQ(f.err.Text(), "");
    EXPECT_TRUE(sh.interrupted.load());
  }
}

TEST(Pipeline, LongOutputsPassThroughEverySegment) {
  Fixture f;
  std::string big;
  // 100000 numbered lines go through three TYPE SYS$PIPE segments and must come out whole and in
  // order. The status after them must be 0x10000001.
  for (int i = 0; i < 100000; ++i) big += "line " + std::to_string(i) + "\n";
  f.world.files.AddFile(f.path("BIG.TXT"), big);
  f.sh->Command("PIPE TYPE BIG.TXT | TYPE SYS$PIPE | TYPE SYS$PIPE | TYPE SYS$PIPE");
  EXPECT_EQ(f.out.Text(), big);
  EXPECT_EQ(f.sh->status, 0x10000001u);
  f.expectRestored(&f.out);
}

}  // namespace
}  // namespace korvane::shell

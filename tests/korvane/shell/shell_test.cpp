// The interpreter record: creation, the command path, messages and statuses.
#include <gtest/gtest.h>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

using duzevavad::hollin::testing::FakeHost;

// The fixture owns the platform, writers and reader that the Shell refers to. The Shell is created
// later by make(), so a test can first change the fake host's user, environment and host name,
// which the constructor reads.
struct Fixture {
  testing::FakePlatform world;
  FakeHost& host = world.host;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  std::unique_ptr<Shell> sh;

  // Call this only after adjusting host. A second call replaces the shell but keeps out and err,
  // so their text keeps building up.
  Shell& make() {
    sh = std::make_unique<Shell>(out, err, in, world.platform());
    return *sh;
  }
};

TEST(New, NodeUserAndLogicalNames) {
  Fixture f;
  // The account's domain part before the backslash is dropped and the rest is uppercased to
  // "ALICE".
  f.host.userName = "CORP\\alice";
  // SystemDrive supplies SYS$SYSDEVICE, and "c:" is uppercased to "C:".
  f.host.env["SystemDrive"] = "c:";
  Shell& sh = f.make();
  EXPECT_EQ(sh.Node, "ALPHA");
  EXPECT_EQ(sh.User, "ALICE");
  EXPECT_EQ(sh.status, 1u);
  EXPECT_EQ(sh.prompt, "$ ");
  EXPECT_EQ(sh.frames.size(), 1u);
  EXPECT_EQ(sh.logicals["SYS$NODE"], "ALPHA::");
  EXPECT_EQ(sh.logicals["SYS$SYSDEVICE"], "C:");
  EXPECT_EQ(sh.logicals["TT"], "_TTA0:");
  EXPECT_EQ(sh.logicals["SYS$TIMEZONE_DIFFERENTIAL"], "3600");
}

// These cases cover each fallback. With no account, USERNAME wins over LOGNAME. With an empty
// account, the empty USER is passed over and the lowercase entry gives "LOW". With nothing at all,
// User becomes "USER". An empty host name gives LOCALHOST, and "x.y.z" keeps only its first label,
// "X". With no SystemDrive, SYS$SYSDEVICE is "ROOT:".
TEST(New, UserAndNodeFallBacks) {
  struct Case {
    std::optional<std::string> account;
    std::map<std::string, std::string> env;
    std::string hostName, user, node;
  };
  const Case cases[] = {
      {std::nullopt, {{"USERNAME", "win"}, {"LOGNAME", "log"}}, "", "WIN", "LOCALHOST"},
      {std::string(""), {{"USER", ""}, {"user", "low"}}, "h", "LOW", "H"},
      {std::nullopt, {}, "x.y.z", "USER", "X"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.host.userName = c.account;
    f.host.env = c.env;
    f.host.hostName = c.hostName;
    Shell& sh = f.make();
    EXPECT_EQ(sh.User, c.user);
    EXPECT_EQ(sh.Node, c.node);
    EXPECT_EQ(sh.logicals["SYS$SYSDEVICE"], "ROOT:");
  }
}

// Command parses and runs one line. Verbs and keywords may be abbreviated ("SH", "SHOW TI") unless
// the abbreviation is ambiguous ("SE"). A leading "$", a label and a trailing comment are dropped.
// The token that failed is echoed between backslashes.
TEST(Command, MessagesAndStatuses) {
  struct Case {
    std::string_view line;
    uint32_t status;
    std::string_view out, err;
  };
  const Case cases[] = {
      {"SH TIME", 1, "  14-DEC-2026 06:45:12\n", ""},
      {"$ show   time ! a comment", 1, "  14-DEC-2026 06:45:12\n", ""},
      {"LAB: SHOW TIME", 1, "  14-DEC-2026 06:45:12\n", ""},
      {"SE", 0x00038008, "", "%DCL-W-ABVERB, ambiguous command verb - supply more characters\n \\SE\\\n"},
      {"foo bar", 0x00038090, "", "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling\n \\FOO\\\n"},
      {"DIR/XYZ", 0x00038240, "",
       "%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n \\XYZ\\\n"},
      {"COPY/NOCONFIRM a b", 0x00038240, "",
       "%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n \\NOCONFIRM\\\n"},
      {"TYPE/HE x", 0x00038240, "", "%DCL-W-ABKEYW, ambiguous qualifier or keyword - supply more characters\n \\HE\\\n"},
      {"TYPE \"x", 0x00038260, "", "%DCL-W-UNDQUOTE, unterminated quoted string - check quotation marks\n"},
      {"DIR a /=b", 0x00038240, "",
       "%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n \\a /=b\\\n"},
      {"QUENDRIX/X", 0x00038240, "",
       "%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n \\X\\\n"},
      {"SHOW T", 0x00038090, "", "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n \\T\\\n"},
      {"SHOW TI", 1, "  14-DEC-2026 06:45:12\n", ""},
      {"CONTINUE", 1, "", ""},
      {"SHOW STATUS", 1,
       "Status on 14-DEC-2026 06:45   Elapsed CPU :   0 00:00:00.00\nPid         : 0000002A   Proc. name  : BOB\n", ""},
      {"QUENDRIX x", 0x10000002, "", "%QUENDRIX-E-NONANSICRT, SYS$INPUT must be supported CRT\n"},  // no terminal here
      {"SHOW VERSION", 1, "korvane on Linux 6.1.0-test, node ALPHA\n", ""},
      {"\"!\" FOO ! \"", 0x00038090, "",
       "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling\n \\\"!\"\\\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    Shell& sh = f.make();
    // This preset value is one that no command here sets, so each expected status shows the
    // command itself wrote the status.
    sh.status = 0x1234;
    sh.Command(c.line);
    EXPECT_EQ(sh.status, c.status);
    EXPECT_EQ(f.out.Text(), c.out);
    EXPECT_EQ(f.err.Text(), c.err);
  }
}

TEST(Command, LinesThatRunNothingKeepTheStatus) {
  // None of these lines runs a command. That includes THEN, ELSE and ENDIF with no IF open, and a
  // label with its "$" and comment.
  for (std::string_view line : {"", "   ", "! only a comment", "$", "LABEL:", "$ L_1$: ! x", "THEN", "ELSE", "ENDIF"}) {
    SCOPED_TRACE(line);
    Fixture f;
    Shell& sh = f.make();
    sh.status = 0x00038090;
    sh.Command(line);
    EXPECT_EQ(sh.status, 0x00038090u);
    EXPECT_EQ(f.out.Text() + f.err.Text(), "");
  }
}

TEST(Command, LogoutEndsTheSession) {
  Fixture f;
  Shell& sh = f.make();
  // With three frames, LOGOUT is shown to drop every level down to the base frame as well as
  // setting done.
  sh.frames.resize(3);
  sh.Command("LOGO");
  EXPECT_TRUE(sh.done);
  EXPECT_EQ(sh.frames.size(), 1u);
  EXPECT_EQ(f.out.Text(), "  BOB          logged out at 14-DEC-2026 06:45:12.34\n");
}

TEST(Command, IfFilterSkipsInactiveBranches) {
  Fixture f;
  Shell& sh = f.make();
  // An IF whose condition was false: the branch does not run until its ELSE.
  sh.frames.back().ifs.push_back({false, false, true});
  sh.Command("SHOW TIME");
  // While the branch is skipped, this nested block IF still takes its place on the stack, so the
  // ELSE and ENDIF below are matched to it and not to the outer IF.
  sh.Command("IF X THEN");  // a nested block IF inside the skipped branch
  sh.Command("ELSE");       // belongs to the nested IF, which was not running
  sh.Command("SHOW TIME");
  sh.Command("ENDIF");
  EXPECT_EQ(f.out.Text(), "");
  // Only this ELSE belongs to the pushed entry. From here on SHOW TIME prints, and the final ENDIF
  // leaves the stack empty.
  sh.Command("ELSE");
  sh.Command("SHOW TIME");
  sh.Command("ENDIF");
  EXPECT_TRUE(sh.frames.back().ifs.empty());
  EXPECT_EQ(f.out.Text(), "  14-DEC-2026 06:45:12\n");
}

TEST(Command, VerifyEchoesProcedureLinesOnly) {
  Fixture f;
  Shell& sh = f.make();
  sh.verify = true;
  // At the base level there is no procedure frame, so nothing is echoed even with verify on.
  sh.Command("CONTINUE");
  EXPECT_EQ(f.out.Text(), "");
  sh.frames.emplace_back();
  // With a frame added, runLine echoes "$ " plus the command without its leading blanks, label or
  // comment.
  sh.runLine("  LAB: CONTINUE ! note");
  EXPECT_EQ(f.out.Text(), "$ CONTINUE\n");
}

TEST(Message, FixedTableAndNoname) {
  struct Case {
    uint32_t code;
    std::string_view text;
  };
  // Codes with no entry in the table get NONAME-?-NOMSG text with the code as eight hex digits.
  // The severity letter differs from code to code: W, ? and F in the three cases here.
  const Case cases[] = {
      {1, "%SYSTEM-S-NORMAL, normal successful completion"},
      {0x00038090, "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling"},
      {0x10018290, "%DIRECT-W-NOFILES, no files found"},
      {0x00038048, "%NONAME-W-NOMSG, Message number 00038048"},
      {0x00038045, "%NONAME-?-NOMSG, Message number 00038045"},
      {0x1000002C, "%NONAME-F-NOMSG, Message number 1000002C"},
  };
  for (const auto& c : cases) EXPECT_EQ(message(c.code), c.text);
}

TEST(ExitCode, FromSeverity) {
  struct Case {
    uint32_t status;
    int code;
  };
  // The cases pair statuses and exit codes as follows: 1, 3 and 5 give 0. 0x00038090 gives 1.
  // 0x00018292 gives 2. 4, 6 and 0x1000002C give 4.
  const Case cases[] = {{1, 0}, {3, 0}, {0x00038090, 1}, {0x00018292, 2}, {4, 4}, {6, 4}, {5, 0}, {0x1000002C, 4}};
  for (const auto& c : cases) {
    Fixture f;
    Shell& sh = f.make();
    sh.status = c.status;
    EXPECT_EQ(sh.ExitCode(), c.code) << c.status;
  }
}

TEST(Helpers, TerminalAndInputNames) {
  // Case does not matter, and one trailing colon is allowed. A double colon, SYS$PIPE, an empty
  // name and an unknown name are not terminals.
  for (std::string_view n : {"TT", "tt:", "SYS$OUTPUT", "sys$input:", "SYS$COMMAND", "SYS$OUTPUT_TERMINAL"}) {
    EXPECT_TRUE(terminal(n)) << n;
  }
  for (std::string_view n : {"TT::", "SYS$PIPE", "", "X"}) EXPECT_FALSE(terminal(n)) << n;
  // isInput trims surrounding blanks before it compares, and it accepts the pipe as well as
  // SYS$INPUT.
  for (std::string_view n : {"SYS$INPUT", " sys$pipe: "}) EXPECT_TRUE(isInput(n)) << n;
  for (std::string_view n : {"TT", "SYS$OUTPUT"}) EXPECT_FALSE(isInput(n)) << n;
}

TEST(Helpers, SplitIfAndSplitWord) {
  struct Case {
    std::string_view text, condition, command;
    bool hasThen;
  };
  // THEN counts only as a whole word outside quotes, in any case, and it may follow a closing
  // parenthesis directly. A "$" after it is dropped from the command, even with no blank between.
  // "ATHEN THENX" and a quoted "THEN" leave hasThen false.
  const Case cases[] = {
      {"A .EQ. 1 THEN $ SHOW TIME", "A .EQ. 1", "SHOW TIME", true},
      {"(A)THEN GOTO X", "(A)", "GOTO X", true},
      {"X then", "X", "", true},
      {"\"THEN\" .EQS. X", "\"THEN\" .EQS. X", "", false},
      {"ATHEN THENX", "ATHEN THENX", "", false},
      {"A THEN$ STOP", "A", "STOP", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    IfParts p = splitIf(c.text);
    EXPECT_EQ(p.condition, c.condition);
    EXPECT_EQ(p.command, c.command);
    EXPECT_EQ(p.hasThen, c.hasThen);
  }
  // The verb ends at the first "/" or blank, and the rest is trimmed at both ends.
  SplitWord sw = splitWord("  DIR/SIZE  x ");
  EXPECT_EQ(sw.word, "DIR");
  EXPECT_EQ(sw.rest, "/SIZE  x");
}

TEST(Helpers, ConfirmAnswers) {
  struct Case {
    std::vector<std::string> answers;
    char want;
    size_t asked;
  };
  // Yes, t, 1 and all mean Y. Empty, 0 and f mean N. Quit, and running out of answers, mean Q. An
  // answer that is not recognised ("maybe", "2") is asked again, so the last case reads three
  // answers.
  const Case cases[] = {
      {{"yes"}, 'Y', 1}, {{" t "}, 'Y', 1}, {{"1"}, 'Y', 1},  {{"all"}, 'Y', 1}, {{""}, 'N', 1},
      {{"0"}, 'N', 1},   {{"f"}, 'N', 1},   {{"quit"}, 'Q', 1}, {{}, 'Q', 1},     {{"maybe", "2", "n"}, 'N', 3},
  };
  for (const auto& c : cases) {
    testing::FakePlatform world;
    duzevavad::StringWriter out, err;
    testing::ScriptReader in(c.answers);
    Shell sh(out, err, in, world.platform());
    EXPECT_EQ(confirm(sh, "Delete X.TXT;1 ?"), c.want);
    ASSERT_EQ(in.prompts.size(), c.asked);
    // confirm adds one blank after the prompt text it is given.
    EXPECT_EQ(in.prompts[0], "Delete X.TXT;1 ? ");
  }
}

TEST(Wait, SleepsForTheDeltaTime) {
  struct Case {
    std::string line;
    double seconds;
  };
  // Seconds beyond what a double holds are unreadable and count as 0; long waits stop at
  // about 31 years.
  const Case cases[] = {{"WAIT 0:0:1.5", 1.5},
                        {"WAIT 1-2:3:4", 93784},
                        {"WAIT 5", 18000},
                        {"WAIT ::7", 7},
                        {"WAIT x:1", 60},
                        {"WAIT 999999999999:00", 1e9},
                        {"WAIT 0:0:" + std::string(400, '9'), 0},
                        {"WAIT 0:0:" + std::string(400, '9') + ".5", 0},
                        {"WAIT 0:0:" + std::string(300, '9'), 1e9},
                        {"WAIT 0:0:0." + std::string(400, '9'), 1},
                        {"WAIT " + std::string(400, '9') + "-" + std::string(400, '9'), 1e9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    Shell& sh = f.make();
    sh.Command(c.line);
    // WAIT reports success in every case, including the ones with parts it could not read.
    EXPECT_EQ(sh.status, 1u);
    // The duration is read from what the fake host recorded as slept.
    EXPECT_DOUBLE_EQ(std::chrono::duration<double>(f.host.slept).count(), c.seconds);
  }
}

// A standard output that fails from some write on, as a full disk or a closed pipe does.
class FailingOutput final : public duzevavad::Writer {
 public:
  // When broken is set, every later write fails. text collects only the writes that succeeded.
  bool broken = false;
  std::string text;
  duzevavad::Result<void> Write(std::string_view t) override {
    if (broken) return duzevavad::Error(duzevavad::hollin::ErrFile, "write: No space left on device");
    text.append(t);
    return {};
  }
};

// A write to the standard output that fails reaches the status as WRITEERR, even when
// the command that wrote did not look at the result; the failure is reported once.
TEST(Output, FailedWritesReachTheStatus) {
  testing::FakePlatform world;
  FailingOutput disk;
  // The shell writes through the CheckedWriter and never to disk directly.
  duzevavad::CheckedWriter out(disk);
  duzevavad::StringWriter err;
  testing::ScriptReader in{{}};
  Shell sh(out, err, in, world.platform());
  sh.Command("WRITE SYS$OUTPUT \"fine\"");
  // The first write succeeds, and the status the shell sets for it is kept for comparison with the
  // later WRITE.
  EXPECT_EQ(sh.status, 0x00010001u);
  disk.broken = true;
  sh.Command("WRITE SYS$OUTPUT \"lost\"");
  EXPECT_EQ(sh.status, status::kWriteError);
  EXPECT_EQ(sh.ExitCode(), 2);
  // The report has two lines. The second carries the writer's own error text after "-RMS-F-WER".
  EXPECT_EQ(err.Text(),
            "%DCL-E-WRITEERR, error writing SYS$OUTPUT\n-RMS-F-WER, write: No space left on device\n");
  // The error is not sticky. Once writes work again, the next WRITE succeeds, and "lost" never
  // reached disk.text.
  disk.broken = false;
  sh.Command("WRITE SYS$OUTPUT \"again\"");
  EXPECT_EQ(sh.status, 0x00010001u);
  EXPECT_EQ(disk.text, "fine\nagain\n");
}

// A writer that runs out of memory.
class NoMemory final : public duzevavad::Writer {
 public:
  // Every write throws bad_alloc instead of returning an error result.
  duzevavad::Result<void> Write(std::string_view) override { throw std::bad_alloc(); }
};

// Memory that runs out ends the command with INSFMEM; the session goes on.
TEST(Output, MemoryThatRunsOutIsAStatus) {
  Fixture f;
  Shell& sh = f.make();
  NoMemory none;
  // Out is swapped only after the shell has been built, and it is put back before the second
  // command so the session can be seen going on.
  sh.Out = &none;
  sh.Command("WRITE SYS$OUTPUT \"x\"");
  EXPECT_EQ(sh.status, status::kNoMemory);
  EXPECT_EQ(f.err.Text(), "%SYSTEM-F-INSFMEM, insufficient dynamic memory\n");
  sh.Out = &f.out;
  sh.Command("WRITE SYS$OUTPUT \"y\"");
  EXPECT_EQ(f.out.Text(), "y\n");
}

TEST(Helpers, DclTime) {
  duzevavad::hollin::CivilTime t;
  // The nanosecond value is just under 0.1 second.
  t.year = 2027, t.month = 3, t.day = 4, t.hour = 5, t.minute = 6, t.second = 7, t.nanosecond = 99999999;
  // The day is padded to two places with a blank and the month is an uppercase abbreviation. The
  // fraction is cut to hundredths, not rounded, so 99999999 ns shows as .09.
  EXPECT_EQ(dclTime(t), " 4-MAR-2027 05:06:07.09");
}

}  // namespace
}  // namespace korvane::shell

// Procedures: structure, stepping, IF blocks, GOTO, GOSUB, CALL, ON, EXIT and Ctrl-C.
#include <gtest/gtest.h>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

// The captured result of one procedure run, meaning both output streams and the final status.
// Procedure.Runs compares each field on its own.
struct Outcome {
  std::string out, err;
  uint32_t status;
};

// Runs a procedure text to its end, as the session does for a procedure file.
Outcome runProcedure(std::string_view text, std::vector<std::string> params = {}) {
  // Each run builds a fresh platform, fresh writers, an empty script reader and a new shell, so
  // symbols, logicals and status cannot carry from one case to the next.
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  // The procedure goes on a frame above the interactive base frame. The loop below steps until
  // only that base frame is left or done is set, so it also waits out every subroutine or GOSUB
  // level the procedure opens.
  sh.pushProcedure("/p.com", text, params);
  while (sh.frames.size() > 1 && !sh.done) sh.step();
  // The status is read after the last step, so it is whatever the final command or EXIT left, not
  // the status of the last visible output.
  return {out.Text(), err.Text(), sh.status};
}

// Labels and subroutines are keyed by the line of the SUBROUTINE that opens their block, and -1
// stands for the top block.
TEST(Structure, LabelsSubroutinesAndEnds) {
  std::vector<std::string> lines = {
      "$ START: X = 1",     // 0 label in the top block
      "$ GOTO START",       // 1
      "$ SUB1:",            // 2 names the next SUBROUTINE
      "$ SUBROUTINE",       // 3
      "$ INNER: EXIT",      // 4 label in block 3
      "$ ENDSUB",           // 5
      "$ S2: SUBR ! named", // 6
      "$ ENDSUBROUTINE",    // 7
      "$ SUBROUTINE",       // 8 unnamed and never closed
      "$ TAIL:",            // 9
  };
  Procedure p = readStructure(lines);
  EXPECT_EQ(p.labels.at(-1).at("START"), 0u);
  EXPECT_EQ(p.labels.at(-1).count("INNER"), 0u);
  EXPECT_EQ(p.labels.at(3).at("INNER"), 4u);
  EXPECT_EQ(p.subs.at(-1).at("SUB1"), 3u);
  EXPECT_EQ(p.subs.at(-1).at("S2"), 6u);
  EXPECT_EQ(p.labels.at(-1).count("S2"), 0u);  // a label on a SUBROUTINE line is not a GOTO label
  EXPECT_EQ(p.ends.at(3), 5u);
  EXPECT_EQ(p.ends.at(6), 7u);
  // A SUBROUTINE that is never closed ends one past the last line, which is 10 here.
  EXPECT_EQ(p.ends.at(8), lines.size());
  EXPECT_EQ(p.labels.at(8).at("TAIL"), 9u);
}

TEST(Structure, IfBlocksAroundEachLine) {
  std::vector<std::string> lines = {
      "$ IF A",                 // 0
      "$ THEN",                 // 1
      "$   L1: IF B THEN",      // 2 a block too: nothing after THEN
      "$     IF C THEN X = 1",  // 3 a one-line IF opens nothing
      "$     L2:",              // 4
      "$   ENDIF",              // 5
      "$ ELSE IF D",            // 6 an IF written on the ELSE line
      "$   S: SUBROUTINE",      // 7 a subroutine's blocks start afresh
      "$     IF E",             // 8
      "$       L3:",            // 9
      "$   ENDSUBROUTINE",      // 10 closes the unclosed IF E with its block
      "$   L4:",                // 11
      "$ ENDIF",                // 12
      "$ ENDIF",                // 13
      "$ L5:",                  // 14
      "$ ENDIF",                // 15 a stray ENDIF closes nothing
  };
  Procedure p = readStructure(lines);
  struct Case {
    size_t line;
    std::vector<long> around;
  };
  const Case cases[] = {{0, {}},      {1, {0}},     {2, {0}},     {3, {0, 2}},  {4, {0, 2}}, {5, {0, 2}},
                        {6, {0}},     {7, {0, 6}},  {8, {}},      {9, {8}},     {10, {8}},   {11, {0, 6}},
                        {12, {0, 6}}, {13, {0}},    {14, {}},     {15, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(p.ifsAround(c.line), c.around);
  }
  // Subroutine S was written inside IF D but is recorded as lying in the top block (-1), since
  // outer follows SUBROUTINE nesting, not IF nesting.
  EXPECT_EQ(p.outer.at(7), -1);
}

TEST(Structure, SubroutinesKnowTheirOuterBlock) {
  std::vector<std::string> lines = {"$ A: SUBROUTINE", "$   B: SUBROUTINE", "$   ENDSUBROUTINE",
                                    "$ ENDSUBROUTINE", "$ C: SUBROUTINE",   "$ ENDSUBROUTINE"};
  Procedure p = readStructure(lines);
  EXPECT_EQ(p.outer, (std::map<long, long>{{0, -1}, {1, 0}, {4, -1}}));
  // B is registered under A's block, so a CALL B resolves only from code inside A.
  EXPECT_EQ(p.subs.at(0).at("B"), 1u);
}

// joinContinuations rewrites the vector in place and keeps its length. Each line merged into an
// earlier one becomes "", so line numbers used for labels and block ends stay valid.
TEST(Structure, Continuations) {
  struct Case {
    std::string_view name;
    std::vector<std::string> in, want;
  };
  // The first case works out like this. "1 + -  ! comment" loses its comment and its "-" but keeps
  // the blank before the "-". "  $ 2 -" loses its "$" and leading blanks and adds "2 ". "3" ends
  // the chain, giving "$ A = 1 + 2 3". The two lines it took become empty.
  const Case cases[] = {
      // The blank before a "-" stays; the next line's leading "$" and blanks go.
      {"comment cut, $ and blanks dropped",
       {"$ A = 1 + -  ! comment", "  $ 2 -", "3", "$ B = 4"},
       {"$ A = 1 + 2 3", "", "", "$ B = 4"}},
      {"! and - inside quotes", {"$ A = \"x!-\" -", "+ \"y\""}, {"$ A = \"x!-\" + \"y\"", ""}},
      {"a quoted string across lines, then a comment ending in -",
       {"$ A = \"a -", "b\" ! c -", "$ B"},
       {"$ A = \"a b\" ! c -", "", "$ B"}},
      {"-- before an empty line continues once more", {"$ A = 1 --", "  ", "$ B"}, {"$ A = 1 B", "", ""}},
      {"the last line keeps its -", {"$ X -"}, {"$ X -"}},
      {"a - inside the comment continues nothing", {"$ A = 1 ! -", "$ B"}, {"$ A = 1 ! -", "$ B"}},
      {"a data line ending in - continues nothing", {"foo.obj : foo.c -", "$ ENDIF"}, {"foo.obj : foo.c -", "$ ENDIF"}},
      {"a deck is data, its - lines too", {"$ DECK", "$ A -", "$ EOD", "$ B -", "C"}, {"$ DECK", "$ A -", "$ EOD", "$ B C", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected vector is const, so the input is copied before the in-place join.
    std::vector<std::string> lines = c.in;
    joinContinuations(lines);
    EXPECT_EQ(lines, c.want);
  }
}

// A label is a name followed by one colon, with blanks allowed before it, and the rest is trimmed.
// In the last three cases nothing is split off: the line after ENDSUBROUTINE, a double colon and
// ":=".
TEST(Structure, Labels) {
  struct Case {
    std::string_view text, label, rest;
  };
  const Case cases[] = {
      {"LOOP: I = I + 1", "LOOP", "I = I + 1"},
      {"COMPILEIT : SUBROUTINE", "COMPILEIT", "SUBROUTINE"},
      {"DONE :", "DONE", ""},
      {"ENDSUBROUTINE : COMPILEIT", "", "ENDSUBROUTINE : COMPILEIT"},
      {"WAIT ::7", "", "WAIT ::7"},
      {"A := 1", "", "A := 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LabelSplit ls = splitLabel(c.text);
    EXPECT_EQ(ls.label, c.label);
    EXPECT_EQ(ls.rest, c.rest);
  }
}

TEST(ProcParams, QuotesAndCase) {
  // Unquoted text is uppercased and quoted text is kept as written. Pieces with no blank between
  // them join into one parameter, so d"e"f gives "DeF". A string of blanks gives no parameters at
  // all.
  EXPECT_EQ(procParams(" a \"b c\"  d\"e\"f "), (std::vector<std::string>{"A", "b c", "DeF"}));
  EXPECT_TRUE(procParams("   ").empty());
}

// Every case runs with P1 set to "x". SHOW SYMBOL P1 therefore marks a line that was reached, and
// its absence from out shows the level had already ended.
TEST(Procedure, Runs) {
  struct Case {
    std::string_view name, text, out, err;
    uint32_t status;
  };
  // Some cases have nothing visible to show their path. "STOP" gives status 1 with no output. "an
  // error ends it, also the caller's" shows that EXIT 2 inside a subroutine also ends the calling
  // level, so P1 is never shown and the status stays 2. "GOSUB stops at its depth limit" recurses
  // through R until the fatal STKOVF ends the run.
  const Case cases[] = {
      {"only a comment", "$ ! nothing\n", "", "", 1},
      {"#! first line and data lines", "#!/usr/bin/korvane\n$ GOTO L\nnot a command\n$ L: SHOW SYMBOL P1\n",
       "  P1 = \"x\"\n", "", 1},
      {"CR LF and no final newline", "$ A = 1\r\n$ SHOW SYMBOL A", "  A = 1   Hex = 00000001  Octal = 00000000001\n",
       "", 0x00030001},
      {"block IF with a nested skipped IF",
       "$ IF 0\n$ THEN\n$   IF 1\n$   THEN\n$     SHOW SYMBOL NO1\n$   ELSE\n$     SHOW SYMBOL NO2\n$   ENDIF\n"
       "$ ELSE\n$   X = \"else\"\n$   SHOW SYMBOL X\n$ ENDIF\n",
       "  X = \"else\"\n", "", 0x00030001},
      {"one-line IF", "$ IF 1 .EQ. 1 THEN $ A = 2\n$ IF \"NO\" THEN A = 3\n$ SHOW SYMBOL A\n",
       "  A = 2   Hex = 00000002  Octal = 00000000002\n", "", 1},
      {"GOTO out of a block empties the IF stack",
       "$ IF 1\n$ THEN\n$   GOTO OUT\n$ ENDIF\n$ OUT:\n$ ENDIF\n$ A = \"after\"\n$ SHOW SYMBOL A\n",
       "  A = \"after\"\n", "", 0x00030001},
      {"GOTO to a missing label is a warning: the procedure goes on",
       "$ GOTO NOWHERE\n$ A = 1\n$ SHOW SYMBOL A\n",
       "  A = 1   Hex = 00000001  Octal = 00000000001\n",
       "%DCL-W-USGOTO, target of GOTO not found - check spelling and presence of label\n \\NOWHERE\\\n", 0x00030001},
      {"GOTO runs the labelled line itself", "$ I = 0\n$ LOOP: I = I + 1\n$ IF I .LT. 3 THEN GOTO LOOP\n$ SHOW SYMBOL I\n",
       "  I = 3   Hex = 00000003  Octal = 00000000003\n", "", 1},
      {"a warning does not end the procedure by default", "$ A = (\n$ SHOW SYMBOL P1\n", "  P1 = \"x\"\n",
       "%DCL-W-EXPSYN, invalid expression syntax - check operators and operands\n \\(\\\n", 0x00038080},
      {"an error ends it, also the caller's",
       "$ CALL S\n$ SHOW SYMBOL P1\n$ S: SUBROUTINE\n$ EXIT 2\n$ ENDSUBROUTINE\n", "", "", 2},
      {"EXIT 1 returns success", "$ CALL S\n$ SHOW SYMBOL P1\n$ S: SUBROUTINE\n$ EXIT 1\n$ ENDSUBROUTINE\n",
       "  P1 = \"x\"\n", "", 1},
      {"GOSUB and RETURN",
       "$ GOSUB SUB\n$ SHOW SYMBOL X\n$ EXIT\n$ SUB:\n$ X = 7\n$ RETURN\n",
       "  X = 7   Hex = 00000007  Octal = 00000000007\n", "", 0x00030001 | 0x10000000},
      {"RETURN without GOSUB", "$ RETURN\n", "", "%DCL-W-NOTGOSUB, RETURN without a GOSUB\n", 0x00038188},
      {"EXIT with a value", "$ EXIT 4\n$ SHOW SYMBOL P1\n", "", "", 4},
      {"EXIT alone marks the status as shown", "$ FOO\n$ EXIT\n", "",
       "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling\n \\FOO\\\n", 0x10038090},
      {"ON WARNING THEN CONTINUE goes on after errors",
       "$ ON WARNING THEN CONTINUE\n$ A = (\n$ A = 1\n$ SHOW SYMBOL A\n",
       "  A = 1   Hex = 00000001  Octal = 00000000001\n",
       "%DCL-W-EXPSYN, invalid expression syntax - check operators and operands\n \\(\\\n", 0x00030001},
      {"SET NOON", "$ SET NOON\n$ A = (\n$ SHOW SYMBOL $SEVERITY\n", "  $SEVERITY == \"0\"\n",
       "%DCL-W-EXPSYN, invalid expression syntax - check operators and operands\n \\(\\\n", 0x00038080},
      {"ON WARNING runs a command and keeps the failing status",
       "$ ON WARNING THEN A = 5\n$ A = (\n$ SHOW SYMBOL A\n", "  A = 5   Hex = 00000005  Octal = 00000000005\n",
       "%DCL-W-EXPSYN, invalid expression syntax - check operators and operands\n \\(\\\n", 0x00038080},
      {"ON without THEN", "$ ON ERROR\n", "", "%DCL-W-SYNTAX, ON condition THEN command\n", 0x00038260},
      {"ON with an unknown condition", "$ ON OOPS THEN EXIT\n", "",
       "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n \\OOPS\\\n", 0x00038240},
      {"CALL with parameters and quotes",
       "$ CALL SUB1 a \"b c\"\n$ SHOW SYMBOL $STATUS\n$ EXIT\n$ SUB1: SUBROUTINE\n$ SHOW SYMBOL P1\n"
       "$ SHOW SYMBOL P2\n$ ENDSUBROUTINE\n",
       "  P1 = \"A\"\n  P2 = \"b c\"\n  $STATUS == \"%X00030001\"\n", "", 0x10030001},
      {"a subroutine reached by stepping is jumped over",
       "$ SUB1: SUBROUTINE\n$ SHOW SYMBOL INSIDE\n$ ENDSUBROUTINE\n$ A = 1\n", "", "", 0x00030001},
      {"CALL of a missing subroutine ends the level",
       "$ CALL NOPE\n$ SHOW SYMBOL P1\n", "",
       "%DCL-W-USCALL, CALL target NOPE either missing, misspelled, or inaccessible\n", 0x10038148},
      {"labels belong to their block",
       "$ GOTO IN\n$ S: SUBROUTINE\n$ IN:\n$ ENDSUBROUTINE\n", "",
       "%DCL-W-USGOTO, target of GOTO not found - check spelling and presence of label\n \\IN\\\n", 1},
      {"ENDSUBROUTINE outside a CALL", "$ ENDSUBROUTINE\n", "",
       "%DCL-E-INVCALL, invalid CALL nesting structure or data inconsistency detected\n", 0x00038112},
      {"STOP ends everything", "$ STOP\n$ SHOW SYMBOL P1\n", "", "", 1},
      {"a block IF that cannot be evaluated skips the block; its ENDIF closes it",
       "$ IF 1\n$ THEN\n$   IF NO_SUCH\n$   THEN\n$     SHOW SYMBOL T\n$   ELSE\n$     SHOW SYMBOL E\n$   ENDIF\n"
       "$   SHOW SYMBOL P1\n$ ELSE\n$   SHOW SYMBOL OUTER_ELSE\n$ ENDIF\n",
       "  P1 = \"x\"\n", "%DCL-W-UNDSYM, undefined symbol - check validity and spelling\n \\NO_SUCH\\\n", 0x00038140},
      {"a loop inside a THEN branch keeps the block",
       "$ I = 0\n$ IF 1\n$ THEN\n$ L: I = I + 1\n$   IF I .LT. 3 THEN GOTO L\n$ ELSE\n$   SHOW SYMBOL NO\n$ ENDIF\n"
       "$ SHOW SYMBOL I\n",
       "  I = 3   Hex = 00000003  Octal = 00000000003\n", "", 1},
      {"GOTO into the middle of an ELSE branch runs it to its ENDIF",
       "$ GOTO IN\n$ IF 1\n$ THEN\n$   SHOW SYMBOL NO1\n$ ELSE\n$ IN: A = 1\n$   IF 0\n$   THEN\n$   ELSE\n$     B = 2\n"
       "$   ENDIF\n$ ENDIF\n$ SHOW SYMBOL B\n",
       "  B = 2   Hex = 00000002  Octal = 00000000002\n", "", 0x00030001},
      {"RETURN gives the caller its IF blocks back",
       "$ IF 1\n$ THEN\n$   GOSUB R\n$ ELSE\n$   SHOW SYMBOL NO\n$ ENDIF\n$ SHOW SYMBOL X\n$ EXIT\n"
       "$ R: IF 1\n$ THEN\n$   GOTO R2\n$ ENDIF\n$ R2: X = 1\n$ RETURN\n",
       "  X = 1   Hex = 00000001  Octal = 00000000001\n", "", 0x10030001},
      {"commands on THEN and ELSE lines run in their branch",
       "$ IF 0\n$ THEN A = 1\n$ ELSE B = 2\n$ ENDIF\n$ IF 1\n$ THEN $ C = 3\n$ ELSE D = 4\n$ ENDIF\n"
       "$ SHOW SYMBOL/LOCAL/ALL\n",
       "  B = 2   Hex = 00000002  Octal = 00000000002\n  C = 3   Hex = 00000003  Octal = 00000000003\n"
       "  P1 = \"x\"\n  P10 = \"\"\n  P11 = \"\"\n  P12 = \"\"\n  P13 = \"\"\n  P14 = \"\"\n  P15 = \"\"\n"
       "  P16 = \"\"\n  P2 = \"\"\n  P3 = \"\"\n  P4 = \"\"\n  P5 = \"\"\n  P6 = \"\"\n  P7 = \"\"\n  P8 = \"\"\n"
       "  P9 = \"\"\n",
       "", 0x00030001},
      {"an IF on a skipped ELSE line counts as a nested block",
       "$ IF 1\n$ THEN\n$ ELSE IF 1\n$   THEN\n$   ENDIF\n$   SHOW SYMBOL NO\n$ ENDIF\n$ A = 1\n$ SHOW SYMBOL A\n",
       "  A = 1   Hex = 00000001  Octal = 00000000001\n", "", 0x00030001},
      {"CALL finds a sibling and the subroutine itself",
       "$ CALL A 2\n$ EXIT\n$ A: SUBROUTINE\n$   CALL B\n$   IF P1 .GT. 0 THEN CALL A 0\n$ ENDSUBROUTINE\n"
       "$ B: SUBROUTINE\n$   SHOW SYMBOL P1\n$ ENDSUBROUTINE\n",
       "  P1 = \"\"\n  P1 = \"\"\n", "", 0x10030001},
      {"an ON GOTO to a label alone on its line reacts once",
       "$ ON WARNING THEN GOTO ERR\n$ FOO\n$ ERR:\n$ ! handler\n$ A = 1\n$ SHOW SYMBOL A\n",
       "  A = 1   Hex = 00000001  Octal = 00000000001\n",
       "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling\n \\FOO\\\n", 0x00030001},
      {"a line kept broken up still sees symbols change; a substituted line is read anew",
       "$ I = 0\n$ L: I = I + 1\n$ IF I .EQ. 2 THEN SAY = \"SHOW SYMBOL\"\n$ SAY I\n$ X'I' = I\n"
       "$ IF I .LT. 2 THEN GOTO L\n$ SHOW SYMBOL X2\n",
       "  I = 2   Hex = 00000002  Octal = 00000000002\n  X2 = 2   Hex = 00000002  Octal = 00000000002\n",
       "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling\n \\SAY\\\n", 1},
      {"GOSUB stops at its depth limit", "$ R: GOSUB R\n", "",
       "%DCL-F-STKOVF, command procedures nested too deeply\n", 0x00038150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the first parameter is given, which is why SHOW SYMBOL/LOCAL/ALL lists P2 to P16 as
    // empty strings.
    Outcome r = runProcedure(c.text, {"x"});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// This test checks the nesting limit at its exact edge.
TEST(Procedure, ThirtyThreeLevelsOverflow) {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  const char* text = "$ CALL S\n$ S: SUBROUTINE\n$ ENDSUBROUTINE\n";
  // The 31 procedures plus the base frame make 32 frames.
  for (int i = 0; i < 31; ++i) sh.pushProcedure("/p.com", text, {});
  // The innermost procedure runs CALL S, and the subroutine frame makes 33.
  sh.step();  // 32 levels: one more CALL fits
  EXPECT_EQ(sh.frames.size(), 33u);
  sh.pushProcedure("/p.com", text, {});
  // This removes the subroutine frame that the CALL pushed. The fresh copy stays innermost at its
  // first line, so its CALL S would be frame 34 and must fail.
  sh.frames.erase(sh.frames.end() - 2);  // back to 33 levels, the innermost about to CALL
  sh.step();
  EXPECT_EQ(err.Text(), "%DCL-F-STKOVF, command procedures nested too deeply\n");
  // STKOVF is fatal, and the test checks only the message and status after the single step.
  EXPECT_EQ(sh.status, 0x00038150u);
}

TEST(Procedure, VerifyEchoesExecutedLines) {
  // SET VERIFY is not echoed because verify was still off when it ran. SET NOVERIFY is echoed
  // because verify was still on. THEN, ENDIF and the lines of the skipped branch are not echoed.
  // The echo drops the label and the comment.
  Outcome r = runProcedure("$ SET VERIFY\n$ L: A = 1 ! c\n$ IF 0\n$ THEN\n$ B = 2\n$ ENDIF\n$ SET NOVERIFY\n$ C = 3\n");
  EXPECT_EQ(r.out, "$ A = 1\n$ IF 0\n$ SET NOVERIFY\n");
}

// No ON CONTROL_Y handler is set here.
TEST(Procedure, InterruptWithoutHandlerEndsEveryLevel) {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  sh.pushProcedure("/a.com", "$ A = 1\n$ A = 2\n", {});
  sh.pushProcedure("/b.com", "$ B = 1\n", {});
  // The flag is set before any line runs, so one step ends both procedure levels at once and
  // writes nothing to either stream.
  sh.interrupted.store(true);
  sh.step();
  EXPECT_EQ(sh.frames.size(), 1u);
  EXPECT_EQ(out.Text() + err.Text(), "");
}

// When a handler is registered, an interrupt jumps to it instead of ending the level.
TEST(Procedure, InterruptRunsOnControlY) {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  // P1 is "y", so the output can only come from the DONE line. Seeing it shows that A = 1 was
  // skipped by the jump.
  sh.pushProcedure("/a.com", "$ ON CONTROL_Y THEN GOTO DONE\n$ A = 1\n$ DONE: SHOW SYMBOL P1\n", {"y"});
  // The first step only registers the handler. The flag is raised after it, so the interrupt is
  // handled before A = 1 runs.
  sh.step();  // ON CONTROL_Y
  sh.interrupted.store(true);
  while (sh.frames.size() > 1) sh.step();
  EXPECT_EQ(out.Text(), "  P1 = \"y\"\n");
}

}  // namespace
}  // namespace korvane::shell

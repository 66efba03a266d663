// Procedures: structure, stepping, IF blocks, GOTO, GOSUB, CALL, ON, EXIT and Ctrl-C.
#include <gtest/gtest.h>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

struct Outcome {
  std::string out, err;
  uint32_t status;
};

// Runs a procedure text to its end, as the session does for a procedure file.
Outcome runProcedure(std::string_view text, std::vector<std::string> params = {}) {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  sh.pushProcedure("/p.com", text, params);
  while (sh.frames.size() > 1 && !sh.done) sh.step();
  return {out.Text(), err.Text(), sh.status};
}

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
  EXPECT_EQ(p.ends.at(8), lines.size());
  EXPECT_EQ(p.labels.at(8).at("TAIL"), 9u);
}

TEST(Structure, ContinuationsKeepLineNumbers) {
  std::vector<std::string> lines = {"$ A = 1 + -  ! comment", "  $ 2 -", "3", "$ B = 4"};
  joinContinuations(lines);
  // The blank before a "-" stays; the next line's leading "$" and blanks go.
  EXPECT_EQ(lines, (std::vector<std::string>{"$ A = 1 + 2 3", "", "", "$ B = 4"}));
}

TEST(ProcParams, QuotesAndCase) {
  EXPECT_EQ(procParams(" a \"b c\"  d\"e\"f "), (std::vector<std::string>{"A", "b c", "DeF"}));
  EXPECT_TRUE(procParams("   ").empty());
}

TEST(Procedure, Runs) {
  struct Case {
    std::string_view name, text, out, err;
    uint32_t status;
  };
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome r = runProcedure(c.text, {"x"});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

TEST(Procedure, ThirtyThreeLevelsOverflow) {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  const char* text = "$ CALL S\n$ S: SUBROUTINE\n$ ENDSUBROUTINE\n";
  for (int i = 0; i < 31; ++i) sh.pushProcedure("/p.com", text, {});
  sh.step();  // 32 levels: one more CALL fits
  EXPECT_EQ(sh.frames.size(), 33u);
  sh.pushProcedure("/p.com", text, {});
  sh.frames.erase(sh.frames.end() - 2);  // back to 33 levels, the innermost about to CALL
  sh.step();
  EXPECT_EQ(err.Text(), "%DCL-F-STKOVF, command procedures nested too deeply\n");
  EXPECT_EQ(sh.status, 0x00038150u);
}

TEST(Procedure, VerifyEchoesExecutedLines) {
  Outcome r = runProcedure("$ SET VERIFY\n$ L: A = 1 ! c\n$ IF 0\n$ THEN\n$ B = 2\n$ ENDIF\n$ SET NOVERIFY\n$ C = 3\n");
  EXPECT_EQ(r.out, "$ A = 1\n$ IF 0\n$ SET NOVERIFY\n");
}

TEST(Procedure, InterruptWithoutHandlerEndsEveryLevel) {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  sh.pushProcedure("/a.com", "$ A = 1\n$ A = 2\n", {});
  sh.pushProcedure("/b.com", "$ B = 1\n", {});
  sh.interrupted.store(true);
  sh.step();
  EXPECT_EQ(sh.frames.size(), 1u);
  EXPECT_EQ(out.Text() + err.Text(), "");
}

TEST(Procedure, InterruptRunsOnControlY) {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in({});
  Shell sh(out, err, in, world.platform());
  sh.pushProcedure("/a.com", "$ ON CONTROL_Y THEN GOTO DONE\n$ A = 1\n$ DONE: SHOW SYMBOL P1\n", {"y"});
  sh.step();  // ON CONTROL_Y
  sh.interrupted.store(true);
  while (sh.frames.size() > 1) sh.step();
  EXPECT_EQ(out.Text(), "  P1 = \"y\"\n");
}

}  // namespace
}  // namespace korvane::shell

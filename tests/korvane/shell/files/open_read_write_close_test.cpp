// File channels: OPEN, READ, WRITE and CLOSE over an in-memory file system, the terminal
// names, the input of a PIPE segment, and closing everything at the end of the session.
#include <gtest/gtest.h>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

// The message for a channel name that is not open, or cannot serve the operation asked of it.
constexpr std::string_view kUndfil = "%DCL-W-UNDFIL, file has not been opened by DCL - check logical name\n";
// The message for a read past the last line, from a file or from typed input.
constexpr std::string_view kEof = "%RMS-E-EOF, end of file detected\n";
// The host path of the shell's current directory.
constexpr std::string_view kWork = "/home/bob/work/";

struct Fixture {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  // Starts empty so it is never null; make replaces it.
  std::unique_ptr<testing::ScriptReader> in = std::make_unique<testing::ScriptReader>(std::vector<std::string>{});
  std::unique_ptr<Shell> sh;

  // Installs the typed lines and builds a shell that reads them. Call it once per fixture, before
  // using sh.
  Shell& make(std::vector<std::string> typed = {}) {
    in = std::make_unique<testing::ScriptReader>(std::move(typed));
    sh = std::make_unique<Shell>(out, err, *in, world.platform());
    return *sh;
  }
  // Reads the host file, so it shows only what a channel has already flushed.
  std::string file(std::string_view name) { return world.files.Content(std::string(kWork) + std::string(name)); }
  void add(std::string_view name, std::string_view content) {
    world.files.AddFile(std::string(kWork) + std::string(name), content);
  }
  std::string symbol(std::string_view name) {
    const expr::Value* v = sh->Symbol(name);
    return v == nullptr ? "<none>" : v->String();
  }
};

TEST(Open, WriteThenCloseGivesTheLine) {
  Fixture f;
  Shell& sh = f.make();
  sh.Command("OPEN/WRITE OUT X.TXT");
  EXPECT_EQ(sh.status, 1u);
  // Items are joined with no separator: "a" and 3 give a3.
  sh.Command("WRITE OUT \"a\", 1+2");
  EXPECT_EQ(sh.status, 0x10001u);
  // Written lines wait in the channel's buffer until it fills or closes.
  EXPECT_EQ(f.file("X.TXT"), "");
  // A trailing colon on the name is accepted. Closing flushes the buffered line and removes the
  // channel.
  sh.Command("CLOSE OUT:");
  EXPECT_EQ(sh.status, 1u);
  EXPECT_EQ(f.file("X.TXT"), "a3\n");
  EXPECT_TRUE(sh.files.empty());
  EXPECT_EQ(f.err.Text(), "");
}

TEST(Open, Modes) {
  struct Case {
    std::string_view open;
    std::string_view write;   // a WRITE after the OPEN, or empty
    std::string_view read;    // a READ after it, or empty
    std::string_view content;  // of X.TXT at the end
    std::string_view symbol;  // the value of L after the READ
    std::string_view err;
  };
  // Plain /WRITE starts the file afresh. /READ/WRITE reads the first line and leaves the file
  // unchanged. /APPEND alone cannot READ, so it fails with the unopened message and L stays
  // undefined. /APPEND/READ reads from the start yet writes at the end. Plain OPEN is read-only,
  // so its WRITE fails.
  const Case cases[] = {
      {"OPEN/WRITE C X.TXT", "WRITE C \"new\"", "", "new\n", "<none>", ""},
      {"OPEN/READ/WRITE C X.TXT", "", "READ C L", "old1\nold2\n", "old1", ""},
      {"OPEN/APPEND C X.TXT", "WRITE C \"new\"", "", "old1\nold2\nnew\n", "<none>", ""},
      {"OPEN/APPEND C X.TXT", "", "READ C L", "old1\nold2\n", "<none>", kUndfil},
      {"OPEN/APPEND/READ C X.TXT", "WRITE C \"new\"", "READ C L", "old1\nold2\nnew\n", "old1", ""},
      {"OPEN C X.TXT", "WRITE C \"new\"", "READ C L", "old1\nold2\n", "old1", kUndfil},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    Fixture f;
    f.add("X.TXT", "old1\nold2\n");
    Shell& sh = f.make();
    sh.Command(c.open);
    EXPECT_EQ(sh.status, 1u);
    // The READ runs before the WRITE, so an /APPEND/READ channel still reads old1.
    if (!c.read.empty()) sh.Command(c.read);
    if (!c.write.empty()) sh.Command(c.write);
    // CloseAll flushes whatever a WRITE left buffered, so the final content can be checked.
    sh.CloseAll();
    EXPECT_EQ(f.file("X.TXT"), c.content);
    EXPECT_EQ(f.symbol("L"), c.symbol);
    EXPECT_EQ(f.err.Text(), c.err);
  }
}

TEST(Open, Failures) {
  struct Case {
    std::string_view line;
    std::string_view err;
    uint32_t status;
  };
  // Covers a missing file name, a missing input file, /APPEND on a missing file (which is not
  // created), a spec the parser rejects and an unknown device. The first line adds an empty
  // version when none was typed; the unparsable spec is shown as typed.
  const Case cases[] = {
      {"OPEN IN", "%DCL-W-INSFPRM, missing command parameters - supply all required parameters\n", 0x38048},
      {"OPEN IN MISSING.TXT",
       "%DCL-E-OPENIN, error opening ROOT:[home.bob.work]MISSING.TXT; as input\n-RMS-E-FNF, file not found\n",
       0x18292},
      {"OPEN/APPEND IN MISSING.TXT;3",
       "%DCL-E-OPENOUT, error opening ROOT:[home.bob.work]MISSING.TXT;3 as output\n-RMS-E-FNF, file not found\n",
       0x18292},
      {"OPEN IN A]B", "%DCL-E-OPENIN, error opening A]B as input\n-RMS-F-SYN, file specification syntax error\n",
       0x38260},
      {"OPEN IN NODEV:X.TXT",
       "%DCL-E-OPENIN, error opening NODEV:X.TXT; as input\n"
       "-RMS-F-DEV, error in device name or inappropriate device type for operation\n",
       0x1C0F4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    Shell& sh = f.make();
    sh.Command(c.line);
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(sh.status, c.status);
    // No failed OPEN leaves a channel behind.
    EXPECT_TRUE(sh.files.empty());
  }
}

TEST(Open, HostFailureIsAPrivilegeError) {
  Fixture f;
  // Set before the shell is built. The host refusing the open is reported as a privilege error.
  f.world.files.Fail("open", std::string(kWork) + "X.TXT",
                     duzevavad::hollin::PathError(duzevavad::hollin::ErrPermission, "open", "/x", "denied"));
  Shell& sh = f.make();
  sh.Command("OPEN/WRITE OUT X.TXT");
  EXPECT_EQ(sh.status, 0x1001C04Au);
  EXPECT_TRUE(f.err.Text().starts_with("%DCL-E-OPENOUT, error opening ROOT:[home.bob.work]X.TXT; as output\n"
                                        "-RMS-E-PRV, "));
  EXPECT_TRUE(sh.files.empty());
}

TEST(Open, ReopeningANameClosesTheOldChannelFirst) {
  Fixture f;
  Shell& sh = f.make();
  sh.Command("OPEN/WRITE OUT A.TXT");
  sh.Command("WRITE OUT \"first\"");
  // The second OPEN on OUT flushes and closes A.TXT at once, before any CLOSE.
  sh.Command("OPEN/WRITE OUT B.TXT");
  EXPECT_EQ(f.file("A.TXT"), "first\n");
  sh.Command("WRITE OUT \"second\"");
  sh.Command("CLOSE OUT");
  EXPECT_EQ(f.file("A.TXT"), "first\n");
  EXPECT_EQ(f.file("B.TXT"), "second\n");
}

TEST(Read, LinesWithoutTheirEndsThenEndOfFile) {
  Fixture f;
  // Mixes CRLF, LF, an empty line and a last line with no line feed.
  f.add("IN.TXT", "one\r\ntwo\n\nlast");
  Shell& sh = f.make();
  sh.Command("OPEN IN IN.TXT");
  std::vector<std::string> got;
  // Four reads return the four lines with their ends stripped; the empty line comes back as an
  // empty string.
  for (int i = 0; i < 4; ++i) {
    sh.Command("READ IN LINE");
    EXPECT_EQ(sh.status, 1u);
    got.push_back(f.symbol("LINE"));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "", "last"}));
  sh.Command("READ IN LINE");
  // The fifth read reaches end of file, with the end-of-file status and message.
  EXPECT_EQ(sh.status, 0x1827Au);
  EXPECT_EQ(f.err.Text(), kEof);
  // The symbol keeps its value at the end of the file.
  EXPECT_EQ(f.symbol("LINE"), "last");
}

TEST(Read, EndOfFileLabelContinuesTheProcedureThere) {
  Fixture f;
  f.add("IN.TXT", "a\nb\n");
  // Each successful READ adds one to N. At end of file READ jumps to DONE, where N is 2 and LINE
  // still holds b.
  f.add("P.COM",
        "$ OPEN IN IN.TXT\n"
        "$ N = 0\n"
        "$ LOOP:\n"
        "$ READ/END_OF_FILE=DONE IN LINE\n"
        "$ N = N + 1\n"
        "$ GOTO LOOP\n"
        "$ DONE:\n"
        "$ CLOSE IN\n"
        "$ WRITE SYS$OUTPUT \"lines: \", N, \" last: \", LINE\n");
  Shell& sh = f.make();
  sh.Command("@P");
  EXPECT_EQ(f.out.Text(), "lines: 2 last: b\n");
  EXPECT_EQ(f.err.Text(), "");
  EXPECT_TRUE(sh.files.empty());
}

TEST(Read, TerminalNamesReadTypedLines) {
  struct Case {
    std::string_view line;
    std::string_view prompt;
  };
  // With a terminal name, READ prompts the script reader once, with "Data: " by default. /NOPROMPT
  // still reads once, with an empty prompt. SYS$OUTPUT is read as a terminal too.
  const Case cases[] = {
      {"READ SYS$COMMAND X", "Data: "},
      {"READ TT: X", "Data: "},
      {"READ/PROMPT=\"Name? \" SYS$INPUT X", "Name? "},
      {"READ/NOPROMPT SYS$OUTPUT X", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    Shell& sh = f.make({"typed text"});
    sh.Command(c.line);
    EXPECT_EQ(f.symbol("X"), "typed text");
    ASSERT_EQ(f.in->prompts.size(), 1u);
    EXPECT_EQ(f.in->prompts[0], c.prompt);
    EXPECT_EQ(sh.status, 1u);
  }
}

TEST(Read, EndOfTypedInputIsEndOfFile) {
  Fixture f;
  Shell& sh = f.make();
  // The script has no lines, so the read ends as a file would, with the same status and message.
  sh.Command("READ SYS$INPUT X");
  EXPECT_EQ(sh.status, 0x1827Au);
  EXPECT_EQ(f.err.Text(), kEof);
}

TEST(Read, PipeInputServesSysInputAndSysPipe) {
  Fixture f;
  Shell& sh = f.make({"typed"});
  duzevavad::StringReader data("p1\r\np2\n");
  duzevavad::BufferedReader buffered(data);
  // While pipeIn is set, SYS$PIPE and SYS$INPUT both read from it in turn, with CRLF stripped.
  sh.pipeIn = &buffered;
  sh.Command("READ SYS$PIPE A");
  sh.Command("READ SYS$INPUT: B");
  EXPECT_EQ(f.symbol("A"), "p1");
  EXPECT_EQ(f.symbol("B"), "p2");
  sh.Command("READ SYS$INPUT C");
  // The pipe's two lines are used up, so this read reports end of file instead of taking the typed
  // line.
  EXPECT_EQ(sh.status, 0x1827Au);
  // The terminal was not asked.
  EXPECT_TRUE(f.in->prompts.empty());
}

TEST(Read, SysPipeOutsideAPipeIsNoChannel) {
  Fixture f;
  Shell& sh = f.make();
  // With pipeIn unset, SYS$PIPE names no channel.
  sh.Command("READ SYS$PIPE A");
  EXPECT_EQ(f.err.Text(), kUndfil);
  EXPECT_EQ(sh.status, 0x38218u);
}

TEST(Channels, UnopenedNamesAndMissingParameters) {
  struct Case {
    std::string_view line;
    std::string_view err;
    uint32_t status;
  };
  const std::string insfprm = "%DCL-W-INSFPRM, missing command parameters - supply all required parameters\n";
  // CLOSE with no name at all is still reported as an unopened name. A READ with no symbol, or a
  // WRITE with no channel, reports the missing parameter rather than the unopened name.
  const Case cases[] = {
      {"WRITE NOSUCH \"x\"", kUndfil, 0x38218},
      {"READ NOSUCH X", kUndfil, 0x38218},
      {"CLOSE NOSUCH", kUndfil, 0x38218},
      {"CLOSE", kUndfil, 0x38218},
      {"READ NOSUCH", insfprm, 0x38048},
      {"WRITE", insfprm, 0x38048},
      {"WRITE/SYMBOL", insfprm, 0x38048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    Shell& sh = f.make();
    sh.Command(c.line);
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(sh.status, c.status);
  }
}

TEST(Write, TerminalNamesAndItems) {
  struct Case {
    std::string_view line;
    std::string_view out, err;
  };
  // Items are evaluated and joined: 1+2 gives 3, the quoted comma is text, and F$LENGTH("xy")
  // gives 2. Qualifiers may follow the channel name. SYS$ERROR writes to the error stream. A
  // trailing comma adds nothing, and no items at all write an empty line.
  const Case cases[] = {
      {"WRITE SYS$OUTPUT \"a\", 1+2, \"b,c\", F$LENGTH(\"xy\")", "a3b,c2\n", ""},
      {"WRITE/SYMBOL SYS$OUTPUT \"q\"", "q\n", ""},
      {"WRITE SYS$OUTPUT/SYMBOL/NOW \"q\"", "q\n", ""},
      {"WRITE SYS$ERROR: \"e\"", "", "e\n"},
      {"WRITE TT \"t\",", "t\n", ""},
      {"WRITE SYS$OUTPUT", "\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    Shell& sh = f.make();
    sh.Command(c.line);
    EXPECT_EQ(f.out.Text(), c.out);
    EXPECT_EQ(f.err.Text(), c.err);
    // Each of these ends with the same status as a WRITE to a file channel.
    EXPECT_EQ(sh.status, 0x10001u);
  }
}

TEST(Write, AnExpressionErrorWritesNothing) {
  Fixture f;
  Shell& sh = f.make();
  sh.Command("OPEN/WRITE OUT X.TXT");
  // NOSUCH is undefined, so the whole WRITE is dropped, including the "a" before it.
  sh.Command("WRITE OUT \"a\", NOSUCH");
  EXPECT_EQ(sh.status, status::kUndsym);
  EXPECT_EQ(f.err.Text(), "%DCL-W-UNDSYM, undefined symbol - check validity and spelling\n \\NOSUCH\\\n");
  sh.Command("CLOSE OUT");
  // Nothing was buffered, so closing leaves the file empty.
  EXPECT_EQ(f.file("X.TXT"), "");
}

TEST(Write, AFullBufferReachesTheFile) {
  Fixture f;
  Shell& sh = f.make();
  sh.Command("OPEN/WRITE OUT X.TXT");
  sh.Command("L = \"" + std::string(99, 'x') + "\"");
  // Forty lines, 4000 bytes, still fit in the buffer, so the file stays empty.
  for (int i = 0; i < 40; ++i) sh.Command("WRITE OUT L");
  EXPECT_EQ(f.file("X.TXT"), "");
  // The 41st line overflows the buffer, and everything so far reaches the file at once: 4100
  // bytes, not a 4096-byte cut.
  sh.Command("WRITE OUT L");
  // 41 lines of 100 bytes pass the 4096 bytes of the buffer.
  EXPECT_EQ(f.file("X.TXT").size(), 4100u);
  // Closing adds "end" and its line feed, 4 more bytes: 4104.
  sh.Command("WRITE OUT \"end\"");
  sh.Command("CLOSE OUT");
  EXPECT_EQ(f.file("X.TXT").size(), 4104u);
}

TEST(CloseAll, FlushesAndClosesEveryChannel) {
  Fixture f;
  f.add("IN.TXT", "x\n");
  Shell& sh = f.make();
  // Three channels are open at once: two for writing and one for reading.
  sh.Command("OPEN/WRITE B B.TXT");
  sh.Command("OPEN/WRITE A A.TXT");
  sh.Command("OPEN IN IN.TXT");
  sh.Command("WRITE A \"a\"");
  sh.Command("WRITE B \"b\"");
  EXPECT_EQ(sh.files.size(), 3u);
  sh.CloseAll();
  // CloseAll removes every channel, the reading one included, and flushes both writers.
  EXPECT_TRUE(sh.files.empty());
  EXPECT_EQ(f.file("A.TXT"), "a\n");
  EXPECT_EQ(f.file("B.TXT"), "b\n");
}

TEST(CloseAll, DestroyingTheShellFlushesToo) {
  Fixture f;
  Shell& sh = f.make();
  sh.Command("OPEN/WRITE A A.TXT");
  sh.Command("WRITE A \"a\"");
  // Destroying the shell flushes A.TXT even though no CLOSE was given.
  f.sh.reset();
  EXPECT_EQ(f.file("A.TXT"), "a\n");
}

}  // namespace
}  // namespace korvane::shell

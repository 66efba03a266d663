// Running host programs: argument vectors, program search, RUN, SPAWN, MCR, foreign
// commands, words tried as programs, statuses of exit codes and Ctrl-C while a program
// runs, over a recording process starter.
#include <gtest/gtest.h>

#include <thread>

#include "duzevavad/hollin/paths.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/fake_processes.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

using duzevavad::hollin::InStream;
using duzevavad::hollin::OutStream;

// A path as the program search answers it: a host path (backslashes on Windows).
std::string hp(std::string_view shellPath) { return duzevavad::hollin::HostPath(shellPath); }

// The warning RUN and MCR write when they are given no parameter.
constexpr std::string_view kInsfprm = "%DCL-W-INSFPRM, missing command parameters - supply all required parameters\n";

// make() overwrites procs.programs and copies windows, world and procs into the Platform. Tests
// must therefore set windows, host environment entries and files before calling it, and add
// further programs only after it.
struct Fixture {
  testing::FakePlatform world;
  testing::FakeProcesses procs;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  bool windows = false;
  std::unique_ptr<Shell> sh;

  Shell& make() {
    Platform p{world.host, world.system, world.files, procs, windows};
    sh = std::make_unique<Shell>(out, err, in, p);
    // With osHost false the shell uses this fixed hostEnv instead of the real environment. Its
    // PATH is what the program search walks, and procs.lookups records the directories it was
    // given.
    sh->osHost = false;
    sh->hostEnv = {"HOME=/home/bob", "PATH=/bin:/usr/bin"};
    // prog is found under /usr/bin and tool.exe under /bin. x.y:z is present too, yet the
    // host-command cases show that typing it starts nothing.
    procs.programs = {"/usr/bin/prog", "/bin/tool.exe", "/bin/x.y:z"};
    return *sh;
  }
  // The argument vector of the only program started.
  std::vector<std::string> args() const {
    // Expects exactly one start. When nothing started it returns an empty vector, so the caller's
    // comparison fails instead of reading past the end.
    EXPECT_EQ(procs.started.size(), 1u);
    return procs.started.empty() ? std::vector<std::string>() : procs.started.back().Args;
  }
};

TEST(HostArgs, CutsFoldsAndQuotes) {
  struct Case {
    std::string_view text;
    bool fold;
    std::vector<std::string> want;
  };
  // Arguments are split at blanks and tabs. With fold set, unquoted text is lower-cased and quoted
  // text keeps its case. Pieces with no blank between them join into one argument: "a\"B c\"D"
  // gives "aB cd". A doubled quote inside quotes gives one quote character, a lone "" gives an
  // empty argument, '^' and '%' pass through unchanged, and an unclosed quote runs to the end.
  const Case cases[] = {
      {"ABC \"Def\"", true, {"abc", "Def"}},
      {"ABC \"Def\"", false, {"ABC", "Def"}},
      {"  a  b\tc  ", true, {"a", "b", "c"}},
      {"", true, {}},
      {"\"\"", true, {""}},
      {"\"\" x", true, {"", "x"}},
      {"\"a b\" c", true, {"a b", "c"}},
      {"a\"B c\"D", true, {"aB cd"}},
      {"\"say \"\"hi\"\"\"", true, {"say \"hi\""}},
      {"\"\"\"\"", true, {"\""}},
      {"x^y ^\"a\" 100%", true, {"x^y", "^a", "100%"}},
      {"-L /TMP", true, {"-l", "/tmp"}},
      {"\"open", true, {"open"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hostArgs(c.text, c.fold), c.want);
  }
}

TEST(Foreign, FindsTheProgramInLowerCaseAndFoldsArguments) {
  Fixture f;
  Shell& sh = f.make();
  // := upper-cases the value: the program name is stored as PROG.
  sh.Command("X := $prog");
  // The unquoted ABC is folded to abc while the quoted Def keeps its case.
  sh.Command("X ABC \"Def\"");
  EXPECT_EQ(f.args(), (std::vector<std::string>{hp("/usr/bin/prog"), "abc", "Def"}));
  EXPECT_EQ(sh.status, 1u);
  EXPECT_EQ(f.err.Text(), "");
}

TEST(Foreign, ExtendedParseStyleKeepsCase) {
  Fixture f;
  Shell& sh = f.make();
  sh.Command("SET PROCESS/PARSE_STYLE=EXTENDED");
  // With the extended parse style the symbol's value keeps its lower-case path. The arguments then
  // come through unfolded, and "/Q" is passed on as an argument.
  sh.Command("X = \"$ /usr/bin/prog \"");
  sh.Command("X ABC \"Def\" /Q");
  EXPECT_EQ(f.args(), (std::vector<std::string>{hp("/usr/bin/prog"), "ABC", "Def", "/Q"}));
}

TEST(Foreign, MissingProgramAndBuiltInTools) {
  struct Case {
    std::string_view value;
    std::string_view err;
    uint32_t status;
  };
  // None of these values starts a host program. A missing program gives ACTIMAGE with its status,
  // while MIME and AUTHORIZE named by file specification are tools built into the shell.
  const Case cases[] = {
      {"$nosuch", "%DCL-W-ACTIMAGE, error activating image NOSUCH\n-CLI-E-IMAGEFNF, image file not found\n",
       0x00018292},
      {"$MIME", "", status::kNormal},
      // The built-in AUTHORIZE, given "A": ADD, a change it refuses (its words go to Out).
      {"$sys$system:authorize.exe", "", 0x10000002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Fixture f;
    Shell& sh = f.make();
    sh.Command("X := " + std::string(c.value));
    sh.Command("X A");
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(sh.status, c.status);
    EXPECT_TRUE(f.procs.started.empty());
  }
}

TEST(ExitStatus, FollowsTheExitCode) {
  struct Case {
    int code;
    uint32_t status;
  };
  // Exit code 0 gives status 1. Every other code shown fits 0x10000000 + (code & 0xFFFF) * 8 + 2:
  // code 256 gives 2048 + 2 = 0x802, code 0x1234567 keeps 0x4567 and gives 0x22B38 + 2, and -1
  // keeps 0xFFFF and gives 0x7FFFA.
  const Case cases[] = {
      {0, 1}, {1, 0x1000000A}, {2, 0x10000012}, {256, 0x10000802}, {0x1234567, 0x10022B3A}, {-1, 0x1007FFFA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Fixture f;
    Shell& sh = f.make();
    f.procs.exitCodes = {c.code};
    sh.Command("prog");
    EXPECT_EQ(sh.status, c.status);
    EXPECT_EQ(f.err.Text(), "");
  }
}

TEST(ExitStatus, FailingProgramEndsAProcedureUnderTheDefaultOnSetting) {
  Fixture f;
  Shell& sh = f.make();
  // Exit code 2 gives status 0x10000012 (by the formula above). The procedure stops there, the
  // WRITE after the program never runs, and the low three bits of the status are 2.
  f.world.files.AddFile(f.world.host.workingDirectory + "/P.COM", "$ prog\n$ WRITE SYS$OUTPUT \"after\"\n");
  f.procs.exitCodes = {2};
  sh.Command("@P");
  EXPECT_EQ(f.out.Text(), "");
  EXPECT_EQ(sh.status & 7, 2u);
}

TEST(HostCommand, TriesTheWordAsTypedThenInLowerCase) {
  struct Case {
    std::string_view line;
    std::vector<std::string> args;  // empty: nothing ran
  };
  // A word is looked up as typed and then in lower case, which is why "PROG" finds prog. Its
  // unquoted arguments are folded, so "B" arrives as "b". x.y:z is among the programs and [x]prog
  // names a directory, yet neither starts anything: both end in status kIvverb.
  const Case cases[] = {
      {"prog a B", {hp("/usr/bin/prog"), "a", "b"}},
      {"PROG", {hp("/usr/bin/prog")}},
      {"tool.exe", {hp("/bin/tool.exe")}},
      {"nosuch", {}},
      {"x.y:z", {}},
      {"[x]prog", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    Shell& sh = f.make();
    sh.Command(c.line);
    if (c.args.empty()) {
      EXPECT_TRUE(f.procs.started.empty());
      EXPECT_EQ(sh.status, status::kIvverb);
      continue;
    }
    EXPECT_EQ(f.args(), c.args);
    // The first lookup was handed the PATH directories in their PATH order.
    EXPECT_EQ(f.procs.lookups.front(), (std::vector<std::string>{"/bin", "/usr/bin"}));
    EXPECT_EQ(sh.status, 1u);
  }
}

TEST(Run, FindsTheProgramAndPassesParametersAsParsed) {
  Fixture f;
  Shell& sh = f.make();
  // "tool" is found as /bin/tool.exe. The quoted "A b" keeps its case and blank, and the qualifier
  // /DEBUG is taken off the parameter C.
  sh.Command("RUN tool \"A b\" C/DEBUG");
  EXPECT_EQ(f.args(), (std::vector<std::string>{hp("/bin/tool.exe"), "A b", "C"}));
  EXPECT_EQ(sh.status, 1u);
}

TEST(Run, Failures) {
  struct Case {
    std::string_view line;
    std::string_view err;
    uint32_t status;
  };
  const Case cases[] = {
      {"RUN", kInsfprm, status::kInsfprm},
      {"RUN nosuch", "%DCL-W-ACTIMAGE, error activating image nosuch\n-CLI-E-IMAGEFNF, image file not found\n",
       0x00018292},
      // The built-in AUTHORIZE, which finds no commands to read.
      {"RUN AUTHORIZE", "", status::kNormal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    Shell& sh = f.make();
    sh.Command(c.line);
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(sh.status, c.status);
    EXPECT_TRUE(f.procs.started.empty());
  }
}

TEST(Run, ProgramNamedByAFileSpecification) {
  Fixture f;
  f.world.files.AddFile(f.world.host.workingDirectory + "/bin/Helper", "");
  Shell& sh = f.make();
  // A file specification is resolved against the working directory and matches the file "Helper"
  // whatever the case. The first argument is then the plain slash path, not hp's host form.
  sh.Command("RUN [.BIN]helper x");
  EXPECT_EQ(f.args(), (std::vector<std::string>{"/home/bob/work/bin/Helper", "x"}));
}

TEST(Run, StartFailureReportsActimage) {
  Fixture f;
  Shell& sh = f.make();
  // When starting the process fails, RUN reports ACTIMAGE at error level with the start error's
  // text on the -RMS-E-FNF line, and sets status 0x10000002.
  f.procs.startError = duzevavad::Error(duzevavad::hollin::ErrProcess, "denied");
  sh.Command("RUN prog");
  EXPECT_EQ(f.err.Text(), "%DCL-E-ACTIMAGE, error activating image " + hp("/usr/bin/prog") +
                              "\n-RMS-E-FNF, denied\n");
  EXPECT_EQ(sh.status, 0x10000002u);
}

TEST(Spawn, RunsTheCommandShell) {
  struct Case {
    std::string_view line;
    std::vector<std::string> args;
  };
  // With windows set and ComSpec in the host environment, SPAWN runs ComSpec. The rest of the line
  // is passed after "/c" exactly as typed, quotes, pipe character and doubled blanks included. The
  // /NOWAIT and /LOG qualifiers are taken off, and with no command left only ComSpec runs.
  const std::string comspec = "C:\\Windows\\system32\\cmd.exe";
  const Case cases[] = {
      {"SPAWN DIR /W", {comspec, "/c", "DIR /W"}},
      {"SPAWN/NOWAIT/LOG DIR", {comspec, "/c", "DIR"}},
      {"SPAWN /NOWAIT \"a\"  |  b", {comspec, "/c", "\"a\"  |  b"}},
      {"SPAWN", {comspec}},
      {"SPAWN/NOWAIT", {comspec}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    f.windows = true;
    f.world.host.env["ComSpec"] = comspec;
    Shell& sh = f.make();
    sh.Command(c.line);
    EXPECT_EQ(f.args(), c.args);
  }
}

TEST(Spawn, UsesTheLoginShellElsewhere) {
  Fixture f;
  Shell& sh = f.make();
  // Elsewhere the shell from hostShell runs with "-c". The text is passed unchanged, so "$HOME" is
  // left for that shell to expand.
  sh.Command("SPAWN echo \"y\"  $HOME");
  auto args = f.args();
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], hostShell(sh).path);
  EXPECT_TRUE(args[0].starts_with("/"));
  EXPECT_EQ(args[1], "-c");
  EXPECT_EQ(args[2], "echo \"y\"  $HOME");
}

TEST(Mcr, ImagesOfSysSystem) {
  struct Case {
    std::string_view line;
    bool defineSystem;
    std::vector<std::string> args;  // empty: nothing ran
    std::string_view err;
    uint32_t status;
  };
  // MCR looks for the image under SYS$SYSTEM. Until that is defined, FOO is not found and the
  // message names SYS$SYSTEM:FOO.EXE;. Once it is defined, "foo" finds /sys/FOO.EXE with its
  // argument folded, and a name that gives its own type, tool.bin, is found as given. AUTHORIZE
  // and mime are built in and start nothing.
  const Case cases[] = {
      {"MCR FOO", false, {}, "%DCL-W-ACTIMAGE, error activating image FOO\n"
                             "-CLI-E-IMAGEFNF, image file not found SYS$SYSTEM:FOO.EXE;\n", 0x100388B2},
      {"MCR foo a B", true, {"/sys/FOO.EXE", "a", "b"}, "", 1},
      {"MCR tool.bin", true, {"/sys/tool.bin"}, "", 1},
      {"MCR", false, {}, kInsfprm, status::kInsfprm},
      {"MCR AUTHORIZE SHOW", false, {}, "", status::kNormal},
      {"MCR mime", true, {}, "", status::kNormal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    // Both images exist in every case, so whether one is found depends only on SYS$SYSTEM being
    // defined.
    f.world.files.AddFile("/sys/FOO.EXE", "");
    f.world.files.AddFile("/sys/tool.bin", "");
    Shell& sh = f.make();
    if (c.defineSystem) sh.Command("DEFINE SYS$SYSTEM \"/sys\"");
    sh.Command(c.line);
    if (c.args.empty()) {
      EXPECT_TRUE(f.procs.started.empty());
    } else {
      EXPECT_EQ(f.args(), c.args);
    }
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(sh.status, c.status);
  }
}

TEST(RunProgram, CmdCarriesDirectoryEnvironmentAndStreams) {
  Fixture f;
  Shell& sh = f.make();
  sh.Command("prog");
  ASSERT_EQ(f.procs.started.size(), 1u);
  // The recorded command carries the path as the search found it, the working directory, an
  // environment equal to hostEnv, and the foreground flag.
  const auto& cmd = f.procs.started[0];
  EXPECT_EQ(cmd.Path, "/usr/bin/prog");
  EXPECT_EQ(cmd.Dir, "/home/bob/work");
  ASSERT_TRUE(cmd.Env.has_value());
  EXPECT_EQ(*cmd.Env, sh.hostEnv);
  EXPECT_TRUE(cmd.Foreground);
  // Out and Err are still the streams the shell was made with: the program has the real ones.
  EXPECT_EQ(cmd.Stdin.kind(), InStream::Kind::Inherit);
  EXPECT_EQ(cmd.Stdout.kind(), OutStream::Kind::Inherit);
  EXPECT_EQ(cmd.Stderr.kind(), OutStream::Kind::Inherit);
}

// Once Out, pipeIn and Stdin point at the test's own objects, the input and output are pumped to
// and from exactly those objects. The fake program's output "hello\n" ends up in captured and not
// in the fixture's out, and Err, untouched, stays inherited.
TEST(RunProgram, RedirectedStreamsArePumped) {
  Fixture f;
  Shell& sh = f.make();
  f.procs.output = "hello\n";
  duzevavad::StringWriter captured;
  duzevavad::StringReader data("line\n");
  duzevavad::BufferedReader buffered(data);
  sh.Out = &captured;
  sh.pipeIn = &buffered;
  sh.Stdin = &buffered;
  sh.Command("prog");
  ASSERT_EQ(f.procs.started.size(), 1u);
  const auto& cmd = f.procs.started[0];
  EXPECT_EQ(cmd.Stdin.kind(), InStream::Kind::Pump);
  EXPECT_EQ(cmd.Stdin.reader(), &buffered);
  EXPECT_EQ(cmd.Stdout.kind(), OutStream::Kind::Pump);
  EXPECT_EQ(cmd.Stdout.writer(), &captured);
  EXPECT_EQ(cmd.Stderr.kind(), OutStream::Kind::Inherit);
  EXPECT_EQ(captured.Text(), "hello\n");
  EXPECT_EQ(f.out.Text(), "");
}

TEST(RunProgram, OsHostInheritsTheEnvironment) {
  Fixture f;
  Shell& sh = f.make();
  sh.osHost = true;
  // With osHost true and a path given directly, Env stays empty so the real environment is
  // inherited, and no program search takes place.
  runProgram(sh, "/bin/sh", {"-c", "exit 3"});
  ASSERT_EQ(f.procs.started.size(), 1u);
  EXPECT_FALSE(f.procs.started[0].Env.has_value());
  EXPECT_TRUE(f.procs.lookups.empty());
}

TEST(LookPath, RelativePathsAreTakenFromTheDefaultDirectory) {
  Fixture f;
  Shell& sh = f.make();
  f.procs.programs.insert("/home/bob/work/bin/x");
  // A relative path is looked up under the working directory. The bare "x" is not in either PATH
  // directory, so it is not found.
  auto found = lookPath(sh, "bin/x");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, hp("/home/bob/work/bin/x"));
  EXPECT_FALSE(lookPath(sh, "x").has_value());
}

TEST(Interrupt, AProgramWithoutConsoleIsAskedToStop) {
  Fixture f;
  Shell& sh = f.make();
  // blocks keeps the fake program running until it is stopped. With the flag set before execute,
  // it is sent one interrupt and no kill, and the status follows the exit-code formula for code
  // 130.
  f.procs.blocks = true;
  sh.interrupted.store(true);
  sh.execute("prog", false);
  EXPECT_EQ(f.procs.interrupts.load(), 1);
  EXPECT_EQ(f.procs.kills.load(), 0);
  EXPECT_EQ(sh.status, (130u * 8) + 0x10000002u);
  // The flag stays for the procedure stepper.
  EXPECT_TRUE(sh.interrupted.load());
}

TEST(Interrupt, ASecondCtrlCEndsAProgramThatLivesOn) {
  Fixture f;
  Shell& sh = f.make();
  f.procs.blocks = true;
  f.procs.ignoresInterrupt = true;
  // The second store comes only after the first interrupt has been sent. Because this program
  // ignores interrupts, the second Ctrl-C is answered with one kill, and the status follows the
  // formula for code 137.
  std::thread user([&] {
    sh.interrupted.store(true);
    while (f.procs.interrupts.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sh.interrupted.store(true);
  });
  sh.execute("prog", false);
  user.join();
  EXPECT_EQ(f.procs.interrupts.load(), 1);
  EXPECT_EQ(f.procs.kills.load(), 1);
  EXPECT_EQ(sh.status, (137u * 8) + 0x10000002u);
  EXPECT_TRUE(sh.interrupted.load());
}

TEST(Interrupt, ExitDetailSetsTheFlagOnlyInsideAProcedure) {
  // The program reports that it ended by interrupt although no interrupt was sent. The shell's
  // flag is then set only when a procedure frame is on the stack.
  for (bool inProcedure : {false, true}) {
    SCOPED_TRACE(inProcedure);
    Fixture f;
    Shell& sh = f.make();
    f.procs.interrupted = true;
    if (inProcedure) sh.frames.emplace_back();
    sh.execute("prog", false);
    EXPECT_EQ(sh.interrupted.load(), inProcedure);
    EXPECT_EQ(f.procs.interrupts.load(), 0);
  }
}

}  // namespace
}  // namespace korvane::shell

// Tests of starting programs: the program search, argument vectors arriving exactly,
// exit codes, pumped and inherited streams, working directory, environment, and
// stopping programs. The program started is hollin_child, built beside this test.
#include "duzevavad/hollin/process.h"

#include "duzevavad/hollin/cmdline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/fsys.h"
#include "duzevavad/hollin/host.h"
#include "duzevavad/hollin/paths.h"
#include "temp_dir.h"

namespace duzevavad::hollin {
namespace {

using testing::TempDir;

// Where the test runs: the build directory that holds hollin_child.
std::string workDir() {
  auto dir = OsHost()->WorkingDirectory();
  EXPECT_TRUE(dir);
  return ShellPath(dir ? *dir : ".");
}

std::string childPath() {
  static const std::string path = [] {
    auto found = OSProcesses()->LookPath("hollin_child", {workDir()});
    EXPECT_TRUE(found) << found.error().Text();
    return found ? *found : std::string();
  }();
  return path;
}

struct ChildRun {
  int wait = -1;
  int exitCode = -1;
  std::string out, err;
};

// Starts hollin_child with the arguments, the output and error pumped into strings.
ChildRun runChild(std::vector<std::string> args, Cmd cmd = {}) {
  ChildRun run;
  StringWriter out, err;
  cmd.Path = childPath();
  args.insert(args.begin(), "hollin_child");
  cmd.Args = std::move(args);
  if (cmd.Stdout.kind() == OutStream::Kind::Discard) cmd.Stdout = OutStream::To(out);
  if (cmd.Stderr.kind() == OutStream::Kind::Discard) cmd.Stderr = OutStream::To(err);
  auto procs = OSProcesses();
  auto p = procs->Start(cmd);
  EXPECT_TRUE(p) << p.error().Text();
  if (!p) return run;
  auto code = (*p)->Wait();
  EXPECT_TRUE(code) << code.error().Text();
  run.wait = code ? *code : -1;
  auto* detail = dynamic_cast<ExitDetail*>(p->get());
  EXPECT_NE(detail, nullptr);
  if (detail != nullptr) {
    run.exitCode = detail->ExitCode();
    EXPECT_FALSE(detail->Interrupted());
  }
  run.out = out.Text();
  run.err = err.Text();
  return run;
}

std::string lines(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += s + "\n";
  return out;
}

TEST(FindProgram, Order) {
  const std::vector<std::string> files = {"/w/notepad.exe", "/w/notepad.com", "/v/tool", "/v/tool.exe", "./here",
                                          "/w/sub/x"};
  auto isFile = [&](const std::string& p) { return std::find(files.begin(), files.end(), p) != files.end(); };
  const std::vector<std::string> exts = {"", ".com", ".exe"};
  struct Case {
    std::string_view name;
    std::vector<std::string> dirs;
    std::string_view want;  // empty: not found
  };
  const Case kCases[] = {
      {"notepad", {"/c/Windows", "/w"}, "/w/notepad.com"},
      {"notepad.exe", {"/w"}, "/w/notepad.exe"},
      {"tool", {"/w/", "/v/"}, "/v/tool"},
      {"here", {"/w", ""}, "./here"},
      {"/w/sub/x", {}, "/w/sub/x"},
      {"sub/x", {"/w"}, ""},
      {"missing", {"/w", "/v"}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto got = FindProgram(c.name, c.dirs, exts, isFile);
    if (c.want.empty()) {
      ASSERT_FALSE(got);
      EXPECT_TRUE(got.error().Is(ErrExecutableNotFound));
      continue;
    }
    ASSERT_TRUE(got) << got.error().Text();
    EXPECT_EQ(*got, c.want);
  }
}

TEST(LookPath, Host) {
  auto procs = OSProcesses();
  std::string dir = workDir();
  std::string ext = IsWindowsHost() ? ".exe" : "";
  // On Windows the extension comes from PATHEXT.
  EXPECT_EQ(childPath(), dir + "/hollin_child" + ext);
  auto slash = procs->LookPath("hollin_child", {dir + "/"});
  ASSERT_TRUE(slash);
  EXPECT_EQ(*slash, childPath());
  auto here = procs->LookPath("hollin_child", {""});
  ASSERT_TRUE(here);
  EXPECT_EQ(*here, "./hollin_child" + ext);
  auto direct = procs->LookPath(childPath(), {});
  ASSERT_TRUE(direct);
  EXPECT_EQ(*direct, childPath());

  // A directory of the program's name is no program.
  auto fs = OSFiles();
  TempDir tmp(*fs);
  ASSERT_TRUE(fs->Mkdir(tmp / ("hollin_child" + ext), 0755));
  auto skipped = procs->LookPath("hollin_child", {tmp.path(), dir});
  ASSERT_TRUE(skipped);
  EXPECT_EQ(*skipped, childPath());

  auto missing = procs->LookPath("no-such-program", {dir, tmp.path()});
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().Is(ErrExecutableNotFound));
  EXPECT_EQ(missing.error().Text(), IsWindowsHost() ? "executable file not found in %PATH%: no-such-program"
                                                    : "executable file not found in $PATH: no-such-program");
}

TEST(HostLookPath, SearchesThePathVariable) {
  // The host's own shell is on its PATH; the result is an absolute shell path.
  std::string shell = IsWindowsHost() ? "cmd" : "sh";
  auto found = HostLookPath(shell);
  ASSERT_TRUE(found) << found.error().Text();
  EXPECT_TRUE(found->starts_with("/")) << *found;
  std::string lowered = *found;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(lowered.ends_with(IsWindowsHost() ? "/cmd.exe" : "/sh")) << *found;

  // The test's directory is not on PATH: the program there is found only by a path,
  // and on Windows the extension may be left out.
  auto bare = HostLookPath("hollin_child");
  ASSERT_FALSE(bare);
  EXPECT_TRUE(bare.error().Is(ErrExecutableNotFound));
  auto direct = HostLookPath(HostPath(workDir() + "/hollin_child"));
  ASSERT_TRUE(direct) << direct.error().Text();
  EXPECT_EQ(*direct, childPath());
  EXPECT_TRUE(HostLookPath(HostPath(workDir() + "/no-such-program")).error().Is(ErrExecutableNotFound));
}

TEST(Start, ArgumentsArriveExactly) {
  const std::vector<std::vector<std::string>> kCases = {
      {"plain"},
      {"a b", "  lead", "trail  ", "tab\there"},
      {""},
      {"", "x", ""},
      {"a\"b", "\"", "\"\"", "\"quoted\""},
      {"a\\b", "a\\\\b", "a\\\"b", "a\\", "a b\\", "\\\\", "\\\"\\"},
      {"^", "a^b", "^^", "\"^\"", "^\"", "a ^ b"},
      {"&|<>", "%PATH%", "!x!", "(x)", "*?", "'single'", "$HOME", "`cmd`"},
  };
  for (const auto& args : kCases) {
    SCOPED_TRACE(lines(args));
    for (std::string mode : {"args", "uargs"}) {
      SCOPED_TRACE(mode);
      std::vector<std::string> all = {mode};
      all.insert(all.end(), args.begin(), args.end());
      ChildRun run = runChild(all);
      EXPECT_EQ(run.wait, 0);
      EXPECT_EQ(run.out, lines(args));
    }
  }
  // Beyond ASCII only the Unicode command line carries the text on Windows.
  const std::vector<std::string> unicode = {"\xc3\xa9t\xc3\xa9", "\xe6\x97\xa5 \xe6\x9c\xac", "\xf0\x9f\x98\x80"};
  std::vector<std::string> all = {"uargs"};
  all.insert(all.end(), unicode.begin(), unicode.end());
  EXPECT_EQ(runChild(all).out, lines(unicode));
}

TEST(Start, ExitCodes) {
  struct Case {
    int code, wait, exitCode;
  };
  const Case kCases[] = {
      {0, 0, 0}, {3, 3, 3}, {255, 255, 255},
      // Windows keeps all 32 bits of the code; elsewhere only the low eight survive.
      {256, 0, IsWindowsHost() ? 256 : 0},
      {258, 2, IsWindowsHost() ? 258 : 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    ChildRun run = runChild({"exit", std::to_string(c.code)});
    EXPECT_EQ(run.wait, c.wait);
    EXPECT_EQ(run.exitCode, c.exitCode);
  }
}

TEST(Start, PumpedStreams) {
  // More than any pipe buffer holds, so that input and output must flow together.
  std::string big;
  for (int i = 0; big.size() < (1u << 20); ++i) big += "line " + std::to_string(i) + "\n";
  StringReader in(big);
  Cmd cmd;
  cmd.Stdin = InStream::From(in);
  ChildRun run = runChild({"cat"}, cmd);
  EXPECT_EQ(run.wait, 0);
  EXPECT_EQ(run.out.size(), big.size());
  EXPECT_TRUE(run.out == big);

  // No input: the program sees the end at once.
  ChildRun empty = runChild({"cat"});
  EXPECT_EQ(empty.wait, 0);
  EXPECT_EQ(empty.out, "");

  // Output and error to separate writers, then to one writer in the order written.
  ChildRun separate = runChild({"both"});
  EXPECT_EQ(separate.out, "out 1\nout 2\n");
  EXPECT_EQ(separate.err, "err 1\nerr 2\n");
  StringWriter merged;
  Cmd one;
  one.Stdout = OutStream::To(merged);
  one.Stderr = OutStream::To(merged);
  EXPECT_EQ(runChild({"both"}, one).wait, 0);
  EXPECT_EQ(merged.Text(), "out 1\nerr 1\nout 2\nerr 2\n");
}

TEST(Start, StreamFailuresReachWait) {
  static constexpr ErrorKind ErrFull{"writer full"};
  struct FailingWriter final : Writer {
    Result<void> Write(std::string_view) override { return Error(ErrFull); }
  };
  FailingWriter failing;
  Cmd cmd;
  cmd.Path = childPath();
  cmd.Args = {"hollin_child", "args", "something"};
  cmd.Stdout = OutStream::To(failing);
  auto p = OSProcesses()->Start(cmd);
  ASSERT_TRUE(p);
  auto code = (*p)->Wait();
  ASSERT_FALSE(code);
  EXPECT_TRUE(code.error().Is(ErrFull));
  EXPECT_EQ(dynamic_cast<ExitDetail&>(**p).ExitCode(), 0);
  // A second Wait gives the same answer.
  EXPECT_TRUE((*p)->Wait().error().Is(ErrFull));
}

TEST(Start, DirectoryAndEnvironment) {
  auto fs = OSFiles();
  TempDir tmp(*fs);
  Cmd inDir;
  inDir.Dir = tmp.path();
  ChildRun pwd = runChild({"pwd"}, inDir);
  ASSERT_EQ(pwd.wait, 0);
  ASSERT_TRUE(pwd.out.ends_with("\n"));
  Fsys fsys(*fs, ShellPath);
  EXPECT_TRUE(fsys.SameFile(pwd.out.substr(0, pwd.out.size() - 1), HostPath(tmp.path()))) << pwd.out;

  Cmd withEnv;
  withEnv.Env = std::vector<std::string>{"HOLLIN_PROBE=42", "PATH=/c/x:/d/y"};
  EXPECT_EQ(runChild({"env", "HOLLIN_PROBE"}, withEnv).out, "42\n");
  // The PATH of a given environment reaches a Windows program in the host's form.
  EXPECT_EQ(runChild({"env", "PATH"}, withEnv).out, IsWindowsHost() ? "C:\\x;D:\\y\n" : "/c/x:/d/y\n");
  // Without an environment the program inherits this one.
  EXPECT_EQ(runChild({"env", "HOLLIN_PROBE"}).out, "<unset>\n");
  EXPECT_NE(runChild({"env", "PATH"}).out, "<unset>\n");
}

TEST(Start, Failures) {
  auto fs = OSFiles();
  TempDir tmp(*fs);
  Cmd missing;
  missing.Path = tmp / "no-such-program";
  missing.Args = {"no-such-program"};
  auto p = OSProcesses()->Start(missing);
  ASSERT_FALSE(p);
  EXPECT_TRUE(p.error().Is(ErrProcess)) << p.error().Text();

  Cmd badDir;
  badDir.Path = childPath();
  badDir.Args = {"hollin_child"};
  badDir.Dir = tmp / "no-such-dir";
  auto q = OSProcesses()->Start(badDir);
  ASSERT_FALSE(q);
  EXPECT_TRUE(q.error().Is(ErrProcess)) << q.error().Text();
  // The message names the directory that is missing, not the program.
  EXPECT_NE(q.error().Text().find("no-such-dir (the working directory)"), std::string::npos) << q.error().Text();

  // The host would cut a name short at a NUL and run or enter another one.
  using namespace std::string_literals;
  Cmd nul;
  nul.Path = childPath() + "\0x"s;
  nul.Args = {"hollin_child"};
  auto r = OSProcesses()->Start(nul);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().Text().find("cannot hold a NUL character"), std::string::npos) << r.error().Text();
  auto found = FindProgram("sh\0x"s, {"/bin"}, {""}, [](const std::string&) { return true; });
  ASSERT_FALSE(found);
  EXPECT_TRUE(found.error().Is(ErrBadName)) << found.error().Text();
}

TEST(Start, StopAndGroups) {
  auto procs = OSProcesses();
  Cmd sleeper;
  sleeper.Path = childPath();
  sleeper.Args = {"hollin_child", "sleep"};

  auto killed = procs->Start(sleeper);
  ASSERT_TRUE(killed);
  ASSERT_TRUE((*killed)->Kill());
  auto code = (*killed)->Wait();
  ASSERT_TRUE(code);
  // Windows ends the program with code 1; elsewhere SIGKILL gives 128 + 9.
  EXPECT_EQ(*code, IsWindowsHost() ? 1 : 137);
  EXPECT_FALSE((*killed)->Kill());

  auto interrupted = procs->Start(sleeper);
  ASSERT_TRUE(interrupted);
  auto r = (*interrupted)->Interrupt();
  if (IsWindowsHost()) {
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().Is(ErrNoInterrupt));
    ASSERT_TRUE((*interrupted)->Kill());
  } else {
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(*(*interrupted)->Wait(), 130);  // 128 + SIGINT
  }

  // A program may join a running one's group; a group that is gone is left out.
  auto leader = procs->Start(sleeper);
  ASSERT_TRUE(leader);
  Cmd member;
  member.Path = childPath();
  member.Args = {"hollin_child", "exit", "4"};
  member.Group = leader->get();
  auto joined = procs->Start(member);
  ASSERT_TRUE(joined) << joined.error().Text();
  EXPECT_EQ(*(*joined)->Wait(), 4);
  ASSERT_TRUE((*leader)->Kill());
  ASSERT_TRUE((*leader)->Wait());
  auto alone = procs->Start(member);
  ASSERT_TRUE(alone) << alone.error().Text();
  EXPECT_EQ(*(*alone)->Wait(), 4);
  // Dropping a running process ends it.
  auto dropped = procs->Start(sleeper);
  ASSERT_TRUE(dropped);
  dropped->reset();
}

}  // namespace
}  // namespace duzevavad::hollin

namespace duzevavad::hollin {
namespace {

// Output of a Windows program that reads its command line its own way.
std::string runHost(const std::string& path, std::vector<std::string> args) {
  StringWriter out;
  Cmd cmd;
  cmd.Path = path;
  cmd.Args = std::move(args);
  cmd.Stdout = OutStream::To(out);
  cmd.Stderr = OutStream::To(out);
  auto p = OSProcesses()->Start(cmd);
  if (!p) return "<" + p.error().Text() + ">";
  auto code = (*p)->Wait();
  if (!code) return "<" + code.error().Text() + ">";
  return out.Text();
}

TEST(Start, BatchFilesTakeParameters) {
  if (!IsWindowsHost()) GTEST_SKIP() << "batch files are a Windows notion";
  auto fs = OSFiles();
  TempDir tmp(*fs);
  Fsys fsys(*fs, ShellPath);
  std::string script = HostPath(tmp / "show.bat");
  ASSERT_TRUE(fsys.WriteFile(script, "@echo off\r\necho [%1]\r\necho [%2]\r\necho [%3]\r\necho [%4]\r\n", 0644));
  // Each argument arrives as one parameter, quoted where cmd.exe would split it or act
  // on it. (Percent signs are covered by the command-line table only: Wine's batch
  // interpreter expands a script's parameters once more, which Windows' does not.)
  EXPECT_EQ(runHost(tmp / "show.bat", {"show.bat", "plain", "a b", "x&echo no", ""}),
            "[plain]\r\n[\"a b\"]\r\n[\"x&echo no\"]\r\n[\"\"]\r\n");
  Cmd lineBreak;
  lineBreak.Path = tmp / "show.bat";
  lineBreak.Args = {"show.bat", "a\nb"};
  auto refused = OSProcesses()->Start(lineBreak);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().Is(ErrBadArgument));
}

TEST(Start, CommandShellTakesTheTextAsGiven) {
  if (!IsWindowsHost()) GTEST_SKIP() << "cmd.exe is a Windows program";
  auto comspec = OsHost()->Getenv("ComSpec");
  ASSERT_TRUE(comspec);
  EXPECT_EQ(runHost(ShellPath(*comspec), {"cmd.exe", "/c", "echo \"a b\"&echo x"}), "\"a b\"\r\nx\r\n");
}

}  // namespace
}  // namespace duzevavad::hollin

// The vi editor's adapters: files written whole or not at all, versions, names checked
// as file specifications, and shell escapes run as interpreter commands.
#include "korvane/shell/editors/vi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "duzevavad/hollin/testing/flaky_files.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;

// A shell whose file access goes through FlakyFiles wrapped round the fake files, so a test can
// limit write room. The checks read base.files directly, past that limit. entries lists the
// working directory, and gives an empty list if the listing fails.
struct Fixture {
  // Members are built in declaration order. So base exists before disk wraps its files, and disk,
  // out, err and in exist before sh takes them. Moving sh above them would hand it objects not yet
  // built.
  Fixture() : disk(base.files), sh(out, err, in, {base.host, base.system, disk, base.procs, false}) {}
  std::string dir() const { return base.host.workingDirectory; }
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    if (auto l = base.files.ReadDir(dir())) {
      for (const auto& e : *l) names.push_back(std::string(e.Name()));
    }
    return names;
  }

  testing::FakePlatform base;
  hollin::testing::FlakyFiles disk;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  Shell sh;
};

// With 5 bytes of room the new text cannot be written. The old content must survive and no partly
// written file may be left beside it. After the limit is lifted, the same write succeeds and
// returns the full specification with version 1. It keeps the file's mode 0640 and still leaves a
// single entry.
TEST(ViFiles, AWriteThatFailsLeavesTheFileWhole) {
  Fixture f;
  const std::string path = f.dir() + "/NOTES.TXT";
  f.base.files.AddFile(path, "old text\n", 0640);
  auto files = NewViFiles(f.sh);
  f.disk.writeRoom = 5;
  auto w = files->WriteFile("NOTES.TXT", "a new text that does not fit\n");
  ASSERT_FALSE(w);
  EXPECT_NE(w.error().Text().find("no space left on device"), std::string::npos) << w.error().Text();
  EXPECT_EQ(f.base.files.Content(path), "old text\n");
  EXPECT_EQ(f.entries(), std::vector<std::string>{"NOTES.TXT"});  // no partial file beside it

  f.disk.writeRoom.reset();
  w = files->WriteFile("NOTES.TXT", "new text\n");
  ASSERT_TRUE(w) << w.error().Text();
  EXPECT_TRUE(w->ends_with("]NOTES.TXT;1")) << *w;
  EXPECT_EQ(f.base.files.Content(path), "new text\n");
  EXPECT_EQ(f.base.files.Stat(path)->mode & hollin::kModePerm, 0640u);
  EXPECT_EQ(f.entries(), std::vector<std::string>{"NOTES.TXT"});
}

// Writing through a symbolic link must change the file it leads to and leave LINK.TXT a link. It
// must not replace the link with a regular file.
TEST(ViFiles, ALinkStaysALink) {
  Fixture f;
  f.base.files.AddFile(f.dir() + "/REAL.TXT", "old\n");
  ASSERT_TRUE(f.base.files.Symlink("REAL.TXT", f.dir() + "/LINK.TXT"));
  auto files = NewViFiles(f.sh);
  ASSERT_TRUE(files->WriteFile("LINK.TXT", "new\n"));
  EXPECT_EQ(f.base.files.Content(f.dir() + "/REAL.TXT"), "new\n");
  auto link = f.base.files.Lstat(f.dir() + "/LINK.TXT");
  ASSERT_TRUE(link);
  EXPECT_NE(link->mode & hollin::kModeSymlink, 0u);
}

// A wildcard, "%", the empty directory "[]" and "X::Y" are refused by ReadFile, WriteFile and Stat
// alike, and ReadFile gives the syntax error message. A file that does not exist gives
// kNoSuchFile. With versions on, a second write keeps V.TXT as it was and puts the new text in
// V.TXT;2. Stat and ReadFile then see that latest version: 4 bytes, "two\n".
TEST(ViFiles, NamesVersionsAndMissingFiles) {
  Fixture f;
  auto files = NewViFiles(f.sh);
  for (std::string_view bad : {"*.TXT", "A%.TXT", "[]", "X::Y"}) {
    SCOPED_TRACE(bad);
    auto r = files->ReadFile(bad);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().Text(), std::string(bad) + ": file specification syntax error");
    EXPECT_FALSE(files->WriteFile(bad, "x"));
    EXPECT_FALSE(files->Stat(bad));
  }
  auto missing = files->ReadFile("NONE.TXT");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().Is(corrik::kNoSuchFile));

  f.sh.mapper.versions = true;
  ASSERT_TRUE(files->WriteFile("V.TXT", "one\n"));
  auto second = files->WriteFile("V.TXT", "two\n");
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->ends_with("]V.TXT;2")) << *second;
  EXPECT_EQ(f.base.files.Content(f.dir() + "/V.TXT"), "one\n");
  EXPECT_EQ(f.base.files.Content(f.dir() + "/V.TXT;2"), "two\n");
  auto info = files->Stat("V.TXT");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, 4);
  auto read = files->ReadFile("V.TXT");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, "two\n");
}

// SameFile must ignore case and must match a short name with the full specification of the same
// file. It must not match a different file, and a wildcard never matches a real name.
TEST(ViFiles, SpellingsOfTheSameFile) {
  Fixture f;
  f.base.files.AddFile(f.dir() + "/NOTES.TXT", "text\n");
  f.base.files.AddFile(f.dir() + "/OTHER.TXT", "text\n");
  auto files = NewViFiles(f.sh);
  // The name the VI command opens: the full specification without its ";".
  std::string full = f.sh.fullSpec(*spec::Parse("NOTES.TXT"));
  full.pop_back();
  struct Case {
    std::string a, b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"NOTES.TXT", "NOTES.TXT", true},
      {"notes.txt", full, true},
      {"OTHER.TXT", full, false},
      {"notes.txt", "NOTES.TXT", true},
      {"NOTES.TXT", "OTHER.TXT", false},
      {"NOTES.TXT", "*.TXT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " " + c.b);
    EXPECT_EQ(files->SameFile(c.a, c.b), c.same);
  }
}

// Run executes one command line on the given streams. READ stores the typed line without its line
// end, and blanks around a command are allowed. An unknown verb fails with the verb and its status
// in hex. Its DCL message goes to the escape's output, not to the shell's err. Interactive spawns
// a copy of the interpreter that prompts with "$ " before each line and once more at the end of
// input, and prints the spawn and return messages.
TEST(ViShell, CommandsRunWithTheConsoleStreams) {
  Fixture f;
  auto shell = NewViShell(f.sh);
  // This flag stays false, so no command in this test is stopped.
  const std::atomic<bool> never{false};
  {
    duzevavad::StringReader in("typed line\r\n");
    duzevavad::StringWriter out;
    corrik::ShellIO io{in, out, never};
    ASSERT_TRUE(shell->Run("READ SYS$INPUT LINE", io));
    ASSERT_TRUE(shell->Run("  WRITE SYS$OUTPUT \"[\" + LINE + \"]\"  ", io));
    EXPECT_EQ(out.Text(), "[typed line]\n");
    auto failed = shell->Run(" NOSUCHVERB ", io);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().Text(), "NOSUCHVERB: status %X00038090");
    // The messages went to the console too, and the interpreter's streams are back.
    EXPECT_NE(out.Text().find("%DCL-W-IVVERB"), std::string::npos) << out.Text();
    EXPECT_EQ(f.err.Text(), "");
  }
  {
    duzevavad::StringReader in("WRITE SYS$OUTPUT 1+2\nHIDDEN = 5\n");
    duzevavad::StringWriter out;
    corrik::ShellIO io{in, out, never};
    ASSERT_TRUE(shell->Interactive(io));
    const std::string user = f.sh.User;
    EXPECT_EQ(out.Text(), "%DCL-S-SPAWNED, process " + user + "_1 spawned\n$ 3\n$ $ %DCL-S-RETURNED, control returned to process " +
                              user + "\n");
    EXPECT_EQ(f.sh.Symbol("HIDDEN"), nullptr);  // the copy's symbols stay in the copy
  }
}

// The terminal is raw while the editor runs, so Ctrl-C reaches a shell escape only as the
// editor's interrupt signal: it must stop a procedure that would loop for ever, and leave
// the interpreter's own flag clear for the editor and the commands after it.
TEST(ViShell, CtrlCStopsALoopingCommand) {
  Fixture f;
  f.base.files.AddFile(f.dir() + "/LOOP.COM", "$ AGAIN:\n$ GOTO AGAIN\n", 0644);
  auto shell = NewViShell(f.sh);
  std::atomic<bool> interrupt{false};
  duzevavad::StringReader in("");
  duzevavad::StringWriter out;
  corrik::ShellIO io{in, out, interrupt};
  // The typist sets the editor's interrupt after 100 ms, while Run is inside the endless GOTO
  // loop. Run returning at all is the check, so its result is ignored.
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    interrupt.store(true);
  });
  (void)shell->Run("@LOOP", io);
  typist.join();
  // The escape's interrupt must not be left in the interpreter's own flag, or the next command
  // would stop at once.
  EXPECT_FALSE(f.sh.interrupted.load());
  // Clears the editor's flag as well, so the next Run is not cut short.
  interrupt.store(false);
  ASSERT_TRUE(shell->Run("WRITE SYS$OUTPUT \"after\"", io));
  EXPECT_NE(out.Text().find("after"), std::string::npos) << out.Text();
}

// A console that gives keys from a fixed text; raw mode can be refused.
class KeyConsole final : public LineReader, public KeyReader {
 public:
  // keys_ is declared before in_ and so is built first, which lets in_ read from it. The two
  // private fields must keep this order.
  explicit KeyConsole(std::string keys) : keys_(std::move(keys)), in_(keys_) {}
  // Always reports end of input, so the editor can get keys only through Input.
  duzevavad::Result<std::string> ReadLine(std::string_view) override { return duzevavad::Error(duzevavad::ErrEndOfInput); }
  duzevavad::BufferedReader& Input() override { return in_; }
  // Gives a restore action that does nothing. When refuse is set it fails instead, and VI reports
  // that as a console that is not a supported CRT.
  duzevavad::Result<std::function<void()>> Raw() override {
    if (refuse) return duzevavad::Error(duzevavad::ErrEndOfInput, "the console refuses raw mode");
    return std::function<void()>([] {});
  }
  std::optional<std::pair<int, int>> Size() override { return std::pair{40, 8}; }
  bool refuse = false;

 private:
  duzevavad::StringReader keys_;
  duzevavad::BufferedReader in_;
};

// The VI command's checks, messages and statuses, on a console that is a string.
TEST(ViCommand, ChecksMessagesAndStatuses) {
  // fileAfter defaults to NOTES.TXT's starting text, since no case here may change that file.
  struct Case {
    std::string name, file, keys;
    bool terminal = true, refuse = false;
    std::string err;
    uint32_t status;
    std::string fileAfter = "alpha\nbeta\n";
  };
  // With no Terminal, or with raw mode refused, VI fails with NONANSICRT and 0x10000002. A
  // wildcard or a node name fails with OPENIN and SYN and status 0x38260. Running out of keys
  // after "jx", ZZ on an unchanged file, ZQ after typing into a new file, and ZQ with no name all
  // end with status 1 and save nothing.
  const std::vector<Case> cases = {
      {"no terminal", "NOTES.TXT", "", false, false, "%VI-E-NONANSICRT, SYS$INPUT must be supported CRT\n", 0x10000002},
      {"a wildcard", "*.TXT", "", true, false,
       "%VI-E-OPENIN, error opening *.TXT\n-RMS-F-SYN, file specification syntax error\n", 0x38260},
      {"a bad specification", "A::B", "", true, false,
       "%VI-E-OPENIN, error opening A::B\n-RMS-F-SYN, file specification syntax error\n", 0x38260},
      {"raw mode refused", "NOTES.TXT", "", true, true,
       "%VI-E-NONANSICRT, SYS$INPUT must be supported CRT\n-SYSTEM-F-IVDEVNAM, the console refuses raw mode\n",
       0x10000002},
      {"the end of the keys", "NOTES.TXT", "jx", true, false, "", 1},
      {"ZZ unmodified", "NOTES.TXT", "ZZ", true, false, "", 1},
      {"a new file left with ZQ", "NEW.TXT", "ihello\x1bZQ", true, false, "", 1},
      {"no name", "", "ZQ", true, false, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakePlatform base;
    base.files.AddFile(base.host.workingDirectory + "/NOTES.TXT", "alpha\nbeta\n");
    duzevavad::StringWriter out, err;
    KeyConsole console(c.keys);
    console.refuse = c.refuse;
    Shell sh(out, err, console, base.platform());
    // A Terminal counts as a CRT; the "no terminal" case leaves it unset and expects NONANSICRT.
    if (c.terminal) sh.Terminal = &out;
    sh.vi(c.file);
    EXPECT_EQ(err.Text(), c.err);
    EXPECT_EQ(sh.status, c.status);
    EXPECT_EQ(base.files.Content(base.host.workingDirectory + "/NOTES.TXT"), c.fileAfter);
    // NEW.TXT must have no content after each case, including the one that types "hello" into it
    // and leaves with ZQ.
    EXPECT_EQ(base.files.Content(base.host.workingDirectory + "/NEW.TXT"), "");
    if (c.status == 1) {
      // The screen was drawn on the output and given back (the main screen again).
      EXPECT_NE(out.Text().find("\033[?1049h"), std::string::npos);
      EXPECT_NE(out.Text().find("\033[?1049l"), std::string::npos);
    }
  }
  // A file that cannot be read.
  testing::FakePlatform base;
  // DIR.TXT is a directory, so opening it as text fails with RMS-E-PRV and 0x1001C04A, even though
  // the keys would save with ZZ.
  base.files.AddDir(base.host.workingDirectory + "/DIR.TXT");
  duzevavad::StringWriter out, err;
  KeyConsole console("ZZ");
  Shell sh(out, err, console, base.platform());
  sh.Terminal = &out;
  sh.vi("DIR.TXT");
  std::string full = sh.fullSpec(*spec::Parse("DIR.TXT"));
  full.pop_back();  // the ";" of a name without a version
  EXPECT_EQ(err.Text().substr(0, err.Text().find('\n')), "%VI-E-OPENIN, error opening " + full);
  EXPECT_NE(err.Text().find("\n-RMS-E-PRV, "), std::string::npos) << err.Text();
  EXPECT_EQ(sh.status, 0x1001C04Au);
}

// A directory named as its .DIR file is refused: no empty text, and nothing written
// beside the directory.
TEST(ViCommand, ADirectoryIsNoText) {
  testing::FakePlatform base;
  base.files.AddDir(base.host.workingDirectory + "/DD");
  duzevavad::StringWriter out, err;
  KeyConsole console("ihello\x1bZZ");
  Shell sh(out, err, console, base.platform());
  sh.Terminal = &out;
  // DD.DIR names the directory DD. The keys would insert "hello" and save with ZZ.
  sh.vi("DD.DIR");
  std::string full = sh.fullSpec(*spec::Parse("DD.DIR"));
  full.pop_back();
  EXPECT_EQ(err.Text(), "%VI-E-OPENIN, error opening " + full + "\n-RMS-E-PRV, open " + base.host.workingDirectory +
                            "/DD: is a directory\n");
  EXPECT_EQ(sh.status, 0x1001C04Au);
  auto listed = base.files.ReadDir(base.host.workingDirectory);
  ASSERT_TRUE(listed);
  // Only DD is listed, so the refused open left no new file beside the directory.
  EXPECT_EQ(listed->size(), 1u);
}

}  // namespace
}  // namespace korvane::shell

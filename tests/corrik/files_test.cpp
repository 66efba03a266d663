// Files and shell escapes of the vi editor: bytes to lines and back, opening, writing with
// its checks, :e and :r, the console window, filters and commands run in the console.
#include <gtest/gtest.h>

#include <map>

#include "corrik/console.h"
#include "corrik/files.h"
#include "duzevavad/base/utf8.h"
#include "harness.h"

namespace corrik {

// Reaches the file and shell commands the ex command line calls.
struct FilesAccess {
  // Forwards to the editor's private write. addrs counts the addresses given: the tests pass 0
  // with first 1 and last at the end for a whole-text write, which can clear the modified flag,
  // and 2 for a range, which leaves the text modified.
  static Result<void> Write(Editor& e, int64_t first, int64_t last, int addrs, std::string_view name, bool bang) {
    return e.write(first, last, addrs, name, bang);
  }
  static Result<void> Edit(Editor& e, std::string_view name, bool bang) { return e.edit(name, bang); }
  static Result<void> Read(Editor& e, int64_t last, std::string_view name) { return e.readFile(last, name); }
  // The lines collected in out are dropped here; the tests check the text, the message, the screen
  // and the shell's log instead.
  static Result<void> Bang(Editor& e, int64_t first, int64_t last, int addrs, std::string_view arg) {
    std::vector<std::u32string> out;
    return e.bang(first, last, addrs, arg, out);
  }
  static Result<void> ReadCommand(Editor& e, int64_t last, std::string_view arg) { return e.readCommand(last, arg); }
  static Result<void> WriteToCommand(Editor& e, int64_t first, int64_t last, int addrs, std::string_view arg) {
    return e.writeToCommand(first, last, addrs, arg);
  }
  static Result<void> RunShell(Editor& e) { return e.runShell(); }
  static const std::string& AltName(Editor& e) { return e.altName_; }
  static void Change(Editor& e) {
    e.undoSaved_ = false;
    e.setLine(0, Line(U"changed"));
  }
};

namespace {

using testing::Harness;
using testing::U32;
using testing::Utf8;

// Error kinds of the in-memory files and the shell; their text ends the editor's messages, as in
// "E212: ... n.txt: disk full".
constexpr duzevavad::ErrorKind ErrDisk{"disk full"};
constexpr duzevavad::ErrorKind ErrDenied{"permission denied"};
constexpr duzevavad::ErrorKind ErrStatus{"command failed"};

// Files in memory; each write moves the file's time on by a second. A name may start
// with "./", another spelling of the same file.
class MemFiles final : public Files {
 public:
  // The file's bytes and its time in whole seconds, which Stat reports.
  struct File {
    std::string bytes;
    int64_t seconds = 0;
  };
  // std::less<> lets find take a string_view; keys are stored without a leading "./".
  std::map<std::string, File, std::less<>> files;
  // Compared with the name as given, before any "./" is stripped, and Stat does not look at it, so
  // only ReadFile fails for it.
  std::string unreadable;  // reads of this name fail (not as a missing file)
  // When set, WriteFile returns ErrDisk before touching the map, so the old bytes stay.
  bool failWrites = false;
  // Starts at 100, past the seconds 1, 2 and 5 the tests seed, so the first write stamps 101 and
  // no write shares a seeded file's time.
  int64_t clock = 100;

  Result<std::string> ReadFile(std::string_view name) override {
    if (name == unreadable) return Error(ErrDenied);
    auto it = files.find(real(name));
    if (it == files.end()) return Error(kNoSuchFile);
    return it->second.bytes;
  }
  // Size and time are what the editor's later write compares: in WriteChecksAndMessages a partial
  // write moves n.txt from time 5 to 103 and the next plain write warns.
  Result<FileInfo> Stat(std::string_view name) override {
    auto it = files.find(real(name));
    if (it == files.end()) return Error(kNoSuchFile);
    return FileInfo{static_cast<int64_t>(it->second.bytes.size()),
                    std::chrono::system_clock::time_point(std::chrono::seconds(it->second.seconds))};
  }
  // Replaces the whole file, so an append shows up as the editor passing the old bytes with the
  // new ("old\n" becomes "old\na\nb\n"). The returned name, "DISK:[DIR]new.txt;1" for new.txt, is
  // the one the editor quotes in its written and appended messages.
  Result<std::string> WriteFile(std::string_view name, std::string_view bytes) override {
    if (failWrites) return Error(ErrDisk);
    name = real(name);
    files[std::string(name)] = {std::string(bytes), ++clock};
    return "DISK:[DIR]" + std::string(name) + ";1";
  }
  // Both names lose one leading "./" first, so "./own.txt" and "own.txt" are one file.
  bool SameFile(std::string_view a, std::string_view b) override { return real(a) == real(b); }

 private:
  // rfind at position 0 tests only for a prefix: "./a.txt" gives "a.txt", and only one "./" goes,
  // so "././a" gives "./a".
  static std::string_view real(std::string_view name) { return name.substr(name.rfind("./", 0) == 0 ? 2 : 0); }
};

// Commands of a tiny shell: "echo TEXT", "upper" (its input upper-cased), "fail" (writes
// a line, fails), "lines N" (N numbered lines), "cat" (copies its input read by read,
// with "<interrupt>" or "<eof>" at its end), "esc" (colours around its text).
class FakeShell final : public Shell {
 public:
  // Every command given to Run, in order; the tests read back() to see how "!" and "\!" were
  // expanded.
  std::vector<std::string> ran;
  // Dispatches on the command text and ignores errors from writing output. Commands not listed
  // fail with ErrStatus and a status text.
  Result<void> Run(std::string_view command, ShellIO& io) override {
    ran.emplace_back(command);
    std::string cmd(command);
    auto out = [&](std::string_view s) { (void)io.stdoutWriter.Write(s); };
    if (cmd.rfind("echo ", 0) == 0) {
      out(cmd.substr(5) + "\n");
    } else if (cmd == "upper") {
      // Reads until a zero-length read or an error, then writes everything upper-cased in one
      // piece.
      std::string all = readAll(io.stdinReader);
      for (char& c : all) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      out(all);
    } else if (cmd == "fail") {
      out("oops\nworse\n");
      // Output first, then the failure; Filters expects both, joined as "oops | worse | shell
      // returned: ...".
      return Error(ErrStatus, "fail: status %X10000002");
    } else if (cmd.rfind("lines ", 0) == 0) {
      int n = std::stoi(cmd.substr(6));
      for (int i = 1; i <= n; ++i) out(std::to_string(i) + "\n");
    } else if (cmd == "cat") {
      char buf[256];
      for (;;) {
        // Echoes each read as it comes. A zero-length read ends with "<eof>"; an error ends with
        // "<interrupt>" when it is kInterrupt and "<eof>" otherwise.
        auto n = io.stdinReader.Read(buf, sizeof buf);
        if (!n || *n == 0) {
          out(!n && n.error().Is(kInterrupt) ? "<interrupt>\n" : "<eof>\n");
          break;
        }
        out(std::string_view(buf, *n));
      }
    } else if (cmd == "esc") {
      // A colour sequence and a title sequence ended by BEL around the text; the console shows
      // only "red plain".
      out("\033[31mred\033[0m \033]0;title\007plain\n");
    } else if (cmd == "nothing") {
    } else {
      // Any other command fails, its name in the status text.
      return Error(ErrStatus, cmd + ": status %X00038090");
    }
    return {};
  }
  // Prints a prompt, answers each read with "got " and its bytes, and stops at the first
  // zero-length read or error, which a Ctrl-D on an empty console line gives.
  Result<void> Interactive(ShellIO& io) override {
    (void)io.stdoutWriter.Write("%DCL-S-SPAWNED\n$ ");
    char buf[64];
    while (true) {
      auto n = io.stdinReader.Read(buf, sizeof buf);
      if (!n || *n == 0) break;
      (void)io.stdoutWriter.Write("got " + std::string(buf, *n) + "$ ");
    }
    (void)io.stdoutWriter.Write("%DCL-S-RETURNED\n");
    return {};
  }

 private:
  static std::string readAll(duzevavad::Reader& r) {
    std::string all;
    char buf[256];
    while (true) {
      auto n = r.Read(buf, sizeof buf);
      if (!n || *n == 0) break;
      all.append(buf, *n);
    }
    return all;
  }
};

// An editor over memory files and the fake shell.
struct Fixture {
  // h first builds an editor over NoFiles and no shell; it is replaced by one over files and
  // &shell, and a second, throwaway Harness splits text into lines the same way so those lines can
  // be installed in the new editor.
  explicit Fixture(std::string_view text = "") : h(text) {
    h.editor = Editor::New(h.screen, files, &shell);
    Harness plain(text);
    std::vector<Line> lines;
    for (size_t i = 0; i < plain.editor->Text().Size(); ++i) lines.push_back(plain.editor->Text()[i].line);
    h.editor->Install(std::move(lines));
  }
  Editor& e() { return *h.editor; }
  std::string text() const { return h.Text(); }

  // Declared before h, so they are built before the editor that points at them and destroyed after
  // it: members are built in declaration order and destroyed in reverse.
  MemFiles files;
  FakeShell shell;
  Harness h;
};

// Empty for success, so EXPECT_EQ(err(...), "") asserts that the call worked; otherwise the
// error's full text.
std::string err(const Result<void>& r) { return r ? "" : r.error().Text(); }

// Lines as UTF-8, raw bytes written <xx>, joined with "|".
std::string show(const std::vector<Line>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '|';
    for (char32_t c : lines[i].Str()) {
      // A raw-range character holds one undecodable byte as kRawBase plus the byte, so 0xE9 prints
      // as "<e9>".
      if (IsRawByte(c)) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "<%02x>", static_cast<unsigned>(c - kRawBase));
        out += buf;
      } else if (c == '\r') {
        out += "^M";
      } else {
        duzevavad::utf8::Append(out, c);
      }
    }
  }
  return out;
}

// Each case gives the bytes, the lines and notes DecodeFile makes, whether it chose dos, and the
// bytes EncodeLines writes back. Worked: "a\r\nb\r" is dos without a final line end, its last line
// keeps the lone CR as "b^M", and writing adds "\r\n" after it, giving "b\r\r\n". One LF-only
// line, as in "a\r\n\n", turns dos off and every earlier line keeps its CR.
TEST(FileFormatTest, DecodeAndEncode) {
  struct Case {
    std::string name, bytes, lines, notes, written;
    bool dos = false;
  };
  // The empty file and a lone line feed both show as "" and both write back as "\n".
  const std::vector<Case> cases = {
      {"CR LF lines are dos", "a\r\nb\r\n", "a|b", " [dos]", "a\r\nb\r\n", true},
      {"mixed line ends keep the CR", "a\r\nb\n", "a^M|b", "", "a\r\nb\n"},
      {"a missing final line end", "a\nb", "a|b", " [noeol]", "a\nb\n"},
      {"dos without the last line end", "a\r\nb", "a|b", " [noeol] [dos]", "a\r\nb\r\n", true},
      {"an unterminated CR stays", "a\r\nb\r", "a|b^M", " [noeol] [dos]", "a\r\nb\r\r\n", true},
      {"an empty line breaks dos", "a\r\n\n", "a^M|", "", "a\r\n\n"},
      {"a late LF line gives the CRs back", "a\r\nb\r\n\xe9\r\nc\n", "a^M|b^M|<e9>^M|c", " [ILLEGAL BYTE in line 3]",
       "a\r\nb\r\n\xe9\r\nc\n"},
      {"0xE9 alone in line 3", "one\ntwo\ncaf\xe9\n", "one|two|caf<e9>", " [ILLEGAL BYTE in line 3]",
       "one\ntwo\ncaf\xe9\n"},
      {"valid UTF-8", "caf\xc3\xa9\n", "caf\xc3\xa9", "", "caf\xc3\xa9\n"},
      {"a cut sequence and a stray continuation", "\xe2\x82 x\x80\n", "<e2><82> x<80>",
       " [ILLEGAL BYTE in line 1]", "\xe2\x82 x\x80\n"},
      {"a character in the raw range keeps its bytes", "\xf4\x8f\xbe\x80\n", "<f4><8f><be><80>", "",
       "\xf4\x8f\xbe\x80\n"},
      {"NUL bytes", std::string("a\0b\n", 4), std::string("a\0b", 3), " [NUL bytes: not text?]", std::string("a\0b\n", 4)},
      {"the empty file", "", "", "", "\n"},
      {"one line feed", "\n", "", "", "\n"},
      {"every byte survives", std::string("\xff\xfe\x80\xc0\xc1\xf5\n", 7), "<ff><fe><80><c0><c1><f5>",
       " [ILLEGAL BYTE in line 1]", std::string("\xff\xfe\x80\xc0\xc1\xf5\n", 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedFile d = DecodeFile(c.bytes);
    EXPECT_EQ(show(d.lines), c.lines);
    EXPECT_EQ(Notes(d), c.notes);
    EXPECT_EQ(d.dos, c.dos);
    // The decoded lines go into a fresh table, each with 0 as its second field, and are encoded
    // over the whole range with the decoded dos flag.
    LineTable t;
    std::vector<TextLine> tl;
    for (auto& l : d.lines) tl.push_back({l, 0});
    t.Insert(0, std::move(tl));
    std::string out;
    EncodeLines(t, 0, t.Size(), d.dos, out);
    EXPECT_EQ(out, c.written);
    // Read a piece at a time, cut anywhere, the file gives the same lines and notes.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      FileDecoder decoder;
      for (size_t at = 0; at < c.bytes.size(); at += cut) decoder.Feed(std::string_view(c.bytes).substr(at, cut));
      DecodedFile p = decoder.Finish();
      EXPECT_EQ(show(p.lines), c.lines) << "pieces of " << cut;
      EXPECT_EQ(Notes(p), c.notes) << "pieces of " << cut;
      // size counts every byte fed, line ends included.
      EXPECT_EQ(p.size, static_cast<int64_t>(c.bytes.size()));
    }
    // Written a piece at a time, the bytes are the same.
    duzevavad::StringWriter pieces;
    // The streaming writer returns its byte count, which must equal the length EncodeLines
    // produced.
    auto n = WriteLines(t, 0, t.Size(), d.dos, pieces);
    ASSERT_TRUE(n);
    EXPECT_EQ(pieces.Text(), c.written);
    EXPECT_EQ(*n, static_cast<int64_t>(c.written.size()));
  }
}

// Open replaces the fixture's "old" text and reports lines and bytes: "x\ny" is 2L, 3B because the
// unterminated last line still counts. A missing file opens empty as [New file], and no case
// leaves the text modified.
TEST(FilesTest, OpenMessages) {
  struct Case {
    std::string name;
    std::optional<std::string> bytes;  // none: no such file
    std::string msg, err, text, format;
  };
  const std::vector<Case> cases = {
      {"a new file", std::nullopt, "\"a.txt\" [New file]", "", "", "unix"},
      {"two lines", "x\ny\n", "\"a.txt\" 2L, 4B", "", "x\ny", "unix"},
      {"noeol counts the last line", "x\ny", "\"a.txt\" [noeol] 2L, 3B", "", "x\ny", "unix"},
      {"dos", "x\r\n", "\"a.txt\" [dos] 1L, 3B", "", "x", "dos"},
      {"the empty file", "", "\"a.txt\" 0L, 0B", "", "", "unix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f("old");
    // Seeded at time 5; a case without bytes leaves the name absent, so ReadFile answers
    // kNoSuchFile.
    if (c.bytes) f.files.files["a.txt"] = {*c.bytes, 5};
    EXPECT_EQ(err(f.e().Open("a.txt")), c.err);
    EXPECT_EQ(f.e().Message(), c.msg);
    EXPECT_EQ(f.text(), c.text);
    EXPECT_EQ(f.e().Opt().fileFormat, c.format);
    EXPECT_FALSE(f.e().Modified());
  }
  // A file that cannot be read changes nothing.
  Fixture f("old");
  // ReadFile fails with ErrDenied, which Open reports with "open b.txt: " in front instead of
  // opening a new file.
  f.files.unreadable = "b.txt";
  EXPECT_EQ(err(f.e().Open("b.txt")), "open b.txt: permission denied");
  EXPECT_EQ(f.text(), "old");
}

TEST(FilesTest, WriteChecksAndMessages) {
  using A = FilesAccess;
  {
    Fixture f("a");
    // Fixture("a") opened no file, so the editor has no name yet.
    EXPECT_EQ(err(A::Write(f.e(), 1, 1, 0, "", false)), "E32: No file name");
    // An editor without a name takes the one it writes to.
    EXPECT_EQ(err(A::Write(f.e(), 1, 1, 0, "new.txt", false)), "");
    // 1L, 2B counts "a\n"; the quoted name is the one WriteFile returned.
    EXPECT_EQ(f.e().Message(), "\"DISK:[DIR]new.txt;1\" 1L, 2B written");
    EXPECT_EQ(f.files.files["new.txt"].bytes, "a\n");
    EXPECT_EQ(err(A::Write(f.e(), 1, 1, 0, "", false)), "");
  }
  {
    Fixture f;
    f.files.files["n.txt"] = {"one\r\ntwo\r\nthree\r\n", 5};
    ASSERT_TRUE(f.e().Open("n.txt"));
    A::Change(f.e());
    // A part of the text, or another name, leaves the text modified.
    EXPECT_EQ(err(A::Write(f.e(), 1, 2, 2, "part.txt", false)), "");
    EXPECT_EQ(f.files.files["part.txt"].bytes, "changed\r\ntwo\r\n");
    EXPECT_EQ(f.e().Message(), "\"DISK:[DIR]part.txt;1\" [dos] 2L, 14B written");
    EXPECT_EQ(err(A::Write(f.e(), 1, 3, 3, "other.txt", false)), "");
    EXPECT_TRUE(f.e().Modified());
    // A range written under the file's own name still leaves the text modified, and it moves
    // n.txt's time to 103, which the plain write below notices.
    EXPECT_EQ(err(A::Write(f.e(), 1, 2, 2, "", false)), "");
    EXPECT_TRUE(f.e().Modified());
    // readonly, unless forced.
    f.e().Opt().readOnly = true;
    // readonly refuses a plain write to the file's own name, yet another name goes through.
    EXPECT_EQ(err(A::Write(f.e(), 1, 3, 0, "", false)), "E45: 'readonly' option is set (add ! to override)");
    EXPECT_EQ(err(A::Write(f.e(), 1, 3, 0, "elsewhere.txt", false)), "");
    f.e().Opt().readOnly = false;
    // Another program changed the file (the partial write above did too).
    EXPECT_EQ(err(A::Write(f.e(), 1, 3, 0, "", false)),
              "WARNING: The file has been changed since reading it (add ! to override)");
    EXPECT_TRUE(f.e().Modified());
    // With ! the write goes ahead, puts all three lines with CR LF, and clears the modified flag.
    EXPECT_EQ(err(A::Write(f.e(), 1, 3, 0, "", true)), "");
    EXPECT_FALSE(f.e().Modified());
    EXPECT_EQ(f.files.files["n.txt"].bytes, "changed\r\ntwo\r\nthree\r\n");
    // The write refreshed the details: the next write needs no "!".
    A::Change(f.e());
    EXPECT_EQ(err(A::Write(f.e(), 1, 3, 0, "", false)), "");
  }
  {
    // A failing write keeps the text modified and the file as it was.
    Fixture f;
    f.files.files["n.txt"] = {"one\n", 5};
    ASSERT_TRUE(f.e().Open("n.txt"));
    A::Change(f.e());
    f.files.failWrites = true;
    // The message joins E212, the name and "disk full"; the map entry is untouched because
    // failWrites returns first.
    EXPECT_EQ(err(A::Write(f.e(), 1, 1, 0, "", false)), "E212: Can't open file for writing: n.txt: disk full");
    EXPECT_TRUE(f.e().Modified());
    EXPECT_EQ(f.files.files["n.txt"].bytes, "one\n");
    f.files.failWrites = false;
    // The failed attempt left n.txt unchanged on disk, so this write needs no "!".
    EXPECT_EQ(err(A::Write(f.e(), 1, 1, 0, "", false)), "");
    EXPECT_FALSE(f.e().Modified());
  }
}

// Each case opens own.txt ("x\n"), makes the text "a\nb", runs one ex command and checks the
// message, one file's bytes and the modified flag. Worked: ":w >>" with no name appends to
// own.txt, giving "x\na\nb\n", and leaves the text modified; ":w ./own.txt" is own.txt by
// SameFile, so it needs no "!" and clears the flag.
TEST(FilesTest, WriteOtherFilesAndAppend) {
  struct Case {
    std::string keys;
    std::string msg;
    std::string file;                  // the file looked at afterwards
    std::optional<std::string> bytes;  // its bytes; none: it does not exist
    bool modified = true;               // the text afterwards
  };
  const std::vector<Case> cases = {
      {":w other.txt<CR>", "E13: File exists (add ! to override)", "other.txt", "old\n"},
      {":w! other.txt<CR>", "\"DISK:[DIR]other.txt;1\" 2L, 4B written", "other.txt", "a\nb\n"},
      {":w new.txt<CR>", "\"DISK:[DIR]new.txt;1\" 2L, 4B written", "new.txt", "a\nb\n"},
      {":w<CR>", "\"DISK:[DIR]own.txt;1\" 2L, 4B written", "own.txt", "a\nb\n", false},
      {":w own.txt<CR>", "\"DISK:[DIR]own.txt;1\" 2L, 4B written", "own.txt", "a\nb\n", false},
      {":w ./own.txt<CR>", "\"DISK:[DIR]own.txt;1\" 2L, 4B written", "own.txt", "a\nb\n", false},
      {":w >> other.txt<CR>", "\"DISK:[DIR]other.txt;1\" 2L, 4B appended", "other.txt", "old\na\nb\n"},
      {":2w>>other.txt<CR>", "\"DISK:[DIR]other.txt;1\" 1L, 2B appended", "other.txt", "old\nb\n"},
      {":w >><CR>", "\"DISK:[DIR]own.txt;1\" 2L, 4B appended", "own.txt", "x\na\nb\n"},
      {":w >> missing.txt<CR>", "\"missing.txt\" does not exist (add ! to create it)", "missing.txt", std::nullopt},
      {":w! >> missing.txt<CR>", "\"DISK:[DIR]missing.txt;1\" 2L, 4B appended", "missing.txt", "a\nb\n"},
      {":r missing.txt<CR>", "E484: Can't open file missing.txt: it does not exist", "missing.txt", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Fixture f;
    f.files.files["own.txt"] = {"x\n", 1};
    f.files.files["other.txt"] = {"old\n", 1};
    ASSERT_TRUE(f.e().Open("own.txt"));
    // cc on "x" types "b" and O opens "a" above, so the text is "a\nb" and modified before the
    // case's keys.
    f.h.Keys("ccb<Esc>Oa<Esc>" + c.keys);
    f.h.Run();
    EXPECT_EQ(f.e().Message(), c.msg);
    auto it = f.files.files.find(c.file);
    // A missing file compares as nullopt, so the cases without bytes also check that the command
    // created nothing.
    EXPECT_EQ(it == f.files.files.end() ? std::nullopt : std::optional(it->second.bytes), c.bytes);
    EXPECT_EQ(f.text(), "a\nb");
    EXPECT_EQ(f.e().Modified(), c.modified);
  }
}

// The keys are split at ':' so another program can rewrite one.txt between the moves and the :e!.
// Worked: 4Gdd leaves the cursor on index 3 and :e! reloads all five lines keeping index 3; 5G,
// then a two-line file on disk, puts it on the last line, index 1; "3G$" on "  3" lands on column
// 2, the first non-blank.
TEST(FilesTest, EditAgainKeepsTheCursorLine) {
  struct Case {
    std::string name, keys;
    std::optional<std::string> onDisk;  // what another program left in the file
    Pos cur;
  };
  const std::vector<Case> cases = {
      {"changes dropped", "4Gdd:e!<CR>", std::nullopt, {3, 0}},
      {"at the line's first non-blank", "3G$:e!<CR>", std::nullopt, {2, 2}},
      {"a file grown shorter", "5G:e!<CR>", "x\ny\n", {1, 0}},
      {"another file starts at its top", "5G:e! two.txt<CR>", std::nullopt, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.files.files["one.txt"] = {"1\n2\n  3\n4\n5\n", 1};
    f.files.files["two.txt"] = {"a\nb\nc\nd\ne\nf\n", 1};
    ASSERT_TRUE(f.e().Open("one.txt"));
    f.h.Keys(c.keys.substr(0, c.keys.find(':')));
    f.h.Run();
    if (c.onDisk) f.files.files["one.txt"] = {*c.onDisk, 2};
    f.h.Keys(c.keys.substr(c.keys.find(':')));
    f.h.Run();
    // Only the opening quote of the file message is checked, to see that the reload ran.
    EXPECT_EQ(f.e().Message().substr(0, 1), "\"");
    EXPECT_EQ(f.e().Cursor(), c.cur);
  }
}

// Each successful switch to another file makes the previous name the alternate that "#" stands
// for; :e! of the current file and a failed open leave the alternate as it was.
TEST(FilesTest, EditAndAlternateFile) {
  using A = FilesAccess;
  Fixture f;
  f.files.files["one.txt"] = {"first\n", 1};
  f.files.files["two.txt"] = {"second\n", 1};
  EXPECT_EQ(err(A::Edit(f.e(), "#", false)), "E23: No alternate file");
  EXPECT_EQ(err(A::Edit(f.e(), "", false)), "E32: No file name");
  ASSERT_EQ(err(A::Edit(f.e(), "one.txt", false)), "");
  A::Change(f.e());
  // Refused while modified, and the changed text stays.
  EXPECT_EQ(err(A::Edit(f.e(), "two.txt", false)), "E37: No write since last change (add ! to override)");
  EXPECT_EQ(f.text(), "changed");
  EXPECT_EQ(err(A::Edit(f.e(), "two.txt", true)), "");
  EXPECT_EQ(f.text(), "second");
  EXPECT_EQ(A::AltName(f.e()), "one.txt");
  // Ctrl-^ is :e #.
  EXPECT_EQ(err(A::Edit(f.e(), "#", false)), "");
  EXPECT_EQ(f.text(), "first");
  EXPECT_EQ(f.e().Message(), "\"one.txt\" 1L, 6B");
  EXPECT_EQ(A::AltName(f.e()), "two.txt");
  // :e! of the same file throws the changes away.
  A::Change(f.e());
  // An empty name with ! reloads the current file, one.txt, dropping "changed".
  EXPECT_EQ(err(A::Edit(f.e(), "", true)), "");
  EXPECT_EQ(f.text(), "first");
  EXPECT_EQ(A::AltName(f.e()), "two.txt");
  // A file that cannot be read leaves everything as it was.
  f.files.unreadable = "bad.txt";
  EXPECT_EQ(err(A::Edit(f.e(), "bad.txt", false)), "open bad.txt: permission denied");
  EXPECT_EQ(A::AltName(f.e()), "two.txt");
}

TEST(FilesTest, ReadIntoTheText) {
  using A = FilesAccess;
  Fixture f("a\nb");
  f.files.files["in.txt"] = {"  x\r\ny\r\n", 1};
  f.files.files["empty.txt"] = {"", 1};
  EXPECT_EQ(err(A::Read(f.e(), 1, "")), "E32: No file name");
  EXPECT_EQ(err(A::Read(f.e(), 1, "missing")), "E484: Can't open file missing: it does not exist");
  f.files.unreadable = "locked.txt";
  // A read error other than a missing file still gives E484, with the reason from ReadFile.
  EXPECT_EQ(err(A::Read(f.e(), 1, "locked.txt")), "E484: Can't open file locked.txt: permission denied");
  EXPECT_EQ(err(A::Read(f.e(), 1, "in.txt")), "");
  EXPECT_EQ(f.text(), "a\n  x\ny\nb");
  EXPECT_EQ(f.e().Cursor(), (Pos{1, 2}));
  EXPECT_EQ(f.e().Opt().fileFormat, "unix");
  EXPECT_EQ(err(A::Read(f.e(), 0, "in.txt")), "");
  EXPECT_EQ(f.text(), "  x\ny\na\n  x\ny\nb");
  EXPECT_EQ(err(A::Read(f.e(), 6, "empty.txt")), "");
  EXPECT_EQ(f.text(), "  x\ny\na\n  x\ny\nb");
  EXPECT_TRUE(f.e().Modified());
}

// Each case writes its pieces to a new Console and joins its lines with "|"; a final line feed
// leaves an empty last line, hence a trailing "|". Worked for "a\tb\b\bX\rZ": the tab fills from
// column 1 to 8 where b goes, two backspaces step from 9 to 7, X overwrites the blank there, CR
// returns to 0 and Z overwrites a, giving "Z", six blanks, "Xb".
TEST(ConsoleTest, Output) {
  Fixture f;
  struct Case {
    std::string name;
    std::vector<std::string> writes;
    std::string want;  // lines joined with "|"
  };
  const std::vector<Case> cases = {
      {"colours and a title dropped", {"\033[31mred\033[0m \033]0;title\007x\033P1$r\033\\y\033(z\n"}, "red xyz|"},
      {"a character split across writes", {"caf\xc3", "\xa9!", "\xe2\x82", "\xac\n"}, "caf\xc3\xa9!\xe2\x82\xac|"},
      {"an invalid byte", {"a\xff" "b"}, "a\xef\xbf\xbd" "b"},
      {"tabs, backspace and carriage return", {"a\tb\b\bX\rZ"}, "Z      Xb"},
      {"control characters dropped", {"a\001\177b"}, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Console con(f.e());
    for (const auto& w : c.writes) ASSERT_TRUE(con.Write(w));
    std::string got;
    auto lines = con.Lines();
    for (size_t i = 0; i < lines.size(); ++i) got += (i ? "|" : "") + Utf8(lines[i]);
    EXPECT_EQ(got, c.want);
  }
  // More than the most lines keeps the last ones.
  Console con(f.e());
  // 1500 lines plus the empty line after the last line feed make 1501; keeping kMaxLines, which
  // these checks put at 1000, drops the first 501, so "502" comes first and "1500" sits at index
  // 998.
  for (int i = 1; i <= 1500; ++i) ASSERT_TRUE(con.Write(std::to_string(i) + "\n"));
  auto lines = con.Lines();
  ASSERT_EQ(lines.size(), Console::kMaxLines);
  EXPECT_EQ(Utf8(lines[0]), "502");
  EXPECT_EQ(Utf8(lines[998]), "1500");
  // The screen shows the last rows.
  EXPECT_EQ(f.h.screen.Dump().substr(0, 4), "1492");
}

TEST(ConsoleTest, Input) {
  Fixture f;
  Console con(f.e());
  // An 8-byte buffer, so the 17 bytes of "hello world, all\n" arrive as "hello wo", "rld, all" and
  // "\n".
  char buf[8];
  auto read = [&]() -> std::string {
    auto n = con.Read(buf, sizeof buf);
    if (!n) return "<" + n.error().Text() + ">";
    return std::string(buf, *n);
  };
  // Editing keys, a line longer than one read, then Ctrl-C, Ctrl-D on a line with text
  // (ignored) and on an empty line.
  f.h.Keys("abc<BS>d<C-u>hello wor<C-w>world, all<CR>");
  EXPECT_EQ(read(), "hello wo");
  EXPECT_EQ(read(), "rld, all");
  EXPECT_EQ(read(), "\n");
  f.h.Keys("xy<C-c>");
  EXPECT_EQ(read(), "<interrupt>");
  // Ctrl-D after "q" is ignored; Ctrl-V makes the next Ctrl-D the byte 0x04, and Tab goes in as a
  // tab.
  f.h.Keys("q<C-d><C-v><C-d><Tab><CR>");
  EXPECT_EQ(read(), std::string("q\x04\t\n"));
  f.h.Keys("<C-d>more<CR>");
  // Ctrl-D on an empty line ends the input, and the next read ends too, though "more" was typed.
  EXPECT_EQ(read(), "<EOF>");
  EXPECT_EQ(read(), "<EOF>");
  auto lines = con.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Utf8(lines[0]), "hello world, all");
  EXPECT_EQ(Utf8(lines[1]), "xy^C");
}

TEST(EscapeTest, Filters) {
  using A = FilesAccess;
  Fixture f("one\n  two\nthree\nfour");
  EXPECT_EQ(err(A::Bang(f.e(), 2, 3, 2, "upper")), "");
  EXPECT_EQ(f.text(), "one\n  TWO\nTHREE\nfour");
  EXPECT_EQ(f.e().Cursor(), (Pos{1, 2}));
  EXPECT_EQ(f.e().Message(), "");
  EXPECT_EQ(err(A::Bang(f.e(), 1, 3, 2, "lines 5")), "");
  EXPECT_EQ(f.text(), "1\n2\n3\n4\n5\nfour");
  EXPECT_EQ(f.e().Message(), "3 lines filtered");
  // A failing command changes nothing and tells its output.
  EXPECT_EQ(err(A::Bang(f.e(), 1, 2, 2, "fail")), "oops | worse | shell returned: fail: status %X10000002");
  EXPECT_EQ(f.text(), "1\n2\n3\n4\n5\nfour");
  // No output deletes the lines.
  EXPECT_EQ(err(A::Bang(f.e(), 5, 6, 2, "nothing")), "");
  EXPECT_EQ(f.text(), "1\n2\n3\n4");
  EXPECT_EQ(f.e().Cursor(), (Pos{3, 0}));
  // "!" repeats the previous command, "\!" is a "!", nothing is no command.
  EXPECT_EQ(err(A::Bang(f.e(), 1, 1, 1, "")), "E471: Argument required");
  EXPECT_EQ(err(A::Bang(f.e(), 1, 1, 1, "!")), "");
  EXPECT_EQ(f.shell.ran.back(), "nothing");
  EXPECT_EQ(err(A::Bang(f.e(), 1, 1, 1, "echo \\! and !")), "");
  EXPECT_EQ(f.shell.ran.back(), "echo ! and nothing");
  EXPECT_EQ(f.text(), "! and nothing\n3\n4");
  // :r !cmd below a line, 0 above the first.
  EXPECT_EQ(err(A::ReadCommand(f.e(), 3, "!echo end")), "");
  EXPECT_EQ(err(A::ReadCommand(f.e(), 0, "!echo top")), "");
  EXPECT_EQ(f.text(), "top\n! and nothing\n3\n4\nend");
  EXPECT_EQ(err(A::ReadCommand(f.e(), 0, "!fail")), "oops | worse | shell returned: fail: status %X10000002");

  Fixture none("x");
  // The editor is rebuilt with a null shell, for which Bang answers E319.
  none.h.editor = Editor::New(none.h.screen, none.files, nullptr);
  EXPECT_EQ(err(A::Bang(none.e(), 1, 1, 1, "echo")),
            "E319: Sorry, the command is not available in this version: there is no shell");
  Fixture first("x");
  // A new editor has run no command, so "!" has nothing to repeat.
  EXPECT_EQ(err(A::Bang(first.e(), 1, 1, 1, "!")), "E34: No previous command");
}

// Bang with no addresses runs in the console: it shows ":!" and the command, the output, then a
// wait. Keys queued before a call are what the console reads and what ends that wait.
TEST(EscapeTest, CommandsInTheConsole) {
  using A = FilesAccess;
  Fixture f("a\nb\nc");
  // The output, then the wait; a key other than Enter is the next command.
  f.h.Keys("j");
  EXPECT_EQ(err(A::Bang(f.e(), 0, 0, 0, "esc")), "");
  EXPECT_EQ(f.h.screen.Dump(), ":!esc\nred plain\nPress ENTER or type command to continue\n\n\n\n\n\n\n\n");
  // A modified text says so; a failure adds the shell's reason.
  A::Change(f.e());
  f.h.Keys("<CR>");
  // A failing command still returns success here; the shell's reason follows the output on the
  // console, and "[No write since last change]" comes first because the text is modified.
  EXPECT_EQ(err(A::Bang(f.e(), 0, 0, 0, "fail")), "");
  EXPECT_EQ(f.h.screen.Dump(),
            "[No write since last change]\n:!fail\noops\nworse\nshell returned: fail: status %X10000002\n"
            "Press ENTER or type command to continue\n\n\n\n\n");
  // The command reads the console: typed lines, Ctrl-C.
  f.h.Keys("hi<CR><C-c><CR>");
  EXPECT_EQ(err(A::Bang(f.e(), 0, 0, 0, "cat")), "");
  EXPECT_EQ(f.h.screen.Dump(),
            "[No write since last change]\n:!cat\nhi\nhi\n^C\n<interrupt>\nPress ENTER or type command to continue\n\n\n\n");
  // :w !cmd feeds the lines.
  f.h.Keys("<CR>");
  EXPECT_EQ(err(A::WriteToCommand(f.e(), 2, 3, 2, "!cat")), "");
  EXPECT_EQ(f.h.screen.Dump(), ":w !cat\nb\nc\n<eof>\nPress ENTER or type command to continue\n\n\n\n\n\n");
  // :sh: no wait at the end.
  f.h.Keys("dir<CR><C-d>");
  EXPECT_EQ(err(A::RunShell(f.e())), "");
  EXPECT_EQ(f.h.screen.Dump(), "%DCL-S-SPAWNED\n$ dir\ngot dir\n$ %DCL-S-RETURNED\n\n\n\n\n\n\n");
  // The key that ended the first wait is the editor's next command.
  f.h.Run();
  EXPECT_EQ(f.e().Cursor(), (Pos{1, 0}));
}

}  // namespace
}  // namespace corrik

// Files: decoding and encoding byte for byte, and the load, save, exit, print and
// recovery flows against an in-memory file store.
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "quendrix/encoding.h"
#include "events.h"
#include "file_store.h"

namespace quendrix::testing {
namespace {

// The lines as UTF-8 joined with line feeds.
std::string joined(const LineTable& lines) {
  std::string out;
  for (size_t i = 0; i < lines.Size(); ++i) {
    if (i > 0) out += '\n';
    lines[i].AppendUtf8(out);
  }
  return out;
}

TEST(Encoding, DecodesAndWritesBackTheSameBytes) {
  struct Case {
    std::string bytes;
    std::string text;  // as UTF-8
    Format fmt;
  };
  const Case cases[] = {
      {"", "", {}},
      {"a\nb\n", "a\nb", {Encoding::Utf8, false, false, true, false}},
      {"a\nb", "a\nb", {Encoding::Utf8, false, false, false, false}},
      {"\xEF\xBB\xBF" "a\r\nb\r\n", "a\nb", {Encoding::Utf8, true, true, true, false}},
      {"\xEF\xBB\xBF", "", {Encoding::Utf8, true, false, false, false}},
      {"a\r\nb\nc\r\n", "a\r\nb\nc\r", {Encoding::Utf8, false, false, true, false}},  // mixed: CRs stay
      {"\r\n", "", {Encoding::Utf8, false, true, true, false}},
      {"caf\xC3\xA9\n", "caf\xC3\xA9", {Encoding::Utf8, false, false, true, false}},
      // Long ASCII runs before and after characters of two, three and four bytes.
      {"0123456789abcdefg\xC3\xA9 0123456789\xE2\x94\x80 012345678\xF0\x9F\x98\x80 end\n0123456789abcdef\n",
       "0123456789abcdefg\xC3\xA9 0123456789\xE2\x94\x80 012345678\xF0\x9F\x98\x80 end\n0123456789abcdef",
       {Encoding::Utf8, false, false, true, false}},
      // Not UTF-8: code page 437, control bytes and 127 kept, box drawing and accents.
      {"caf\x82\x01\x7F\xC4\xFF\r\n\xB0", "caf\xC3\xA9\x01\x7F\xE2\x94\x80\xC2\xA0\n\xE2\x96\x91",
       {Encoding::Cp437, false, true, false, false}},
      // A mark before invalid UTF-8 is three characters of code page 437.
      {"\xEF\xBB\xBF\xFF", "\xE2\x88\xA9\xE2\x95\x97\xE2\x94\x90\xC2\xA0", {Encoding::Cp437, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Decoded d = DecodeFile(c.bytes);
    EXPECT_EQ(joined(d.lines), c.text);
    EXPECT_EQ(d.fmt, c.fmt);
    Encoded e = EncodeFile(d.lines, d.fmt);
    EXPECT_EQ(e.bytes, c.bytes);
    EXPECT_EQ(e.lost, 0u);
  }
}

// Any bytes at all come back unchanged from decoding and encoding: pieces of line ends,
// byte-order marks, valid and broken UTF-8 and code page 437 bytes, mixed at random.
TEST(Encoding, AnyBytesRoundTrip) {
  const std::string_view pieces[] = {"\r", "\n", "\r\n", "a", "\xC3\xA9", "\xC3", "\xEF\xBB\xBF", "\xFF", "\x01",
                                     "\xE2\x94\x80", "\x7F", " "};
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    for (int n = static_cast<int>(rng() % 12); n > 0; --n) bytes += pieces[rng() % std::size(pieces)];
    Decoded d = DecodeFile(bytes);
    ASSERT_EQ(EncodeFile(d.lines, d.fmt).bytes, bytes) << round;
    // Read in pieces cut anywhere, the text and its format are the same; so are the
    // bytes written a piece at a time.
    FileDecoder decoder;
    for (size_t at = 0; at < bytes.size();) {
      size_t cut = 1 + rng() % 4;
      decoder.Feed(std::string_view(bytes).substr(at, cut));
      at += cut;
    }
    Decoded p = decoder.Finish();
    ASSERT_EQ(joined(p.lines), joined(d.lines)) << round;
    ASSERT_EQ(p.lines.Size(), d.lines.Size()) << round;
    ASSERT_EQ(p.fmt, d.fmt) << round;
    duzevavad::StringWriter pieces;
    ASSERT_TRUE(WriteEncoded(p.lines, p.fmt, pieces)) << round;
    ASSERT_EQ(pieces.Text(), bytes) << round;
  }
}

TEST(Encoding, EveryByteOfCodePage437RoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != '\r') all += static_cast<char>(b);
  Decoded d = DecodeFile(all);
  EXPECT_EQ(d.fmt.enc, Encoding::Cp437);
  EXPECT_EQ(EncodeFile(d.lines, d.fmt).bytes, all);
}

TEST(Encoding, CharactersCodePage437LacksAreCountedAndWrittenAsQuestionMarks) {
  Format f{Encoding::Cp437, false, false, true, false};
  Encoded e = EncodeFile(Buffer("\xE2\x82\xAC x \xE4\xB8\xAD\xC3\xA9").Table(), f);  // euro, CJK, e acute
  EXPECT_EQ(e.bytes, "? x ?\x82\n");
  EXPECT_EQ(e.lost, 2u);
}

TEST(Encoding, AFreshEmptyTextIsZeroBytesAndNewFilesFollowTheOption) {
  EXPECT_EQ(EncodeFile(Buffer("").Table(), NewFileFormat(false)).bytes, "");
  EXPECT_EQ(EncodeFile(Buffer("").Table(), NewFileFormat(true)).bytes, "");
  EXPECT_EQ(EncodeFile(Buffer("a\nb").Table(), NewFileFormat(true)).bytes, "a\r\nb\r\n");
  EXPECT_EQ(EncodeFile(Buffer("").Table(), Format{Encoding::Utf8, false, false, true, false}).bytes, "\n");
}

// An editor over the in-memory screen and a file store.
template <typename F = FileStore>
struct FileRig {
  explicit FileRig(Options opts = {}) : scr(80, 25), ed(scr, &files, opts) {}
  bool Do(std::string_view keys) {
    for (const auto& ev : Keys(keys)) scr.Push(ev);
    return static_cast<bool>(ed.Run());
  }
  bool Shows(std::string_view text) { return scr.Dump().find(text) != std::string::npos; }
  scr::testing::MemScreen scr;
  F files;
  Editor ed;
};

TEST(Files, SavingWithoutChangesWritesTheSameBytes) {
  const std::string kinds[] = {"\xEF\xBB\xBF" "a\r\nb\r\n", "a\r\nb\nc", "x\x82y\r\n", "no end", "", "\n\n"};
  for (const auto& bytes : kinds) {
    SCOPED_TRACE(bytes);
    FileRig<> r;
    r.files.files["/home/f.txt"] = bytes;
    ASSERT_TRUE(r.ed.Open("f.txt"));
    EXPECT_EQ(r.ed.FileName(), "/home/f.txt");
    EXPECT_FALSE(r.ed.Modified());
    ASSERT_TRUE(r.Do("<C-s>"));
    EXPECT_EQ(r.files.writes, 1);
    EXPECT_EQ(r.files.files["/home/f.txt"], bytes);
  }
}

TEST(Files, EditsKeepTheFileFormat) {
  FileRig<> r;
  r.files.files["/home/f.txt"] = "\xEF\xBB\xBF" "a\r\nb\r\n";
  ASSERT_TRUE(r.ed.Open("f.txt"));
  ASSERT_TRUE(r.Do("x<Enter>y<C-s>"));
  EXPECT_EQ(r.files.files["/home/f.txt"], "\xEF\xBB\xBF" "x\r\nya\r\nb\r\n");
  EXPECT_FALSE(r.ed.Modified());
}

TEST(Files, ATypedCharacterCodePage437LacksIsSavedAsAQuestionMarkAndReported) {
  FileRig<> r;
  r.files.files["/home/f.txt"] = "caf\x82\n";
  ASSERT_TRUE(r.ed.Open("f.txt"));
  ASSERT_TRUE(r.Do("\xE2\x82\xAC<C-s>"));
  EXPECT_EQ(r.files.files["/home/f.txt"], "?caf\x82\n");
  EXPECT_TRUE(r.Shows("1 character could not be written in code page 437")) << r.scr.Dump();
  EXPECT_FALSE(r.ed.Modified());
}

TEST(Files, AMissingFileOpensEmptyAndSavingCreatesIt) {
  FileRig<> r;
  ASSERT_TRUE(r.ed.Open("new.txt"));
  EXPECT_EQ(r.ed.Text(), "");
  EXPECT_FALSE(r.ed.Modified());
  EXPECT_EQ(r.ed.FileName(), "/home/new.txt");
  ASSERT_TRUE(r.Do("<C-s>"));
  ASSERT_EQ(r.files.files.count("/home/new.txt"), 1u);
  EXPECT_EQ(r.files.files["/home/new.txt"], "");  // zero bytes
  ASSERT_TRUE(r.Do("ab<C-s>"));
  EXPECT_EQ(r.files.files["/home/new.txt"], "ab\n");

  FileRig<> crlf({.crlf = true});
  ASSERT_TRUE(crlf.ed.Open("new.txt"));
  ASSERT_TRUE(crlf.Do("a<Enter>b<C-s>"));
  EXPECT_EQ(crlf.files.files["/home/new.txt"], "a\r\nb\r\n");
}

TEST(Files, OpenReturnsTheStoresOtherErrors) {
  struct Refusing : FileStore {
    duzevavad::Result<std::string> ReadFile(std::string_view) override { return duzevavad::Error(ErrAccessDenied); }
  };
  FileRig<Refusing> r;
  auto got = r.ed.Open("f.txt");
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(ErrAccessDenied));
}

TEST(Files, TheSaveQuestionBeforeNewAndExit) {
  struct Case {
    const char* keys;
    const char* file;  // on disk afterwards
    const char* text;  // in the editor afterwards
    bool modified;
    bool quit;
  };
  const Case cases[] = {
      {"x<C-n>y", "xold\n", "", false, false},         // Yes: saved, then a new text
      {"x<C-n>n", "old\n", "", false, false},          // No: dropped
      {"x<C-n><Esc>", "old\n", "xold", true, false},   // Cancel: nothing
      {"x<C-n>h", "old\n", "xold", true, false},       // Help refuses too
      {"x<C-q>y", "xold\n", "xold", false, true},
      {"x<C-q>n", "old\n", "xold", true, true},
      {"x<C-q><Esc>", "old\n", "xold", true, false},   // Exit with Cancel keeps running
      {"<C-q>", "old\n", "old", false, true},          // unmodified: no question
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    FileRig<> r;
    r.files.files["/home/f.txt"] = "old\n";
    ASSERT_TRUE(r.ed.Open("f.txt"));
    ASSERT_TRUE(r.Do(c.keys));
    EXPECT_EQ(r.files.files["/home/f.txt"], c.file);
    EXPECT_EQ(r.ed.Text(), c.text);
    EXPECT_EQ(r.ed.Modified(), c.modified);
    EXPECT_EQ(r.ed.Quit(), c.quit);
  }
}

TEST(Files, AnUntitledTextIsSavedUnderTheNameTypedInTheSaveAsDialog) {
  struct Case {
    const char* keys;
    const char* name;  // of the text afterwards
    const char* b;     // /home/b.txt afterwards ("-": none)
    bool modified;
    bool quit;
  };
  const Case cases[] = {
      {"x<C-s>b.txt<Enter>", "/home/b.txt", "xa\n", false, false},
      {"x<C-S-s>b.txt<Enter>", "/home/b.txt", "xa\n", false, false},
      {"x<C-k>sb.txt<Enter>", "/home/b.txt", "xa\n", false, false},
      {"x<C-s><Esc>", "", "-", true, false},
      {"x<C-q>y<Esc>", "", "-", true, false},  // the question's save cancelled: no quit
      {"x<C-q>yb.txt<Enter>", "/home/b.txt", "xa\n", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    FileRig<> r;
    r.ed.SetText("a");
    ASSERT_TRUE(r.Do(c.keys));
    EXPECT_EQ(r.ed.FileName(), c.name);
    if (std::string(c.b) == "-") {
      EXPECT_EQ(r.files.files.count("/home/b.txt"), 0u);
    } else {
      EXPECT_EQ(r.files.files["/home/b.txt"], c.b);
    }
    EXPECT_EQ(r.ed.Modified(), c.modified);
    EXPECT_EQ(r.ed.Quit(), c.quit);
  }
}

// With file status, and b.txt refusing to be read.
class UnreadableFiles : public StatFiles {
 public:
  duzevavad::Result<std::string> ReadFile(std::string_view name) override {
    if (name == "/home/b.txt") return duzevavad::Error(ErrAccessDenied);
    return StatFiles::ReadFile(name);
  }
};

TEST(Files, SaveAsOntoAnotherExistingFileAsksFirst) {
  struct Case {
    const char* answer;
    const char* b;
    bool modified;
    const char* name;
  };
  for (const Case& c : {Case{"n", "other\n", true, "/home/a.txt"}, Case{"<Esc>", "other\n", true, "/home/a.txt"},
                        Case{"y", "xa\n", false, "/home/b.txt"}}) {
    SCOPED_TRACE(c.answer);
    FileRig<> r;
    r.files.files["/home/a.txt"] = "a\n";
    r.files.files["/home/b.txt"] = "other\n";
    ASSERT_TRUE(r.ed.Open("a.txt"));
    ASSERT_TRUE(r.Do("x<C-S-s>b.txt<Enter>"));
    EXPECT_TRUE(r.Shows("File already exists. Overwrite?")) << r.scr.Dump();
    ASSERT_TRUE(r.Do(std::string("<C-S-s>b.txt<Enter>") + c.answer));
    EXPECT_EQ(r.files.files["/home/b.txt"], c.b);
    EXPECT_EQ(r.files.files["/home/a.txt"], "a\n");
    EXPECT_EQ(r.ed.Modified(), c.modified);
    EXPECT_EQ(r.ed.FileName(), c.name);
  }
  // A file that exists but cannot be read (or would never end, as a pipe) is still asked
  // about, where the store can tell that it exists.
  {
    FileRig<UnreadableFiles> r;
    r.files.files["/home/a.txt"] = "a\n";
    r.files.files["/home/b.txt"] = "write only\n";
    ASSERT_TRUE(r.ed.Open("a.txt"));
    ASSERT_TRUE(r.Do("x<C-S-s>b.txt<Enter>"));
    EXPECT_TRUE(r.Shows("File already exists. Overwrite?")) << r.scr.Dump();
    ASSERT_TRUE(r.Do("n"));
    EXPECT_EQ(r.files.files["/home/b.txt"], "write only\n");
  }
  // Save As under the text's own name asks nothing.
  FileRig<> r;
  r.files.files["/home/a.txt"] = "a\n";
  ASSERT_TRUE(r.ed.Open("a.txt"));
  ASSERT_TRUE(r.Do("x<C-S-s><Enter>"));
  EXPECT_EQ(r.files.files["/home/a.txt"], "xa\n");
}

TEST(Files, OpenFromTheMenu) {
  FileRig<> r;
  r.files.files["/home/a.txt"] = "a\n";
  r.files.files["/home/c.txt"] = "\xEF\xBB\xBF" "c\r\n";
  ASSERT_TRUE(r.ed.Open("a.txt"));
  ASSERT_TRUE(r.Do("<C-o>/home/none.txt<Enter>"));
  EXPECT_TRUE(r.Shows("File not found")) << r.scr.Dump();
  EXPECT_EQ(r.ed.FileName(), "/home/a.txt");
  ASSERT_TRUE(r.Do("<C-o>/home/c.txt<Enter>"));
  EXPECT_EQ(r.ed.FileName(), "/home/c.txt");
  EXPECT_EQ(r.ed.Text(), "c");
  EXPECT_EQ(r.ed.FileFormat(), (Format{Encoding::Utf8, true, true, true, false}));
  // Unsaved changes are asked about first; Cancel keeps everything.
  ASSERT_TRUE(r.Do("z<C-o><Esc>"));
  EXPECT_EQ(r.ed.Text(), "zc");
  EXPECT_EQ(r.ed.FileName(), "/home/c.txt");
}

TEST(Files, AFailedWriteKeepsTheTextModifiedAndSaysWhy) {
  FileRig<> r;
  r.files.files["/home/f.txt"] = "old\n";
  ASSERT_TRUE(r.ed.Open("f.txt"));
  r.files.failWrites = true;
  ASSERT_TRUE(r.Do("x<C-s>"));
  EXPECT_TRUE(r.Shows("no space left on device")) << r.scr.Dump();
  EXPECT_TRUE(r.ed.Modified());
  EXPECT_EQ(r.files.files["/home/f.txt"], "old\n");
  // Exit answered Yes with a failing save does not leave.
  ASSERT_TRUE(r.Do("<Enter><C-q>y"));
  EXPECT_FALSE(r.ed.Quit());
  r.files.failWrites = false;
  r.files.denyWrites = true;
  ASSERT_TRUE(r.Do("<Enter><C-s>"));
  EXPECT_TRUE(r.Shows("Permission denied")) << r.scr.Dump();
  EXPECT_TRUE(r.ed.Modified());
}

TEST(Files, AReadOnlyEditorDoesNotSave) {
  FileRig<> r({.readOnly = true});
  r.files.files["/home/f.txt"] = "old\n";
  ASSERT_TRUE(r.ed.Open("f.txt"));
  ASSERT_TRUE(r.Do("<C-s>"));
  EXPECT_TRUE(r.Shows("File is read-only. Use Save As to write it under another name.")) << r.scr.Dump();
  EXPECT_EQ(r.files.writes, 0);
}

TEST(Files, AFileChangedOnDiskIsOnlyOverwrittenWhenTheUserSaysSo) {
  FileRig<StatFiles> r;
  r.files.files["/home/f.txt"] = "old\n";
  ASSERT_TRUE(r.ed.Open("f.txt"));
  r.files.files["/home/f.txt"] = "other\n";
  ASSERT_TRUE(r.Do("x<C-s>"));
  EXPECT_TRUE(r.Shows("The file was changed since it was loaded. Save it now?")) << r.scr.Dump();
  EXPECT_EQ(r.files.files["/home/f.txt"], "other\n");
  ASSERT_TRUE(r.Do("<C-s>n"));
  EXPECT_EQ(r.files.files["/home/f.txt"], "other\n");
  EXPECT_TRUE(r.ed.Modified());
  ASSERT_TRUE(r.Do("<C-s>y"));
  EXPECT_EQ(r.files.files["/home/f.txt"], "xold\n");
  // The save noted the new status: no question the next time.
  ASSERT_TRUE(r.Do("z<C-s>"));
  EXPECT_EQ(r.files.files["/home/f.txt"], "xzold\n");

  // Without the status capability there is no question.
  FileRig<> plain;
  plain.files.files["/home/f.txt"] = "old\n";
  ASSERT_TRUE(plain.ed.Open("f.txt"));
  plain.files.files["/home/f.txt"] = "other\n";
  ASSERT_TRUE(plain.Do("x<C-s>"));
  EXPECT_EQ(plain.files.files["/home/f.txt"], "xold\n");
}

TEST(Files, PrintingWithoutAPrinterSaysSo) {
  FileRig<> r;
  ASSERT_TRUE(r.Do("ab<C-p><Enter>"));
  EXPECT_TRUE(r.Shows("no printer is set up")) << r.scr.Dump();

  struct Paper : Printer {
    std::string got;
    duzevavad::Result<void> Print(std::string_view text) override {
      got = text;
      return {};
    }
  } paper;
  FileRig<> p({.printer = &paper});
  ASSERT_TRUE(p.Do("ab<Enter>cd<S-Home><C-p>"));
  EXPECT_TRUE(p.Shows("(\xE2\x80\xA2) Selected Text Only")) << p.scr.Dump();  // chosen with a selection
  ASSERT_TRUE(p.Do("<C-p><Enter>"));
  EXPECT_EQ(paper.got, "cd");
  ASSERT_TRUE(p.Do("<C-p><A-c><Enter>"));
  EXPECT_EQ(paper.got, "ab\ncd");
  paper.got.clear();
  ASSERT_TRUE(p.Do("<C-p><Esc>"));
  EXPECT_EQ(paper.got, "");
  ASSERT_TRUE(p.Do("<Right><C-p>"));
  EXPECT_TRUE(p.Shows("(\xE2\x80\xA2) Complete Document")) << p.scr.Dump();  // no selection
}

TEST(Files, RecoveryCopiesAreKeptOfferedAndRemoved) {
  // Unsaved changes at the end of input leave a copy.
  {
    FileRig<RecoveringFiles> r;
    r.files.files["/home/f.txt"] = "old\n";
    ASSERT_TRUE(r.ed.Open("f.txt"));
    ASSERT_TRUE(r.Do("x"));
    EXPECT_EQ(r.files.copies["/home/f.txt"], "xold\n");
  }
  struct Case {
    const char* keys;
    const char* text;
    bool modified;
    bool copyKept;
  };
  const Case cases[] = {
      {"y", "new", true, true},    // taken: the copy stays until a save or a normal end
      {"n", "old", false, false},  // refused: the copy goes
      {"<Esc>", "old", false, true},
      {"y<C-s>", "new", false, false},
      {"<Esc><C-q>", "old", false, true},  // still offered: not removed at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    FileRig<RecoveringFiles> r;
    r.files.files["/home/f.txt"] = "old\n";
    r.files.copies["/home/f.txt"] = "new\n";
    ASSERT_TRUE(r.ed.Open("f.txt"));
    ASSERT_TRUE(r.Do(c.keys));
    EXPECT_EQ(r.ed.Text(), c.text);
    EXPECT_EQ(r.ed.Modified(), c.modified);
    EXPECT_EQ(r.files.copies.count("/home/f.txt"), c.copyKept ? 1u : 0u);
  }
  // A failing store says so in the status message and the editing goes on.
  FileRig<RecoveringFiles> r;
  r.files.failStore = true;
  r.files.files["/home/f.txt"] = "old\n";
  ASSERT_TRUE(r.ed.Open("f.txt"));
  ASSERT_TRUE(r.Do("x"));
  EXPECT_EQ(r.ed.Message(), "Can't keep a copy of the changes: no space left on device");
}

}  // namespace
}  // namespace quendrix::testing

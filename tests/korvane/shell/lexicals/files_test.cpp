// The file lexical functions over an in-memory file system: F$SEARCH streams over many
// files, F$PARSE fields, attribute items and the failures of the file layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duzevavad/base/format.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/evaluate.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

using duzevavad::hollin::ErrPermission;
using duzevavad::hollin::PathError;

// Wraps the mapper's readDir in a counter. The original function is captured by value so the
// wrapper can still call it, and this has to happen after the Shell exists because it replaces
// that Shell's member.
struct Fixture {
  testing::FakePlatform world;
  duzevavad::hollin::testing::FakeFiles& files = world.files;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  std::unique_ptr<Shell> sh;
  int listings = 0;  // directory listings made through the Mapper

  Fixture() {
    sh = std::make_unique<Shell>(out, err, in, world.platform());
    auto list = sh->mapper.readDir;
    sh->mapper.readDir = [this, list](const std::string& path) {
      ++listings;
      return list(path);
    };
  }
  // The result starts with its kind: "str ", "int " or "error ", then the value or message.
  std::string eval(std::string_view text) { return testing::Evaluate(text, *sh); }
};

struct Case {
  std::string_view expr, want;
};

void check(Fixture& f, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(f.eval(c.expr), c.want);
  }
}

TEST(FileLexicals, SearchLoopListsTheDirectoryOncePerPass) {
  Fixture f;
  // 3000 files are named F00000.C through F02999.C, and the wanted answers are their full names
  // with version ;1 in the same order.
  constexpr int kFiles = 3000;
  std::vector<std::string> want;
  for (int i = 0; i < kFiles; ++i) {
    std::string name = duzevavad::Format("F%05d.C", i);
    f.files.AddFile("/home/bob/work/" + name, "x");
    want.push_back("ROOT:[home.bob.work]" + name + ";1");
  }
  f.files.AddFile("/home/bob/work/OTHER.H", "h");
  // The listings one search makes (the directories on the way are listed to fold case).
  f.eval(R"(F$SEARCH("*.H"))");
  const int oneSearch = f.listings;
  ASSERT_GT(oneSearch, 0);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    f.listings = 0;
    std::vector<std::string> got;
    // F$SEARCH is called until it returns "str ", the empty text. substr(4) drops the "str "
    // prefix, and the size check stops the loop if the answers never end.
    for (;;) {
      std::string name = f.eval(R"(F$SEARCH("*.C"))");
      if (name == "str ") break;
      got.push_back(name.substr(4));
      ASSERT_LE(got.size(), want.size());
    }
    EXPECT_EQ(got, want);
    // A whole pass over 3000 files lists no more often than the one-file search did. After the
    // empty answer, the next call starts a new pass over the same files.
    EXPECT_EQ(f.listings, oneSearch);
  }
  // The "*.H" stream still waits to return its empty text.
  EXPECT_EQ(f.sh->searches.size(), 1u);
}

TEST(FileLexicals, SearchStreamsAreKeptPerContextAndFile) {
  Fixture f;
  f.files.AddFile("/home/bob/work/a.txt", "a");
  f.files.AddFile("/home/bob/work/b.txt", "b");
  f.files.AddFile("/home/bob/work/c.dat", "c");
  // A stream is kept for each pairing of context and specification text. "*.txt" and "*.TXT" run
  // separately, as does the context "X", and each goes on from where it stopped. Once a stream has
  // returned its empty text it is gone, which leaves the "*.TXT" stream and the "X" stream.
  check(f, {
               {R"(F$SEARCH("*.txt"))", "str ROOT:[home.bob.work]a.txt;1"},
               {R"(F$SEARCH("*.TXT"))", "str ROOT:[home.bob.work]a.txt;1"},
               {R"(F$SEARCH("*.txt", "X"))", "str ROOT:[home.bob.work]a.txt;1"},
               {R"(F$SEARCH("*.txt"))", "str ROOT:[home.bob.work]b.txt;1"},
               {R"(F$SEARCH("*.txt"))", "str "},
               {R"(F$SEARCH("*.txt", "X"))", "str ROOT:[home.bob.work]b.txt;1"},
               // A name without wildcards keeps no stream; one that finds nothing drops none.
               {R"(F$SEARCH("C.DAT"))", "str ROOT:[home.bob.work]c.dat;1"},
               {R"(F$SEARCH("C.DAT"))", "str ROOT:[home.bob.work]c.dat;1"},
               {R"(F$SEARCH("%.dat"))", "str ROOT:[home.bob.work]c.dat;1"},
               {R"(F$SEARCH("%.dat"))", "str "},
               {R"(F$SEARCH("NONE.*"))", "str "},
               // A name without a type finds every type; without wildcards only the first.
               {R"(F$SEARCH("A"))", "str ROOT:[home.bob.work]a.txt;1"},
               // An empty specification names no file, and keeps no stream.
               {R"(F$SEARCH(""))", "str "},
               {R"(F$SEARCH(" ", "X"))", "str "},
           });
  // Left: the "*.TXT" stream and the "X" stream, each with nothing more to return.
  EXPECT_EQ(f.sh->searches.size(), 2u);
}

TEST(FileLexicals, SearchOfAnUnreadableDirectoryIsEmpty) {
  Fixture f;
  f.files.AddFile("/home/bob/work/sub/a.txt", "a");
  // Listing the directory fails with a permission error. Both the wildcard search and the exact
  // name then give the empty text rather than an error.
  f.files.Fail("readdir", "/home/bob/work/sub", PathError(ErrPermission, "open", "/home/bob/work/sub", "denied"));
  check(f, {{R"(F$SEARCH("[.SUB]*.*"))", "str "}, {R"(F$SEARCH("[.SUB]A.TXT"))", "str "}});
}

TEST(FileLexicals, ParseFields) {
  Fixture f;
  f.files.AddFile("/home/bob/work/Src/main.c", "x");
  // "[.src]" is shown with the existing directory's case, Src. A directory that does not exist
  // gives the empty text, except with syntax_only, whose keyword matches in any case, and except
  // when a single field is asked for. With no version given, the version shows as ";" alone.
  check(f, {
               {R"(F$PARSE("LOGIN",,,"TYPE"))", "str ."},
               {R"(F$PARSE("LOGIN","SYS$LOGIN:.COM"))", "str ROOT:[home.bob]LOGIN.COM;"},
               {R"(F$PARSE("[.src]MAIN.C;2"))", "str ROOT:[home.bob.work.Src]MAIN.C;2"},
               {R"(F$PARSE("[.NOPE]X.Y"))", "str "},
               {R"(F$PARSE("[.NOPE]X.Y",,,,"syntax_only"))", "str ROOT:[home.bob.work.NOPE]X.Y;"},
               {R"(F$PARSE("[.NOPE]X.Y",,,"DIR"))", "str [home.bob.work.NOPE]"},
               {R"(F$PARSE("[.NOPE]X.Y",,,"DEVICE"))", "str ROOT:"},
               {R"(F$PARSE("[.NOPE]X.Y",,,"NODE"))", "str "},
               {R"(F$PARSE("[.NOPE]X.Y",,,"NAME"))", "str X"},
               {R"(F$PARSE("[.NOPE]X.Y",,,"VER"))", "str ;"},
               // An unknown field is ignored: the whole specification, when it exists.
               {R"(F$PARSE("[.NOPE]X.Y",,,"SIZE"))", "str "},
               {R"(F$PARSE("X.Y",,,"SIZE"))", "str ROOT:[home.bob.work]X.Y;"},
               // The default, then the related specification, fill what is missing.
               {R"(F$PARSE("Y","[.SRC]","[-]Z.H"))", "str ROOT:[home.bob.work.Src]Y.H;"},
               {R"(F$PARSE("","[.SRC]A.B","Z.H"))", "str ROOT:[home.bob.work.Src]A.B;"},
               {R"(F$PARSE("Y","A]B","[-]Z.H"))", "str ROOT:[home.bob]Y.H;"},
               {R"(F$PARSE("Y",,"[-]Z.H"))", "str ROOT:[home.bob]Y.H;"},
               // Names are escaped as they are shown; wildcards stay wildcards.
               {R"(F$PARSE("a^_b%*.t^.x"))", "str ROOT:[home.bob.work]a^_b%*.t^.x;"},
               {R"(F$PARSE("a.",,,"TYPE"))", "str ."},
               // What does not parse or names no device is the empty text.
               {R"(F$PARSE("A]B"))", "str "},
               {R"(F$PARSE("NODEV:X.Y",,,,"SYNTAX_ONLY"))", "str "},
               {R"(F$PARSE("NODEV:X.Y",,,"NAME"))", "str "},
           });
}

TEST(FileLexicals, AttributeItems) {
  Fixture f;
  // 1000 bytes are one full 512-byte block plus 488 bytes of the second, hence EOF 2 and FFB 488.
  // Mode 0640 shows owner RWD, group R and nothing after WORLD.
  f.files.AddFile("/home/bob/work/k.bin", std::string(1000, 'k'), 0640);
  f.files.AddFile("/home/bob/work/empty.txt", "");
  f.files.AddDir("/home/bob/work/sub");
  (void)f.files.Symlink("k.bin", "/home/bob/work/link.bin");
  check(f, {
               {R"(F$FILE_ATTRIBUTES("K.BIN","EOF"))", "int 2"},
               {R"(F$FILE_ATTR("K.BIN","EOF"))", "int 2"},
               {R"(F$FILE_ATTRIB("K.BIN","ORG"))", "str SEQ"},
               {R"(F$FILE("K.BIN","FFB"))", "int 488"},
               {R"(F$FILE("K.BIN","ALQ"))", "int 16"},
               {R"(F$FILE("K.BIN","rfm"))", "str STMLF"},
               {R"(F$FILE("K.BIN","RAT"))", "str CR"},
               {R"(F$FILE("K.BIN","PRO"))", "str SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD"},
               {R"(F$FILE("K.BIN","UIC"))", "str [BOB]"},
               {R"(F$FILE("K.BIN","RDT"))", "str 14-NOV-2023 23:13:20.00"},
               {R"(F$FILE("K.BIN","CDT"))", "str 14-NOV-2023 23:13:20.00"},
               {R"(F$FILE("K.BIN","EDT"))", "str  17-NOV-1858 00:00:00.00"},
               {R"(F$FILE("K.BIN","VERLIMIT"))", "int 0"},
               {R"(F$FILE("EMPTY.TXT","EOF"))", "int 0"},
               {R"(F$FILE("EMPTY.TXT","ALQ"))", "int 16"},
               {R"(F$FILE("SUB.DIR","DIRECTORY"))", "str TRUE"},
               {R"(F$FILE("SUB.DIR","EOF"))", "int 1"},
               {R"(F$FILE("SUB.DIR","FFB"))", "int 0"},
               {R"(F$FILE("SUB.DIR","RFM"))", "str VAR"},
               {R"(F$FILE("SUB.DIR","RAT"))", "str "},
               {R"(F$FILE("LINK.BIN","EOF"))", "int 2"},
               {R"(F$FILE("LINK.BIN","SYMLINK"))", "str FALSE"},
               {R"(F$SYMLINK_ATTRIBUTES("LINK.BIN","FFB"))", "int 5"},
               {R"(F$SYMLINK_ATTRIBUTES("LINK.BIN","SYMLINK"))", "str TRUE"},
               {R"(F$SYMLINK_ATTRIBUTES("LINK.BIN","RFM"))", "str UDF"},
               {R"(F$SYMLINK_ATTRIBUTES("K.BIN","SYMLINK"))", "str FALSE"},
               {R"(F$READLINK("LINK.BIN"))", "str k.bin"},
               {R"(F$READLINK("K.BIN"))", "str "},
               {R"(F$READLINK("NOSUCH"))", "str "},
               {R"(F$FILE("K.BIN","SIZE"))",
                "error %DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n \\SIZE\\"},
               {R"(F$FILE("NOSUCH","EOF"))", "error %SYSTEM-W-NOSUCHFILE, no such file\n \\NOSUCH\\"},
               {R"(F$FILE("A]B","EOF"))", "error %RMS-F-SYN, file specification syntax error"},
           });
}

// A file whose details cannot be read is reported as NOSUCHFILE, the same as a file that is not
// there.
TEST(FileLexicals, AttributesOfAFileWhoseDetailsCannotBeRead) {
  Fixture f;
  f.files.AddFile("/home/bob/work/k.bin", "k");
  f.files.Fail("lstat", "/home/bob/work/k.bin", PathError(ErrPermission, "lstat", "/home/bob/work/k.bin", "denied"));
  check(f, {{R"(F$FILE("K.BIN","EOF"))", "error %SYSTEM-W-NOSUCHFILE, no such file\n \\K.BIN\\"}});
}

}  // namespace
}  // namespace korvane::shell

// DIRECTORY over an in-memory file system with a fixed clock: detail lines, full blocks,
// the brief columns, unreadable files and listings with versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

using duzevavad::hollin::PathError;

// Each test builds a fresh Fixture, so files and shell state never carry over between cases. files
// refers to world.files, which only works because world is declared first and members are
// initialised in declaration order.
struct Fixture {
  testing::FakePlatform world;
  duzevavad::hollin::testing::FakeFiles& files = world.files;
  duzevavad::StringWriter out, err;
  // The reader is given no lines, so any read of typed input meets end of input at once.
  testing::ScriptReader in{{}};
  // Held by pointer so it can be built in the constructor body, after the writers and the reader
  // it is handed already exist.
  std::unique_ptr<Shell> sh;

  Fixture() {
    // Every file is modified at 14-NOV-2023 22:13:20 UTC, 23:13:20 in the host's zone.
    sh = std::make_unique<Shell>(out, err, in, world.platform());
  }
  // Both writers are cleared first, so the result and err hold only this command's output. The
  // returned text is standard output only; errors stay readable through err.
  std::string run(std::string_view line) {
    out.Clear();
    err.Clear();
    sh->Command(line);
    return out.Text();
  }
};

// Every listing of the current directory starts with this heading, and each expected body below is
// appended to it.
constexpr std::string_view kHeading = "\nDirectory ROOT:[home.bob.work]\n\n";

// Sizes count 512-byte blocks, so the one-byte a.txt shows 0.50KB and the empty file 0KB. The big
// file is 1,536,000 / 1,048,576 = 1.4648, shown as 1.46MB. a.txt's extra block lifts the total
// past 1.465, so the total rounds to 1.47MB.
TEST(Directory, DetailLines) {
  struct Case {
    std::string_view line, want;
  };
  // Names sit in a 19-character field and the size is right-aligned in the next 9 characters. The
  // 20-character twenty-charsname.x;1 therefore wraps its size onto a line of its own. The order
  // is case-insensitive, which puts Sub.DIR between nineteen and twenty. /SIZE=ALL adds the 8KB
  // allocated to each file. A comma list is searched item by item, each item with its own heading
  // and total, and a grand total closes the list. The order of qualifiers on the line does not
  // change the column order.
  const Case cases[] = {
      {"DIRECTORY/SIZE",
       "a.txt;1               0.50KB\n"
       "nineteen-charsx.y;1   1.46MB\n"
       "Sub.DIR;1             0.50KB\n"
       "twenty-charsname.x;1\n"
       "                         0KB\n"
       "\nTotal of 4 files, 1.47MB\n"},
      {"DIRECTORY/SIZE=ALL A.TXT",
       "a.txt;1               0.50KB/8KB      \n"
       "\nTotal of 1 file, 0.50KB/8KB\n"},
      {"DIRECTORY/DATE A.TXT,SUB.DIR",
       "a.txt;1              14-NOV-2023 23:13:20.00\n"
       "\nTotal of 1 file.\n"
       "\nDirectory ROOT:[home.bob.work]\n\n"
       "Sub.DIR;1            14-NOV-2023 23:13:20.00\n"
       "\nTotal of 1 file.\n"
       "\nGrand total of 2 directories, 2 files.\n"},
      {"DIRECTORY/OWNER/PROTECTION/NOTRAILING A.TXT",
       "a.txt;1              [BOB]                            (RWD,RWD,R,R)\n"},
      {"DIRECTORY/PROTECTION/SIZE/OWNER/DATE *.X",
       "twenty-charsname.x;1\n"
       "                         0KB  14-NOV-2023 23:13:20.00  [BOB]                            (R,R,R,R)\n"
       "\nTotal of 1 file, 0KB\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    f.files.AddFile("/home/bob/work/a.txt", "x");
    f.files.AddFile("/home/bob/work/nineteen-charsx.y", std::string(3000 * 512, 'y'));
    // Mode 0444 grants read only, which the protection column shows as R in all four fields.
    f.files.AddFile("/home/bob/work/twenty-charsname.x", "", 0444);
    // A directory is listed as Name.DIR;1 and takes one block, 0.50KB.
    f.files.AddDir("/home/bob/work/Sub");
    EXPECT_EQ(f.run(c.line), std::string(kHeading) + std::string(c.want));
    EXPECT_EQ(f.err.Text(), "");
    EXPECT_EQ(f.sh->status, 1u);
  }
}

// /FULL prints one block per entry. The dates, attribute and access-list parts are identical for
// both entries because every time shown here is equal, so they are built once and spliced in.
TEST(Directory, FullBlocks) {
  Fixture f;
  // 1000 bytes need two blocks, hence 1KB used of the 8KB (16 blocks) allocated. Mode 0640 gives
  // the world no access, so its protection field is left empty.
  f.files.AddFile("/home/bob/work/Notes.TXT", std::string(1000, 'n'), 0640);
  // Spaces are shown as ^_, making the name 39 characters. The name field is only 30 wide, so File
  // ID follows this name directly. After Notes.TXT;1 it is padded out to column 30 instead.
  f.files.AddDir("/home/bob/work/a directory with a long name");
  const std::string dates =
      "Created:    14-NOV-2023 23:13:20.00\n"
      "Modified:   14-NOV-2023 23:13:20.00 (1)\n"
      "Expires:    <None specified>\n"
      "Backup:     <No backup recorded>\n"
      "Effective:  <None specified>\n"
      "Recording:  <None specified>\n"
      "Accessed:   14-NOV-2023 23:13:20.00\n"
      "Attr Mod:   14-NOV-2023 23:13:20.00\n"
      "Data Mod:   14-NOV-2023 23:13:20.00\n"
      "Linkcount:  1\n"
      "File organization:  Sequential\n"
      "Shelved state:      Online \n"
      "Caching attribute:  Writethrough\n"
      "File attributes:    Allocation: 16, Extend: 0, Global buffer count: 0\n"
      "                    No version limit\n";
  const std::string tail =
      "Record attributes:  Carriage return carriage control\n"
      "RMS attributes:     None\n"
      "Journaling enabled: None\n";
  const std::string acl =
      "Access Cntrl List:  None\n"
      "Client attributes:  None\n"
      "\n";
  // Entries are ordered case-insensitively, so the lowercase directory comes before Notes.TXT. The
  // total's 16KB allocated is the two 8KB allocations added together.
  EXPECT_EQ(f.run("DIRECTORY/FULL"),
            std::string(kHeading) +
                "a^_directory^_with^_a^_long^_name.DIR;1File ID:  (0,0,0)             \n"
                "Size:         0.50KB/8KB      Owner:    [BOB]\n" +
                dates + "Record format:      Variable length, maximum 512 bytes, longest 512 bytes\n" + tail +
                "File protection:    System:RWED, Owner:RWED, Group:RE, World:RE\n" + acl +
                "Notes.TXT;1                   File ID:  (0,0,0)             \n"
                "Size:            1KB/8KB      Owner:    [BOB]\n" +
                dates + "Record format:      Stream_LF, maximum 0 bytes, longest 0 bytes\n" + tail +
                "File protection:    System:RWD, Owner:RWD, Group:R, World:\n" + acl +
                "\nTotal of 2 files, 1KB/16KB\n");
}

// Pads with spaces up to width but never truncates. Because max picks the larger size, a name
// longer than width keeps its full length.
std::string pad(std::string_view name, size_t width) {
  std::string s(name);
  s.resize(std::max(width, s.size()), ' ');
  return s;
}

// The brief listing: column width 80 / count; a name goes to a new line when it would
// reach position 80; a name that begins at 80 minus the width is padded to 79.
TEST(Directory, BriefColumns) {
  const std::string n25 = "a-twenty-five-charsxx.x;1";  // 25 characters as shown
  // 40 letters plus ".x;1" make 44 characters, more than two 20-character columns, so this name
  // takes three.
  const std::string n45 = std::string(40, 'l') + ".x;1";
  struct Case {
    std::string qualifiers;
    std::vector<std::string> names;  // as shown
    std::vector<std::string> lines;
  };
  // At the default four columns of 20: d.x;1 starts at 60 = 80 − 20 and is padded to 79, and n25
  // fills two columns (40). n45 would start at 60 and run past 80, so it moves to a new line
  // padded to 60. /COLUMNS=3 gives 26-character columns; c.x;1 starts at 52, not 54, so it keeps
  // 26 and the line is 78 long. /COLUMNS=5 gives 16, with e.x;1 at 64. /COLUMNS=8 gives 10, and
  // the 12-character name takes 20.
  const Case cases[] = {
      {"", {"a.x;1", "b.x;1", "c.x;1", "d.x;1", "e.x;1"},
       {pad("a.x;1", 20) + pad("b.x;1", 20) + pad("c.x;1", 20) + pad("d.x;1", 19), pad("e.x;1", 20)}},
      {"", {n25, "b.x;1", "c.x;1"}, {pad(n25, 40) + pad("b.x;1", 20) + pad("c.x;1", 19)}},
      {"", {"a.x;1", "b.x;1", "c.x;1", n45},
       {pad("a.x;1", 20) + pad("b.x;1", 20) + pad("c.x;1", 20), pad(n45, 60)}},
      {"/COLUMNS=3", {"a.x;1", "b.x;1", "c.x;1", "d.x;1"},
       {pad("a.x;1", 26) + pad("b.x;1", 26) + pad("c.x;1", 26), pad("d.x;1", 26)}},
      {"/COLUMNS=5", {"a.x;1", "b.x;1", "c.x;1", "d.x;1", "e.x;1", "f.x;1"},
       {pad("a.x;1", 16) + pad("b.x;1", 16) + pad("c.x;1", 16) + pad("d.x;1", 16) + pad("e.x;1", 15),
        pad("f.x;1", 16)}},
      {"/COLUMNS=8", {"a-eleven.x;1", "b.x;1", "c.x;1"}, {pad("a-eleven.x;1", 20) + pad("b.x;1", 10) + pad("c.x;1", 10)}},
      {"/COLUMNS=8",
       {"a.x;1", "b.x;1", "c.x;1", "d.x;1", "e.x;1", "f.x;1", "g.x;1", "h.x;1", "i.x;1"},
       {pad("a.x;1", 10) + pad("b.x;1", 10) + pad("c.x;1", 10) + pad("d.x;1", 10) + pad("e.x;1", 10) +
            pad("f.x;1", 10) + pad("g.x;1", 10) + pad("h.x;1", 9),
        pad("i.x;1", 10)}},
      {"/COLUMNS=1", {n25, "b.x;1"}, {n25, pad("b.x;1", 19)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.qualifiers + " " + c.names.front());
    Fixture f;
    // Names are given as shown. Dropping their last two characters, ";1", gives the host file
    // name, and the listing adds version 1 back.
    for (const std::string& name : c.names) f.files.AddFile("/home/bob/work/" + name.substr(0, name.size() - 2), "");
    std::string want(kHeading);
    for (const std::string& l : c.lines) want += l + "\n";
    // Every case has at least two names, so the plural form is always expected.
    want += "\nTotal of " + std::to_string(c.names.size()) + " files.\n";
    EXPECT_EQ(f.run("DIRECTORY" + c.qualifiers), want);
  }
}

TEST(Directory, UnreadableFilesAreSkippedAndNotCounted) {
  Fixture f;
  f.files.AddFile("/home/bob/work/a.txt", "a");
  f.files.AddFile("/home/bob/work/b.txt", "b");
  f.files.AddFile("/home/bob/work/Other/c.txt", "c");
  // The stat failure drops a.txt from both the listing and the total, which counts only b.txt.
  f.files.Fail("lstat", "/home/bob/work/a.txt", PathError(duzevavad::hollin::ErrPermission, "lstat", "a.txt", "no"));
  // With its only file unreadable, [.OTHER] is left with nothing to list.
  f.files.Fail("lstat", "/home/bob/work/Other/c.txt",
               PathError(duzevavad::hollin::ErrPermission, "lstat", "c.txt", "no"));
  EXPECT_EQ(f.run("DIRECTORY *.TXT"), std::string(kHeading) + "b.txt;1             \n\nTotal of 1 file.\n");
  EXPECT_EQ(f.sh->status, 1u);
  // A directory none of whose files can be read is not listed at all.
  EXPECT_EQ(f.run("DIRECTORY [.OTHER]"), "");
  // Instead of a heading, the empty search is reported as a NOFILES warning.
  EXPECT_EQ(f.err.Text(), "%DIRECT-W-NOFILES, no files found\n");
  EXPECT_EQ(f.sh->status, 0x10018290u);
}

TEST(Directory, VersionsListEveryVersionUnlessOneIsTyped) {
  Fixture f;
  // With version mapping on, a host name ending in ";n" carries version n, and a.txt with no
  // suffix is version 1.
  f.sh->mapper.versions = true;
  f.files.AddFile("/home/bob/work/a.txt", "1");
  f.files.AddFile("/home/bob/work/a.txt;3", "3");
  f.files.AddFile("/home/bob/work/b.txt;2", "2");
  // Versions of one name are listed highest first, so a.txt;3 comes before a.txt;1.
  EXPECT_EQ(f.run("DIRECTORY"),
            std::string(kHeading) + "a.txt;3             a.txt;1             b.txt;2             \n\nTotal of 3 files.\n");
  // A spec ending in an empty version selects only the highest version of each name.
  EXPECT_EQ(f.run("DIRECTORY A.TXT;"), std::string(kHeading) + "a.txt;3             \n\nTotal of 1 file.\n");
}

TEST(Directory, OutputFileFailures) {
  Fixture f;
  f.files.AddFile("/home/bob/work/a.txt", "a");
  f.files.AddFile("/home/bob/work/LIST.LIS", "");
  // The message shows the spec as typed, LIST.;, while the host path carries the .LIS type added
  // by default.
  f.files.Fail("open", "/home/bob/work/LIST.LIS",
               PathError(duzevavad::hollin::ErrPermission, "open", "/home/bob/work/LIST.LIS", "permission denied"));
  // Nothing reaches standard output when the output file cannot be opened.
  EXPECT_EQ(f.run("DIRECTORY/OUTPUT=LIST"), "");
  EXPECT_EQ(f.err.Text(),
            "%DCL-E-OPENOUT, error opening ROOT:[home.bob.work]LIST.; as output\n"
            "-RMS-E-PRV, open /home/bob/work/LIST.LIS: permission denied\n");
  EXPECT_EQ(f.sh->status, 0x1001C04Au);
  // A missing [.NEW] directory also fails the open, but with a status that differs from the
  // permission case.
  EXPECT_EQ(f.run("DIRECTORY/OUTPUT=[.NEW]LIST.TXT"), "");
  EXPECT_EQ(f.sh->status, 0x0001C04Au);  // the directory is not there
  // Once the output file opens, the listing goes to OUT.LIS instead of standard output. LIST.LIS
  // is listed, and OUT.LIS itself does not appear in the listing it holds.
  EXPECT_EQ(f.run("DIRECTORY/OUTPUT=OUT/SIZE"), "");
  EXPECT_EQ(f.err.Text(), "");
  EXPECT_EQ(f.files.Content("/home/bob/work/OUT.LIS"),
            std::string(kHeading) + "a.txt;1               0.50KB\n"
                                    "LIST.LIS;1               0KB\n\nTotal of 2 files, 0.50KB\n");
}

// One subdirectory that cannot be read fails only itself: the rest of the tree is listed
// and the unreadable one is named with its cause.
TEST(Directory, AnUnreadableSubdirectoryFailsOnlyItself) {
  Fixture f;
  f.files.AddFile("/home/bob/work/a.txt", "a");
  f.files.AddFile("/home/bob/work/Shut/s.txt", "s");
  f.files.AddFile("/home/bob/work/Zed/z.txt", "z");
  // Only reading Shut fails. The walk goes on to Zed, which comes after it.
  f.files.Fail("readdir", "/home/bob/work/Shut",
               PathError(duzevavad::hollin::ErrPermission, "open", "/home/bob/work/Shut", "permission denied"));
  // /NOHEADING makes each line carry its full directory, since no heading names it, and
  // /NOTRAILING drops the totals.
  EXPECT_EQ(f.run("DIRECTORY/NOHEADING/NOTRAILING [...]*.TXT"),
            "ROOT:[home.bob.work]a.txt;1\n"
            "ROOT:[home.bob.work.Zed]z.txt;1\n");
  // The first line names the subdirectory with the searched name and any version. The second line
  // gives the host cause.
  EXPECT_EQ(f.err.Text(),
            "%DIRECT-E-OPENIN, error opening ROOT:[home.bob.work.Shut]*.TXT;* as input\n"
            "-RMS-E-PRV, open /home/bob/work/Shut: permission denied\n");
}

}  // namespace
}  // namespace korvane::shell

// DUMP over an in-memory file system: the character column, and records and blocks of
// files larger than the buffers they stream through, against a plain model.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "duzevavad/base/format.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

// Built like the directory fixture. add writes a file into the shell's current directory on the
// fake host.
struct Fixture {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  std::unique_ptr<Shell> sh;

  Fixture() { sh = std::make_unique<Shell>(out, err, in, world.platform()); }
  void add(std::string_view name, std::string_view content) {
    world.files.AddFile("/home/bob/work/" + std::string(name), content);
  }
  std::string run(std::string_view line) {
    out.Clear();
    err.Clear();
    sh->Command(line);
    return out.Text();
  }
};

// The lines of text that begin with prefix.
std::vector<std::string> linesStarting(const std::string& text, std::string_view prefix) {
  // Splits at line feeds. A last line without a line feed is still checked. No empty piece follows
  // a final line feed, because the loop stops once start reaches the end. For "a\nb", both a and b
  // are checked.
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (line.starts_with(prefix)) out.emplace_back(line);
    start = end + 1;
  }
  return out;
}

TEST(Dump, CharacterColumn) {
  Fixture f;
  std::string bytes = "AB\x7f\x80\xa0\xa1\xfe\xff ~\t";
  f.add("c.bin", bytes);
  f.run("DUMP/RECORDS C.BIN");
  // Hex words read right to left, so the 4241 ending the first word is A then B. The character
  // column shows the bytes in file order, with dots for bytes it does not show and as padding out
  // to 16. The line ends with its offset.
  EXPECT_EQ(linesStarting(f.out.Text(), " "),
            std::vector<std::string>{"            097E20 FFFEA1A0 807F4241 AB...\xa1\xfe. ~...... 000000"});
}

TEST(Dump, ALoneLineFeedHasNoRecords) {
  Fixture f;
  f.add("lf.txt", "\n");
  f.add("lflf.txt", "\n\n");
  // The single line feed ends the file and is dropped, so no record remains.
  f.run("DUMP/RECORDS LF.TXT");
  EXPECT_EQ(linesStarting(f.out.Text(), "Record"), std::vector<std::string>{});
  f.run("DUMP/RECORDS LFLF.TXT");
  // Two line feeds give two empty records, because only the final one is dropped.
  EXPECT_EQ(linesStarting(f.out.Text(), "Record"),
            (std::vector<std::string>{"Record number 1 (00000001), 0 (0000) bytes, RFA(0001,0000,0000)",
                                      "Record number 2 (00000002), 0 (0000) bytes, RFA(0001,0000,0000)"}));
}

// Records of a file several buffers long: the headings against the model (one final
// line feed dropped, the rest cut at line feeds), and every byte shown once in order.
TEST(Dump, RecordsOfALargeFile) {
  // A fixed seed makes the content identical on every run.
  std::mt19937 random(7);
  std::string content;
  // Covers empty records at the start and in the middle, long records of 70000 and 200000 bytes,
  // and records of 16 and 17 bytes (exactly one dump line, and just past it).
  std::vector<size_t> lengths = {0, 70000, 1, 0, 16, 17, 200000};
  for (int i = 0; i < 3000; ++i) lengths.push_back(random() % 120);
  for (size_t n : lengths) {
    for (size_t i = 0; i < n; ++i) content += static_cast<char>('a' + random() % 26);
    content += '\n';
  }
  // This text has no line feed after it, so it becomes a last record of 4 bytes.
  content += "last";
  lengths.push_back(4);
  Fixture f;
  f.add("big.txt", content);
  const std::string text = f.run("DUMP/RECORDS BIG.TXT");
  EXPECT_EQ(f.err.Text(), "");
  std::vector<std::string> want;
  for (size_t i = 0; i < lengths.size(); ++i) {
    want.push_back(duzevavad::Format("Record number %zu (%08zX), %zu (%04zX) bytes, RFA(0001,0000,0000)", i + 1, i + 1,
                                     lengths[i], lengths[i]));
  }
  EXPECT_EQ(linesStarting(text, "Record"), want);
  std::string shown;
  // Characters 37 to 52 of each dump line are its 16-character column.
  for (const std::string& line : linesStarting(text, " ")) shown += line.substr(37, 16);
  std::string letters;
  for (char c : content) {
    if (c != '\n') letters += c;
  }
  // The content is lowercase letters only, so every dot is padding. Removing the dots must leave
  // each byte exactly once, in file order.
  std::erase(shown, '.');
  EXPECT_EQ(shown, letters);
}

// Blocks from a START past the first buffer: each block's first line against the model.
TEST(Dump, BlocksPastTheFirstBuffer) {
  std::string content;
  // Each item is seven digits and a comma, 8 bytes. Items are added until the file passes 300 ×
  // 512 + 100 = 153,700 bytes, so it spans 301 blocks.
  for (int i = 0; content.size() < 300 * 512 + 100; ++i) content += duzevavad::Format("%07d,", i);
  Fixture f;
  f.add("n.txt", content);
  const std::string text = f.run("DUMP/BLOCKS=(START=200,END=302) N.TXT");
  EXPECT_EQ(f.err.Text(), "");
  std::vector<std::string> headings = linesStarting(text, "Virtual");
  // Blocks 200 to 301 are dumped, 102 of them, and the last one is the file's final block.
  ASSERT_EQ(headings.size(), 102u);
  EXPECT_EQ(headings.front(), "Virtual block number 200 (000000C8), 512 (0200) bytes");
  EXPECT_EQ(headings.back(), "Virtual block number 301 (0000012D), 512 (0200) bytes");
  std::vector<std::string> firsts;
  for (const std::string& line : linesStarting(text, " ")) {
    // Only the first line of a block has offset 000000.
    if (line.ends_with(" 000000")) firsts.push_back(line.substr(37, 16));
  }
  ASSERT_EQ(firsts.size(), 102u);
  for (size_t b = 200; b <= 301; ++b) {
    SCOPED_TRACE(b);
    // Block b starts at byte (b − 1) × 512; for b = 200 that is 101,888.
    std::string want = content.substr((b - 1) * 512, 16);
    want.resize(16, '.');
    EXPECT_EQ(firsts[b - 200], want);
  }
  // Every block repeats the file's header line.
  EXPECT_EQ(linesStarting(text, "File ID"),
            std::vector<std::string>(102, "File ID (0,0,0)   End of file block 301 / Allocated 304"));
}

}  // namespace
}  // namespace korvane::shell

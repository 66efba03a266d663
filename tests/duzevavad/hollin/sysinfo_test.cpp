// The parsers of the hosts' process, session and memory texts, on fixtures.
#include "duzevavad/hollin/sysinfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace duzevavad::hollin {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// Colon-separated pieces count from the right as seconds, minutes and hours, and a day count
// before a dash adds 24 hours per day: "1:02:03" is 3600 + 120 + 3 = 3723 seconds.
TEST(CpuTime, Forms) {
  struct Case {
    std::string_view text;
    nanoseconds want;
  };
  const Case cases[] = {
      {"0:00:00", nanoseconds(0)},
      {"12:34:56", hours(12) + minutes(34) + seconds(56)},
      {"1:02:03", seconds(3723)},
      {"2-0:00:10", hours(48) + seconds(10)},
      {"0:00:01.5", milliseconds(1500)},
      {"45", seconds(45)},
      {"3:07", minutes(3) + seconds(7)},
      // A fourth piece counts 60 hours.
      {"1:00:00:00", hours(60)},
      // Pieces that are no number count 0; so does a bad day count.
      {"x:01:02", seconds(62)},
      {"1:zz:02", hours(1) + seconds(2)},
      {"y-0:00:05", seconds(5)},
      {"", nanoseconds(0)},
      {"N/A", nanoseconds(0)},
      // Fractions below a nanosecond are cut.
      {"0.0000000019", nanoseconds(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CpuTime(c.text), c.want);
  }
}

TEST(Csv, Records) {
  // CRLF and LF both end a record, and the empty line between the records yields none; a doubled
  // quote inside quotes stands for one quote, and "multi\nline" stays one field.
  auto r = ParseCsv("a,\"b,c\",\"d \"\"q\"\"\"\r\n\r\n\"multi\nline\",,x\n");
  ASSERT_TRUE(r) << r.error().Text();
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0], (std::vector<std::string>{"a", "b,c", "d \"q\""}));
  EXPECT_EQ((*r)[1], (std::vector<std::string>{"multi\nline", "", "x"}));
}

TEST(Csv, Faults) {
  struct Case {
    std::string_view text, error;
  };
  const Case cases[] = {
      {"a,b\nc\n", "record on line 2: wrong number of fields"},
      {"a,b\nc,d,e\n", "record on line 2: wrong number of fields"},
      {"a,b\"c\n", "parse error on line 1: quote in a field without quotes"},
      {"\"ab\"c,d\n", "parse error on line 1: text after the closing quote of a field"},
      {"a,\"open\n", "parse error on line 2: quoted field without its closing quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = ParseCsv(c.text);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().Is(ErrHostQuery));
    EXPECT_EQ(r.error().Text(), c.error);
  }
}

// tasklist /fo csv /nh /v: image, PID, session name, session#, memory, status, user, CPU
// time, window title.
constexpr std::string_view kTaskList =
    "\"System Idle Process\",\"0\",\"Services\",\"0\",\"8 K\",\"Unknown\",\"NT AUTHORITY\\SYSTEM\",\"5:12:09\",\"N/A\"\r\n"
    "\"explorer.exe\",\"4312\",\"Console\",\"1\",\"112,344 K\",\"Running\",\"HOST\\anna\",\"0:01:02\",\"Start\"\r\n"
    "\"korvane.exe\",\"77\",\"Console\",\"1\",\"9.876 K\",\"Unknown\",\"HOST\\anna\",\"0:00:00\",\"N/A\"\r\n"
    "\"hung.EXE\",\"900\",\"RDP-Tcp#3\",\"2\",\"1\xC2\xA0" "234 K\",\"Not Responding\",\"bob\",\"1-2:00:00\",\"x\"\r\n"
    "\"svc.exe\",\"bad\",\"Services\",\"0\",\"? K\",\"Suspended\",\"N/A\",\"0:00:01\",\"N/A\"\r\n";

// The second argument is this process's pid, so the record with PID 77 is marked CUR even though
// its status says Unknown.
TEST(TaskList, Records) {
  auto list = ParseTaskList(kTaskList, 77);
  ASSERT_TRUE(list) << list.error().Text();
  struct Want {
    uint32_t pid;
    std::string_view name, user, state, terminal;
    int64_t memKB;
    nanoseconds cpu;
  };
  // Traced from the fixture: a lowercase .exe is cut from the name, but hung.EXE keeps its suffix;
  // the user is the part after the backslash; Running gives COM, Not Responding SUSP, and Unknown
  // and Suspended LEF; memory drops the K and any group separator (comma, dot or no-break space),
  // and an unreadable PID or size gives 0.
  const Want want[] = {
      {0, "System Idle Process", "SYSTEM", "LEF", "Services", 8, hours(5) + minutes(12) + seconds(9)},
      {4312, "explorer", "anna", "COM", "Console", 112344, minutes(1) + seconds(2)},
      {77, "korvane", "anna", "CUR", "Console", 9876, seconds(0)},
      {900, "hung.EXE", "bob", "SUSP", "RDP-Tcp#3", 1234, hours(26)},
      {0, "svc", "N/A", "LEF", "Services", 0, seconds(1)},
  };
  ASSERT_EQ(list->size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    const ProcInfo& p = (*list)[i];
    EXPECT_EQ(p.pid, want[i].pid);
    EXPECT_EQ(p.name, want[i].name);
    EXPECT_EQ(p.user, want[i].user);
    EXPECT_EQ(p.state, want[i].state);
    EXPECT_EQ(p.terminal, want[i].terminal);
    EXPECT_EQ(p.memKB, want[i].memKB);
    EXPECT_EQ(p.cpu, want[i].cpu);
    EXPECT_EQ(p.pri, 0);
    EXPECT_EQ(p.faults, 0);
  }
}

TEST(TaskList, ShortRecordsAndFaults) {
  // Records of seven fields are all skipped.
  auto list = ParseTaskList("\"a.exe\",\"1\",\"C\",\"1\",\"1 K\",\"Running\",\"u\"\n\"b\",\"2\",\"C\",\"1\",\"1 K\",\"R\",\"u\"\n", 9);
  // Seven is an accepted length, but such records yield nothing, so the result is an empty list
  // rather than an error.
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
  // A record of another length fails the whole list.
  auto bad = ParseTaskList("\"a\",\"1\",\"C\",\"1\",\"1 K\",\"Running\",\"u\",\"0:00:00\"\n\"b\",\"2\"\n", 9);
  // Here the first record has eight fields and the second two; the error is the same host-query
  // kind that the CSV faults carry.
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().Is(ErrHostQuery));
}

TEST(QueryUser, Sessions) {
  constexpr std::string_view text =
      " USERNAME              SESSIONNAME        ID  STATE   IDLE TIME  LOGON TIME\r\n"
      ">anna                  console             1  Active      none   12/14/2026 9:01 AM\r\n"
      " bob                   rdp-tcp#2           2  Active         5   12/14/2026 9:30 AM\r\n"
      "\r\n"
      " lonely\r\n";
  // The heading row, the blank line and the row that holds only a name give no session; the >
  // before anna's row is dropped from her name.
  auto s = ParseQueryUser(text);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].user, "anna");
  EXPECT_EQ(s[0].terminal, "console");
  EXPECT_EQ(s[1].user, "bob");
  EXPECT_EQ(s[1].terminal, "rdp-tcp#2");
  EXPECT_EQ(s[1].pid, 0u);
  EXPECT_TRUE(ParseQueryUser("only a heading\n").empty());
  EXPECT_TRUE(ParseQueryUser("").empty());
}

// One utmp record as glibc lays it out on 64-bit Linux.
std::string utmpRecord(uint16_t type, uint32_t pid, std::string_view line, std::string_view user,
                       std::string_view host) {
  // Starts from 384 zero bytes and writes the type as 16-bit little-endian at offset 0 and the pid
  // as 32-bit little-endian at 4, then the terminal, user and host at 8, 44 and 76; pid 0x12345
  // becomes the bytes 45 23 01 00.
  std::string r(384, '\0');
  r[0] = static_cast<char>(type & 0xFF);
  r[1] = static_cast<char>(type >> 8);
  for (int i = 0; i < 4; ++i) r[4 + static_cast<size_t>(i)] = static_cast<char>((pid >> (8 * i)) & 0xFF);
  r.replace(8, line.size(), line);
  r.replace(44, user.size(), user);
  r.replace(76, host.size(), host);
  return r;
}

TEST(Utmp, UserProcesses) {
  std::string bytes = utmpRecord(2, 0, "~", "reboot", "6.1.0") +           // boot time
                      utmpRecord(7, 1234, "pts/0", "anna", "192.0.2.9") +  // a remote log-in
                      utmpRecord(8, 99, "pts/1", "", "") +                // a dead process
                      utmpRecord(7, 0x12345, "tty1", std::string(32, 'u'), "") +
                      std::string(100, 'x');  // a torn tail
  // Of the four records, only the two of type 7 come back, in file order; the 100 trailing bytes,
  // shorter than one record, are ignored.
  auto s = ParseUtmp(bytes);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].user, "anna");
  EXPECT_EQ(s[0].terminal, "pts/0");
  EXPECT_EQ(s[0].from, "192.0.2.9");
  EXPECT_EQ(s[0].pid, 1234u);
  // A user name that fills its field has no NUL after it.
  EXPECT_EQ(s[1].user, std::string(32, 'u'));
  EXPECT_EQ(s[1].terminal, "tty1");
  EXPECT_EQ(s[1].from, "");
  EXPECT_EQ(s[1].pid, 0x12345u);
}

TEST(ProcStat, Fields) {
  // utime 250 and stime 50 ticks at 100 a second; rss 300 pages of 4096 bytes; terminal
  // 34817 is pts/1.
  constexpr std::string_view stat =
      "4321 (my (odd) prog) S 1 4321 4321 34817 4321 4194560 500 0 0 0 250 50 0 0 20 0 1 0 1000 10000000 300 "
      "18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0\n";
  // The arguments after the text are the caller's pid, the clock ticks per second and the page
  // size: cpu is (250 + 50) / 100 = 3 seconds, memKB is 300 times 4096 / 1024 = 1200, and 34817 is
  // 136 times 256 + 1.
  auto p = ParseProcStat(stat, 1, 100, 4096);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->pid, 4321u);
  EXPECT_EQ(p->name, "my (odd) prog");
  EXPECT_EQ(p->state, "LEF");
  EXPECT_EQ(p->cpu, seconds(3));
  EXPECT_EQ(p->memKB, 1200);
  EXPECT_EQ(p->terminal, "pts/1");
  struct Case {
    char state;
    uint32_t own;
    std::string_view want;
  };
  // A pid equal to the own pid gives CUR whatever the letter; otherwise R gives COM, T and t give
  // SUSP, and D, Z and S give LEF.
  const Case states[] = {{'R', 1, "COM"}, {'T', 1, "SUSP"}, {'t', 1, "SUSP"}, {'D', 1, "LEF"},
                         {'Z', 1, "LEF"}, {'S', 4321, "CUR"}, {'R', 4321, "CUR"}};
  for (const auto& c : states) {
    std::string text(stat);
    // The state letter sits two characters after the parenthesis that closes the name; ") S"
    // matches only that one, because the inner ")" is followed by " prog".
    text[text.find(") S") + 2] = c.state;
    SCOPED_TRACE(text.substr(0, 30));
    auto q = ParseProcStat(text, c.own, 100, 4096);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->state, c.want);
  }
  // Empty text, a line with too few fields, and a pid that is not a number all fail.
  EXPECT_FALSE(ParseProcStat("", 1, 100, 4096));
  EXPECT_FALSE(ParseProcStat("12 (x) S 1 2 3", 1, 100, 4096));
  EXPECT_FALSE(ParseProcStat("zz (x) S 1 1 1 0 1 1 0 0 0 0 1 1 0 0 20 0 1 0 1 1 1", 1, 100, 4096));
}

TEST(LinuxTerminal, Names) {
  struct Case {
    uint64_t dev;
    std::string_view want;
  };
  // The major sits in bits 8 to 15 above the low byte of the minor: (137 << 8) | 2 continues the
  // pts numbering at 256 + 2 = 258, and (1 << 20) adds 256 to the minor, giving 260; minor 64 of
  // major 4 is ttyS0, and major 8 gets no name.
  const Case cases[] = {{0, ""},           {(136 << 8) | 3, "pts/3"}, {(137 << 8) | 2, "pts/258"},
                        {(4 << 8) | 1, "tty1"}, {(4 << 8) | 64, "ttyS0"}, {(5 << 8) | 1, "console"},
                        {(8 << 8) | 1, ""},
                        // Minor numbers past 255 sit in the high bits.
                        {(136 << 8) | (1 << 20) | 4, "pts/260"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dev);
    EXPECT_EQ(LinuxTerminalName(c.dev), c.want);
  }
}

TEST(Addresses, TextAndLocal) {
  struct Case {
    std::string_view bytes, text;
    bool local;
  };
  using namespace std::string_view_literals;
  // IpText writes four bytes as dotted decimal and sixteen as IPv6 text; the local column is true
  // for the loopback, 169.254 and fe80 rows, and false for their near neighbours 169.253 and fec0
  // and for ::.
  const Case cases[] = {
      {"\xC0\x00\x02\x07"sv, "192.0.2.7", false},
      {"\x7F\x00\x00\x01"sv, "127.0.0.1", true},
      {"\xA9\xFE\x01\x02"sv, "169.254.1.2", true},
      {"\xA9\xFD\x01\x02"sv, "169.253.1.2", false},
      {"\x20\x01\x0D\xB8\0\0\0\0\0\0\0\0\0\0\0\x07"sv, "2001:db8::7", false},
      {"\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01"sv, "::1", true},
      {"\xFE\x80\0\0\0\0\0\0\x02\x11\x22\xFF\xFE\x33\x44\x55"sv, "fe80::211:22ff:fe33:4455", true},
      {"\xFE\xC0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01"sv, "fec0::1", false},
      // The longest zero run is compressed, the first of two equal ones; one zero group is not.
      {"\x20\x01\0\0\0\0\0\x01\0\0\0\0\0\0\0\x02"sv, "2001:0:0:1::2", false},
      {"\x20\x01\0\0\0\0\0\x01\0\0\0\0\0\x01\0\x02"sv, "2001::1:0:0:1:2", false},
      {"\x20\x01\0\x01\0\x02\0\x03\0\x04\0\x05\0\x06\0\0"sv, "2001:1:2:3:4:5:6:0", false},
      {"\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv, "::", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IpText(c.bytes), c.text);
    EXPECT_EQ(IsLocalAddress(c.bytes), c.local);
  }
  // Three bytes match neither address length, so the text is empty.
  EXPECT_EQ(IpText("abc"), "");
}

TEST(ProcField, Lines) {
  constexpr std::string_view meminfo =
      "MemTotal:       16314412 kB\nMemFree:         1234 kB\nMemAvailable:   9876543 kB\nHugePages_Total:       0\n";
  // The number comes back as written, without the kB unit applied, and a line with no unit still
  // parses.
  EXPECT_EQ(ProcField(meminfo, "MemTotal"), 16314412);
  EXPECT_EQ(ProcField(meminfo, "MemAvailable"), 9876543);
  EXPECT_EQ(ProcField(meminfo, "HugePages_Total"), 0);
  // The key must be the whole name before the colon: "Mem" begins three lines but matches none of
  // them.
  EXPECT_EQ(ProcField(meminfo, "Mem"), std::nullopt);
  EXPECT_EQ(ProcField(meminfo, "SwapTotal"), std::nullopt);
}

}  // namespace
}  // namespace duzevavad::hollin

// The system displays (SHOW SYSTEM, USERS, PROCESS, MEMORY, CPU, NETWORK, TERMINAL) over
// fixed host facts, with their exact layouts.
#include <gtest/gtest.h>

#include "korvane/shell/commands.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

using duzevavad::hollin::ProcInfo;
using duzevavad::hollin::Session;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// The fake host is alpha.example.com (node ALPHA), user bob (BOB), process 2A; its clock
// reads 14-DEC-2026 06:45:12.34 local time.
struct Fixture {
  // The fake host whose facts every display reads; tests change it through the fields below before
  // calling run.
  testing::FakePlatform world;
  // A reference into world, so a test sets processes, sessions, memory and the like as f.system.x;
  // it stays valid as long as world, which is declared first.
  duzevavad::hollin::testing::FakeSystemInfo& system = world.system;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  // Declared after out, err, in and world because members are built in declaration order, and the
  // Shell is handed all four.
  Shell sh{out, err, in, world.platform()};

  // Runs one command line. Each call starts from empty buffers, so f.out and f.err hold only this
  // command's output, and both shell streams are flushed so nothing buffered is missing from the
  // checks.
  void run(std::string_view command) {
    out.Clear();
    err.Clear();
    sh.Command(command);
    (void)sh.Out->Flush();
    (void)sh.Err->Flush();
  }
};

// Four processes in neither pid nor name order (0x1000, the shell's own 0x2A, 7, 0x999); the
// displays list them by pid, 7, 2A, 999, 1000. The name averyveryverylongname is cut to its first
// 15 characters, and Anna and anna both show as ANNA.
std::vector<ProcInfo> someProcesses(const ProcInfo& self) {
  // memKB 100 shows as 200 in the Pages column, and 12:34:56 plus 500 ms shows as 12:34:56.50, in
  // hundredths of a second.
  ProcInfo root{.pid = 7, .name = "averyveryverylongname", .user = "root", .state = "LEF", .pri = 0,
                .cpu = hours(12) + minutes(34) + seconds(56) + milliseconds(500), .memKB = 100, .faults = 0,
                .terminal = ""};
  // 48 hours and one second print as 2 days and 00:00:01.00; memKB 0 gives 0 pages.
  ProcInfo anna{.pid = 0x1000, .name = "sh", .user = "Anna", .state = "COM", .pri = 0,
                .cpu = hours(48) + seconds(1), .memKB = 0, .faults = 0, .terminal = "pts/1"};
  ProcInfo hung{.pid = 0x999, .name = "hung", .user = "anna", .state = "SUSP", .pri = 0,
                .cpu = seconds(0), .memKB = 1, .faults = 0, .terminal = ""};
  return {anna, self, root, hung};
}

TEST(ShowSystem, ProcessTable) {
  Fixture f;
  // The shell's own process is passed in so that it appears in the list alongside the three
  // others.
  f.system.processes = someProcesses(f.system.self);
  f.run("SHOW SYSTEM");
  EXPECT_EQ(f.out.Text(),
            "Linux 6.1.0-test  on node ALPHA   14-DEC-2026 06:45:12.34   Uptime  2 03:04:05\n"
            "  Pid    Process Name    State  Pri      I/O       CPU       Page flts  Pages\n"
            "00000007 averyveryverylo LEF      0        0   0 12:34:56.50         0    200   \n"
            "0000002A korvane         CUR   0  0        0   0 00:00:01.23         0  10240   \n"
            "00000999 hung            SUSP     0        0   0 00:00:00.00         0      2   \n"
            "00001000 sh              COM      0        0   2 00:00:01.00         0      0   \n");
  EXPECT_EQ(f.err.Text(), "");
  EXPECT_EQ(f.sh.status, status::kNormal);

  // /FULL adds, under each row, the owner upper-cased in brackets, indented to line up with the
  // Process Name column.
  f.run("SHOW SYSTEM/FULL");
  EXPECT_EQ(f.out.Text(),
            "Linux 6.1.0-test  on node ALPHA   14-DEC-2026 06:45:12.34   Uptime  2 03:04:05\n"
            "  Pid    Process Name    State  Pri      I/O       CPU       Page flts  Pages\n"
            "00000007 averyveryverylo LEF      0        0   0 12:34:56.50         0    200   \n"
            "         [ROOT]\n"
            "0000002A korvane         CUR   0  0        0   0 00:00:01.23         0  10240   \n"
            "         [BOB]\n"
            "00000999 hung            SUSP     0        0   0 00:00:00.00         0      2   \n"
            "         [ANNA]\n"
            "00001000 sh              COM      0        0   2 00:00:01.00         0      0   \n"
            "         [ANNA]\n");
}

// Names any program or log-in record may carry reach the terminal with their control
// characters shown, never as escape sequences (a title-setting one here).
TEST(ShowSystem, ForeignNamesShownNotSent) {
  Fixture f;
  // Both the name and the user carry ESC and BEL bytes.
  ProcInfo odd{.pid = 0x77, .name = "\x1b]0;owned\x07", .user = "e\x1bvil", .state = "LEF", .pri = 0,
               .cpu = seconds(0), .memKB = 0, .faults = 0, .terminal = ""};
  f.system.processes = std::vector<ProcInfo>{odd};
  f.run("SHOW SYSTEM/FULL");
  // Each control byte shows as ^ and two hex digits; the escaped name, 14 characters, is still
  // padded to the 15-wide name column.
  EXPECT_NE(f.out.Text().find("00000077 ^1B]0;owned^07  LEF"), std::string::npos) << f.out.Text();
  // The user is upper-cased after escaping, so e^1Bvil becomes E^1BVIL.
  EXPECT_NE(f.out.Text().find("         [E^1BVIL]\n"), std::string::npos) << f.out.Text();

  // A log-in record with control bytes in the user, the terminal and the remote origin.
  f.system.sessions = {Session{.user = "m\x1b[2Jx", .terminal = "pts/\x07", .from = "\x1b]0;t\x07", .pid = 9}};
  f.run("SHOW USERS/FULL");
  EXPECT_NE(f.out.Text().find(" M^1B[2JX ALPHA   M^1B[2JX      00000009  pts/^07: (^1B]0;t^07)\n"), std::string::npos)
      << f.out.Text();
  // Checked over the whole output: no raw ESC or BEL byte is written at all.
  EXPECT_EQ(f.out.Text().find_first_of("\x1b\x07"), std::string::npos);
}

TEST(ShowSystem, HeadingOnlyAndFailure) {
  Fixture f;
  // /NOPROCESS prints only the heading line.
  f.run("SHOW SYSTEM/NOPROCESS");
  EXPECT_EQ(f.out.Text(), "Linux 6.1.0-test  on node ALPHA   14-DEC-2026 06:45:12.34   Uptime  2 03:04:05\n");
  // The process list is never asked for, not merely left out of the output.
  EXPECT_EQ(f.system.processQueries, 0);
  EXPECT_EQ(f.sh.status, status::kNormal);
  // The last of /PROCESS and /NOPROCESS counts.
  f.run("SHOW SYSTEM/NOPROCESS/PROCESS");
  // The process table is back, with the shell's own process name in it.
  EXPECT_NE(f.out.Text().find("korvane"), std::string::npos);

  // A failing host query: the heading still prints, then err gets a SHOW message followed by the
  // host's own text.
  f.system.processes = duzevavad::Error(duzevavad::hollin::ErrHostQuery, "tasklist exited with status 1");
  f.run("SHOW SYSTEM");
  EXPECT_EQ(f.out.Text(), "Linux 6.1.0-test  on node ALPHA   14-DEC-2026 06:45:12.34   Uptime  2 03:04:05\n");
  EXPECT_EQ(f.err.Text(),
            "%SHOW-E-NOPROCS, the host's processes can't be read\n"
            "-SYSTEM-F-NOPRIV, tasklist exited with status 1\n");
  // The exit status carries the failure instead of kNormal.
  EXPECT_EQ(f.sh.status, 229520u);
}

TEST(ShowUsers, CountsAndList) {
  Fixture f;
  // bob and Bob are the same user once upper-cased, so four sessions count as three users and four
  // processes, and BOB's row counts 2 interactive.
  f.system.sessions = {
      Session{.user = "bob", .terminal = "pts/0", .from = "192.0.2.9", .pid = 0x4D2},
      Session{.user = "anna", .terminal = "tty1", .from = "", .pid = 0},
      Session{.user = "Bob", .terminal = "pts/4", .from = "", .pid = 77},
      Session{.user = "andrew", .terminal = "console", .from = "", .pid = 0},
  };
  // The brief list has one row per user, in name order rather than session order.
  f.run("SHOW USERS");
  EXPECT_EQ(f.out.Text(),
            "      Linux User Processes at 14-DEC-2026 06:45:12.34\n"
            "    Total number of users = 3,  number of processes = 4\n"
            "\n"
            " Username  Node     Interactive  Subprocess   Batch\n"
            " ANDREW   ALPHA             1\n"
            " ANNA     ALPHA             1\n"
            " BOB      ALPHA             2\n");
  EXPECT_EQ(f.sh.status, status::kNormal);

  // /FULL keeps one row per session in the order given. A nonzero pid prints as 8 hex digits
  // (0x4D2 as 000004D2, 77 as 0000004D), pid 0 leaves the column blank, and the origin appears in
  // parentheses only when it is not empty.
  f.run("SHOW USERS/FULL");
  EXPECT_EQ(f.out.Text(),
            "      Linux User Processes at 14-DEC-2026 06:45:12.34\n"
            "    Total number of users = 3,  number of processes = 4\n"
            "\n"
            " Username  Node   Process Name    PID     Terminal\n"
            " BOB      ALPHA   BOB           000004D2  pts/0: (192.0.2.9)\n"
            " ANNA     ALPHA   ANNA                    tty1:    \n"
            " BOB      ALPHA   BOB           0000004D  pts/4:   \n"
            " ANDREW   ALPHA   ANDREW                  console: \n");

  // A parameter is a prefix of the user name, in any case.
  f.run("SHOW USERS/NOFULL a");
  // a matches ANDREW and ANNA; the counts cover only the matching sessions.
  EXPECT_EQ(f.out.Text(),
            "      Linux User Processes at 14-DEC-2026 06:45:12.34\n"
            "    Total number of users = 2,  number of processes = 2\n"
            "\n"
            " Username  Node     Interactive  Subprocess   Batch\n"
            " ANDREW   ALPHA             1\n"
            " ANNA     ALPHA             1\n");

  // With no match nothing goes to out, and an informational message with its own status goes to
  // err.
  f.run("SHOW USERS ZED");
  EXPECT_EQ(f.out.Text(), "");
  EXPECT_EQ(f.err.Text(), "%SHOW-I-NOPROCESS, no processes found\n");
  EXPECT_EQ(f.sh.status, 229891u);
}

// The node column shows the host name up to its first dot, upper-cased. A long first label is
// shown whole, pushing the count further right.
TEST(ShowUsers, NodeColumnWidth) {
  struct Case {
    std::string_view host, row;
  };
  const Case cases[] = {
      {"abc", " BOB      ABC               1\n"},
      {"abcdefghij.example.com", " BOB      ABCDEFGHIJ            1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    Fixture f;
    f.world.host.hostName = std::string(c.host);
    // A new Shell is made after the host name is changed, because the fixture's own Shell was
    // built before it.
    Shell sh(f.out, f.err, f.in, f.world.platform());
    sh.Command("SHOW USERS");
    (void)sh.Out->Flush();
    std::string text = f.out.Text();
    // Cuts out the last line: the search for a newline starts before the final one, so the text
    // after it is the last row with its newline.
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), c.row);
  }
}

// With no sessions from the host, the list falls back to one entry for the current user on the
// console.
TEST(ShowUsers, FallBackSession) {
  Fixture f;
  f.run("SHOW USERS/FULL");
  EXPECT_EQ(f.out.Text(),
            "      Linux User Processes at 14-DEC-2026 06:45:12.34\n"
            "    Total number of users = 1,  number of processes = 1\n"
            "\n"
            " Username  Node   Process Name    PID     Terminal\n"
            " BOB      ALPHA   BOB                     console: \n");
}

TEST(ShowProcess, Layout) {
  Fixture f;
  // The process name is BOB and the memory shows as 5MB from the fake's own figures; the terminal
  // is followed by a colon.
  f.run("SHOW PROCESS/ALL");
  EXPECT_EQ(f.out.Text(),
            "\n"
            "14-DEC-2026 06:45:12.34   User: BOB              Process ID:   0000002A\n"
            "                          Node: ALPHA            Process name: \"BOB\"\n"
            "\n"
            "Terminal:           pts/3:\n"
            "User Identifier:    [BOB]\n"
            "Default file spec:  ROOT:[home.bob.work]\n"
            "CPU time:           0 00:00:01.23\n"
            "Memory in use:      5MB\n"
            "Login time:         14-DEC-2026 06:45:12.34\n"
            "Operating system:   Linux 6.1.0-test\n");
  EXPECT_EQ(f.sh.status, status::kNormal);
  // Without a terminal or a memory figure.
  f.system.self.terminal = "";
  f.system.self.memKB = 0;
  f.run("SHOW PROCESS");
  EXPECT_NE(f.out.Text().find("\nTerminal:           (none)\nUser Identifier:"), std::string::npos);
  EXPECT_EQ(f.out.Text().find("Memory in use"), std::string::npos);
}

TEST(ShowMemory, Figures) {
  Fixture f;
  // Total 8.00, free 3.00 and in use 5.00, in GB; here in use equals total minus free.
  f.run("SHOW MEMORY");
  EXPECT_EQ(f.out.Text(),
            "              System Memory Resources on 14-DEC-2026 06:45:12.34\n"
            "\n"
            "Physical Memory Usage (bytes):     Total        Free      In Use\n"
            "  Main Memory             (GB)      8.00        3.00        5.00\n");
  // With no memory figures the display says so instead of printing the table, and the status stays
  // normal.
  f.system.memory = std::nullopt;
  f.run("SHOW MEMORY/FULL");
  EXPECT_EQ(f.out.Text(),
            "              System Memory Resources on 14-DEC-2026 06:45:12.34\n"
            "\n"
            "Physical Memory Usage: not known on this system\n");
  EXPECT_EQ(f.sh.status, status::kNormal);
}

TEST(ShowCpuNetworkTerminal, Layouts) {
  Fixture f;
  // Without PROCESSOR_IDENTIFIER the system line shows amd64, and the active set lists indexes
  // 0,1,2,3 from the fake's default processor count.
  f.run("SHOW CPU");
  EXPECT_EQ(f.out.Text(), "\nSystem:\tALPHA, amd64\n\nCPU ownership sets:\n   Active           \t0,1,2,3\n");
  // Setting the variable replaces the architecture text, and one processor leaves the set as just
  // 0.
  f.world.host.env["PROCESSOR_IDENTIFIER"] = "Intel64 Family 6";
  f.system.processors = 1;
  f.run("SHOW CPU/BRIEF");
  EXPECT_EQ(f.out.Text(), "\nSystem:\tALPHA, Intel64 Family 6\n\nCPU ownership sets:\n   Active           \t0\n");

  // The node is the full host name here, and the addresses are joined with a comma and a space.
  f.run("SHOW NETWORK");
  EXPECT_EQ(f.out.Text(), "\nProduct:  TCP/IP        Node:  alpha.example.com  Address(es):  192.0.2.7, 2001:db8::7\n");
  // An empty address list leaves the label followed by nothing.
  f.system.addresses.clear();
  f.run("SHOW NETWORK");
  EXPECT_EQ(f.out.Text(), "\nProduct:  TCP/IP        Node:  alpha.example.com  Address(es):  \n");

  // The terminal name comes from the shell's process, the type is Unknown and the size is 80 by 24
  // here.
  f.run("SHOW TERMINAL");
  EXPECT_EQ(f.out.Text(),
            "Terminal: pts/3:       Device_Type: Unknown       Owner: BOB\n"
            "\n"
            "   Width:  80     Page:   24\n"
            "\n"
            "Terminal Characteristics:\n"
            "   Interactive        Echo               Line Editing       Insert editing\n");
  // TERM is upper-cased into Device_Type, and the longer value fills its column, leaving one space
  // before Owner. With this TERM an Ansi_Color characteristic is added, and the size comes from
  // terminalSize.
  f.world.host.env["TERM"] = "xterm-256color";
  f.system.terminalSize = duzevavad::hollin::ConsoleSize{132, 50};
  f.system.self.terminal = "";
  f.run("SHOW TERMINAL/PERMANENT");
  EXPECT_EQ(f.out.Text(),
            "Terminal: (none)       Device_Type: XTERM-256COLOR Owner: BOB\n"
            "\n"
            "   Width:  132    Page:   50\n"
            "\n"
            "Terminal Characteristics:\n"
            "   Interactive        Echo               Line Editing       Insert editing\n"
            "   Ansi_Color\n");
  EXPECT_EQ(f.sh.status, status::kNormal);
}

// Each command carries a qualifier it does not accept: BOGUS is accepted nowhere, and the others
// belong to other SHOW commands.
TEST(ShowSystemDisplays, QualifiersChecked) {
  Fixture f;
  const std::string_view commands[] = {"SHOW SYSTEM/BOGUS", "SHOW PROCESS/FULL", "SHOW MEMORY/BRIEF",
                                       "SHOW CPU/ALL", "SHOW USERS/PERMANENT"};
  for (std::string_view c : commands) {
    SCOPED_TRACE(c);
    f.run(c);
    EXPECT_EQ(f.out.Text(), "");
    // The message echoes everything from the first slash on, upper-cased, between backslashes.
    std::string rest(c.substr(c.find('/')));
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    for (char& ch : rest) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(f.err.Text(),
              "%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n \\" + rest + "\\\n");
    EXPECT_EQ(f.sh.status, status::kIvqual);
  }
  // OUTPUT, PAGE and HEADING are accepted everywhere.
  f.run("SHOW MEMORY/PAGE/NOHEADING/OUTPUT=X");
  EXPECT_EQ(f.err.Text(), "");
  EXPECT_EQ(f.sh.status, status::kNormal);
}

// dclCpu right-aligns the day count in four places, wider when needed (12345). It cuts fractions
// to hundredths without rounding: 1239 ms gives 01.23, and 59.999 s gives 59.99 with no carry into
// the next day.
TEST(DclCpu, Forms) {
  struct Case {
    std::chrono::nanoseconds time;
    std::string_view text;
  };
  const Case cases[] = {
      {seconds(0), "   0 00:00:00.00"},
      {hours(12) + minutes(34) + seconds(56) + milliseconds(500), "   0 12:34:56.50"},
      {milliseconds(1239), "   0 00:00:01.23"},
      {hours(24 * 12345) + seconds(1), "12345 00:00:01.00"},
      {hours(24 * 3) + hours(23) + minutes(59) + seconds(59) + milliseconds(999), "   3 23:59:59.99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dclCpu(c.time), c.text);
  }
}

}  // namespace
}  // namespace korvane::shell

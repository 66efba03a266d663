// Devices over fixed disks: F$DEVICE streams, F$GETDVI items, SHOW DEVICES and SHOW QUOTA.
#include <gtest/gtest.h>

#include "duzevavad/hollin/testing/fake_disks.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/testing/evaluate.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

// Disk space is given to the fake in bytes as multiples of this, and the block counts read back
// are those multiples: 1000 * kBlock gives MAXBLOCK 1000.
constexpr uint64_t kBlock = 512;

// Two disks: C holds the root (and so the home directory /home/bob), D is /data. The
// logical name GONE names a directory that is not there.
struct Fixture {
  testing::FakePlatform world;
  duzevavad::hollin::testing::FakeDisks disks;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  Shell sh{out, err, in, world.platform()};

  Fixture() {
    world.files.AddDir("/data");
    disks.disks = {{"C", "/"}, {"D", "/data"}};
    // C has 1000 blocks in all and 250 free; D has 2048 * 1024 = 2097152 blocks and 1024 free.
    disks.space["/"] = {1000 * kBlock, 250 * kBlock};
    disks.space["/data"] = {2048 * 1024 * kBlock, 1024 * kBlock};
    // Points the shell at the fake disks.
    sh.disks = &disks;
    // GONE leads to a missing directory, and DATA to a path under /data, which lies on D's volume.
    sh.Command("DEFINE GONE \"/gone\"");
    sh.Command("DEFINE DATA \"/data/sub\"");
    // Drops anything the DEFINEs wrote, so each test sees only its own output.
    out.Clear();
  }

  // Returns the value together with its type, as in "str C:" or "int 8".
  std::string eval(std::string_view text) { return testing::Evaluate(text, sh); }
};

// F$DEVICE() yields C:, then D:, then an empty string at the end, and then starts over at C:. The
// "D*" search keeps its own place, and a fourth argument names a stream, so "%" under "1" and
// under "2" each begin at C:.
TEST(Devices, DeviceStreams) {
  Fixture f;
  struct Case {
    std::string_view expr, want;
  };
  // The calls of one table run in order on one interpreter: each key keeps its position.
  const Case kCases[] = {
      {"F$DEVICE()", "str C:"},
      {"F$DEVICE(\"D*\")", "str D:"},
      {"F$DEVICE()", "str D:"},
      {"F$DEVICE(\"D*\")", "str "},
      {"F$DEVICE()", "str "},
      {"F$DEVICE()", "str C:"},
      {"F$DEVICE(\"*\",\"TAPE\")", "str "},
      {"F$DEVICE(\"_c:\",\"disk\")", "str C:"},
      {"F$DEVICE(\"_c:\",\"disk\")", "str "},
      {"F$DEVICE(\"%\",,,\"1\")", "str C:"},
      {"F$DEVICE(\"%\",,,\"2\")", "str C:"},
      {"F$DEVICE(\"%\",,,\"1\")", "str D:"},
  };
  // The rows run in order on one fixture, so each search position carries from one row to the
  // next.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(f.eval(c.expr), c.want);
  }
}

// Device names are accepted with or without the underscore and colon, and in either case, as are
// item names. Block figures come from byte counts divided by 512, so C gives 250 free of 1000.
TEST(Devices, GetdviItems) {
  Fixture f;
  struct Case {
    std::string_view expr, want;
  };
  const Case kCases[] = {
      {"F$GETDVI(\"C:\",\"EXISTS\")", "str TRUE"},
      {"F$GETDVI(\"_d\",\"mnt\")", "str TRUE"},
      {"F$GETDVI(\"GONE:\",\"EXISTS\")", "str FALSE"},
      {"F$GETDVI(\"c\",\"DEVNAM\")", "str _C:"},
      {"F$GETDVI(\"_C:\",\"FULLDEVNAM\")", "str _C:"},
      {"F$GETDVI(\"C\",\"CLUSTER\")", "int 8"},
      {"F$GETDVI(\"C\",\"DEVCLASS\")", "int 1"},
      {"F$GETDVI(\"C\",\"REMOTE_DEVICE\")", "str FALSE"},
      {"F$GETDVI(\"C\",\"FREEBLOCKS\")", "int 250"},
      {"F$GETDVI(\"C\",\"MAXBLOCK\")", "int 1000"},
      {"F$GETDVI(\"D\",\"FREEBLOCKS\")", "int 1024"},
      // ROOT is the Mapper's own device and lies on C's volume.
      {"F$GETDVI(\"ROOT\",\"MAXBLOCK\")", "int 1000"},
      {"F$GETDVI(\"C\",\"VOLNAM\")", "str "},
      // A logical name answers for the disk that holds its directory; so does SYS$DISK.
      {"F$GETDVI(\"DATA\",\"DEVNAM\")", "str _D:"},
      {"F$GETDVI(\"SYS$DISK\",\"DEVNAM\")", "str _C:"},
      {"F$GETDVI(\"SYS$DISK:\",\"EXISTS\")", "str TRUE"},
      {"F$GETDVI(\"C\",\"TRM\")", "str FALSE"},
      {"F$GETDVI(\"C\",\"RND\")", "str TRUE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(f.eval(c.expr), c.want);
  }
}

// The terminal, by its own name and through the names that lead to it.
TEST(Devices, GetdviOfTheTerminal) {
  Fixture f;
  // The page length and buffer size reported for the terminal come from these two fields.
  f.sh.Rows = 40;
  f.sh.width = 132;
  struct Case {
    std::string_view expr, want;
  };
  const Case kCases[] = {
      {"F$GETDVI(\"TT:\",\"DEVCLASS\")", "int 66"},
      {"F$GETDVI(\"SYS$COMMAND\",\"TT_PAGE\")", "int 40"},
      {"F$GETDVI(\"sys$output:\",\"DEVBUFSIZ\")", "int 132"},
      {"F$GETDVI(\"_TTA0:\",\"DEVNAM\")", "str _TTA0:"},
      {"F$GETDVI(\"SYS$INPUT\",\"TRM\")", "str TRUE"},
      {"F$GETDVI(\"TT\",\"TT_ANSICRT\")", "str TRUE"},
      {"F$GETDVI(\"TT\",\"TT_NOECHO\")", "str FALSE"},
      {"F$GETDVI(\"TT\",\"EXISTS\")", "str TRUE"},
      {"F$GETDVI(\"TT\",\"MNT\")", "str FALSE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(f.eval(c.expr), c.want);
  }
  // Without a terminal the page is the usual 24 lines; a logical name that no longer
  // leads to the terminal is a disk again.
  f.sh.Rows = 0;
  // With Rows at zero the page falls back to 24.
  EXPECT_EQ(f.eval("F$GETDVI(\"TT\",\"TT_PAGE\")"), "int 24");
  // Once SYS$COMMAND names a directory, it answers as a disk of class 1 rather than as the
  // terminal.
  f.sh.Command("DEFINE SYS$COMMAND \"/data\"");
  EXPECT_EQ(f.eval("F$GETDVI(\"SYS$COMMAND\",\"DEVCLASS\")"), "int 1");
  f.err.Clear();
  // An unknown item writes an error to err, echoing the keyword upper-cased.
  f.sh.Command("X = F$GETDVI(\"TT\",\"COLOUR\")");
  EXPECT_EQ(f.err.Text(), "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n \\COLOUR\\\n");
}

// With an empty space map both counts read zero instead of failing.
TEST(Devices, GetdviFreeBlocksWithoutSpaceIsZero) {
  Fixture f;
  f.disks.space.clear();
  EXPECT_EQ(f.eval("F$GETDVI(\"C\",\"FREEBLOCKS\")"), "int 0");
  EXPECT_EQ(f.eval("F$GETDVI(\"C\",\"MAXBLOCK\")"), "int 0");
}

// Each case gets a fresh fixture, so one error's status cannot carry into the next; an empty name,
// an unknown device and an unknown item each give their own message and status.
TEST(Devices, GetdviErrors) {
  struct Case {
    std::string_view command, err;
    uint32_t status;
  };
  const Case kCases[] = {
      {"X = F$GETDVI(\"\",\"EXISTS\")", "%SYSTEM-F-IVLOGNAM, invalid logical name\n", 0x154},
      {"X = F$GETDVI(\"NOSUCH\",\"EXISTS\")", "%SYSTEM-W-NOSUCHDEV, no such device available\n", 0x908},
      {"X = F$GETDVI(\"C\",\"colour\")",
       "%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling\n \\COLOUR\\\n", 0x38080},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    Fixture f;
    f.sh.Command(c.command);
    EXPECT_EQ(f.err.Text(), c.err);
    // kShown is masked off so only the rest of the status is compared.
    EXPECT_EQ(f.sh.status & ~status::kShown, c.status);
  }
}

// Free space is shown in KB: C's 250 free blocks of 512 bytes are 125KB, and D's 1024 are 512KB.
constexpr std::string_view kHeader =
    "\nDevice                  Device           Error   Volume          Free  Trans Mnt\n"
    " Name                   Status           Count    Label          Space Count Cnt\n";
constexpr std::string_view kLineC = "C:                      Mounted              0                   125KB     0   1\n";
constexpr std::string_view kLineD = "D:                      Mounted              0                   512KB     0   1\n";

// Names match with or without the colon or underscore and in either case, /FULL changes nothing,
// and an unknown name prints only the header. Every case writes nothing to err and leaves the
// status normal.
TEST(Devices, ShowDevices) {
  struct Case {
    std::string_view command;
    std::string want;
  };
  const Case kCases[] = {
      {"SHOW DEVICES", std::string(kHeader) + std::string(kLineC) + std::string(kLineD)},
      {"SHOW DEVICES C", std::string(kHeader) + std::string(kLineC)},
      {"SHOW DEVICES c:/FULL", std::string(kHeader) + std::string(kLineC)},
      {"SHOW DEVICES _C:", std::string(kHeader) + std::string(kLineC)},
      {"SHOW DEVICES D", std::string(kHeader) + std::string(kLineC) + std::string(kLineD)},
      {"SHOW DEVICES X", std::string(kHeader)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    Fixture f;
    f.sh.Command(c.command);
    EXPECT_EQ(f.out.Text(), c.want);
    EXPECT_EQ(f.err.Text(), "");
    EXPECT_EQ(f.sh.status, status::kNormal);
  }
}

// Without space figures the Free Space column is blank while the other columns stay in place.
TEST(Devices, ShowDevicesWithoutSpaceLeavesItEmpty) {
  Fixture f;
  f.disks.space.clear();
  f.sh.Command("SHOW DEVICES");
  EXPECT_EQ(f.out.Text(), std::string(kHeader) + "C:                      Mounted              0                             0   1\n" + "D:                      Mounted              0                             0   1\n");
  EXPECT_EQ(f.sh.status, status::kNormal);
}

// Used space is the total minus the free: 1000 - 250 = 750 blocks, which is 375KB, or 750 with
// /UNITS=BLOCKS. On D it is 2097152 - 1024 = 2096128. Another user's quota is refused, and GONE's
// disk has no quota.
TEST(Devices, ShowQuota) {
  struct Case {
    std::string_view command;
    bool blocks;
    std::string_view out, err;
    uint32_t status;
  };
  const Case kCases[] = {
      {"SHOW QUOTA", false,
       "  User [BOB] has 375KB used, 125KB available,\n  of 500KB authorized and permitted overdraft of 0KB on C\n", "",
       0x30001},
      {"SHOW QUOTA", true,
       "  User [BOB] has 750 used, 250 available,\n  of 1000 authorized and permitted overdraft of 0 on C\n", "",
       0x30001},
      {"SHOW QUOTA/USER=BOB/DISK=d:", true,
       "  User [BOB] has 2096128 used, 1024 available,\n  of 2097152 authorized and permitted overdraft of 0 on D\n",
       "", 0x30001},
      {"SHOW QUOTA/USER=alice", false, "",
       "%SYSTEM-F-NOPRIV, insufficient privilege or object protection violation\n", 0x24},
      {"SHOW QUOTA/DISK=NOSUCH", false, "", "%SYSTEM-W-NOSUCHDEV, no such device available\n", 0x908},
      {"SHOW QUOTA/DISK=GONE", false, "", "%SYSTEM-F-QFNOTACT, disk quotas not enabled on this volume\n", 0x3D4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    Fixture f;
    // Moves C's figures from / to /home, so the expected figures come from the path of the home
    // directory /home/bob.
    f.disks.space.erase("/");
    f.disks.space["/home"] = {1000 * kBlock, 250 * kBlock};
    f.disks.space["/data"] = {2048 * 1024 * kBlock, 1024 * kBlock};
    if (c.blocks) f.sh.Command("SET PROCESS/UNITS=BLOCKS");
    f.sh.Command(c.command);
    EXPECT_EQ(f.out.Text(), c.out);
    EXPECT_EQ(f.err.Text(), c.err);
    EXPECT_EQ(f.sh.status & ~status::kShown, c.status);
  }
}

}  // namespace
}  // namespace korvane::shell

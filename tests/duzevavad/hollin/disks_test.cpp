// Tests of the mount table reader and the choice of disks, on fixed tables.
#include "duzevavad/hollin/disks.h"

#include <gtest/gtest.h>

namespace hollin = duzevavad::hollin;

namespace {

// A desktop: root and /home on partitions, /boot/efi, a snap, pseudo file systems, a bind
// mount of a directory, a second mount of /home's partition, a share, a mount point with
// a blank, and a broken line.
constexpr std::string_view kDesktop =
    "22 28 0:21 / /sys rw,nosuid shared:7 - sysfs sysfs rw\n"
    "23 28 0:22 / /proc rw,nosuid shared:13 - proc proc rw\n"
    "28 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "30 28 0:25 / /run rw,nosuid - tmpfs tmpfs rw,size=1630000k\n"
    "31 28 259:3 / /home rw,relatime shared:2 - ext4 /dev/nvme0n1p3 rw\n"
    "32 28 259:1 / /boot/efi rw,relatime shared:3 - vfat /dev/nvme0n1p1 rw\n"
    "33 28 7:0 / /snap/core/1 ro,nodev shared:4 - squashfs /dev/loop0 ro\n"
    "34 28 0:30 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
    "35 28 259:3 /bob/src /srv/src rw shared:2 - ext4 /dev/nvme0n1p3 rw\n"
    "36 28 259:3 / /mnt/again rw shared:2 - ext4 /dev/nvme0n1p3 rw\n"
    "37 28 0:40 / /mnt/team\\040share rw - cifs //files/team rw\n"
    "38 28 8:17 / /media/bob/USB\\040STICK rw - vfat /dev/sdb1 rw\n"
    "not a mount line\n";

// A container: an overlay root, files bind-mounted from the host's disk.
constexpr std::string_view kContainer =
    "500 400 0:50 / / rw,relatime - overlay overlay rw,lowerdir=/x\n"
    "501 500 0:51 / /proc rw - proc proc rw\n"
    "502 500 0:52 / /dev rw - tmpfs tmpfs rw\n"
    "503 500 254:1 /docker/containers/abc/hosts /etc/hosts rw - ext4 /dev/vda1 rw\n"
    "504 500 254:1 /docker/volumes/w/_data /work rw - ext4 /dev/vda1 rw\n";

TEST(MountInfo, ParsesFieldsAndEscapes) {
  auto mounts = hollin::ParseMountInfo(kDesktop);
  ASSERT_EQ(mounts.size(), 12u);
  EXPECT_EQ(mounts[2], (hollin::Mount{"/", "/", "ext4", "/dev/nvme0n1p2"}));
  EXPECT_EQ(mounts[8], (hollin::Mount{"/bob/src", "/srv/src", "ext4", "/dev/nvme0n1p3"}));
  EXPECT_EQ(mounts[10].mountPoint, "/mnt/team share");
  EXPECT_EQ(mounts[10].source, "//files/team");
}

TEST(MountInfo, ChoosesDisks) {
  struct Case {
    std::string_view table;
    std::vector<hollin::Disk> want;
  };
  const Case kCases[] = {
      {kDesktop,
       {{"ROOT", "/"},
        {"NVME0N1P3", "/home"},
        {"NVME0N1P1", "/boot/efi"},
        {"TEAM", "/mnt/team share"},
        {"SDB1", "/media/bob/USB STICK"}}},
      {kContainer, {{"ROOT", "/"}}},
      {"", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(hollin::MountDisks(hollin::ParseMountInfo(c.table)), c.want);
  }
}

TEST(OsDisks, RootIsListedAndHasSpace) {
  auto disks = hollin::OsDisks().List();
  ASSERT_FALSE(disks.empty());
  auto space = hollin::OsDisks().Space(disks.front().path);
  ASSERT_TRUE(space);
  EXPECT_GT(space->total, 0u);
  EXPECT_LE(space->available, space->total);
  EXPECT_FALSE(hollin::OsDisks().Space("/no/such/path/here"));
}

}  // namespace

// Disks on Linux: the mount table of /proc/self/mountinfo and statvfs.
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "duzevavad/hollin/disks.h"
#include "duzevavad/hollin/files.h"

namespace duzevavad::hollin {
namespace {

class PosixDisks final : public Disks {
 public:
  std::vector<Disk> List() const override {
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<Disk> disks = MountDisks(ParseMountInfo(text.str()));
    // Without a readable mount table the root is still a disk.
    if (disks.empty()) disks.push_back(Disk{"ROOT", "/"});
    return disks;
  }

  Result<DiskSpace> Space(const std::string& hostPath) const override {
    struct statvfs st {};
    if (statvfs(hostPath.c_str(), &st) != 0) {
      int code = errno;
      return PathError(code == ENOENT ? ErrNotExist : ErrFile, "statvfs", hostPath, std::strerror(code));
    }
    uint64_t unit = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
    return DiskSpace{static_cast<uint64_t>(st.f_blocks) * unit, static_cast<uint64_t>(st.f_bavail) * unit};
  }
};

}  // namespace

Disks& OsDisks() {
  static PosixDisks disks;
  return disks;
}

}  // namespace duzevavad::hollin

// The host's disks and the space on them: drive letters on Windows; elsewhere the mounted
// file systems that hold the user's files (see MountDisks), each named for the interpreter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"

namespace duzevavad::hollin {

// One disk: its device name without the colon ("C" on Windows; "ROOT" for the file
// system mounted at "/" and the upper-cased device file name elsewhere) and the host
// path of its root.
struct Disk {
  std::string name;
  std::string path;
  bool operator==(const Disk&) const = default;
};

// The space of the volume that holds a path, in bytes.
struct DiskSpace {
  uint64_t total = 0;
  uint64_t available = 0;  // what the caller may still write
};

class Disks {
 public:
  virtual ~Disks() = default;
  // The disks in order: drive letters A to Z whose root can be read on Windows; the
  // mount table's disks elsewhere.
  virtual std::vector<Disk> List() const = 0;
  // The space of the volume holding the host path; the host's error when it cannot be
  // asked (a missing path, a drive without a medium).
  virtual Result<DiskSpace> Space(const std::string& hostPath) const = 0;
};

// The real host. It holds no state, so one instance serves every caller.
Disks& OsDisks();

// One line of a Linux mount table in the form of /proc/self/mountinfo.
struct Mount {
  std::string root;        // the part of the file system seen at the mount point
  std::string mountPoint;  // escapes (\040 for a blank) decoded
  std::string fsType;
  std::string source;
  bool operator==(const Mount&) const = default;
};

// The mounts of a mountinfo text in order; lines that do not have the fields are skipped.
std::vector<Mount> ParseMountInfo(std::string_view text);

// The mounts a user would call disks, named as List names them: the file system at "/"
// (ROOT, whatever its kind, since every file lies below it), and the whole file systems
// (root "/") of block devices (a source under /dev/, not a loop device, which holds a
// packaged image rather than the user's files) and of network file systems (nfs, nfs4,
// cifs, smb3, smbfs). Pseudo file systems (proc, sysfs, tmpfs, cgroup, overlay, ...) have
// none of these sources and are skipped, and so are bind mounts of a part of a file system
// (a root other than "/"). A source met again (the same file system mounted twice) and a
// name already taken are skipped. A name is the device file's last component
// upper-cased, with characters other than letters, digits, "$" and "_" made "_".
std::vector<Disk> MountDisks(const std::vector<Mount>& mounts);

}  // namespace duzevavad::hollin

// Disks on Windows: the drive letters whose root answers, and GetDiskFreeSpaceExW.
#include <windows.h>

#include "duzevavad/hollin/disks.h"
#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/windows/wide.h"

namespace duzevavad::hollin {
namespace {

class WindowsDisks final : public Disks {
 public:
  std::vector<Disk> List() const override {
    std::vector<Disk> disks;
    // A drive without a medium makes the system ask the user; this is a listing, it
    // must stay quiet.
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      std::string root = std::string(1, letter) + ":\\";
      WIN32_FILE_ATTRIBUTE_DATA data;
      if (GetFileAttributesExW(Widen(root).c_str(), GetFileExInfoStandard, &data)) {
        disks.push_back(Disk{std::string(1, letter), root});
      }
    }
    SetErrorMode(previous);
    return disks;
  }

  Result<DiskSpace> Space(const std::string& hostPath) const override {
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    BOOL ok = GetDiskFreeSpaceExW(Widen(hostPath).c_str(), &available, &total, nullptr);
    DWORD code = ok ? 0 : GetLastError();
    SetErrorMode(previous);
    if (!ok) {
      const ErrorKind& kind = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ErrNotExist : ErrFile;
      return PathError(kind, "GetDiskFreeSpaceEx", hostPath, SystemMessage(code));
    }
    return DiskSpace{total.QuadPart, available.QuadPart};
  }
};

}  // namespace

Disks& OsDisks() {
  static WindowsDisks disks;
  return disks;
}

}  // namespace duzevavad::hollin

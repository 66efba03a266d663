// Disks with fixed figures, for tests.
#pragma once

#include <map>

#include "duzevavad/hollin/disks.h"
#include "duzevavad/hollin/files.h"

namespace duzevavad::hollin::testing {

class FakeDisks final : public Disks {
 public:
  std::vector<Disk> disks;
  // The space of the volume at a path; a path that is missing here fails.
  std::map<std::string, DiskSpace> space;

  std::vector<Disk> List() const override { return disks; }
  Result<DiskSpace> Space(const std::string& hostPath) const override {
    // The longest root in the table that holds the path answers for it.
    const DiskSpace* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [root, figures] : space) {
      if (hostPath.starts_with(root) && (best == nullptr || root.size() > bestLength)) {
        best = &figures;
        bestLength = root.size();
      }
    }
    if (best == nullptr) return PathError(ErrNotExist, "statvfs", hostPath, "no such volume");
    return *best;
  }
};

}  // namespace duzevavad::hollin::testing

// A host system with fixed figures, for tests.
#pragma once

#include "duzevavad/hollin/sysinfo.h"

namespace duzevavad::hollin::testing {

class FakeSystemInfo final : public SystemInfo {
 public:
  ProcInfo self{.pid = 0x2A,
                .name = "korvane",
                .user = "bob",
                .state = "CUR",
                .pri = 0,
                .cpu = std::chrono::milliseconds(1234),
                .memKB = 5120,
                .faults = 0,
                .terminal = "pts/3"};
  std::optional<MemoryStatus> memory = MemoryStatus{8ULL << 30, 3ULL << 30};
  std::string release = "Linux 6.1.0-test";
  std::chrono::milliseconds uptime{(2 * 86400 + 3 * 3600 + 4 * 60 + 5) * 1000LL + 670};
  int64_t pageSize = 4096;
  int processors = 4;

  ProcInfo SelfProcess() const override { return self; }
  std::chrono::nanoseconds SelfCpu() const override { return self.cpu; }
  std::optional<MemoryStatus> Memory() const override { return memory; }
  std::string Release() const override { return release; }
  std::chrono::milliseconds Uptime() const override { return uptime; }
  int64_t PageSize() const override { return pageSize; }
  int ProcessorCount() const override { return processors; }
};

}  // namespace duzevavad::hollin::testing

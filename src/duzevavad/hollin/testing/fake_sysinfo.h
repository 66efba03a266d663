// A host system with fixed figures, for tests.
#pragma once

#include "duzevavad/hollin/sysinfo.h"

namespace duzevavad::hollin::testing {

// The public fields are returned unchanged. processes was copied from self when it was set up, so
// later changes to self do not reach it.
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
  // The process list; an error makes Processes fail with it.
  Result<std::vector<ProcInfo>> processes = std::vector<ProcInfo>{self};
  std::vector<Session> sessions;  // empty: the fall-back session of the user on "console"
  std::vector<Account> accounts;
  // 8 GiB total and 3 GiB available.
  std::optional<MemoryStatus> memory = MemoryStatus{8ULL << 30, 3ULL << 30};
  std::string release = "Linux 6.1.0-test";
  // 2 days, 3 h, 4 min and 5.67 s, which is 183845670 ms.
  std::chrono::milliseconds uptime{(2 * 86400 + 3 * 3600 + 4 * 60 + 5) * 1000LL + 670};
  int64_t pageSize = 4096;
  int processors = 4;
  // Both addresses come from the ranges reserved for documentation.
  std::vector<std::string> addresses = {"192.0.2.7", "2001:db8::7"};
  // Left empty, TerminalSize reports that the output is not a console.
  std::optional<ConsoleSize> terminalSize;
  // How often Processes was asked.
  mutable int processQueries = 0;

  // Each call counts, including calls that return the stored error.
  Result<std::vector<ProcInfo>> Processes() const override {
    ++processQueries;
    return processes;
  }
  ProcInfo SelfProcess() const override { return self; }
  std::vector<Session> Sessions(std::string_view user) const override {
    if (!sessions.empty()) return sessions;
    // Empty sessions give the same fall-back the interface promises: the asked user on "console"
    // with pid 0.
    return {Session{.user = std::string(user), .terminal = "console", .from = "", .pid = 0}};
  }
  std::vector<Account> Accounts() const override { return accounts; }
  // SelfCpu follows self.cpu, 1234 ms by default.
  std::chrono::nanoseconds SelfCpu() const override { return self.cpu; }
  std::optional<MemoryStatus> Memory() const override { return memory; }
  std::string Release() const override { return release; }
  std::chrono::milliseconds Uptime() const override { return uptime; }
  int64_t PageSize() const override { return pageSize; }
  int ProcessorCount() const override { return processors; }
  std::vector<std::string> NetworkAddresses() const override { return addresses; }
  std::optional<ConsoleSize> TerminalSize() const override { return terminalSize; }
};

}  // namespace duzevavad::hollin::testing

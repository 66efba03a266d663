// Facts about the host system and the program's own process that the system displays and
// the process and system lexical functions report: CPU time, memory, the release text,
// time since start, the page size and the processors. Behind one interface so that tests
// can use fixed figures.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace duzevavad::hollin {

// One host process as the system displays show it.
struct ProcInfo {
  uint32_t pid = 0;
  std::string name;   // image name, without a trailing ".exe"
  std::string user;   // account name without its domain part
  std::string state;  // "CUR" (this program), "COM", "LEF" or "SUSP"
  int pri = 0;        // base priority; the host queries do not fill it, so always 0
  std::chrono::nanoseconds cpu{0};  // accumulated CPU time
  int64_t memKB = 0;  // memory in use (the resident set, the working set on Windows), in KiB
  int64_t faults = 0;  // page faults; not filled, always 0
  std::string terminal;  // the host's name for the session or terminal; empty when none
};

// Physical memory of the host, in bytes.
struct MemoryStatus {
  uint64_t total = 0;
  uint64_t available = 0;
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  // The record of this program's own process, with state "CUR". Never fails: what the
  // host does not tell stays empty or 0.
  virtual ProcInfo SelfProcess() const = 0;
  // The CPU time this process has used, kernel and user together; 0 when the host refuses.
  virtual std::chrono::nanoseconds SelfCpu() const = 0;
  // Total and available physical memory; none when the host has no figures.
  virtual std::optional<MemoryStatus> Memory() const = 0;
  // The host's release text: "Windows <major>.<minor>.<build>" on Windows, the kernel's
  // name and release ("Linux 6.1.0-18-amd64") elsewhere.
  virtual std::string Release() const = 0;
  // The time since the host started.
  virtual std::chrono::milliseconds Uptime() const = 0;
  // The memory page size in bytes.
  virtual int64_t PageSize() const = 0;
  // The number of processors this process may run on (at least 1).
  virtual int ProcessorCount() const = 0;
};

// The real host. The object holds no state, so one instance serves every caller.
SystemInfo& OsSystemInfo();

}  // namespace duzevavad::hollin

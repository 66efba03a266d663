// A host with fixed facts and a fixed clock, for tests.
#pragma once

#include <map>

#include "duzevavad/hollin/host.h"

namespace duzevavad::hollin::testing {

// The public fields are the answers the overrides return. now is mutable so the const Sleep can
// move the clock.
class FakeHost final : public Host {
 public:
  std::string hostName = "alpha.example.com";
  std::optional<std::string> userName = std::string("bob");
  std::string workingDirectory = "/home/bob/work";
  std::string homeDirectory = "/home/bob";
  std::string tempDirectory = "/tmp";
  std::map<std::string, std::string> env;
  // 14-DEC-2026 05:45:12.34 UTC unless a test sets another moment.
  mutable Time now = Time(std::chrono::seconds(DaysFromCivil(2026, 12, 14) * 86400 + 5 * 3600 + 45 * 60 + 12)) +
             std::chrono::milliseconds(340);
  // Seconds east of UTC that LocalTime adds; with 3600 the default moment reads 06:45:12.34 local
  // time.
  int64_t zoneOffset = 3600;
  // 0x2A is 42, the same pid as FakeSystemInfo's own process.
  uint32_t pid = 0x2A;

  std::string HostName() const override { return hostName; }
  Result<std::string> UserName() const override {
    // Clearing userName makes UserName fail with ErrNoAccount, as a host without an account would.
    if (!userName) return Error(ErrNoAccount);
    return *userName;
  }
  Result<std::string> WorkingDirectory() const override { return workingDirectory; }
  std::string HomeDirectory() const override { return homeDirectory; }
  std::string TempDirectory() const override { return tempDirectory; }
  std::optional<std::string> Getenv(const std::string& name) const override {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::string> Environment() const override {
    std::vector<std::string> out;
    // The map keeps the "name=value" lines in name order.
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
  }
  Time Now() const override { return now; }
  CivilTime LocalTime(Time t) const override {
    CivilTime c = UtcTime(t + std::chrono::seconds(zoneOffset));
    c.offsetSeconds = zoneOffset;
    return c;
  }
  uint32_t ProcessId() const override { return pid; }
  // Waits no time: the clock moves on instead, and slept adds up what was asked.
  void Sleep(std::chrono::nanoseconds duration) const override {
    slept += duration;
    // The duration is cast down to the clock's tick, so any finer part is dropped from now, but
    // slept keeps the full amount.
    now += std::chrono::duration_cast<Clock::duration>(duration);
  }
  mutable std::chrono::nanoseconds slept{0};

 private:
  static constexpr ErrorKind ErrNoAccount{"no account"};
};

}  // namespace duzevavad::hollin::testing

// Host system facts on Linux: /proc, sysconf, uname, getrusage and the boot-time clock.
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "duzevavad/hollin/sysinfo.h"

namespace duzevavad::hollin {
namespace {

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number after "key:" on a line of a /proc file of "key: value [kB]" lines; none
// when the key is missing.
std::optional<int64_t> procField(const std::string& text, std::string_view key) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      return std::strtoll(std::string(line.substr(key.size() + 1)).c_str(), nullptr, 10);
    }
    at = end + 1;
  }
  return std::nullopt;
}

// The name of the controlling terminal from the device number in /proc/self/stat:
// pseudo-terminals as pts/N, virtual consoles as ttyN, serial lines as ttySN.
std::string terminalName() {
  std::string stat = readFile("/proc/self/stat");
  size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return "";
  // After the command name: state, parent, group, session, then the terminal.
  std::istringstream fields(stat.substr(paren + 1));
  std::string field;
  for (int i = 0; i < 5; ++i) fields >> field;
  if (!fields) return "";
  unsigned long dev = std::strtoul(field.c_str(), nullptr, 10);
  unsigned long major = (dev >> 8) & 0xFFF;
  unsigned long minor = (dev & 0xFF) | ((dev >> 12) & 0xFFF00);
  if (major >= 136 && major <= 143) return "pts/" + std::to_string((major - 136) * 256 + minor);
  if (major == 4 && minor < 64) return "tty" + std::to_string(minor);
  if (major == 4) return "ttyS" + std::to_string(minor - 64);
  if (major == 5 && minor == 1) return "console";
  return "";
}

class PosixSystemInfo final : public SystemInfo {
 public:
  ProcInfo SelfProcess() const override {
    ProcInfo p;
    p.pid = static_cast<uint32_t>(getpid());
    p.name = readFile("/proc/self/comm");
    if (!p.name.empty() && p.name.back() == '\n') p.name.pop_back();
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr) p.user = pw.pw_name;
    p.state = "CUR";
    p.cpu = SelfCpu();
    p.memKB = procField(readFile("/proc/self/status"), "VmRSS").value_or(0);
    p.terminal = terminalName();
    return p;
  }

  std::chrono::nanoseconds SelfCpu() const override {
    rusage use{};
    if (getrusage(RUSAGE_SELF, &use) != 0) return std::chrono::nanoseconds(0);
    auto micros = [](const timeval& t) {
      return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return micros(use.ru_utime) + micros(use.ru_stime);
  }

  std::optional<MemoryStatus> Memory() const override {
    std::string info = readFile("/proc/meminfo");
    auto total = procField(info, "MemTotal");
    if (!total) return std::nullopt;
    auto available = procField(info, "MemAvailable");
    if (!available) available = procField(info, "MemFree");
    return MemoryStatus{static_cast<uint64_t>(*total) * 1024, static_cast<uint64_t>(available.value_or(0)) * 1024};
  }

  std::string Release() const override {
    utsname u{};
    if (uname(&u) != 0) return "";
    return std::string(u.sysname) + " " + u.release;
  }

  std::chrono::milliseconds Uptime() const override {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return std::chrono::milliseconds(0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(ts.tv_sec) +
                                                                 std::chrono::nanoseconds(ts.tv_nsec));
  }

  int64_t PageSize() const override {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? size : 4096;
  }

  int ProcessorCount() const override {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
  }
};

}  // namespace

SystemInfo& OsSystemInfo() {
  static PosixSystemInfo info;
  return info;
}

}  // namespace duzevavad::hollin

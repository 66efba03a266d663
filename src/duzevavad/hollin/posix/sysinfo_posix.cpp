// Host system facts on Linux: the process directory /proc, the log-in records of utmp,
// the password and group databases, sysconf, uname, getrusage, the boot-time clock and
// the interfaces' addresses.
#include <dirent.h>
#include <grp.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <paths.h>
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "duzevavad/hollin/sysinfo.h"

namespace duzevavad::hollin {
namespace {

// A file that cannot be opened or read gives an empty string, so callers see empty input rather
// than an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// When sysconf cannot tell the size, 4096 bytes stands in.
int64_t pageSize() {
  long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? size : 4096;
}

// When sysconf cannot tell the clock rate, 100 ticks a second stands in.
int64_t ticksPerSecond() {
  long ticks = sysconf(_SC_CLK_TCK);
  return ticks > 0 ? ticks : 100;
}

// Account names by user id, looked up once per id.
class UserNames {
 public:
  // Each id is looked up at most once per object. An id with no database entry is named by its
  // number, so uid 1001 becomes "1001", and that name is cached too. The map keeps returned
  // references valid when later ids are added.
  const std::string& operator()(uid_t uid) {
    auto it = names_.find(uid);
    if (it != names_.end()) return it->second;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    std::string name = std::to_string(uid);
    if (getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr) name = found->pw_name;
    return names_.emplace(uid, std::move(name)).first->second;
  }

 private:
  std::map<uid_t, std::string> names_;
};

// The process under /proc/<name>, owned by the user that owns its directory; none when it
// has ended meanwhile.
std::optional<ProcInfo> readProcess(const std::string& name, UserNames& users) {
  // The directory's owner is the process's user; a failed stat means the process has ended since
  // the directory was listed.
  std::string dir = "/proc/" + name;
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) return std::nullopt;
  // An empty or unparsable stat file, as when the process ends between the two reads, gives no
  // entry.
  auto p = ParseProcStat(readFile(dir + "/stat"), static_cast<uint32_t>(getpid()), ticksPerSecond(), pageSize());
  if (!p) return std::nullopt;
  p->user = users(st.st_uid);
  return p;
}

// Only all-digit names under /proc are processes, so "self" or an empty name are refused.
bool allDigits(const char* s) {
  if (*s == '\0') return false;
  for (; *s != '\0'; ++s) {
    if (*s < '0' || *s > '9') return false;
  }
  return true;
}

// With no slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole text comes back;
// "/usr/sbin/nologin" gives "nologin".
std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The account of one entry of the password database; its group's name from groups.
Account account(const passwd& pw, const std::map<gid_t, std::string>& groups) {
  Account a;
  a.name = pw.pw_name;
  // The full name is the first of the comma-separated parts of the comment field.
  std::string gecos = pw.pw_gecos != nullptr ? pw.pw_gecos : "";
  // A field without a comma is kept whole; "Full Name,Room 4,," gives "Full Name".
  a.owner = gecos.substr(0, gecos.find(','));
  auto group = groups.find(pw.pw_gid);
  // A primary group missing from the map leaves the group name empty.
  if (group != groups.end()) a.account = group->second;
  a.group = pw.pw_gid;
  a.member = pw.pw_uid;
  a.home = pw.pw_dir != nullptr ? pw.pw_dir : "";
  a.shell = pw.pw_shell != nullptr ? pw.pw_shell : "";
  // An account whose log-in program refuses every log-in cannot be used.
  std::string program = baseName(a.shell);
  // Matching the base name covers both "/sbin/nologin" and "/bin/false".
  a.disabled = program == "nologin" || program == "false";
  return a;
}

// The bytes of an IPv4 or IPv6 address; empty for another family.
std::string_view addressBytes(const sockaddr* addr) {
  // The address is 4 bytes for IPv4 and 16 bytes for IPv6.
  if (addr->sa_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in*>(addr)->sin_addr;
    return {reinterpret_cast<const char*>(&a), sizeof a};
  }
  if (addr->sa_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr;
    return {reinterpret_cast<const char*>(&a), sizeof a};
  }
  return {};
}

class PosixSystemInfo final : public SystemInfo {
 public:
  // Processes that end during the scan are skipped. Directory order is not numeric, so the list is
  // sorted by pid at the end.
  Result<std::vector<ProcInfo>> Processes() const override {
    DIR* dir = opendir("/proc");
    if (dir == nullptr) return Error(ErrHostQuery, std::string("/proc: ") + std::strerror(errno));
    UserNames users;
    std::vector<ProcInfo> list;
    while (dirent* entry = readdir(dir)) {
      if (!allDigits(entry->d_name)) continue;
      if (auto p = readProcess(entry->d_name, users)) list.push_back(std::move(*p));
    }
    closedir(dir);
    std::sort(list.begin(), list.end(), [](const ProcInfo& a, const ProcInfo& b) { return a.pid < b.pid; });
    return list;
  }

  ProcInfo SelfProcess() const override {
    UserNames users;
    auto p = readProcess(std::to_string(getpid()), users);
    // When /proc cannot describe this process, an entry holding only the pid and the state "CUR"
    // stands in.
    if (!p) {
      p = ProcInfo{};
      p->pid = static_cast<uint32_t>(getpid());
      p->state = "CUR";
    }
    // The process's own clock counts finer than the ticks of /proc.
    p->cpu = SelfCpu();
    return *p;
  }

  std::vector<Session> Sessions(std::string_view user) const override {
    // An unreadable or empty utmp gives one console session for the given user, so the list is
    // never empty.
    std::vector<Session> sessions = ParseUtmp(readFile(_PATH_UTMP));
    if (sessions.empty()) sessions.push_back(Session{.user = std::string(user), .terminal = "console", .from = "", .pid = 0});
    return sessions;
  }

  std::vector<Account> Accounts() const override {
    std::map<gid_t, std::string> groups;
    std::set<std::string> admins;
    std::set<gid_t> adminGroups;
    // Groups are read before accounts because each account needs its group's name and its admin
    // standing. Administrator groups are the ones named sudo, wheel or admin.
    setgrent();
    while (group* g = getgrent()) {
      groups.emplace(g->gr_gid, g->gr_name);
      std::string name = g->gr_name;
      if (name != "sudo" && name != "wheel" && name != "admin") continue;
      adminGroups.insert(g->gr_gid);
      for (char** m = g->gr_mem; m != nullptr && *m != nullptr; ++m) admins.insert(*m);
    }
    endgrent();
    std::vector<Account> list;
    setpwent();
    while (passwd* pw = getpwent()) {
      Account a = account(*pw, groups);
      // An account is an administrator when its uid is 0, when an admin group lists it by name, or
      // when its primary group is an admin group.
      a.admin = pw->pw_uid == 0 || admins.count(a.name) > 0 || adminGroups.count(pw->pw_gid) > 0;
      list.push_back(std::move(a));
    }
    endpwent();
    // The fallback tries the effective user's own entry, then only the USER variable, which may
    // leave the name empty.
    if (!list.empty()) return list;
    // The database gave nothing: the current user alone, as far as it is known.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr) {
      return {account(*found, groups)};
    }
    const char* name = std::getenv("USER");
    Account a;
    a.name = name != nullptr ? name : "";
    return {a};
  }

  std::chrono::nanoseconds SelfCpu() const override {
    rusage use{};
    // A failed getrusage reports no time used.
    if (getrusage(RUSAGE_SELF, &use) != 0) return std::chrono::nanoseconds(0);
    // A timeval of 2 s and 500000 µs gives 2.5 s; user and system time are added together.
    auto micros = [](const timeval& t) {
      return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return micros(use.ru_utime) + micros(use.ru_stime);
  }

  std::optional<MemoryStatus> Memory() const override {
    std::string info = readFile("/proc/meminfo");
    // /proc/meminfo gives sizes in kB, so MemTotal 16384 becomes 16777216 bytes. Without
    // MemAvailable, MemFree stands in; when neither is present, 0 bytes are reported as available.
    auto total = ProcField(info, "MemTotal");
    if (!total) return std::nullopt;
    auto available = ProcField(info, "MemAvailable");
    if (!available) available = ProcField(info, "MemFree");
    return MemoryStatus{static_cast<uint64_t>(*total) * 1024, static_cast<uint64_t>(available.value_or(0)) * 1024};
  }

  std::string Release() const override {
    utsname u{};
    if (uname(&u) != 0) return "";
    return std::string(u.sysname) + " " + u.release;
  }

  std::chrono::milliseconds Uptime() const override {
    timespec ts{};
    // CLOCK_BOOTTIME counts time spent suspended as well; a failure gives 0.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return std::chrono::milliseconds(0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(ts.tv_sec) +
                                                                 std::chrono::nanoseconds(ts.tv_nsec));
  }

  int64_t PageSize() const override { return pageSize(); }

  int ProcessorCount() const override {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask comes first, so a process limited to 2 of 8 processors reports 2. After
    // that the online count is used, and 1 when even that is unknown.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
  }

  std::vector<std::string> NetworkAddresses() const override {
    std::vector<std::string> list;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return list;
    // Interfaces without an address, addresses of other families (empty bytes) and addresses that
    // IsLocalAddress accepts are left out.
    for (ifaddrs* i = all; i != nullptr; i = i->ifa_next) {
      if (i->ifa_addr == nullptr) continue;
      std::string_view bytes = addressBytes(i->ifa_addr);
      if (!bytes.empty() && !IsLocalAddress(bytes)) list.push_back(IpText(bytes));
    }
    freeifaddrs(all);
    return list;
  }

  std::optional<ConsoleSize> TerminalSize() const override { return ConsoleWindowSize(Stream::Out); }
};

}  // namespace

SystemInfo& OsSystemInfo() {
  // One instance is built on the first call; the language makes that construction thread-safe.
  static PosixSystemInfo info;
  return info;
}

}  // namespace duzevavad::hollin

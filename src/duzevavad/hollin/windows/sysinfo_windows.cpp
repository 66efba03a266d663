// Host system facts on Windows: the task list and the session list of the host's tools
// "tasklist" and "query" (the process snapshot where the task list tool gives no usable
// list), the account service, process times and memory counters, the
// memory status, RtlGetVersion, the tick count, the system information record, the
// session name and the adapters' addresses. Functions of DLLs the program does not link
// are looked up by name.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <lm.h>
#include <lmcons.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <wtsapi32.h>

#include <algorithm>
#include <bit>
#include <map>

#include "duzevavad/base/io.h"
#include "duzevavad/hollin/process.h"
#include "duzevavad/hollin/sysinfo.h"
#include "duzevavad/hollin/windows/wide.h"

namespace duzevavad::hollin {
namespace {

// A function of a system DLL, looked up by name so that the program needs no import
// library for it; null when the DLL or the function is missing.
template <typename Fn>
Fn lookup(const wchar_t* dll, const char* name) {
  HMODULE module = GetModuleHandleW(dll);
  if (module == nullptr) module = LoadLibraryW(dll);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

int64_t fileTime100ns(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

std::string envVar(const wchar_t* name) {
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return "";
  std::wstring value(size, L'\0');
  DWORD n = GetEnvironmentVariableW(name, value.data(), size);
  if (n == 0 || n >= size) return "";
  value.resize(n);
  return Narrow(value);
}

std::string currentUserName() {
  wchar_t user[UNLEN + 1];
  DWORD len = UNLEN + 1;
  if (!GetUserNameW(user, &len) || len == 0) return "";
  return Narrow(std::wstring_view(user, len - 1));
}

std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string upperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Runs a host tool found along PATH with its output captured (its error output is
// dropped); the output, or ErrHostQuery when it cannot be started or exits with a code
// other than 0.
Result<std::string> runTool(const std::string& name, const std::vector<std::string>& args) {
  auto path = HostLookPath(name);
  if (!path) return Error(ErrHostQuery, path.error().Text());
  StringWriter out;
  Cmd cmd;
  cmd.Path = *path;
  cmd.Args.push_back(name);
  cmd.Args.insert(cmd.Args.end(), args.begin(), args.end());
  cmd.Stdout = OutStream::To(out);
  auto procs = OSProcesses();
  auto proc = procs->Start(cmd);
  if (!proc) return Error(ErrHostQuery, proc.error().Text());
  auto code = (*proc)->Wait();
  if (!code) return Error(ErrHostQuery, code.error().Text());
  if (*code != 0) return Error(ErrHostQuery, name + " exited with status " + std::to_string(*code));
  return out.Text();
}

// The name of a session ("Console", "RDP-Tcp#0"), as the task list shows it; empty when
// the terminal services cannot tell.
std::string sessionName(DWORD session) {
  using Query = BOOL(WINAPI*)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*);
  using Free = void(WINAPI*)(PVOID);
  auto query = lookup<Query>(L"wtsapi32.dll", "WTSQuerySessionInformationW");
  auto release = lookup<Free>(L"wtsapi32.dll", "WTSFreeMemory");
  if (query == nullptr || release == nullptr) return "";
  LPWSTR buffer = nullptr;
  DWORD bytes = 0;
  if (!query(WTS_CURRENT_SERVER_HANDLE, session, WTSWinStationName, &buffer, &bytes) || buffer == nullptr) {
    return "";
  }
  std::string name = Narrow(buffer);
  release(buffer);
  return name;
}

// The account name (without its domain) of the user a process runs as; empty when the
// process does not let its token be read. Names found are kept in names by security
// identifier, since looking one up may ask a domain controller.
std::string processUser(HANDLE process, std::map<std::string, std::string>& names) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return "";
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> info(size);
  std::string name;
  if (size > 0 && GetTokenInformation(token, TokenUser, info.data(), size, &size)) {
    PSID sid = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
    std::string key(static_cast<const char*>(sid), GetLengthSid(sid));
    auto known = names.find(key);
    if (known != names.end()) {
      name = known->second;
    } else {
      wchar_t user[256], domain[256];
      DWORD userLen = 256, domainLen = 256;
      SID_NAME_USE use;
      if (LookupAccountSidW(nullptr, sid, user, &userLen, domain, &domainLen, &use)) name = Narrow(user);
      names[key] = name;
    }
  }
  CloseHandle(token);
  return name;
}

// The processes of the host from a snapshot of the process table, with what each process
// lets be asked of it: CPU times, working set, user, session. The snapshot does not tell
// whether a process runs or waits, so every other process is shown waiting ("LEF"), as
// the task list shows a process whose status it does not know. ErrHostQuery when no
// snapshot can be taken.
Result<std::vector<ProcInfo>> snapshotProcesses(DWORD own) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return Error(ErrHostQuery, "process snapshot: " + SystemMessage(GetLastError()));
  }
  std::vector<ProcInfo> list;
  std::map<DWORD, std::string> sessions;
  std::map<std::string, std::string> users;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    ProcInfo p;
    p.pid = entry.th32ProcessID;
    p.name = Narrow(entry.szExeFile);
    if (p.name.ends_with(".exe")) p.name.resize(p.name.size() - 4);
    p.state = p.pid == own ? "CUR" : "LEF";
    DWORD session = 0;
    if (ProcessIdToSessionId(p.pid, &session)) {
      auto known = sessions.find(session);
      if (known == sessions.end()) known = sessions.emplace(session, sessionName(session)).first;
      p.terminal = known->second;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, p.pid);
    if (process == nullptr) process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, p.pid);
    if (process != nullptr) {
      FILETIME created, exited, kernel, user;
      if (GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        p.cpu = std::chrono::nanoseconds((fileTime100ns(kernel) + fileTime100ns(user)) * 100);
      }
      PROCESS_MEMORY_COUNTERS counters{};
      counters.cb = sizeof counters;
      if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        p.memKB = static_cast<int64_t>(counters.WorkingSetSize / 1024);
      }
      p.user = processUser(process, users);
      CloseHandle(process);
    }
    list.push_back(std::move(p));
  }
  CloseHandle(snapshot);
  return list;
}

// The normal accounts of the local machine from the account service: names, full names,
// ids and the disabled flag first, then privileges and home folders. Empty when the
// service cannot be asked.
std::vector<Account> systemUsers() {
  using Enum = DWORD(WINAPI*)(LPCWSTR, DWORD, DWORD, LPBYTE*, DWORD, LPDWORD, LPDWORD, PDWORD);
  using Free = DWORD(WINAPI*)(LPVOID);
  auto enumUsers = lookup<Enum>(L"netapi32.dll", "NetUserEnum");
  auto freeBuffer = lookup<Free>(L"netapi32.dll", "NetApiBufferFree");
  std::vector<Account> list;
  if (enumUsers == nullptr || freeBuffer == nullptr) return list;
  constexpr DWORD kNormalAccounts = 2;  // FILTER_NORMAL_ACCOUNT
  constexpr DWORD kEverything = 0xFFFFFFFF;
  auto wide = [](LPWSTR text) { return text != nullptr ? Narrow(text) : std::string(); };

  LPBYTE buffer = nullptr;
  DWORD read = 0, total = 0;
  if (enumUsers(nullptr, 20, kNormalAccounts, &buffer, kEverything, &read, &total, nullptr) != 0 || buffer == nullptr) {
    if (buffer != nullptr) freeBuffer(buffer);
    return list;
  }
  std::map<std::string, size_t> byName;
  const auto* users20 = reinterpret_cast<const USER_INFO_20*>(buffer);
  for (DWORD i = 0; i < read; ++i) {
    Account a;
    a.name = wide(users20[i].usri20_name);
    a.owner = wide(users20[i].usri20_full_name);
    a.group = 513;  // the domain users' group
    a.member = users20[i].usri20_user_id;
    a.disabled = (users20[i].usri20_flags & UF_ACCOUNTDISABLE) != 0;
    byName[upperAscii(a.name)] = list.size();
    list.push_back(std::move(a));
  }
  freeBuffer(buffer);

  buffer = nullptr;
  read = total = 0;
  if (enumUsers(nullptr, 1, kNormalAccounts, &buffer, kEverything, &read, &total, nullptr) == 0 && buffer != nullptr) {
    const auto* users1 = reinterpret_cast<const USER_INFO_1*>(buffer);
    for (DWORD i = 0; i < read; ++i) {
      auto it = byName.find(upperAscii(wide(users1[i].usri1_name)));
      if (it == byName.end()) continue;
      list[it->second].admin = users1[i].usri1_priv == USER_PRIV_ADMIN;
      list[it->second].home = wide(users1[i].usri1_home_dir);
    }
  }
  if (buffer != nullptr) freeBuffer(buffer);

  // The service seldom knows the home folders: the profile folder of each account, the
  // current user's own as the environment says.
  std::string self = lowerAscii(currentUserName());
  std::string profile = envVar(L"USERPROFILE");
  for (Account& a : list) {
    if (!a.home.empty()) continue;
    a.home = envVar(L"SystemDrive") + "\\Users\\" + a.name;
    if (!self.empty() && lowerAscii(a.name) == self && !profile.empty()) a.home = profile;
  }
  return list;
}

// The name of the current user's primary group; empty when it cannot be looked up.
std::string primaryGroupName() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return "";
  DWORD size = 0;
  GetTokenInformation(token, TokenPrimaryGroup, nullptr, 0, &size);
  std::string name;
  std::vector<unsigned char> info(size);
  if (size > 0 && GetTokenInformation(token, TokenPrimaryGroup, info.data(), size, &size)) {
    PSID sid = reinterpret_cast<TOKEN_PRIMARY_GROUP*>(info.data())->PrimaryGroup;
    wchar_t group[256], domain[256];
    DWORD groupLen = 256, domainLen = 256;
    SID_NAME_USE use;
    if (LookupAccountSidW(nullptr, sid, group, &groupLen, domain, &domainLen, &use)) name = Narrow(group);
  }
  CloseHandle(token);
  return name;
}

// The current user alone, for a host whose account service gives nothing.
Account currentUser() {
  Account a;
  a.name = currentUserName();
  if (a.name.empty()) return a;
  using NameEx = BOOLEAN(WINAPI*)(int, LPWSTR, PULONG);
  constexpr int kNameDisplay = 3;
  if (auto nameEx = lookup<NameEx>(L"secur32.dll", "GetUserNameExW")) {
    wchar_t display[512];
    ULONG len = 512;
    if (nameEx(kNameDisplay, display, &len)) a.owner = Narrow(std::wstring_view(display, len));
  }
  a.home = envVar(L"USERPROFILE");
  a.account = primaryGroupName();
  return a;
}

class WindowsSystemInfo final : public SystemInfo {
 public:
  // The task list tool's list when it holds this program; otherwise (the tool is missing
  // or fails, or prints no processes, as Wine's does) the process snapshot's.
  Result<std::vector<ProcInfo>> Processes() const override {
    const DWORD own = GetCurrentProcessId();
    auto out = runTool("tasklist", {"/fo", "csv", "/nh", "/v"});
    auto listed = out ? ParseTaskList(*out, own) : Result<std::vector<ProcInfo>>(out.error());
    if (listed && std::any_of(listed->begin(), listed->end(), [&](const ProcInfo& p) { return p.pid == own; })) {
      return listed;
    }
    auto snapshot = snapshotProcesses(own);
    if (!snapshot && !listed) return listed.error();
    return snapshot;
  }

  ProcInfo SelfProcess() const override {
    ProcInfo p;
    p.pid = GetCurrentProcessId();
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
      std::string full = Narrow(std::wstring_view(path, n));
      p.name = full.substr(full.find_last_of("\\/") + 1);
      if (p.name.ends_with(".exe")) p.name.resize(p.name.size() - 4);
    }
    p.user = currentUserName();
    p.state = "CUR";
    p.cpu = SelfCpu();
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
      p.memKB = static_cast<int64_t>(counters.WorkingSetSize / 1024);
    }
    DWORD session = 0;
    if (ProcessIdToSessionId(p.pid, &session)) p.terminal = sessionName(session);
    return p;
  }

  std::vector<Session> Sessions(std::string_view user) const override {
    auto out = runTool("query", {"user"});
    if (!out) return {Session{.user = std::string(user), .terminal = "console", .from = "", .pid = 0}};
    return ParseQueryUser(*out);
  }

  std::vector<Account> Accounts() const override {
    std::vector<Account> list = systemUsers();
    if (!list.empty()) return list;
    return {currentUser()};
  }

  std::chrono::nanoseconds SelfCpu() const override {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds((fileTime100ns(kernel) + fileTime100ns(user)) * 100);
  }

  std::optional<MemoryStatus> Memory() const override {
    using Status = BOOL(WINAPI*)(MEMORYSTATUSEX*);
    auto status = lookup<Status>(L"kernel32.dll", "GlobalMemoryStatusEx");
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    if (status == nullptr || !status(&m)) return std::nullopt;
    return MemoryStatus{m.ullTotalPhys, m.ullAvailPhys};
  }

  std::string Release() const override {
    using GetVersion = LONG(WINAPI*)(RTL_OSVERSIONINFOEXW*);
    auto get = lookup<GetVersion>(L"ntdll.dll", "RtlGetVersion");
    RTL_OSVERSIONINFOEXW v{};
    v.dwOSVersionInfoSize = sizeof v;
    if (get == nullptr || get(&v) != 0) return "Windows";
    return "Windows " + std::to_string(v.dwMajorVersion) + "." + std::to_string(v.dwMinorVersion) + "." +
           std::to_string(v.dwBuildNumber);
  }

  std::chrono::milliseconds Uptime() const override { return std::chrono::milliseconds(GetTickCount64()); }

  int64_t PageSize() const override {
    SYSTEM_INFO si{};
    GetSystemInfo(&si);
    return si.dwPageSize > 0 ? si.dwPageSize : 4096;
  }

  int ProcessorCount() const override {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
      return std::popcount(static_cast<uint64_t>(process));
    }
    SYSTEM_INFO si{};
    GetSystemInfo(&si);
    return si.dwNumberOfProcessors > 0 ? static_cast<int>(si.dwNumberOfProcessors) : 1;
  }

  std::vector<std::string> NetworkAddresses() const override {
    using Adapters = ULONG(WINAPI*)(ULONG, ULONG, PVOID, PIP_ADAPTER_ADDRESSES, PULONG);
    auto get = lookup<Adapters>(L"iphlpapi.dll", "GetAdaptersAddresses");
    std::vector<std::string> list;
    if (get == nullptr) return list;
    const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    ULONG size = 16384;
    std::vector<unsigned char> buffer;
    ULONG rc = ERROR_BUFFER_OVERFLOW;
    for (int tries = 0; tries < 4 && rc == ERROR_BUFFER_OVERFLOW; ++tries) {
      buffer.assign(size, 0);
      rc = get(AF_UNSPEC, flags, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
    }
    if (rc != NO_ERROR) return list;
    for (auto* a = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()); a != nullptr; a = a->Next) {
      for (auto* u = a->FirstUnicastAddress; u != nullptr; u = u->Next) {
        const sockaddr* addr = u->Address.lpSockaddr;
        if (addr == nullptr) continue;
        std::string_view bytes;
        if (addr->sa_family == AF_INET) {
          const auto& in = reinterpret_cast<const sockaddr_in*>(addr)->sin_addr;
          bytes = {reinterpret_cast<const char*>(&in), sizeof in};
        } else if (addr->sa_family == AF_INET6) {
          const auto& in = reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr;
          bytes = {reinterpret_cast<const char*>(&in), sizeof in};
        }
        if (!bytes.empty() && !IsLocalAddress(bytes)) list.push_back(IpText(bytes));
      }
    }
    return list;
  }

  std::optional<ConsoleSize> TerminalSize() const override { return ConsoleWindowSize(Stream::Out); }
};

}  // namespace

SystemInfo& OsSystemInfo() {
  static WindowsSystemInfo info;
  return info;
}

}  // namespace duzevavad::hollin

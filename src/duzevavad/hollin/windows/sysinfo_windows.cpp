// Host system facts on Windows: process times and memory counters, the memory status,
// RtlGetVersion, the tick count, the system information record and the session name.
#include <windows.h>
#include <lmcons.h>
#include <psapi.h>
#include <wtsapi32.h>

#include <bit>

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

// The name of the session this process runs in ("Console", "RDP-Tcp#0"), as the task
// list shows it; empty when the terminal services cannot tell.
std::string sessionName() {
  using Query = BOOL(WINAPI*)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*);
  using Free = void(WINAPI*)(PVOID);
  auto query = lookup<Query>(L"wtsapi32.dll", "WTSQuerySessionInformationW");
  auto release = lookup<Free>(L"wtsapi32.dll", "WTSFreeMemory");
  if (query == nullptr || release == nullptr) return "";
  LPWSTR buffer = nullptr;
  DWORD bytes = 0;
  if (!query(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSWinStationName, &buffer, &bytes) ||
      buffer == nullptr) {
    return "";
  }
  std::string name = Narrow(buffer);
  release(buffer);
  return name;
}

class WindowsSystemInfo final : public SystemInfo {
 public:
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
    wchar_t user[UNLEN + 1];
    DWORD len = UNLEN + 1;
    if (GetUserNameW(user, &len) && len > 0) p.user = Narrow(std::wstring_view(user, len - 1));
    p.state = "CUR";
    p.cpu = SelfCpu();
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
      p.memKB = static_cast<int64_t>(counters.WorkingSetSize / 1024);
    }
    p.terminal = sessionName();
    return p;
  }

  std::chrono::nanoseconds SelfCpu() const override {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds((fileTime100ns(kernel) + fileTime100ns(user)) * 100);
  }

  std::optional<MemoryStatus> Memory() const override {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    return MemoryStatus{status.ullTotalPhys, status.ullAvailPhys};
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
};

}  // namespace

SystemInfo& OsSystemInfo() {
  static WindowsSystemInfo info;
  return info;
}

}  // namespace duzevavad::hollin

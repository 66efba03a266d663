// Facts about the host system and the program's own process that the system displays,
// AUTHORIZE and the process and system lexical functions report: the process list, the
// log-in sessions, the accounts, CPU time, memory, the release text, the time since
// start, the page size, the processors, the network addresses and the terminal's size.
// Behind one interface so that tests can use fixed figures. The parsers of the host's
// texts below are portable, so that both platforms test them on the same fixtures.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"
#include "duzevavad/hollin/host.h"

namespace duzevavad::hollin {

// The host's process list cannot be read; the text says why (the tool's start or exit
// failure, the parser's complaint, the unreadable process directory).
inline constexpr ErrorKind ErrHostQuery{"the host's process list cannot be read"};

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

// One log-in session of the host.
struct Session {
  std::string user;
  std::string terminal;  // the session's or terminal line's name
  std::string from;      // the remote origin; empty for a local session
  uint32_t pid = 0;      // the session's first process; 0 when the host does not tell
};

// One account of the host as AUTHORIZE shows it.
struct Account {
  std::string name;
  std::string owner;    // the full (display) name
  std::string account;  // the primary group's name; empty when the host has none to give
  uint32_t group = 0;   // the group number (the primary group's id on POSIX hosts)
  uint32_t member = 0;  // the member number (the user id, or the relative id on Windows)
  std::string home;     // host path of the home directory
  std::string shell;    // host path of the log-in program; empty when the host does not tell
  bool disabled = false;
  bool admin = false;
};

// Physical memory of the host, in bytes.
struct MemoryStatus {
  uint64_t total = 0;
  uint64_t available = 0;
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  // Every process of the host, this program's own with state "CUR". Fails with
  // ErrHostQuery; no partial list is given.
  virtual Result<std::vector<ProcInfo>> Processes() const = 0;
  // The record of this program's own process, with state "CUR". Never fails: what the
  // host does not tell stays empty or 0.
  virtual ProcInfo SelfProcess() const = 0;
  // The log-in sessions. Never fails: when the host has none to tell, one session of
  // user on "console".
  virtual std::vector<Session> Sessions(std::string_view user) const = 0;
  // The host's accounts. Never fails: when the account database gives nothing, the
  // current user alone.
  virtual std::vector<Account> Accounts() const = 0;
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
  // The IP addresses of the network interfaces in their usual text form, without
  // loopback and link-local ones; empty when there are none or they cannot be read.
  virtual std::vector<std::string> NetworkAddresses() const = 0;
  // The size of the console behind the standard output; none when it is no console.
  virtual std::optional<ConsoleSize> TerminalSize() const = 0;
};

// The real host. The object holds no state, so one instance serves every caller.
SystemInfo& OsSystemInfo();

// Parsers of what the hosts report, exposed for the backends and their tests.

// A CPU time of the task list, "[days-]h:m:s" with any number of ":" pieces, the last
// counting seconds (possibly fractional) and each one further left 60 times more.
// Pieces that are no number count 0.
std::chrono::nanoseconds CpuTime(std::string_view text);

// Comma-separated values with the usual quoting: a field in double quotes may hold
// commas, line ends and doubled quotes; a quote inside an unquoted field is an error,
// and so is a record whose field count differs from the first record's. Empty lines are
// skipped. Errors: ErrHostQuery with the line of the fault.
Result<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text);

// The processes of the Windows task list in its verbose CSV form without heading (image,
// PID, session name, session number, memory, status, user, CPU time, window title).
// Records of fewer than 8 fields are skipped; ownPid marks the "CUR" process. Errors:
// those of ParseCsv.
Result<std::vector<ProcInfo>> ParseTaskList(std::string_view csv, uint32_t ownPid);

// The sessions of the Windows "query user" listing: after the heading line, the first
// two words of each line (one leading ">" dropped) are the user and the session name.
std::vector<Session> ParseQueryUser(std::string_view text);

// The log-in records of a Linux utmp file (records of 384 bytes, little-endian): the
// user processes, with their terminal line, remote host and process id. A short tail is
// ignored.
std::vector<Session> ParseUtmp(std::string_view bytes);

// One process from the text of a Linux /proc/<pid>/stat file: its id, command name,
// state ("CUR" for ownPid; running "COM"; stopped "SUSP"; otherwise waiting, "LEF"),
// CPU time (user and system, counted in ticksPerSecond), resident memory (pages of
// pageSize bytes) and controlling terminal. None when the text is not of that form.
std::optional<ProcInfo> ParseProcStat(std::string_view text, uint32_t ownPid, int64_t ticksPerSecond,
                                      int64_t pageSize);

// The name of a Linux terminal device number: pseudo-terminals pts/N, virtual consoles
// ttyN, serial lines ttySN, the system console "console"; empty for none or another.
std::string LinuxTerminalName(uint64_t device);

// The usual text of an IP address given as its 4 or 16 bytes in network order: dotted
// decimal, or eight groups of lower-case hexadecimal with the longest run of two or more
// zero groups written "::" (the first of equal runs). Empty for another length.
std::string IpText(std::string_view bytes);

// True for loopback (127.0.0.0/8, ::1) and link-local unicast (169.254.0.0/16,
// fe80::/10) addresses, given as their 4 or 16 bytes.
bool IsLocalAddress(std::string_view bytes);

// The number after "key:" on a line of "key: value [kB]" lines (/proc/meminfo,
// /proc/<pid>/status); none when the key is missing.
std::optional<int64_t> ProcField(std::string_view text, std::string_view key);

}  // namespace duzevavad::hollin

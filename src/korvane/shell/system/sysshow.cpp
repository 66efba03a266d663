// The SHOW displays that describe the host as a DCL system: SYSTEM, PROCESS, MEMORY, CPU,
// NETWORK and TERMINAL (USERS is in users.cpp), their qualifier lists, and the DCL form
// of a CPU time.
#include <algorithm>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {

using duzevavad::Format;
namespace hollin = duzevavad::hollin;

namespace {

// SHOW SYSTEM could not read the host's processes (NOPROCS).
constexpr uint32_t kNoProcs = 229520;

// One SHOW display: the keyword, the qualifiers it accepts and the function that writes it.
// showsSystem finds the entry by exact keyword.
struct Display {
  std::string_view keyword;
  std::vector<std::string_view> quals;  // besides OUTPUT, PAGE and HEADING
  void (*show)(Shell& sh, const cli::Line& line);
};

// Unlike the SHOW TIME text, this one has its surrounding blanks trimmed.
std::string nowText(Shell& sh) { return std::string(trim(dclTime(sh.host().LocalTime(sh.host().Now())))); }

std::string upper(std::string_view text) { return cli::Upper(text); }

// The last occurrence of the qualifier was given with NO in front.
bool negated(const cli::Line& line, std::string_view name) {
  const cli::Qual* q = line.Find(name);
  return q != nullptr && q->neg;
}

// Uptime count divided by 1000 gives whole seconds, and negative values become 0. For example
// 90061 prints "1 01:01:01". /NOPROCESS writes only the header line. Processes are stably sorted
// by pid. The I/O column is always 0, and the Pages column is twice memKB.
void showSystem(Shell& sh, const cli::Line& line) {
  int64_t up = std::max<int64_t>(sh.system().Uptime().count() / 1000, 0);
  std::string uptime = Format("   Uptime  %lld %02d:%02d:%02d", static_cast<long long>(up / 86400),
                              static_cast<int>(up / 3600 % 24), static_cast<int>(up / 60 % 60), static_cast<int>(up % 60));
  sh.write(Format("%s  on node %s   %s%s\n", sh.system().Release().c_str(), sh.Node.c_str(), nowText(sh).c_str(),
                  uptime.c_str()));
  if (negated(line, "PROCESS")) {
    sh.status = status::kNormal;
    return;
  }
  auto list = sh.system().Processes();
  if (!list) {
    // The second message line carries the host's own error text.
    sh.report(kNoProcs, {"%SHOW-E-NOPROCS, the host's processes can't be read", "-SYSTEM-F-NOPRIV, " + list.error().Text()});
    return;
  }
  std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
  bool full = line.Has("FULL");
  std::string text = "  Pid    Process Name    State  Pri      I/O       CPU       Page flts  Pages\n";
  for (const hollin::ProcInfo& p : *list) {
    // A CUR state gets a priority of 0 appended as "CUR   0". Any other state is padded to the
    // same 7 columns.
    std::string state = p.state == "CUR" ? Format("%-3s %3d", "CUR", 0) : Format("%-7s", p.state.c_str());
    // Any program names itself as it likes (exec -a): control characters are shown, not sent.
    duzevavad::AppendFormat(text, "%08X %-15s %s%3d%9d%s%10lld%7lld   \n", p.pid,
                            hollin::PrintableText(p.name).substr(0, 15).c_str(),
                            state.c_str(), p.pri, 0, dclCpu(p.cpu).c_str(), static_cast<long long>(p.faults),
                            static_cast<long long>(p.memKB * 2));
    // /FULL adds a line with the process owner in upper case, in brackets.
    if (full) duzevavad::AppendFormat(text, "         [%s]\n", hollin::PrintableText(upper(p.user)).c_str());
  }
  sh.write(text);
  sh.status = status::kNormal;
}

// Memory in use appears only when memKB is above 0. Login time comes from sh.started, not from the
// host's own records.
void showProcess(Shell& sh, const cli::Line&) {
  hollin::ProcInfo self = sh.system().SelfProcess();
  std::string text = Format("\n%s   User: %-16s Process ID:   %08X\n", nowText(sh).c_str(),
                            hollin::PrintableText(sh.User.get()).c_str(),
                            sh.host().ProcessId());
  duzevavad::AppendFormat(text, "%-26sNode: %-16s Process name: %s\n\n", "", sh.Node.c_str(),
                          duzevavad::Quote(sh.User.get()).c_str());
  duzevavad::AppendFormat(text, "Terminal:           %s\n",
                          self.terminal.empty() ? "(none)" : hollin::PrintableText(self.terminal + ":").c_str());
  duzevavad::AppendFormat(text, "User Identifier:    %s\n", sh.owner().c_str());
  duzevavad::AppendFormat(text, "Default file spec:  %s\n", sh.mapper.SpecDir(sh.mapper.defaultDir).c_str());
  duzevavad::AppendFormat(text, "CPU time:           %s\n", std::string(trim(dclCpu(sh.system().SelfCpu()))).c_str());
  if (self.memKB > 0) duzevavad::AppendFormat(text, "Memory in use:      %s\n", sh.units(self.memKB * 2).c_str());
  duzevavad::AppendFormat(text, "Login time:         %s\n", std::string(trim(dclTime(sh.host().LocalTime(sh.started)))).c_str());
  duzevavad::AppendFormat(text, "Operating system:   %s\n", sh.system().Release().c_str());
  sh.write(text);
  sh.status = status::kNormal;
}

// In Use is total minus available, with available capped at total so the value cannot go below
// zero. Without memory figures, one line says they are not known.
void showMemory(Shell& sh, const cli::Line&) {
  std::string text = Format("              System Memory Resources on %s\n\n", nowText(sh).c_str());
  if (auto m = sh.system().Memory()) {
    constexpr double kGB = 1024.0 * 1024 * 1024;
    text += "Physical Memory Usage (bytes):     Total        Free      In Use\n";
    duzevavad::AppendFormat(text, "  Main Memory             (GB) %9.2f %11.2f %11.2f\n", static_cast<double>(m->total) / kGB,
                            static_cast<double>(m->available) / kGB,
                            static_cast<double>(m->total - std::min(m->available, m->total)) / kGB);
  } else {
    text += "Physical Memory Usage: not known on this system\n";
  }
  sh.write(text);
  sh.status = status::kNormal;
}

// Puts the separator only between items, so an empty list gives "" and one item has no separator.
std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

void showNetwork(Shell& sh, const cli::Line&) {
  sh.write(Format("\nProduct:  TCP/IP        Node:  %s  Address(es):  %s\n", sh.host().HostName().c_str(),
                  joined(sh.system().NetworkAddresses(), ", ").c_str()));
  sh.status = status::kNormal;
}

void showCpu(Shell& sh, const cli::Line&) {
  // An unset or empty PROCESSOR_IDENTIFIER falls back to "amd64".
  std::string processor = sh.host().Getenv("PROCESSOR_IDENTIFIER").value_or("");
  if (processor.empty()) processor = "amd64";
  std::vector<std::string> active;
  // The active set numbers processors from 0, so a count of 4 gives "0,1,2,3".
  for (int i = 0; i < sh.system().ProcessorCount(); ++i) active.push_back(std::to_string(i));
  sh.write(Format("\nSystem:\t%s, %s\n\nCPU ownership sets:\n   Active           \t%s\n", sh.Node.c_str(),
                  processor.c_str(), joined(active, ",").c_str()));
  sh.status = status::kNormal;
}

// Without a terminal size from the system, the width is sh.width and the page is 24. Ansi_Color is
// listed when the upper-cased TERM contains COLOR or starts with XTERM.
void showTerminal(Shell& sh, const cli::Line&) {
  auto size = sh.system().TerminalSize();
  int width = size ? size->columns : sh.width;
  int page = size ? size->rows : 24;
  std::string type = hollin::PrintableText(upper(sh.host().Getenv("TERM").value_or("")));
  if (type.empty()) type = "Unknown";
  std::string terminal = sh.system().SelfProcess().terminal;
  terminal = terminal.empty() ? "(none)" : hollin::PrintableText(terminal + ":");
  std::string text = Format("Terminal: %-12s Device_Type: %-13s Owner: %s\n\n", terminal.c_str(), type.c_str(),
                            hollin::PrintableText(sh.User.get()).c_str());
  duzevavad::AppendFormat(text, "   Width:  %-6d Page:   %d\n\n", width, page);
  text += "Terminal Characteristics:\n";
  std::vector<std::string_view> items = {"Interactive", "Echo", "Line Editing", "Insert editing"};
  if (type.find("COLOR") != std::string::npos || type.starts_with("XTERM")) items.push_back("Ansi_Color");
  // Four to a line behind two blanks, each item after a blank in 18 columns.
  for (size_t i = 0; i < items.size(); i += 4) {
    std::string row = "  ";
    for (size_t j = i; j < std::min(i + 4, items.size()); ++j) {
      duzevavad::AppendFormat(row, " %-18s", std::string(items[j]).c_str());
    }
    // Removes the blanks that padded the last item. With five items the second row holds only
    // "Ansi_Color".
    row.erase(row.find_last_not_of(' ') + 1);
    text += row + "\n";
  }
  sh.write(text);
  sh.status = status::kNormal;
}

// showsSystem searches this table, and its order is the order of that search. showUsers is defined
// in users.cpp.
const std::vector<Display>& displays() {
  static const std::vector<Display> table = {
      {"PROCESS", {"ALL", "QUOTAS", "ACCOUNTING", "PRIVILEGES", "MEMORY", "SUBPROCESSES", "CONTINUOUS", "ID"}, showProcess},
      {"USERS", {"FULL", "INTERACTIVE", "BATCH", "SUBPROCESS", "NETWORK", "NODE", "CLUSTER"}, showUsers},
      {"SYSTEM",
       {"FULL", "PROCESS", "BATCH", "INTERACTIVE", "NETWORK", "SUBPROCESS", "NODE", "CLUSTER", "TOTAL", "GRAND_TOTAL"},
       showSystem},
      {"TERMINAL", {"PERMANENT"}, showTerminal},
      {"MEMORY", {"PHYSICAL_PAGES", "FULL", "ALL"}, showMemory},
      {"NETWORK", {"FULL"}, showNetwork},
      {"CPU", {"FULL", "BRIEF"}, showCpu},
  };
  return table;
}

}  // namespace

// Time is truncated to hundredths (10,000,000 ns each), and negative times become 0. For example
// 3,723,450,000,000 ns gives 372345 hundredths and prints "   0 01:02:03.45".
std::string dclCpu(std::chrono::nanoseconds time) {
  long long hundredths = std::max<long long>(time.count() / 10000000, 0);
  long long seconds = hundredths / 100;
  return Format("%4lld %02d:%02d:%02d.%02d", seconds / 86400, static_cast<int>(seconds / 3600 % 24),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), static_cast<int>(hundredths % 100));
}

// Returns false only when the keyword has no display, so cmdShow can go on to its next case. In
// every other case the call is handled and returns true, even after an error report.
bool showsSystem(Shell& sh, std::string_view keyword, std::string_view rest) {
  auto d = std::find_if(displays().begin(), displays().end(), [&](const Display& x) { return x.keyword == keyword; });
  if (d == displays().end()) return false;
  std::vector<std::string_view> quals = d->quals;
  // OUTPUT, PAGE and HEADING are accepted by every display.
  quals.insert(quals.end(), {"OUTPUT", "PAGE", "HEADING"});
  auto line = cli::Parse(rest);
  // A parse failure, or a non-empty name from Resolve, is reported as an unrecognized qualifier,
  // quoting the whole rest in upper case.
  if (!line || !cli::Resolve(*line, quals).name.empty()) {
    sh.report(status::kIvqual, {"%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement",
                                tokenLine(upper(rest))});
    return true;
  }
  // /OUTPUT=file sends the display to the file.
  CommandOutput output(sh, "SHOW");
  // The display is written only after /OUTPUT opens, with .LIS as the default type. output stays
  // alive through the show call below.
  if (!output.open(*line, ".LIS")) return true;
  d->show(sh, *line);
  return true;
}

}  // namespace korvane::shell

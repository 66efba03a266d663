// SHOW USERS: the host's log-in sessions, counted per user or listed one by one.
#include <map>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {

using duzevavad::Format;

namespace {

// A user prefix that matches no session (NOPROCESS).
constexpr uint32_t kNoProcess = 229891;

}  // namespace

void showUsers(Shell& sh, const cli::Line& line) {
  std::vector<duzevavad::hollin::Session> sessions = sh.system().Sessions(sh.User.get());
  if (!line.params.empty()) {
    std::string prefix = cli::Upper(line.params[0]);
    std::erase_if(sessions, [&](const auto& s) { return !cli::Upper(s.user).starts_with(prefix); });
    if (sessions.empty()) {
      sh.report(kNoProcess, {"%SHOW-I-NOPROCESS, no processes found"});
      return;
    }
  }
  // The session records hold what logged-in programs wrote there: control characters
  // are shown, not sent.
  std::map<std::string, int> perUser;  // ordered by name, byte order
  for (const auto& s : sessions) ++perUser[duzevavad::hollin::PrintableText(cli::Upper(s.user))];

  // The system's name is the first word of its release text ("Windows", "Linux").
  std::string release = sh.system().Release();
  std::string system = release.substr(0, release.find(' '));
  std::string text = Format("      %s User Processes at %s\n", system.c_str(),
                            std::string(trim(dclTime(sh.host().LocalTime(sh.host().Now())))).c_str());
  duzevavad::AppendFormat(text, "    Total number of users = %d,  number of processes = %d\n\n",
                          static_cast<int>(perUser.size()), static_cast<int>(sessions.size()));
  int nodeWidth = std::max(static_cast<int>(sh.Node.size()) + 2, 8);
  if (!line.Has("FULL")) {
    text += " Username  Node     Interactive  Subprocess   Batch\n";
    for (const auto& [user, count] : perUser) {
      duzevavad::AppendFormat(text, " %-9s%-*s%11d\n", user.c_str(), nodeWidth, sh.Node.c_str(), count);
    }
  } else {
    text += " Username  Node   Process Name    PID     Terminal\n";
    for (const auto& s : sessions) {
      std::string user = duzevavad::hollin::PrintableText(cli::Upper(s.user));
      std::string pid = s.pid > 0 ? Format("%08X", s.pid) : "";
      std::string terminal = s.terminal + ":";
      if (!s.from.empty()) terminal += " (" + s.from + ")";
      terminal = duzevavad::hollin::PrintableText(terminal);
      duzevavad::AppendFormat(text, " %-9s%-*s%-14s%8s  %-9s\n", user.c_str(), nodeWidth, sh.Node.c_str(), user.c_str(),
                              pid.c_str(), terminal.c_str());
    }
  }
  sh.write(text);
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

// SHOW and its keyword table; LOGOUT and EOJ.
#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {

using duzevavad::Format;

namespace {

// The current host time in local form, as dclTime renders it.
std::string nowText(Shell& sh) { return dclTime(sh.host().LocalTime(sh.host().Now())); }

}  // namespace

const std::vector<std::string_view>& showKeywords() {
  static const std::vector<std::string_view> keywords = {
      "DEFAULT", "SYMBOL",  "LOGICAL", "TIME",    "STATUS", "PROCESS", "TRANSLATION", "SYSTEM",
      "USERS",   "VERSION", "DEVICES", "TERMINAL", "QUOTA", "MEMORY",  "NETWORK",     "CPU"};
  return keywords;
}

// The first word of the rest is matched against showKeywords as cli::Match allows, so an
// abbreviation works. TIME keeps the first 20 characters of the time text, and STATUS keeps 17.
// Keywords with an entry in the sysshow display table go through showsSystem.
void cmdShow(Shell& sh, const cli::Line*, std::string_view rest) {
  SplitWord sw = splitWord(rest);
  cli::MatchResult m = cli::Match(sw.word, showKeywords());
  if (!m.found) {
    sh.report(status::kIvkeyw,
              {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(cli::Upper(sw.word))});
    return;
  }
  if (m.name == "TIME") {
    sh.write("  " + nowText(sh).substr(0, 20) + "\n");
    sh.status = status::kNormal;
    return;
  }
  if (m.name == "SYMBOL") return showSymbol(sh, sw.rest);
  if (m.name == "DEFAULT") return showDefault(sh);
  if (m.name == "LOGICAL" || m.name == "TRANSLATION") return showLogical(sh, sw.rest);
  if (m.name == "STATUS") {
    // The elapsed CPU field is fixed text. The Pid is the host process id in 8 hex digits.
    sh.write(Format("Status on %s   Elapsed CPU :   0 00:00:00.00\nPid         : %08X   Proc. name  : %s\n",
                    nowText(sh).substr(0, 17).c_str(), sh.host().ProcessId(), sh.User.c_str()));
    sh.status = status::kNormal;
    return;
  }
  if (m.name == "VERSION") {
    sh.write(Format("korvane on %s, node %s\n", sh.system().Release().c_str(), sh.Node.c_str()));
    sh.status = status::kNormal;
    return;
  }
  if (m.name == "DEVICES") return showDevices(sh, sw.rest);
  if (m.name == "QUOTA") return showQuota(sh, sw.rest);
  if (showsSystem(sh, m.name, sw.rest)) return;
  notAvailable(sh, "SHOW " + m.name);
}

// Sets done, and cuts frames back to the outermost one so that no procedure level stays active
// after logout.
void cmdLogout(Shell& sh, const cli::Line*, std::string_view) {
  sh.write(Format("  %-12s logged out at %s\n", sh.User.c_str(), nowText(sh).c_str()));
  sh.done = true;
  sh.frames.resize(1);
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

// AUTHORIZE: a read-only view of the host's accounts in the layout of a user
// authorization file. Every command that would change an account is refused.
#include "korvane/shell/system/authorize.h"

#include <algorithm>
#include <charconv>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/spec/spec.h"

namespace korvane::shell {

using duzevavad::Format;
using duzevavad::hollin::Account;

namespace {

// A change was asked for and refused: an error whose message has been shown.
constexpr uint32_t kRefused = 0x10000002;

// The verbs UAF> accepts. cli::Match picks among them by the abbreviation rule, so any verb other
// than SHOW, EXIT, QUIT and HELP that matches here ends at the refusal at the end of command.
const std::vector<std::string_view> kCommands = {"SHOW",   "EXIT",    "QUIT",  "HELP",   "ADD",
                                                 "COPY",   "MODIFY",  "REMOVE", "RENAME", "GRANT",
                                                 "REVOKE", "CREATE",  "DEFAULT", "LIST"};

// Lowers only the ASCII letters A to Z; every other byte passes unchanged. It is used for the verb
// in the refusal message and for testing the login program's name.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Group and member in octal, each cut to its low 16 bits. uic has no padding, so group 8 and
// member 1 give "[10,1]"; briefUic pads to three digits, giving "[010,001]".
std::string uic(const Account& a) { return Format("[%o,%o]", a.group & 0xFFFF, a.member & 0xFFFF); }
std::string briefUic(const Account& a) { return Format("[%03o,%03o]", a.group & 0xFFFF, a.member & 0xFFFF); }

// One number of a UIC pattern: "*" any, else octal; none when it does not parse.
struct UicPart {
  bool any = false;
  bool valid = false;
  uint32_t value = 0;
};
// "*" matches any value, and " 17 " gives 15. An empty text, a non-octal digit such as "8",
// trailing text such as "1x" or an overflow gives the default, invalid part. uicMatches never
// accepts an invalid part, so one bad half of a UIC selects nothing.
UicPart uicPart(std::string_view text) {
  text = trim(text);
  if (text == "*") return {true, true, 0};
  uint32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, 8);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return {};
  return {false, true, n};
}
// The account's value is cut to 16 bits, the same cut uic prints, so [10,*] matches group 8. The
// pattern value is not cut, so a pattern above 177777 octal matches nothing.
bool uicMatches(const UicPart& p, uint32_t value) { return p.valid && (p.any || p.value == (value & 0xFFFF)); }

class Authorize {
 public:
  // Holds its own list of the host's accounts, taken once at construction; every SHOW in the
  // session reads that list.
  Authorize(Shell& sh) : sh_(sh), accounts_(sh.system().Accounts()) {}

  // Runs one UAF command; false when it leaves AUTHORIZE.
  bool command(std::string_view text) {
    SplitWord sw = splitWord(trim(text));
    // A blank line does nothing and keeps the session going.
    if (sw.word.empty()) return true;
    std::string word = cli::Upper(sw.word);
    cli::MatchResult m = cli::Match(word, kCommands);
    if (!m.found) {
      write("%DCL-W-IVVERB, unrecognized command verb - check validity and spelling\n" + tokenLine(word) + "\n");
      return true;
    }
    // The only path that returns false; authorize's loop stops on it.
    if (m.name == "EXIT" || m.name == "QUIT") return false;
    if (m.name == "HELP") {
      write("  SHOW [user-spec] [/BRIEF|/FULL]  shows accounts: a user name (* and % allowed) or a UIC [g,m]\n"
            "  EXIT, QUIT or Ctrl-Z             leaves AUTHORIZE\n"
            "  korvane's AUTHORIZE shows the host's accounts; it cannot change them.\n");
      return true;
    }
    if (m.name == "SHOW") {
      show(sw.rest);
      return true;
    }
    // Any other matched verb is refused, and the lowered verb names the action: MODIFY gives
    // "cannot modify accounts". refused_ is never cleared, so later commands in the same session
    // do not undo the final status.
    write(Format("%%UAF-E-NOCHANGE, korvane's AUTHORIZE cannot %s accounts - use the host's own tools (useradd, "
                 "sysadminctl, net user)\n",
                 lower(m.name).c_str()));
    refused_ = true;
    return true;
  }

  bool refused() const { return refused_; }

 private:
  void write(std::string_view text) { sh_.write(text); }

  void show(std::string_view rest) {
    auto line = cli::Parse(rest);
    if (!line) {
      // An unterminated quote has its own message; any other parse failure is reported as a bad
      // qualifier, echoing the whole upper-cased rest.
      if (line.error().Is(cli::ErrUnterminated)) {
        write("%DCL-W-UNDQUOTE, unterminated quoted string - check quotation marks\n");
      } else {
        write("%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n" +
              tokenLine(cli::Upper(rest)) + "\n");
      }
      return;
    }
    // Resolve gives the first qualifier that is not in this list. Of the accepted ones, only BRIEF
    // and FULL change what is listed.
    cli::Unresolved bad = cli::Resolve(*line, {"BRIEF", "FULL", "PAGE", "EXACT", "HIGHLIGHT", "SEARCH"});
    if (!bad.name.empty()) {
      write("%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n" + tokenLine(bad.name) +
            "\n");
      return;
    }
    bool brief = line->Has("BRIEF");
    // FULL decides whenever it is given, in any order: /FULL lists in full even with /BRIEF, and
    // /NOFULL lists briefly even without /BRIEF. With neither, the listing is full.
    if (const cli::Qual* full = line->Find("FULL")) brief = full->neg;
    // Only the first parameter counts. No parameter gives an empty spec, which selects every
    // account.
    std::vector<const Account*> chosen = select(line->params.empty() ? "" : line->params[0]);
    if (chosen.empty()) {
      write("%UAF-W-BADSPC, no user matches specification\n");
      return;
    }
    if (brief) return listBrief(chosen);
    for (const Account* a : chosen) listFull(*a);
  }

  // A spec in brackets selects by UIC and sorts by group, then member, then upper-cased name. Any
  // other spec is a wildcard on upper-cased names and sorts by name. stable_sort keeps the host's
  // order for names that differ only in case.
  std::vector<const Account*> select(std::string_view spec) {
    spec = trim(spec);
    std::vector<const Account*> chosen;
    auto byName = [](const Account* a, const Account* b) { return cli::Upper(a->name) < cli::Upper(b->name); };
    if (spec.size() >= 2 && spec.front() == '[' && spec.back() == ']') {
      std::string_view inner = spec.substr(1, spec.size() - 2);
      size_t comma = inner.find(',');
      // "[10]" has no comma and selects nothing, which SHOW reports as BADSPC.
      if (comma == std::string_view::npos) return chosen;
      UicPart group = uicPart(inner.substr(0, comma));
      UicPart member = uicPart(inner.substr(comma + 1));
      for (const Account& a : accounts_) {
        if (uicMatches(group, a.group) && uicMatches(member, a.member)) chosen.push_back(&a);
      }
      std::stable_sort(chosen.begin(), chosen.end(), [&](const Account* a, const Account* b) {
        if ((a->group & 0xFFFF) != (b->group & 0xFFFF)) return (a->group & 0xFFFF) < (b->group & 0xFFFF);
        if ((a->member & 0xFFFF) != (b->member & 0xFFFF)) return (a->member & 0xFFFF) < (b->member & 0xFFFF);
        return byName(a, b);
      });
      return chosen;
    }
    std::string pattern = cli::Upper(spec);
    for (const Account& a : accounts_) {
      // A blank spec leaves the pattern empty, which matches every account.
      if (pattern.empty() || spec::Wild(pattern, cli::Upper(a.name))) chosen.push_back(&a);
    }
    std::stable_sort(chosen.begin(), chosen.end(), byName);
    return chosen;
  }

  // The home directory in the mapper's DCL form, with control characters made printable.
  std::string directory(const Account& a) { return shown(sh_.mapper.SpecDir(a.home)); }

  // The account database holds what anyone with the right to edit it wrote (names,
  // owners, directories): control characters are shown, not sent to the terminal.
  static std::string shown(std::string_view text) { return duzevavad::hollin::PrintableText(text); }

  void listBrief(const std::vector<const Account*>& chosen) {
    struct Row {
      std::string owner, name, uic, account, privs, directory;
    };
    std::vector<Row> rows;
    // Widths start at the header lengths (Owner 5, Username 8, UIC 3, Account 8, Privs 6) and grow
    // to the widest value. A brief UIC is at least nine characters, so that column always grows.
    int wOwner = 5, wName = 8, wUic = 3, wAccount = 8, wPrivs = 6;
    for (const Account* a : chosen) {
      // An admin account shows All and any other shows Normal. A disabled account shows "disuser"
      // in place of its directory.
      Row r{shown(a->owner),
            shown(cli::Upper(a->name)),
            briefUic(*a),
            shown(cli::Upper(a->account)),
            a->admin ? "All" : "Normal",
            a->disabled ? "disuser" : directory(*a)};
      wOwner = std::max(wOwner, static_cast<int>(r.owner.size()));
      wName = std::max(wName, static_cast<int>(r.name.size()));
      wUic = std::max(wUic, static_cast<int>(r.uic.size()));
      wAccount = std::max(wAccount, static_cast<int>(r.account.size()));
      wPrivs = std::max(wPrivs, static_cast<int>(r.privs.size()));
      rows.push_back(std::move(r));
    }
    std::string text = Format("%-*s %-*s %-*s %-*s %-*sPri Default Directory\n", wOwner, "Owner", wName, "Username",
                              wUic, "UIC", wAccount, "Account", wPrivs, "Privs");
    for (const Row& r : rows) {
      // Privs has no blank after it. The priority is always 4, printed right-aligned in three
      // characters, so at least two blanks follow Privs.
      duzevavad::AppendFormat(text, "%-*s %-*s %-*s %-*s %-*s%3d %s\n", wOwner, r.owner.c_str(), wName, r.name.c_str(),
                              wUic, r.uic.c_str(), wAccount, r.account.c_str(), wPrivs, r.privs.c_str(), 4,
                              r.directory.c_str());
    }
    write(text);
  }

  void listFull(const Account& a) {
    std::string name = shown(cli::Upper(a.name));
    std::string account = shown(cli::Upper(a.account));
    std::string text = "\n";
    // "Username: NAME" is padded to 38 characters, so Owner and the later right-hand fields line
    // up in one column.
    duzevavad::AppendFormat(text, "%-38sOwner:  %s\n", ("Username: " + name).c_str(), shown(a.owner).c_str());
    std::string uicText = uic(a);
    // When the account field is set, the UIC is followed by the account and name, as in "[10,1]
    // ([OPS,USER1])".
    if (!a.account.empty()) uicText += " ([" + account + "," + name + "])";
    duzevavad::AppendFormat(text, "%-38sUIC:    %s\n", ("Account:  " + account).c_str(), uicText.c_str());
    // With no separator, find_last_of gives npos and npos + 1 is 0, so the whole shell string is
    // kept. "/bin/bash" gives "bash".
    std::string program = a.shell.substr(a.shell.find_last_of("/\\") + 1);
    // An empty shell, or one whose program name contains korvane, is shown as DCL. Any other is
    // shown upper-cased with the part after its last dot dropped, so "cmd.exe" gives "CMD".
    if (a.shell.empty() || lower(program).find("korvane") != std::string::npos) {
      duzevavad::AppendFormat(text, "%-38sTables: %s\n", "CLI:      DCL", "DCLTABLES");
    } else {
      duzevavad::AppendFormat(text, "CLI:      %s\n", shown(cli::Upper(program.substr(0, program.rfind('.')))).c_str());
    }
    duzevavad::AppendFormat(text, "Default:  %s\n", directory(a).c_str());
    text += "LGICMD:\n";
    duzevavad::AppendFormat(text, "Login Flags:%s\n", a.disabled ? "  Disuser" : "");
    text += "Authorized Privileges:\n";
    // Admin accounts show ALL; every other account shows the same two privileges.
    text += a.admin ? "  ALL\n" : "  TMPMBX NETMBX\n";
    write(text);
  }

  Shell& sh_;
  std::vector<Account> accounts_;
  bool refused_ = false;
};

}  // namespace

void authorize(Shell& sh, std::string_view rest) {
  Authorize uaf(sh);
  if (!trim(rest).empty()) {
    uaf.command(rest);
  } else {
    // Reads commands until readData gives no line at the end of input, or until command returns
    // false for EXIT or QUIT.
    while (true) {
      auto line = sh.readData("UAF> ");
      if (!line || !uaf.command(*line)) break;
    }
  }
  // The status depends only on whether a change was refused. BADSPC, IVQUAL and IVVERB messages
  // still leave the normal status.
  sh.status = uaf.refused() ? kRefused : status::kNormal;
}

}  // namespace korvane::shell

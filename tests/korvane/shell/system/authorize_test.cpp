// AUTHORIZE over a fixed account list: selection, sorting, the brief and full listings,
// and the refusal of every change.
#include "korvane/shell/system/authorize.h"

#include <gtest/gtest.h>

#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

using duzevavad::hollin::Account;

// Gives every test a shell over a fake platform whose system account list is set in the
// constructor; a second Shell built later on the same out and err writers writes into the same
// text.
struct Fixture {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  // An empty script, so AUTHORIZE run with no command line meets the end of its input at once.
  testing::ScriptReader in{{}};
  Shell sh{out, err, in, world.platform()};

  Fixture() {
    // Four accounts that cover the listings: an admin, one with owner and account, one with empty
    // owner and account whose member is the octal literal 01751 (1001 decimal), and a disabled
    // one. Group 100 and member 1000 appear in the UIC as 144 and 1750, the same numbers in octal.
    world.system.accounts = {
        Account{.name = "root", .owner = "root", .account = "root", .group = 0, .member = 0, .home = "/root",
                .shell = "/bin/bash", .disabled = false, .admin = true},
        Account{.name = "anna", .owner = "Anna Smith", .account = "users", .group = 100, .member = 1000,
                .home = "/home/anna", .shell = "/usr/bin/zsh.sh", .disabled = false, .admin = false},
        Account{.name = "Andrew", .owner = "", .account = "", .group = 100, .member = 01751, .home = "/home/andrew",
                .shell = "/opt/bin/Korvane", .disabled = false, .admin = false},
        Account{.name = "daemon", .owner = "daemon", .account = "daemon", .group = 1, .member = 1, .home = "/usr/sbin",
                .shell = "/usr/sbin/nologin", .disabled = true, .admin = false},
    };
  }

  // Runs one AUTHORIZE command line and returns only what that call wrote. The flush before
  // reading makes buffered output reach the writer, so several calls in one test compare
  // independently.
  std::string run(std::string_view rest) {
    // Without this the previous call's listing would be part of the result.
    out.Clear();
    authorize(sh, rest);
    (void)sh.Out->Flush();
    return out.Text();
  }
};

// The pattern * selects every account, sorted by the upper-cased user name (ANDREW, ANNA, DAEMON,
// ROOT). The owner column is as wide as the longest owner, a disabled account shows disuser where
// the directory goes, an admin shows All, and /home/anna becomes ROOT:[home.anna].
TEST(Authorize, BriefListingSortsByName) {
  Fixture f;
  EXPECT_EQ(f.run("SHOW/BRIEF *"),
            "Owner      Username UIC        Account  Privs Pri Default Directory\n"
            "           ANDREW   [144,1751]          Normal  4 ROOT:[home.andrew]\n"
            "Anna Smith ANNA     [144,1750] USERS    Normal  4 ROOT:[home.anna]\n"
            "daemon     DAEMON   [001,001]  DAEMON   Normal  4 disuser\n"
            "root       ROOT     [000,000]  ROOT     All     4 ROOT:[root]\n");
  // A listing leaves the status normal.
  EXPECT_EQ(f.sh.status, status::kNormal);
  // The same accounts whatever the case of the pattern; % is one character.
  EXPECT_EQ(f.run("show/brief a*"), f.run("SHOW/BRIEF A*"));
  // %NNA matches exactly one character before NNA, so only ANNA; the owner column keeps the width
  // of "Anna Smith".
  EXPECT_EQ(f.run("SHOW/BRIEF %NNA"),
            "Owner      Username UIC        Account  Privs Pri Default Directory\n"
            "Anna Smith ANNA     [144,1750] USERS    Normal  4 ROOT:[home.anna]\n");
}

// What the account database holds is shown with its control characters visible, never
// sent to the terminal as escape sequences.
TEST(Authorize, ForeignTextShownNotSent) {
  Fixture f;
  // Every field carries a control character, shown as ^ and two upper-case hex digits (ESC as ^1B,
  // BEL as ^07), with the user name still upper-cased around it: ev\x1bil gives EV^1BIL.
  f.world.system.accounts = {Account{.name = "ev\x1bil", .owner = "\x1b]0;owned\x07", .account = "x\x07",
                                     .group = 1, .member = 2, .home = "/home/e", .shell = "/bin/s\x1bh",
                                     .disabled = false, .admin = false}};
  std::string brief = f.run("SHOW/BRIEF *");
  EXPECT_NE(brief.find("^1B]0;owned^07 EV^1BIL  [001,002] X^07"), std::string::npos) << brief;
  std::string full = f.run("SHOW *");
  EXPECT_NE(full.find("Username: EV^1BIL"), std::string::npos) << full;
  EXPECT_NE(full.find("Owner:  ^1B]0;owned^07\n"), std::string::npos) << full;
  EXPECT_NE(full.find("CLI:      S^1BH\n"), std::string::npos) << full;
  // Neither listing may hold a raw ESC or BEL byte anywhere.
  for (const std::string& shown : {brief, full}) {
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(shown.find('\x07'), std::string::npos);
  }
}

// A UIC pattern sorts by UIC, not by name, so ROOT [000,000] comes first and ANNA [144,1750] comes
// before ANDREW [144,1751]. In the brief listing each number is padded to three digits.
TEST(Authorize, UicSelectionSortsByUic) {
  Fixture f;
  std::string text = f.run("SHOW/BRIEF [*,*]");
  EXPECT_EQ(text,
            "Owner      Username UIC        Account  Privs Pri Default Directory\n"
            "root       ROOT     [000,000]  ROOT     All     4 ROOT:[root]\n"
            "daemon     DAEMON   [001,001]  DAEMON   Normal  4 disuser\n"
            "Anna Smith ANNA     [144,1750] USERS    Normal  4 ROOT:[home.anna]\n"
            "           ANDREW   [144,1751]          Normal  4 ROOT:[home.andrew]\n");
  // With only ANDREW, whose owner is empty, the owner column shrinks to the header's five
  // characters.
  EXPECT_EQ(f.run("SHOW/BRIEF [144,1751]"),
            "Owner Username UIC        Account  Privs Pri Default Directory\n"
            "      ANDREW   [144,1751]          Normal  4 ROOT:[home.andrew]\n");
  // A blank ends the parameter, so "[144," is all the specification there is.
  const std::string_view none[] = {"[11]", "[144, 1751]", "[8,*]", "[x,1]", "[144,]", "NOBODY"};
  // None of these specifications matches an account. The warning is expected in out, since run
  // returns only out's text.
  for (std::string_view spec : none) {
    SCOPED_TRACE(spec);
    EXPECT_EQ(f.run("SHOW " + std::string(spec)), "%UAF-W-BADSPC, no user matches specification\n");
  }
}

// The full listing prints the UIC unpadded, followed by the account and user name in brackets. CLI
// is the shell's file name upper-cased without its directory. An admin is authorized ALL and the
// others TMPMBX NETMBX.
TEST(Authorize, FullListing) {
  Fixture f;
  EXPECT_EQ(f.run("SHOW ROOT"),
            "\n"
            "Username: ROOT                        Owner:  root\n"
            "Account:  ROOT                        UIC:    [0,0] ([ROOT,ROOT])\n"
            "CLI:      BASH\n"
            "Default:  ROOT:[root]\n"
            "LGICMD:\n"
            "Login Flags:\n"
            "Authorized Privileges:\n"
            "  ALL\n");
  // /FULL gives the same listing as no qualifier. A disabled account lists Disuser among its login
  // flags, and its home /usr/sbin becomes ROOT:[usr.sbin].
  EXPECT_EQ(f.run("SHOW/FULL DAEMON"),
            "\n"
            "Username: DAEMON                      Owner:  daemon\n"
            "Account:  DAEMON                      UIC:    [1,1] ([DAEMON,DAEMON])\n"
            "CLI:      NOLOGIN\n"
            "Default:  ROOT:[usr.sbin]\n"
            "LGICMD:\n"
            "Login Flags:  Disuser\n"
            "Authorized Privileges:\n"
            "  TMPMBX NETMBX\n");
  // The interpreter itself as the log-in program is DCL; the extension of a program is cut.
  EXPECT_EQ(f.run("SHOW AN*"),
            "\n"
            "Username: ANDREW                      Owner:  \n"
            "Account:                              UIC:    [144,1751]\n"
            "CLI:      DCL                         Tables: DCLTABLES\n"
            "Default:  ROOT:[home.andrew]\n"
            "LGICMD:\n"
            "Login Flags:\n"
            "Authorized Privileges:\n"
            "  TMPMBX NETMBX\n"
            "\n"
            "Username: ANNA                        Owner:  Anna Smith\n"
            "Account:  USERS                       UIC:    [144,1750] ([USERS,ANNA])\n"
            "CLI:      ZSH\n"
            "Default:  ROOT:[home.anna]\n"
            "LGICMD:\n"
            "Login Flags:\n"
            "Authorized Privileges:\n"
            "  TMPMBX NETMBX\n");
}

// Of /BRIEF and /FULL the last one given wins; /NOFULL means brief and /NOBRIEF means full. PAGE,
// EXACT, HIGHLIGHT and SEARCH are accepted without changing the listing.
TEST(Authorize, BriefOrFullChoice) {
  Fixture f;
  std::string brief = f.run("SHOW/BRIEF ROOT");
  std::string full = f.run("SHOW ROOT");
  ASSERT_NE(brief, full);
  EXPECT_EQ(f.run("SHOW/BRIEF/FULL ROOT"), full);
  EXPECT_EQ(f.run("SHOW/FULL/NOFULL ROOT"), brief);
  EXPECT_EQ(f.run("SHOW/NOBRIEF ROOT"), full);
  EXPECT_EQ(f.run("SHOW/PAGE/EXACT/HIGHLIGHT/SEARCH ROOT"), full);
  // An unknown qualifier is a warning that echoes the qualifier between backslashes.
  EXPECT_EQ(f.run("SHOW/WIDE ROOT"),
            "%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement\n \\WIDE\\\n");
  EXPECT_EQ(f.run("SHOW \"ROOT"), "%DCL-W-UNDQUOTE, unterminated quoted string - check quotation marks\n");
  // After those two warnings the status is still normal.
  EXPECT_EQ(f.sh.status, status::kNormal);
}

// Each changing verb, given in full or abbreviated (REN, mod), is refused with the verb
// lower-cased inside the message and the same error status every time; the /PRIV qualifier makes
// no difference to the answer.
TEST(Authorize, RefusesChanges) {
  Fixture f;
  const std::string_view changes[] = {"ADD", "COPY", "MODIFY", "REMOVE", "RENAME", "GRANT", "REVOKE",
                                      "CREATE", "DEFAULT", "LIST", "REN", "mod"};
  for (std::string_view c : changes) {
    SCOPED_TRACE(c);
    std::string verb = f.run(std::string(c) + " ROOT/PRIV=ALL");
    EXPECT_TRUE(verb.starts_with("%UAF-E-NOCHANGE, korvane's AUTHORIZE cannot ")) << verb;
    EXPECT_TRUE(verb.ends_with(" accounts - use the host's own tools (useradd, sysadminctl, net user)\n")) << verb;
    EXPECT_EQ(f.sh.status, 0x10000002u);
  }
  EXPECT_EQ(f.run("MODIFY X"),
            "%UAF-E-NOCHANGE, korvane's AUTHORIZE cannot modify accounts - use the host's own tools (useradd, "
            "sysadminctl, net user)\n");
  EXPECT_EQ(f.run("REN X"),
            "%UAF-E-NOCHANGE, korvane's AUTHORIZE cannot rename accounts - use the host's own tools (useradd, "
            "sysadminctl, net user)\n");
  // RE is ambiguous: no command at all.
  EXPECT_EQ(f.run("RE X"), "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling\n \\RE\\\n");
  // An ambiguous verb is a warning that leaves the status normal, unlike the refusal above.
  EXPECT_EQ(f.sh.status, status::kNormal);
  EXPECT_EQ(f.run("FROB"), "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling\n \\FROB\\\n");
}

// With no command line, AUTHORIZE prompts and reads lines until EXIT. HELP prints three lines, the
// empty line prints nothing, and MODIFY is refused. SHOW ROOT, which comes after EXIT, never runs.
TEST(Authorize, ReadsCommandsUntilExit) {
  Fixture f;
  testing::ScriptReader lines({"HELP", "", "MODIFY ROOT", "EXIT", "SHOW ROOT"});
  // A separate Shell with its own script, writing through the fixture's writers.
  Shell sh(f.out, f.err, lines, f.world.platform());
  authorize(sh, "");
  (void)sh.Out->Flush();
  EXPECT_EQ(f.out.Text(),
            "  SHOW [user-spec] [/BRIEF|/FULL]  shows accounts: a user name (* and % allowed) or a UIC [g,m]\n"
            "  EXIT, QUIT or Ctrl-Z             leaves AUTHORIZE\n"
            "  korvane's AUTHORIZE shows the host's accounts; it cannot change them.\n"
            "%UAF-E-NOCHANGE, korvane's AUTHORIZE cannot modify accounts - use the host's own tools (useradd, "
            "sysadminctl, net user)\n");
  // The refusal's status survives the EXIT that follows it.
  EXPECT_EQ(sh.status, 0x10000002u);
  // Four prompts, one for each line read up to and including EXIT, the empty line among them.
  EXPECT_EQ(lines.prompts, std::vector<std::string>(4, "UAF> "));
  // The end of the input leaves too.
  testing::ScriptReader two({"SHOW/BRIEF DAEMON"});
  // A second session holds one command and then runs out of input, which ends it just as EXIT
  // would.
  Shell sh2(f.out, f.err, two, f.world.platform());
  // Clears the first session's text so only the second session's output is compared.
  f.out.Clear();
  authorize(sh2, "");
  (void)sh2.Out->Flush();
  EXPECT_EQ(f.out.Text(),
            "Owner  Username UIC       Account  Privs Pri Default Directory\n"
            "daemon DAEMON   [001,001] DAEMON   Normal  4 disuser\n");
  // A listing leaves the status normal, so the refusal's status from the first session does not
  // appear here.
  EXPECT_EQ(sh2.status, status::kNormal);
}

}  // namespace
}  // namespace korvane::shell

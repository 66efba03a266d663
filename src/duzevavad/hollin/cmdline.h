// Windows command lines. A Windows program receives one command-line text and splits
// it into arguments itself; these functions write a vector so that the splitting gives
// it back exactly. Pure text (UTF-8 in, UTF-8 out), so every platform tests it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"

namespace duzevavad::hollin {

// An argument a command line cannot carry (a NUL, or a line break for cmd.exe).
inline constexpr ErrorKind ErrBadArgument{"argument cannot be passed to the program"};

// The command line for a program that splits it by the C runtime's rules (the MS C
// runtime and CommandLineToArgvW agree on every line written here):
// - args[0] is written between double quotes with any double quote left out: both
//   parsers take the program name up to the next quote, without backslash escapes,
//   and no file name holds a quote;
// - every other argument is written as it is when it is not empty and has no blank,
//   tab, line feed, vertical tab or double quote; otherwise between double quotes,
//   where each double quote is preceded by a backslash, the backslashes just before a
//   double quote (a quoted one or the closing one) are doubled, and other backslashes
//   stay single. Carets and the characters cmd.exe treats specially (& | < > % !) are
//   plain characters to these parsers and are written as they are.
// Arguments are separated by one blank.
Result<std::string> WindowsCommandLine(const std::vector<std::string>& args);

// The command line for cmd.exe itself (args[0] the shell, then its switches). cmd.exe
// does not split arguments: it reads the text after /c or /k as a command, and when
// that text starts with a double quote it removes the first and the last one. So the
// arguments up to /c or /k are written as for WindowsCommandLine and everything after
// is joined with blanks, unchanged, inside one pair of double quotes: the command text
// reaches cmd.exe exactly as given.
Result<std::string> WindowsShellCommandLine(const std::vector<std::string>& args);

// The command line that runs a batch file (script, a host path) through cmd.exe with
// the arguments args[1..], each reaching the script as one parameter (%1, %2, ...) and
// never as a command: "cmd.exe /e:ON /v:OFF /d /c" and, in one pair of quotes that
// cmd.exe removes, the quoted script and the arguments. An argument is quoted unless
// it is non-empty and made only of letters, digits, non-ASCII characters and
// #$*+-./:?@\_ (and does not end in a backslash); inside quotes a double quote is
// doubled (with the backslashes before it doubled), the backslashes before the closing
// quote are doubled, and every "%" is followed by "%cd:~,%"'s empty substring trick
// ("%%cd:~,%") so that no variable is expanded. Delayed expansion is off, so "!" is
// plain. ErrBadArgument for a line break or NUL, which would end the command.
Result<std::string> WindowsBatchCommandLine(std::string_view script, const std::vector<std::string>& args);

}  // namespace duzevavad::hollin

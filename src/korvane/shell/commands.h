// Handlers of the verb table, grouped by the file that holds them (paths below
// korvane/shell/).
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/cli/cli.h"
#include "korvane/shell/shell.h"

namespace korvane::shell {

// Reports that a command (or a keyword of one) is not built yet, with an error status.
void notAvailable(Shell& sh, std::string_view what);
// Resolves line's qualifiers against quals (cli::Resolve); a qualifier not in the list is
// reported as IVQUAL (ABKEYW when ambiguous) and gives false.
bool resolveQualifiers(Shell& sh, cli::Line& line, const std::vector<std::string_view>& quals);

// logicals.cpp
// True when a command uses up the user-mode names: any but an assignment, @, DEFINE,
// ASSIGN, DEASSIGN and the verbs that only steer a procedure (IF, whose command counts,
// GOTO, GOSUB, RETURN, CALL, ON, EXIT, STOP).
bool usesUserNames(std::string_view text);
void cmdDefine(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdAssign(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdDeassign(Shell& sh, const cli::Line* line, std::string_view rest);
void showLogical(Shell& sh, std::string_view rest);
void setDefault(Shell& sh, std::string_view text);
void showDefault(Shell& sh);

// symbols.cpp
// A substring (NAME[offset,size] := text) or bit-field (NAME[position,size] = value)
// assignment.
void assignRange(Shell& sh, const Assignment& a);
void cmdDelete(Shell& sh, const cli::Line* line, std::string_view rest);
void showSymbol(Shell& sh, std::string_view rest);

// procedure.cpp
void cmdIf(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdPipe(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdGoto(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdGosub(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdReturn(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdExit(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdStop(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdOn(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdCall(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdSubroutine(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdEndSubroutine(Shell& sh, const cli::Line* line, std::string_view rest);
// @ with the text after it.
void atFile(Shell& sh, std::string_view text);

// system/help.cpp
void cmdHelp(Shell& sh, const cli::Line* line, std::string_view rest);
// Lays names out in count columns of 80 / count characters, lines below 80 characters.
std::vector<std::string> columns(const std::vector<std::string>& names, int count);

// system/recall_inquire_wait.cpp
void cmdRecall(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdInquire(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdWait(Shell& sh, const cli::Line* line, std::string_view rest);

// system/set.cpp
void cmdSet(Shell& sh, const cli::Line* line, std::string_view rest);
// The keywords SET matches by abbreviation (ON, NOON and NOVERIFY are taken whole first).
const std::vector<std::string_view>& setKeywords();

// host/run_spawn_mcr.cpp
void cmdRun(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdSpawn(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdMcr(Shell& sh, const cli::Line* line, std::string_view rest);
// The text trimmed, with its leading /QUALIFIERS removed: each "/" with the word after it
// (up to a blank, tab or "/") and the blanks after that (SPAWN, WRITE).
std::string_view skipQualifiers(std::string_view text);
// The arguments of a host program in text: cut at blanks and tabs outside double quotes;
// a double quote switches quoting and is not copied, except that two of them inside
// quotes stand for one; "" makes an empty argument. With fold, A-Z outside quotes become
// a-z.
std::vector<std::string> hostArgs(std::string_view text, bool fold);
// A program found by name: with osHost the host's own search along PATH (never a
// program found only relative to the working directory), otherwise LookPath of the
// process starter over the PATH entry of hostEnv. A name holding a directory is taken
// from the default directory when it is relative. The result is a host path; the
// search's error (ErrExecutableNotFound) when nothing matches.
duzevavad::Result<std::string> lookPath(Shell& sh, std::string_view name);
// A program named by a plain name (searched with lookPath) or by a file specification
// (anything with brackets, angle brackets or a colon not after a drive letter), which
// must exist. The host path, or the error of the search, the parse or the mapping.
duzevavad::Result<std::string> hostProgram(Shell& sh, std::string_view name);
// Runs the program at a host path with the arguments after its name, in the default
// directory, and waits for it; its exit code becomes the status (0: 1; otherwise the low
// 16 bits times 8 plus 0x10000002). Output goes straight to the process's streams when Out
// and Err are hostOut and hostErr, otherwise through pipes into Out and Err. A program
// that cannot be started or waited for reports ACTIMAGE.
void runProgram(Shell& sh, const std::string& path, const std::vector<std::string>& args);
// A foreign command: the program a symbol's value names after its "$", with the rest of
// the command line as its arguments (hostArgs, folded unless the parse style is extended).
void foreign(Shell& sh, std::string_view program, std::string_view rest);
// A word that is no verb, tried as a host program as typed and then in lower case; true
// when a program ran. Words with brackets, angle brackets or a colon are not tried.
bool hostCommand(Shell& sh, std::string_view word, std::string_view rest);
// The host's command shell and the switch that makes it run one command: ComSpec (or
// cmd.exe) and /c on Windows; elsewhere the account's login shell (or /bin/sh) and -c.
struct HostShell {
  std::string path;
  std::string commandSwitch;
};
HostShell hostShell(Shell& sh);

// files/mime.cpp
// The MIME utility's command loop, reading its commands as data lines (prompt "MIME> ").
void mimeUtility(Shell& sh);

// system/devices.cpp
// The host path of a device name: a disk of the host's list by its name, else the
// Mapper's Device. Blanks around it, case, one leading "_" and one trailing ":" do not
// matter. The Mapper's error when neither knows it.
duzevavad::Result<std::string> devicePath(Shell& sh, std::string_view name);
// The name of the disk that holds a host path (C, ROOT): the listed disk with the longest
// root that contains it, else the device of the path's specification form.
std::string diskOf(Shell& sh, const std::string& path);
// The disk names as devices show them ("C:"), in the host's order.
std::vector<std::string> diskNames(Shell& sh);
void showDevices(Shell& sh, std::string_view rest);
void showQuota(Shell& sh, std::string_view rest);

// files/open_read_write_close.cpp
void cmdOpen(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdRead(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdWrite(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdClose(Shell& sh, const cli::Line* line, std::string_view rest);
// The longest line, without its line end, that READ and procedures take from a file: a
// megabyte is far beyond any line a procedure handles, and small enough that a file
// without line feeds (a device of endless zeros) cannot use up the memory.
inline constexpr size_t kMaxLine = size_t{1} << 20;
// The text of a procedure file; none, with OPENIN and its reason reported, when it cannot
// be read or has a line longer than kMaxLine.
std::optional<std::string> readProcedureText(Shell& sh, const std::string& hostPath);

// system/show_logout.cpp
void cmdShow(Shell& sh, const cli::Line* line, std::string_view rest);
// The keywords SHOW matches.
const std::vector<std::string_view>& showKeywords();
void cmdLogout(Shell& sh, const cli::Line* line, std::string_view rest);

// system/sysshow.cpp, system/users.cpp
// Runs SHOW PROCESS, SYSTEM, USERS, TERMINAL, MEMORY, NETWORK or CPU (keyword as matched)
// with the rest of the command line, its qualifiers checked (IVQUAL); false for other keywords.
bool showsSystem(Shell& sh, std::string_view keyword, std::string_view rest);
void showUsers(Shell& sh, const cli::Line& line);
// A CPU time as "dddd hh:mm:ss.cc": the days right-aligned in four columns (more when
// needed), hundredths cut.
std::string dclCpu(std::chrono::nanoseconds time);

// files/directory.cpp
void cmdDirectory(Shell& sh, const cli::Line* line, std::string_view rest);
// A copy of the shell's mapper whose walks through directories stop at Ctrl-C: once the
// interrupt flag is set, every directory it reads fails with hollin::ErrInterrupted. The
// command checks the flag before it reports what the walk found or missed.
spec::Mapper stoppableMapper(Shell& sh);

// files/create_delete_purge.cpp
void cmdCreate(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdPurge(Shell& sh, const cli::Line* line, std::string_view rest);
// DELETE without /SYMBOL: removes the files and empty directories its specifications
// find; every specification must carry a version (";", ";*" or a number).
void deleteFiles(Shell& sh, const cli::Line& line);

// files/filespecs.cpp
// The specifications of parameters that may each be a comma list: every parameter is cut
// as cli::SplitList cuts a list (but not at a comma escaped as "^,"), empty items are
// skipped, and each item is parsed. Within a list, an item without a device and
// directory takes them from the item before it (sticky defaults). Fails with the first
// item's parse error (spec::ErrInvalidSpec).
duzevavad::Result<std::vector<spec::Spec>> specs(std::span<const std::string> params);
// Reports a specification that found nothing: "%", facility, "-", severity,
// "-SEARCHFAIL, error searching for " and its full specification with the typed version;
// then "-RMS-F-DEV, error in device name ..." when err is a device error
// (spec::ErrNoSuchDevice), "-RMS-E-DNF, directory not found" for any other err, or
// "-RMS-E-FNF, file not found" when err is null (nothing matched). Status
// status::kSearchFail.
void searchFail(Shell& sh, std::string_view facility, char severity, const spec::Spec& s,
                const duzevavad::Error* err);

// files/type.cpp
void cmdType(Shell& sh, const cli::Line* line, std::string_view rest);

// files/search.cpp, files/sort.cpp, files/differences.cpp
void cmdSearch(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdSort(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdDifferences(Shell& sh, const cli::Line* line, std::string_view rest);

// files/copy_rename_append.cpp
void cmdCopy(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdRename(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdAppend(Shell& sh, const cli::Line* line, std::string_view rest);

// files/checksum.cpp
void cmdChecksum(Shell& sh, const cli::Line* line, std::string_view rest);

// files/dump.cpp
void cmdDump(Shell& sh, const cli::Line* line, std::string_view rest);

// files/set_file_protection.cpp: the text after SET FILE and after SET PROTECTION.
void setFile(Shell& sh, std::string_view text);
void setProtection(Shell& sh, std::string_view text);
// The change a protection list makes (items class:access or class=access): each class
// given gets exactly its access letters, the others keep their bits.
struct Protection {
  duzevavad::hollin::FileMode mask = 0;  // the permission bits of the classes given
  duzevavad::hollin::FileMode bits = 0;  // the bits those classes get
  duzevavad::hollin::FileMode applied(duzevavad::hollin::FileMode perm) const { return (perm & ~mask) | bits; }
};
// The protection of a /PROTECTION value; reports IVKEYW and gives nothing for a class or
// access letter it does not know.
std::optional<Protection> protectionOf(Shell& sh, const std::vector<std::string>& items);

// lexicals/lexicals.cpp
// Runs the lexical function of that exact (upper-case) name; an unknown name is the
// UNDFUN lexError. Arguments may be moved out of args.
duzevavad::Result<expr::Value> callLexical(Shell& sh, std::string_view name, std::span<const expr::Arg> args);
// The names of the lexical functions, sorted.
std::vector<std::string_view> lexicalNames();

// editors/vi.cpp
void cmdVi(Shell& sh, const cli::Line* line, std::string_view rest);

// editors/quendrix.cpp
void cmdQuendrix(Shell& sh, const cli::Line* line, std::string_view rest);
// The store path of a name the menu editor uses: an absolute name (host rules) cleaned,
// any other joined to the default directory.
std::string editPath(std::string_view defaultDir, std::string_view name, bool windows);
// The name the menu editor shows for a store path: the Windows host path on Windows, the
// path itself elsewhere.
std::string editName(std::string_view storePath, bool windows);

// editors/edit.cpp
void cmdEdit(Shell& sh, const cli::Line* line, std::string_view rest);
// The host editor when neither EDITOR nor VISUAL names one.
std::string defaultEditor(bool windows);

}  // namespace korvane::shell

// Handlers of the verb table, grouped by the file that holds them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/cli/cli.h"
#include "korvane/shell/shell.h"

namespace korvane::shell {

// Reports that a command (or a keyword of one) is not built yet, with an error status.
void notAvailable(Shell& sh, std::string_view what);

// logicals.cpp
void cmdDefine(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdAssign(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdDeassign(Shell& sh, const cli::Line* line, std::string_view rest);
void showLogical(Shell& sh, std::string_view rest);
void setDefault(Shell& sh, std::string_view text);
void showDefault(Shell& sh);

// symbols.cpp
void cmdDelete(Shell& sh, const cli::Line* line, std::string_view rest);
void showSymbol(Shell& sh, std::string_view rest);

// procedure.cpp
void cmdIf(Shell& sh, const cli::Line* line, std::string_view rest);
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

// help.cpp
void cmdHelp(Shell& sh, const cli::Line* line, std::string_view rest);
// Lays names out in count columns of 80 / count characters, lines below 80 characters.
std::vector<std::string> columns(const std::vector<std::string>& names, int count);

// terminal.cpp
void cmdRecall(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdInquire(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdWait(Shell& sh, const cli::Line* line, std::string_view rest);

// set.cpp
void cmdSet(Shell& sh, const cli::Line* line, std::string_view rest);

// show.cpp
void cmdShow(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdLogout(Shell& sh, const cli::Line* line, std::string_view rest);

// filespecs.cpp
// The specifications of parameters that may each be a comma list: every parameter is cut
// as cli::SplitList cuts a list, empty items are skipped, and each item is parsed. Fails
// with the first item's parse error (spec::ErrInvalidSpec).
duzevavad::Result<std::vector<spec::Spec>> specs(std::span<const std::string> params);
// Reports a specification that found nothing: "%", facility, "-", severity,
// "-SEARCHFAIL, error searching for " and its full specification with the typed version;
// then "-RMS-F-DEV, error in device name ..." when err is a device error
// (spec::ErrNoSuchDevice), "-RMS-E-DNF, directory not found" for any other err, or
// "-RMS-E-FNF, file not found" when err is null (nothing matched). Status
// status::kSearchFail.
void searchFail(Shell& sh, std::string_view facility, char severity, const spec::Spec& s,
                const duzevavad::Error* err);

// type.cpp
void cmdType(Shell& sh, const cli::Line* line, std::string_view rest);

// copy.cpp
void cmdCopy(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdRename(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdAppend(Shell& sh, const cli::Line* line, std::string_view rest);

// lexical.cpp
// Runs the lexical function of that exact (upper-case) name; an unknown name is the
// UNDFUN lexError. Arguments may be moved out of args.
duzevavad::Result<expr::Value> callLexical(Shell& sh, std::string_view name, std::vector<expr::Value>& args);

}  // namespace korvane::shell

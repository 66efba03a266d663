// Handlers of the verb table, grouped by the file that holds them.
#pragma once

#include <string_view>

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

// lexical.cpp
// Runs the lexical function of that exact (upper-case) name; an unknown name is the
// UNDFUN lexError. Arguments may be moved out of args.
duzevavad::Result<expr::Value> callLexical(Shell& sh, std::string_view name, std::vector<expr::Value>& args);

}  // namespace korvane::shell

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

// symbols.cpp
void cmdDelete(Shell& sh, const cli::Line* line, std::string_view rest);
void showSymbol(Shell& sh, std::string_view rest);

// show.cpp
void cmdShow(Shell& sh, const cli::Line* line, std::string_view rest);
void cmdLogout(Shell& sh, const cli::Line* line, std::string_view rest);

}  // namespace korvane::shell

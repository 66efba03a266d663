// The lexical functions' shared pieces: the argument accessors and the functions of the
// table, which live in files by theme (lexicals.cpp, time.cpp, text.cpp).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "duzevavad/base/result.h"
#include "duzevavad/hollin/host.h"
#include "korvane/expr/expr.h"
#include "korvane/shell/shell.h"

namespace korvane::shell::lexical {

// The arguments as the evaluator hands them over: strings may be views of symbol values.
using Args = std::span<const expr::Arg>;
using Result = duzevavad::Result<expr::Value>;

// The i-th argument as text (integers in decimal), empty when there is none.
std::string takeArg(const Args& args, size_t i);

// The same as a view, of the argument itself or of an integer written into buf.
std::string_view argView(const Args& args, size_t i, char (&buf)[24]);

// The i-th argument's Integer, or def when there is none or its text is empty.
int64_t argInt(const Args& args, size_t i, int64_t def);

// An argument that must be an integer: an integer, or a string that holds a number
// (ParseInt, blanks around it allowed); def when there is none or its text is blank. Any
// other string is refused with the IVINTARG lexError naming the function.
duzevavad::Result<int64_t> intArg(const Args& args, size_t i, int64_t def, std::string_view function);

// Time: time.cpp.
Result cvtime(Shell& sh, Args& args);
Result timeNow(Shell& sh, Args& args);

// The local moment a time text names: empty or NOW, TODAY, TOMORROW, YESTERDAY, or one of
// the absolute forms (day-MON-year or year-mm-dd, with a time of day after a blank or
// the first ":"). Fails with the IVTIME lexError.
duzevavad::Result<duzevavad::hollin::CivilTime> parseTime(std::string_view text, const duzevavad::hollin::Host& host);

// The absolute format, trimmed of its leading blank.
std::string absoluteTime(const duzevavad::hollin::CivilTime& t);

// Text: text.cpp.
Result cvsi(Shell& sh, Args& args);
Result cvui(Shell& sh, Args& args);
Result edit(Shell& sh, Args& args);
Result fao(Shell& sh, Args& args);

// Processes: processes.cpp.
Result pid(Shell& sh, Args& args);

// Files: files.cpp.
Result search(Shell& sh, Args& args);
Result parse(Shell& sh, Args& args);
Result fileAttributes(Shell& sh, Args& args);
Result symlinkAttributes(Shell& sh, Args& args);
Result readlink(Shell& sh, Args& args);
// Devices: devices.cpp.
Result device(Shell& sh, Args& args);
Result getdvi(Shell& sh, Args& args);

}  // namespace korvane::shell::lexical

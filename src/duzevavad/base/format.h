// printf-style formatting into std::string, and the quoting used for %q texts.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The printf dialect the compiler checks formats against. mingw-w64's C++ runtime formats
// as C99 says (its own printf, not the system's), which GCC calls gnu_printf there, while
// plain printf would mean the system's older dialect without %zu and %lld.
#ifdef __MINGW32__
#define DUZEVAVAD_PRINTF __MINGW_PRINTF_FORMAT
#else
#define DUZEVAVAD_PRINTF printf
#endif

namespace duzevavad {

// Formats like snprintf into a new string.
std::string Format(const char* fmt, ...) __attribute__((format(DUZEVAVAD_PRINTF, 1, 2)));

// Appends a formatted text to out.
void AppendFormat(std::string& out, const char* fmt, ...) __attribute__((format(DUZEVAVAD_PRINTF, 2, 3)));

// The text between double quotes, with a backslash before '"' and '\', the C escapes
// for control characters (\n, \t, ...), \xHH for other control bytes and for bytes
// that are not UTF-8. Printable UTF-8 is kept as it is.
std::string Quote(std::string_view text);

}  // namespace duzevavad

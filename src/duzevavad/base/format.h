// printf-style formatting into std::string, and the quoting used for %q texts.
#pragma once

#include <string>
#include <string_view>

namespace duzevavad {

// Formats like snprintf into a new string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Appends a formatted text to out.
void AppendFormat(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The text between double quotes, with a backslash before '"' and '\', the C escapes
// for control characters (\n, \t, ...), \xHH for other control bytes and for bytes
// that are not UTF-8. Printable UTF-8 is kept as it is.
std::string Quote(std::string_view text);

}  // namespace duzevavad

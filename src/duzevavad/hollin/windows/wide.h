// Helpers of the Windows backends: conversions between UTF-8 and the UTF-16 of the
// Windows API, and the system's text for an error code.
#pragma once

#include <string>
#include <string_view>

namespace duzevavad::hollin {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// The system's message for an error code (a DWORD), without the line end it comes with.
std::string SystemMessage(unsigned long code);

}  // namespace duzevavad::hollin

// Conversions between UTF-8 and the UTF-16 of the Windows API.
#pragma once

#include <string>
#include <string_view>

namespace duzevavad::hollin {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace duzevavad::hollin

// Text from the host's clipboard as the editors take it in.
#pragma once

#include <string>
#include <string_view>

namespace duzevavad::text {

// The code points of bytes with CR LF and lone CR made LF, and U+FFFD (also what an
// invalid byte decodes to) and every control code but tab and line feed (0-31, 127 and the
// C1 controls 128-159) dropped. Each editor cuts an overlong text first, by its own rule.
std::u32string CleanPasted(std::string_view bytes);

}  // namespace duzevavad::text

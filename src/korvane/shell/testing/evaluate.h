// An expression's value as test tables write it: "int N", "str TEXT" or "error TEXT".
#pragma once

#include <string>
#include <string_view>

#include "korvane/expr/expr.h"
#include "korvane/shell/shell.h"

namespace korvane::shell::testing {

inline std::string Evaluate(std::string_view text, Shell& sh) {
  auto v = expr::Eval(text, sh);
  if (!v) return "error " + v.error().Text();
  if (v->IsInt) return "int " + std::to_string(v->I);
  return "str " + v->String();
}

}  // namespace korvane::shell::testing

// Feeds arbitrary text to the expression evaluator, with a few symbols and lexical
// functions that succeed, fail, or hand back their arguments.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "korvane/expr/expr.h"

namespace {

using korvane::expr::Value;

constexpr duzevavad::ErrorKind ErrBadArgument{"invalid argument to a lexical function"};

// Answers three symbols and returns null for any other name; every lexical function succeeds
// except F$FAIL, which fails with ErrBadArgument wrapped around its name.
class FuzzEnv : public korvane::expr::Env {
 public:
  duzevavad::Result<Value> Call(std::string_view name, std::vector<Value>& args) override {
    if (name == "F$FAIL") return duzevavad::Wrap(ErrBadArgument, name);
    // The last argument is moved out and returned, so a function called with arguments hands back
    // what it was given; one called without them returns its own name as a string.
    if (!args.empty()) return std::move(args.back());
    return Value::Str(std::string(name));
  }

  const Value* Symbol(std::string_view name) override {
    if (name == "A") return &a_;
    if (name == "S") return &s_;
    if (name == "Y") return &y_;
    return nullptr;
  }

 private:
  // The smallest 64-bit integer, written as a difference because its magnitude does not fit a
  // signed literal.
  Value a_ = Value::Int(-9223372036854775807 - 1);
  Value s_ = Value::Str("ABCABC");
  Value y_ = Value::Str(" %X7FFFFFFFFFFFFFFF ");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzEnv env;
  auto v = korvane::expr::Eval(text, env);
  if (v) {
    (void)v->String();
    (void)v->True();
  }
  (void)korvane::expr::ParseInt(text);
  return 0;
}

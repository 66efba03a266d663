// F$PID: walks the list of the user's processes, one identifier per call, keeping its
// place in a context symbol.
#include <algorithm>
#include <charconv>

#include "duzevavad/base/format.h"
#include "korvane/shell/lexicals/lexicals.h"

namespace korvane::shell::lexical {

using duzevavad::Format;
using expr::Value;

namespace {

// The position a context symbol holds: an integer as it is; a text read as a decimal
// number; anything else (undefined, empty, no number) 0.
int64_t position(const Value* v) {
  if (v == nullptr) return 0;
  if (v->IsInt) return v->I;
  std::string_view text = trim(v->S);
  int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return n;
}

// The identifiers of the interpreter's own process and of every process of its user,
// ascending; only its own when the host's list cannot be read.
std::vector<uint32_t> userProcesses(Shell& sh) {
  uint32_t own = sh.host().ProcessId();
  std::vector<uint32_t> pids = {own};
  if (auto list = sh.system().Processes()) {
    for (const auto& p : *list) {
      if (p.pid != own && cli::Upper(p.user) == sh.User) pids.push_back(p.pid);
    }
  }
  std::sort(pids.begin(), pids.end());
  return pids;
}

// Sets the context symbol where it is defined: among the globals when no procedure level
// has it, else in the current level.
void setContext(Shell& sh, const std::string& name, Value value) {
  bool local = std::any_of(sh.frames.begin(), sh.frames.end(), [&](const Frame& f) { return f.locals.count(name) > 0; });
  sh.SetSymbol(name, std::move(value), !local && sh.globals.count(name) > 0);
}

}  // namespace

// F$PID(context symbol name)
Result pid(Shell& sh, Args& args) {
  std::string name = cli::Upper(takeArg(args, 0));
  if (name.empty()) return Value::Str(Format("%08X", sh.host().ProcessId()));
  name = sh.symbolName(name);
  int64_t at = position(sh.Symbol(name));
  auto list = sh.pidLists.find(name);
  if (at == 0 || list == sh.pidLists.end()) list = sh.pidLists.insert_or_assign(name, userProcesses(sh)).first;
  // A negative position counts as past the end.
  if (at < 0 || at >= static_cast<int64_t>(list->second.size())) {
    sh.pidLists.erase(list);
    setContext(sh, name, Value::Str(""));
    return Value::Str("");
  }
  uint32_t found = list->second[static_cast<size_t>(at)];
  setContext(sh, name, Value::Str(std::to_string(at + 1)));
  return Value::Str(Format("%08X", found));
}

}  // namespace korvane::shell::lexical

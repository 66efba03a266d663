// The lexical functions: the table that Call looks names up in, the argument accessors,
// and the functions on strings, symbols, the interpreter's own state, the process and
// the system. Times are in time.cpp; bit fields, F$EDIT and F$FAO in
// text.cpp.
#include "korvane/shell/lexicals/lexicals.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/sysinfo.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {
namespace lexical {

using duzevavad::Format;
using expr::Value;

std::string takeArg(const Args& args, size_t i) {
  char buf[24];
  return std::string(argView(args, i, buf));
}

std::string_view argView(const Args& args, size_t i, char (&buf)[24]) {
  if (i >= args.size()) return {};
  if (!args[i].IsInt) return args[i].S;
  auto r = std::to_chars(buf, buf + sizeof buf, args[i].I);
  return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}

int64_t argInt(const Args& args, size_t i, int64_t def) {
  if (i >= args.size() || (!args[i].IsInt && args[i].S.empty())) return def;
  return args[i].Integer();
}

duzevavad::Result<int64_t> intArg(const Args& args, size_t i, int64_t def, std::string_view function) {
  if (i >= args.size()) return def;
  if (args[i].IsInt) return args[i].I;
  std::string_view text = trim(args[i].S);
  if (text.empty()) return def;
  if (auto n = expr::ParseInt(text)) return *n;
  // A warning, as the other expression errors are.
  constexpr uint32_t kNotAnInteger = 0x000381C8;
  return lexError(kNotAnInteger, {"%DCL-W-IVINTARG, argument is not an integer - check the arguments of " +
                                      std::string(function),
                                  tokenLine(args[i].S)});
}

namespace {

Value boolText(bool b) { return Value::Str(b ? "TRUE" : "FALSE"); }

std::string uic(const Shell& sh) {
  // Every file's owner is shown as the current user, so the home directory's owner is too.
  return "[" + sh.User + "]";
}

std::string mode(const Shell& sh) { return sh.Interactive ? "INTERACTIVE" : "OTHER"; }

// The processor architecture the program was built for.
std::string_view archName() {
#if defined(__x86_64__) || defined(_M_X64)
  return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  return "ARM64";
#elif defined(__i386__) || defined(_M_IX86)
  return "x86";
#elif defined(__arm__) || defined(_M_ARM)
  return "ARM";
#else
  return "unknown";
#endif
}

// The architecture numbers that procedures branch on (1 VAX, 2 Alpha, 3 Itanium, 4 x86):
// 4 for the x86 processors, 0 for any other.
int64_t archType() { return archName() == "x86_64" || archName() == "x86" ? 4 : 0; }

// F$ELEMENT(index, delimiter, string)
Result element(Shell&, Args& args) {
  auto indexArg = intArg(args, 0, 0, "F$ELEMENT");
  if (!indexArg) return indexArg.error();
  int64_t index = *indexArg;
  std::string delimiter = takeArg(args, 1);
  if (delimiter.empty()) return duzevavad::Wrap(ErrInvalidArgument, "F$ELEMENT delimiter");
  if (index < 0) return Value::Str(delimiter.substr(0, 1));
  char buf[24];
  std::string_view s = argView(args, 2, buf);
  size_t begin = 0;
  for (int64_t n = 0; n < index; ++n) {
    size_t at = s.find(delimiter[0], begin);
    if (at == std::string_view::npos) return Value::Str(delimiter.substr(0, 1));
    begin = at + 1;
  }
  size_t end = s.find(delimiter[0], begin);
  return Value::Str(std::string(s.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin)));
}

// F$EXTRACT(start, length, string). A start outside the string or a negative length
// gives the empty string without a word: procedures compute both and go on, often under
// ON WARNING.
Result extract(Shell&, Args& args) {
  auto start = intArg(args, 0, 0, "F$EXTRACT");
  if (!start) return start.error();
  auto length = intArg(args, 1, 0, "F$EXTRACT");
  if (!length) return length.error();
  char buf[24];
  std::string_view s = argView(args, 2, buf);
  if (*start < 0 || *length < 0 || static_cast<uint64_t>(*start) >= s.size()) return Value::Str("");
  return Value::Str(
      std::string(s.substr(static_cast<size_t>(*start), static_cast<size_t>(std::min<uint64_t>(*length, s.size())))));
}

// F$INTEGER(value)
Result integer(Shell&, Args& args) { return Value::Int(args.empty() ? 0 : args[0].Integer()); }

// F$LENGTH(string)
Result length(Shell&, Args& args) {
  char buf[24];
  return Value::Int(static_cast<int64_t>(argView(args, 0, buf).size()));
}

// F$LOCATE(substring, string)
Result locate(Shell&, Args& args) {
  char subBuf[24];
  char buf[24];
  std::string_view sub = argView(args, 0, subBuf);
  std::string_view s = argView(args, 1, buf);
  size_t at = s.find(sub);
  return Value::Int(static_cast<int64_t>(at == std::string_view::npos ? s.size() : at));
}

// F$MESSAGE(status)
Result messageText(Shell&, Args& args) {
  auto code = intArg(args, 0, 1, "F$MESSAGE");
  if (!code) return code.error();
  return Value::Str(message(static_cast<uint32_t>(*code)));
}

// F$MODE()
Result modeText(Shell& sh, Args&) { return Value::Str(mode(sh)); }

// F$STRING(value)
Result stringOf(Shell&, Args& args) { return Value::Str(takeArg(args, 0)); }

// F$TRNLNM(name)
Result trnlnm(Shell& sh, Args& args) {
  std::string name = takeArg(args, 0);
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (auto value = sh.translate(name)) return Value::Str(std::move(*value));
  return Value::Str("");
}

// F$TYPE(symbol name)
Result type(Shell& sh, Args& args) {
  char buf[24];
  const Value* v = sh.Symbol(argView(args, 0, buf));
  if (v == nullptr) return Value::Str("");
  bool isInt = v->IsInt || expr::ParseInt(trim(v->S)).has_value();
  return Value::Str(isInt ? "INTEGER" : "STRING");
}

// F$USER()
Result user(Shell& sh, Args&) { return Value::Str(uic(sh)); }

// F$VERIFY([new setting])
Result verify(Shell& sh, Args& args) {
  Value old = Value::Int(sh.verify ? 1 : 0);
  if (!args.empty() && !args[0].String().empty()) sh.verify = (args[0].Integer() & 1) != 0;
  return old;
}

// F$ENVIRONMENT(item)
Result environment(Shell& sh, Args& args) {
  // DEPTH stands twice, so that DEP is ambiguous.
  static const std::vector<std::string_view> kItems = {
      "DEFAULT", "PROMPT", "PROCEDURE", "DEPTH", "VERIFY_PROCEDURE", "VERIFY_IMAGE", "INTERACTIVE",
      "ON_SEVERITY", "ON_CONTROL_Y", "CONTROL", "MESSAGE", "MAX_DEPTH", "SYMBOL_SCOPE", "NOCONTROL",
      "KEY_STATE", "PROTECTION", "CAPTIVE", "DEPTH"};
  cli::MatchResult m = cli::Match(takeArg(args, 0), kItems);
  const Frame& level = sh.frames.back();
  if (!m.found) return Value::Str("");
  const std::string& item = m.name;
  if (item == "PROMPT") return Value::Str(sh.prompt);
  if (item == "DEPTH") return Value::Int(static_cast<int64_t>(sh.frames.size()) - 1);
  if (item == "VERIFY_PROCEDURE" || item == "VERIFY_IMAGE") return boolText(sh.verify);
  if (item == "INTERACTIVE") return boolText(sh.Interactive);
  if (item == "ON_SEVERITY") {
    return Value::Str(level.onSev == 0 ? "WARNING" : level.onSev == 2 ? "ERROR" : "SEVERE_ERROR");
  }
  if (item == "ON_CONTROL_Y") return boolText(!level.onCtrlY.empty());
  if (item == "MAX_DEPTH") return Value::Int(static_cast<int64_t>(kMaxLevels) - 1);
  if (item == "CAPTIVE") return Value::Str("FALSE");
  if (item == "DEFAULT") return Value::Str(sh.mapper.SpecDir(sh.mapper.defaultDir));
  if (item == "PROCEDURE" && !level.name.empty()) return Value::Str(sh.mapper.PathName(level.name));
  return Value::Str("");
}

// F$DIRECTORY(): the directory part of the default directory, [A.B].
Result directory(Shell& sh, Args&) {
  std::string dir = sh.mapper.SpecDir(sh.mapper.defaultDir);
  return Value::Str(dir.substr(std::min(dir.find('['), dir.size())));
}

// F$GETJPI(process, item): every item is about the interpreter's own process.
Result getjpi(Shell& sh, Args& args) {
  std::string item = cli::Upper(takeArg(args, 1));
  if (item == "PID" || item == "MASTER_PID") return Value::Str(Format("%08X", sh.host().ProcessId()));
  if (item == "PRI" || item == "PRIB") return Value::Int(sh.system().SelfProcess().pri);
  if (item == "UIC") return Value::Str(uic(sh));
  if (item == "MODE") return Value::Str(mode(sh));
  if (item == "CPUTIM") {
    return Value::Int(std::chrono::duration_cast<std::chrono::milliseconds>(sh.system().SelfCpu()).count() / 10);
  }
  if (item == "PRCNAM") return Value::Str(sh.User);
  if (item == "ACCOUNT") return Value::Str(Format("%-8s", sh.User.c_str()));
  if (item == "USERNAME") return Value::Str(Format("%-12s", sh.User.c_str()));
  if (item == "NODENAME") return Value::Str(sh.Node);
  if (item == "TERMINAL") {
    std::string terminal = sh.system().SelfProcess().terminal;
    return Value::Str(terminal.empty() ? "" : terminal + ":");
  }
  if (item == "LOGINTIM") return Value::Str(absoluteTime(sh.host().LocalTime(sh.started)));
  return Value::Str("");
}

// F$GETSYI(item)
Result getsyi(Shell& sh, Args& args) {
  std::string item = cli::Upper(takeArg(args, 0));
  if (item == "SCSNODE" || item == "NODENAME") return Value::Str(sh.Node);
  if (item == "VERSION") return Value::Str(sh.system().Release());
  if (item == "HW_NAME") {
    std::string hw = sh.host().Getenv("PROCESSOR_IDENTIFIER").value_or("");
    return Value::Str(hw.empty() ? "amd64" : hw);
  }
  if (item == "MEMSIZE") {
    auto memory = sh.system().Memory();
    int64_t page = std::max<int64_t>(sh.system().PageSize(), 1);
    return Value::Int(memory ? static_cast<int64_t>(memory->total / static_cast<uint64_t>(page)) : 0);
  }
  if (item == "PAGESIZE") return Value::Int(sh.system().PageSize());
  if (item == "BOOTTIME") {
    auto boot = sh.host().Now() - sh.system().Uptime();
    return Value::Str(absoluteTime(sh.host().LocalTime(boot)));
  }
  if (item == "ARCH_NAME" || item == "NODE_HWTYPE") return Value::Str(std::string(archName()));
  if (item == "AVAILCPU_CNT" || item == "ACTIVECPU_CNT") return Value::Int(sh.system().ProcessorCount());
  if (item == "CLUSTER_MEMBER") return Value::Str("FALSE");
  // What procedures test to choose between old and new hardware and system versions: the
  // numbers of a current machine, not a VAX (a model of 1024 or more, processor class 128),
  // and the newest command-language level.
  if (item == "ARCH_TYPE") return Value::Int(archType());
  if (item == "HW_MODEL") return Value::Int(4096);
  if (item == "CPU") return Value::Int(128);
  if (item == "NODE_SWTYPE") return Value::Str("VMS");
  if (item == "NODE_SWVERS") return Value::Str("V9.2");
  return Value::Str("");
}

struct Function {
  std::string_view name;
  Result (*fn)(Shell&, Args&);
};

// Sorted by name in byte order, for the binary search of callLexical.
constexpr Function kFunctions[] = {
    {"F$CVSI", cvsi},
    {"F$CVTIME", cvtime},
    {"F$CVUI", cvui},
    {"F$DEVICE", device},
    {"F$DIRECTORY", directory},
    {"F$EDIT", edit},
    {"F$ELEMENT", element},
    {"F$ENVIRONMENT", environment},
    {"F$EXTRACT", extract},
    {"F$FAO", fao},
    {"F$FILE", fileAttributes},
    {"F$FILE_ATTRIBUTES", fileAttributes},
    {"F$GETDVI", getdvi},
    {"F$GETJPI", getjpi},
    {"F$GETSYI", getsyi},
    {"F$INTEGER", integer},
    {"F$LENGTH", length},
    {"F$LOCATE", locate},
    {"F$MESSAGE", messageText},
    {"F$MODE", modeText},
    {"F$PARSE", parse},
    {"F$PID", pid},
    {"F$READLINK", readlink},
    {"F$SEARCH", search},
    {"F$STRING", stringOf},
    {"F$SYMLINK_ATTRIBUTES", symlinkAttributes},
    {"F$TIME", timeNow},
    {"F$TRNLNM", trnlnm},
    {"F$TYPE", type},
    {"F$USER", user},
    {"F$VERIFY", verify},
};
static_assert(std::is_sorted(std::begin(kFunctions), std::end(kFunctions),
                             [](const Function& a, const Function& b) { return a.name < b.name; }));

}  // namespace
}  // namespace lexical

std::vector<std::string_view> lexicalNames() {
  std::vector<std::string_view> names;
  for (const lexical::Function& f : lexical::kFunctions) names.push_back(f.name);
  return names;
}

duzevavad::Result<expr::Value> callLexical(Shell& sh, std::string_view name, std::span<const expr::Arg> args) {
  using lexical::Function;
  const auto* end = std::end(lexical::kFunctions);
  const auto* it = std::lower_bound(std::begin(lexical::kFunctions), end, name,
                                    [](const Function& f, std::string_view n) { return f.name < n; });
  if (it != end && it->name == name) return it->fn(sh, args);
  // An abbreviation names the function whose name it begins, when it begins the name of
  // no other function (F$FILE and F$FILE_ATTRIBUTES are one function). The names that
  // begin with it follow the place where it would stand.
  lexical::Result (*fn)(Shell&, lexical::Args&) = nullptr;
  for (; it != end && it->name.starts_with(name); ++it) {
    if (fn != nullptr && fn != it->fn) {
      fn = nullptr;
      break;
    }
    fn = it->fn;
  }
  if (fn != nullptr && name.size() > 2) return fn(sh, args);
  return lexError(status::kExpsyn, {"%DCL-W-UNDFUN, function " + std::string(name) + " is undefined or used incorrectly"});
}

}  // namespace korvane::shell

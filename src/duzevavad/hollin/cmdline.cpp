// Writing Windows command lines from argument vectors.
#include "duzevavad/hollin/cmdline.h"

namespace duzevavad::hollin {
namespace {

// Only a is folded to lower case, so b must already be lower case, as the "/c" and "/k" literals
// are.
bool equalsFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

Result<void> noNul(std::string_view arg) {
  // A NUL would end the text the host receives and cut the line short.
  if (arg.find('\0') != std::string_view::npos) return Wrap(ErrBadArgument, "it holds a NUL character");
  return {};
}

// The program name: between quotes, any quote left out.
void appendProgram(std::string& out, std::string_view name) {
  out += '"';
  for (char c : name) {
    if (c != '"') out += c;
  }
  out += '"';
}

// One argument by the C runtime's rules: 2n backslashes and a quote give n backslashes
// and end or start quoting; 2n+1 backslashes and a quote give n backslashes and a
// literal quote; backslashes not followed by a quote are literal.
void appendArg(std::string& out, std::string_view arg) {
  // An empty argument must be quoted, or it would vanish between blanks.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    out += arg;
    return;
  }
  out += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // a\"b has one backslash before the quote, so three backslashes and then the quote are
      // written: "a\\\"b".
      out.append(2 * backslashes + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  out += '"';
}

// One argument for cmd.exe running a batch file (see WindowsBatchCommandLine).
Result<void> appendBatchArg(std::string& out, std::string_view arg) {
  if (auto r = noNul(arg); !r) return r;
  if (arg.find_first_of("\r\n") != std::string_view::npos) {
    return Wrap(ErrBadArgument, "a batch file cannot take a line break");
  }
  constexpr std::string_view kPlain = "#$*+-./:?@\\_";
  // An empty argument, or one ending in a backslash, is always quoted.
  bool quote = arg.empty() || arg.back() == '\\';
  for (char c : arg) {
    auto u = static_cast<unsigned char>(c);
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Bytes from 0x80 up never force quoting, so non-ASCII text stays bare.
    if (u < 0x80 && !alnum && kPlain.find(c) == std::string_view::npos) quote = true;
  }
  if (quote) out += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      // Backslashes are written once here; a following quote or the closing quote writes them a
      // second time.
      out += c;
      continue;
    }
    if (c == '"') {
      out.append(backslashes, '\\');
      // The quote is written again by the shared append below, so a"b becomes "a""b".
      out += '"';
    } else if (c == '%') {
      // Together with the append below, the argument 50% is written as "50%%cd:~,%".
      out += "%%cd:~,";
    }
    backslashes = 0;
    out += c;
  }
  if (quote) {
    out.append(backslashes, '\\');
    out += '"';
  }
  return {};
}

}  // namespace

Result<std::string> WindowsCommandLine(const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    // Every argument, the program name included, is checked for NUL before it is written.
    if (auto r = noNul(args[i]); !r) return r.error();
    if (i == 0) {
      appendProgram(out, args[0]);
      continue;
    }
    out += ' ';
    appendArg(out, args[i]);
  }
  return out;
}

Result<std::string> WindowsShellCommandLine(const std::vector<std::string>& args) {
  std::string out;
  size_t i = 0;
  for (; i < args.size(); ++i) {
    if (auto r = noNul(args[i]); !r) return r.error();
    if (i == 0) {
      appendProgram(out, args[0]);
      continue;
    }
    out += ' ';
    appendArg(out, args[i]);
    // Arguments up to and including /c or /k are quoted as usual, and i then points at the first
    // command word: {"cmd.exe","/d","/c","echo","a b"} gives "cmd.exe" /d /c "echo a b".
    if (equalsFold(args[i], "/c") || equalsFold(args[i], "/k")) {
      ++i;
      break;
    }
  }
  // With nothing after the switch, or no switch at all, there is no command text to add.
  if (i == args.size()) return out;
  out += " \"";
  for (size_t k = i; k < args.size(); ++k) {
    if (auto r = noNul(args[k]); !r) return r.error();
    // The command words are joined unchanged; the surrounding quotes are the pair cmd.exe strips.
    if (k > i) out += ' ';
    out += args[k];
  }
  out += '"';
  return out;
}

Result<std::string> WindowsBatchCommandLine(std::string_view script, const std::vector<std::string>& args) {
  if (auto r = noNul(script); !r) return r.error();
  // The script is put between quotes without escaping, so a quote inside it would end them early.
  if (script.find('"') != std::string_view::npos) return Wrap(ErrBadArgument, "a file name cannot hold a quote");
  // The first of the two quotes opens the pair cmd.exe removes, which the last character written
  // closes; the second opens the script's own pair.
  std::string out = "cmd.exe /e:ON /v:OFF /d /c \"\"";
  out += script;
  out += '"';
  // args[0] is skipped because script takes its place.
  for (size_t i = 1; i < args.size(); ++i) {
    out += ' ';
    // When an argument is refused, the partly built line is discarded.
    if (auto r = appendBatchArg(out, args[i]); !r) return r.error();
  }
  out += '"';
  return out;
}

}  // namespace duzevavad::hollin

// Helpers that every command taking file specifications shares: cutting parameters into
// comma lists of parsed specifications, and the message pair for a specification that
// finds nothing.
#include <string>

#include "korvane/cli/cli.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {
namespace {

// Cuts a parameter at the commas outside quoted strings, as cli::SplitList cuts a list
// (quotes removed, each item trimmed), except that a comma escaped with a caret stays in
// its item: file names may hold commas, and they are shown as "^,".
std::vector<std::string> items(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      auto q = cli::QuotedString(text.substr(i));
      if (!q) {
        cur.append(text.substr(i));
        break;
      }
      cur += q->content;
      i += q->consumed - 1;
    } else if (c == '^' && i + 1 < text.size()) {
      cur += c;
      cur += text[++i];
    } else if (c == ',') {
      out.emplace_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.emplace_back(trim(cur));
  return out;
}

}  // namespace

duzevavad::Result<std::vector<spec::Spec>> specs(std::span<const std::string> params) {
  std::vector<spec::Spec> out;
  for (const std::string& param : params) {
    for (const std::string& item : items(param)) {
      if (item.empty()) continue;
      auto parsed = spec::Parse(item);
      if (!parsed) return parsed.error();
      out.push_back(std::move(*parsed));
    }
  }
  return out;
}

void searchFail(Shell& sh, std::string_view facility, char severity, const spec::Spec& s,
                const duzevavad::Error* err) {
  std::string main = "%";
  main += facility;
  main += '-';
  main += severity;
  main += "-SEARCHFAIL, error searching for " + sh.fullSpec(s) + s.version;
  std::string_view second = "-RMS-E-FNF, file not found";
  if (err != nullptr) {
    second = err->Is(spec::ErrNoSuchDevice) ? "-RMS-F-DEV, error in device name or inappropriate device type for operation"
                                            : "-RMS-E-DNF, directory not found";
  }
  sh.report(status::kSearchFail, {main, second});
}

}  // namespace korvane::shell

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

// Sticky defaults: an item of a comma list without a device and directory takes both
// from the item before it ([.A]X.TXT,Y.TXT names Y.TXT in [.A]); one with an absolute
// directory and no device takes the device. A relative directory is meant from the
// default directory, so it takes nothing.
void carryOver(const spec::Spec& prev, spec::Spec& s) {
  if (!s.device.empty()) return;
  if (s.hasDir && s.relative) return;
  s.device = prev.device;
  if (s.hasDir) return;
  s.hasDir = prev.hasDir;
  s.relative = prev.relative;
  s.up = prev.up;
  s.dir = prev.dir;
  s.ellipsis = prev.ellipsis;
  s.dirPatterns = prev.dirPatterns;
}

}  // namespace

duzevavad::Result<std::vector<spec::Spec>> specs(std::span<const std::string> params) {
  std::vector<spec::Spec> out;
  for (const std::string& param : params) {
    const size_t first = out.size();
    for (const std::string& item : items(param)) {
      if (item.empty()) continue;
      auto parsed = spec::Parse(item);
      if (!parsed) return parsed.error();
      if (out.size() > first) carryOver(out.back(), *parsed);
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

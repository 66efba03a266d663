// Logical names: translation with the host environment as fall-back, DEFINE, ASSIGN,
// DEASSIGN, SHOW LOGICAL and SHOW TRANSLATION.
#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/spec/spec.h"

namespace korvane::shell {

using duzevavad::Quote;

namespace {

std::string_view withoutColon(std::string_view s) {
  if (!s.empty() && s.back() == ':') s.remove_suffix(1);
  return s;
}

std::string join(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (i > from) out += ',';
    out += parts[i];
  }
  return out;
}

void missingParameters(Shell& sh) {
  sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
}

}  // namespace

std::optional<std::string> Shell::translate(std::string_view name) const {
  std::string upper = spec::Upper(name);
  if (auto it = logicals.find(upper); it != logicals.end()) return it->second;
  if (name.empty()) return std::nullopt;
  if (auto v = host_.Getenv(std::string(name))) return v;
  if (auto v = host_.Getenv(upper)) return v;
  return std::nullopt;
}

void Shell::defineLogical(std::string_view name, std::string_view equivalence, bool log) {
  std::string key = spec::Upper(withoutColon(name));
  bool existed = logicals.contains(key);
  logicals.insert_or_assign(key, std::string(withoutColon(equivalence)));
  if (existed) {
    report(status::kSupersede, {"%DCL-I-SUPERSEDE, previous value of " + key + " has been superseded"});
    return;
  }
  if (log) write("%DCL-I-DEFINED, " + key + " defined\n");
  status = status::kNormal;
}

void cmdDefine(Shell& sh, const cli::Line* line, std::string_view) {
  const auto& p = line->params;
  if (p.size() < 2) return missingParameters(sh);
  sh.defineLogical(p[0], join(p, 1, p.size()), line->Has("LOG"));
}

void cmdAssign(Shell& sh, const cli::Line* line, std::string_view) {
  const auto& p = line->params;
  if (p.size() < 2) return missingParameters(sh);
  sh.defineLogical(p.back(), join(p, 0, p.size() - 1), false);
}

void cmdDeassign(Shell& sh, const cli::Line* line, std::string_view) {
  if (line->Has("ALL")) {
    std::erase_if(sh.logicals, [](const auto& entry) { return !entry.first.starts_with("SYS$"); });
    sh.status = status::kNormal;
    return;
  }
  std::string name = spec::Upper(withoutColon(line->params.empty() ? "" : line->params[0]));
  if (sh.logicals.erase(name) == 0) {
    sh.report(status::kNoLogicalName, {"%SYSTEM-F-NOLOGNAM, no logical name match"});
    return;
  }
  sh.status = status::kNormal;
}

void showLogical(Shell& sh, std::string_view rest) {
  std::string name = spec::Upper(withoutColon(trim(rest)));
  if (name.empty() || name.find_first_of("*%") != std::string::npos) {
    std::string pattern = name.empty() ? "*" : name;
    std::string out = "\n(LNM$PROCESS_TABLE)\n\n";
    for (const auto& [n, v] : sh.logicals) {
      if (spec::Wild(pattern, n)) out += "  " + Quote(n) + " = " + Quote(v) + "\n";
    }
    sh.write(out);
    sh.status = status::kNormal;
    return;
  }
  if (auto it = sh.logicals.find(name); it != sh.logicals.end()) {
    sh.write("   " + Quote(name) + " = " + Quote(it->second) + " (LNM$PROCESS_TABLE)\n");
    sh.status = status::kNormal;
    return;
  }
  if (auto v = sh.translate(name)) {
    sh.write("   " + Quote(name) + " = " + Quote(*v) + " (the host's environment)\n");
    sh.status = status::kNormal;
    return;
  }
  sh.report(status::kNoLogicalName, {"%SHOW-S-NOTRAN, no translation for logical name " + name});
}

void setDefault(Shell& sh, std::string_view text) {
  text = trim(text);
  // A logical name that names itself again would translate forever: follow as many
  // translations as a device may have.
  std::string translated;
  for (int depth = 0;; ++depth) {
    if (text.empty()) return missingParameters(sh);
    auto parsed = spec::Parse(text);
    if (!parsed) {
      sh.report(status::kSyntax,
                {"%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters", tokenLine(text)});
      return;
    }
    const spec::Spec& s = *parsed;
    if (s.hasName && s.device.empty() && !s.hasDir) {
      if (auto value = sh.translate(s.name)) {
        if (depth == 10) break;
        translated = *value;
        text = trim(translated);
        continue;
      }
    }
    auto dir = sh.mapper.Dir(s);
    if (!dir) break;
    auto info = sh.fs.Stat(*dir);
    if (!info || !info->isDir) {
      sh.report(status::kDirNotFound, {"%RMS-E-DNF, directory not found"});
      return;
    }
    sh.mapper.defaultDir = *dir;
    sh.status = status::kNormal;
    return;
  }
  sh.report(status::kBadDevice, {"%RMS-F-DEV, error in device name or inappropriate device type for operation"});
}

void showDefault(Shell& sh) {
  sh.write("  " + sh.mapper.SpecDir(sh.mapper.defaultDir) + "\n");
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

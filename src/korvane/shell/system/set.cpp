// SET and its keyword table.
#include "korvane/shell/commands.h"

namespace korvane::shell {
namespace {

// Parses the rest of SET PROCESS or SET TERMINAL and names each qualifier by its full
// name from the list; unknown ones keep their names and are ignored by the callers.
std::optional<cli::Line> keywordQualifiers(std::string_view rest, const std::vector<std::string_view>& names) {
  auto line = cli::Parse(rest);
  if (!line) return std::nullopt;
  for (cli::Qual& q : line->quals) {
    cli::MatchResult m = cli::Match(q.name, names);
    if (m.found) q.name = m.name;
  }
  return std::move(*line);
}

void setPrompt(Shell& sh, std::string_view rest) {
  if (!rest.empty() && rest.front() == '=') rest = trim(rest.substr(1));
  std::string prompt;
  if (!rest.empty() && rest.front() == '"') {
    auto line = cli::Parse(rest);
    prompt = line && !line->params.empty() ? line->params[0] : std::string(rest);
  } else {
    prompt = cli::Upper(rest);
  }
  sh.prompt = prompt.empty() ? "$ " : prompt;
  sh.status = status::kNormal;
}

void setProcess(Shell& sh, std::string_view rest) {
  auto line = keywordQualifiers(rest, {"UNITS", "PARSE_STYLE", "NAME", "PRIORITY", "PRIVILEGES", "CASE_LOOKUP", "TOKEN"});
  sh.status = status::kNormal;
  if (!line) return;
  for (const cli::Qual& q : line->quals) {
    if (q.name == "UNITS") {
      sh.unitsBlocks = cli::Upper(q.value).starts_with("BL");
    } else if (q.name == "PARSE_STYLE") {
      cli::MatchResult m = cli::Match(q.value, {"EXTENDED", "TRADITIONAL"});
      if (!m.found) {
        sh.report(status::kIvkeyw, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling",
                                    tokenLine(cli::Upper(q.value))});
        return;
      }
      sh.extended = m.name == "EXTENDED";
    }
  }
}

void setTerminal(Shell& sh, std::string_view rest) {
  auto line = keywordQualifiers(
      rest, {"WIDTH", "PAGE", "INQUIRE", "DEVICE_TYPE", "ECHO", "BROADCAST", "INSERT", "OVERSTRIKE", "LINE_EDITING"});
  sh.status = status::kNormal;
  if (!line) return;
  for (const cli::Qual& q : line->quals) {
    auto n = expr::ParseInt(q.value);
    if (!n) continue;
    if (q.name == "WIDTH" && *n >= 1 && *n <= 511) sh.width = static_cast<int>(*n);
    if (q.name == "PAGE" && *n >= 3 && *n <= 255 && sh.Rows > 0) sh.Rows = static_cast<int>(*n);
  }
}

}  // namespace

const std::vector<std::string_view>& setKeywords() {
  static const std::vector<std::string_view> keywords = {"DEFAULT", "PROMPT", "VERIFY",     "PROCESS",
                                                         "TERMINAL", "SYMBOL", "MESSAGE",   "CONTROL",
                                                         "PROTECTION", "FILE", "KEY",        "OUTPUT_RATE"};
  return keywords;
}

void cmdSet(Shell& sh, const cli::Line*, std::string_view rest) {
  rest = trim(rest);
  if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  size_t n = 0;
  while (n < rest.size() && cli::IsNameChar(rest[n])) ++n;
  std::string keyword = cli::Upper(rest.substr(0, n));
  rest = trim(rest.substr(n));

  if (keyword == "ON" || keyword == "NOON") {
    sh.frames.back().noOn = keyword == "NOON";
    sh.status = status::kNormal;
    return;
  }
  if (keyword == "NOVERIFY") {
    sh.verify = false;
    sh.status = status::kNormal;
    return;
  }
  cli::MatchResult m = cli::Match(keyword, setKeywords());
  if (!m.found) {
    sh.report(status::kIvkeyw, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(keyword)});
    return;
  }
  if (m.name == "PROMPT") return setPrompt(sh, rest);
  if (m.name == "VERIFY") {
    sh.verify = true;
    sh.status = status::kNormal;
    return;
  }
  if (m.name == "PROCESS") return setProcess(sh, rest);
  if (m.name == "TERMINAL") return setTerminal(sh, rest);
  if (m.name == "DEFAULT") return setDefault(sh, rest);
  if (m.name == "FILE") return setFile(sh, rest);
  if (m.name == "PROTECTION") return setProtection(sh, rest);
  sh.status = status::kNormal;  // SYMBOL, MESSAGE, CONTROL, KEY and OUTPUT_RATE are accepted and ignored
}

}  // namespace korvane::shell

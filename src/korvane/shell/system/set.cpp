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
                                                         "PROTECTION", "FILE", "KEY",        "OUTPUT_RATE",
                                                         "ON"};
  return keywords;
}

namespace {

// The keywords that take NO in front (SET NOVERIFY, SET NOON, SET NOCONTROL).
bool negatable(std::string_view keyword) { return keyword == "VERIFY" || keyword == "ON" || keyword == "CONTROL"; }

// The keyword a word names: abbreviated as far as it stays unique, with NO in front for
// the negatable ones (NOVER). Empty when the word names none.
std::string setKeyword(const std::string& word, bool& negated) {
  negated = false;
  cli::MatchResult m = cli::Match(word, setKeywords());
  if (m.found) return m.name;
  if (m.ambiguous || !word.starts_with("NO")) return {};
  m = cli::Match(std::string_view(word).substr(2), setKeywords());
  if (!m.found || !negatable(m.name)) return {};
  negated = true;
  return m.name;
}

}  // namespace

void cmdSet(Shell& sh, const cli::Line*, std::string_view rest) {
  rest = trim(rest);
  if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  size_t n = 0;
  while (n < rest.size() && cli::IsNameChar(rest[n])) ++n;
  std::string word = cli::Upper(rest.substr(0, n));
  rest = trim(rest.substr(n));

  bool negated = false;
  std::string keyword = setKeyword(word, negated);
  if (keyword.empty()) {
    sh.report(status::kIvkeyw, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(word)});
    return;
  }
  if (keyword == "ON") {
    sh.frames.back().noOn = negated;
    sh.status = status::kNormal;
    return;
  }
  if (keyword == "PROMPT") return setPrompt(sh, rest);
  if (keyword == "VERIFY") {
    sh.verify = !negated;
    sh.status = status::kNormal;
    return;
  }
  if (keyword == "PROCESS") return setProcess(sh, rest);
  if (keyword == "TERMINAL") return setTerminal(sh, rest);
  if (keyword == "DEFAULT") return setDefault(sh, rest);
  if (keyword == "FILE") return setFile(sh, rest);
  if (keyword == "PROTECTION") return setProtection(sh, rest);
  sh.status = status::kNormal;  // SYMBOL, MESSAGE, CONTROL, KEY and OUTPUT_RATE are accepted and ignored
}

}  // namespace korvane::shell

// Commands for a person at the terminal: RECALL, INQUIRE and WAIT.
#include <algorithm>
#include <charconv>
#include <chrono>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {

// Status is set to normal before anything else, so RECALL with no history source still succeeds.
// The newest command is last in the history, and RECALL counts back from it: 1 is the last entry.
// With a parameter and no /ALL, only that one command is written. Without a parameter, or with
// /ALL, up to 20 of the newest commands are listed.
void cmdRecall(Shell& sh, const cli::Line* line, std::string_view) {
  sh.status = status::kNormal;
  if (!sh.Recall) return;
  std::vector<std::string> history = sh.Recall();
  if (!line->Has("ALL") && !line->params.empty()) {
    const std::string& p = line->params[0];
    size_t digits = 0;
    while (digits < p.size() && digits < 9 && p[digits] >= '0' && p[digits] <= '9') ++digits;
    // At most 9 leading digits are read, so stoul cannot overflow. With no digits, or "0", or a
    // number beyond the history size, nothing is written. For example "3X" gives n=3 and writes
    // history[size-3].
    size_t n = digits == 0 ? 0 : std::stoul(p.substr(0, digits));
    if (n >= 1 && n <= history.size()) sh.write(history[history.size() - n] + "\n");
    return;
  }
  std::string out;
  // The list runs from newest to oldest and is numbered from 1. Entry i shows history[size-1-i],
  // so the numbers match what RECALL n accepts.
  for (size_t i = 0; i < history.size() && i < 20; ++i) {
    out += duzevavad::Format("%3zu %s\n", i + 1, history[history.size() - 1 - i].c_str());
  }
  sh.write(out);
}

// The first parameter names the symbol. /NOPUNCTUATION drops the ": " suffix. /GLOBAL decides
// which symbol table gets the answer.
void cmdInquire(Shell& sh, const cli::Line* line, std::string_view) {
  const auto& p = line->params;
  if (p.empty()) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  std::string prompt;
  // The prompt is the remaining parameters joined by single blanks. For example {"X", "Your",
  // "name"} gives "Your name: ". With only the symbol name, the prompt is that name in upper case.
  for (size_t i = 1; i < p.size(); ++i) prompt += (i > 1 ? " " : "") + p[i];
  if (p.size() == 1) prompt = cli::Upper(p[0]);
  const cli::Qual* punctuation = line->Find("PUNCTUATION");
  if (punctuation == nullptr || !punctuation->neg) prompt += ": ";
  auto answer = sh.readLine(prompt);
  // When readLine returns no answer, the symbol still gets assigned, with an empty string.
  std::string value = literal(answer ? *answer : std::string());
  sh.SetSymbol(p[0], expr::Value::Str(std::move(value)), line->Has("GLOBAL"));
  sh.status = status::kNormal;
}

// Parses [days-]hh[:mm[:ss.cc]] from the raw text and sleeps that long. For example "1-02:30:15.5"
// gives 86400 + 7200 + 1800 + 15.5 = 95415.5 seconds. leadingInt stops at the first non-digit or
// after 12 digits, so "" and "X" count as 0 and the value never overflows. More than three colon
// fields are rejected.
void cmdWait(Shell& sh, const cli::Line*, std::string_view rest) {
  std::string_view text = trim(rest);
  auto leadingInt = [](std::string_view s) {
    long long v = 0;
    for (size_t i = 0; i < s.size() && i < 12 && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  long long days = 0;
  std::string_view clock = text;
  if (size_t dash = text.find('-'); dash != std::string_view::npos) {
    days = leadingInt(text.substr(0, dash));
    clock = text.substr(dash + 1);
  }
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    size_t colon = clock.find(':', start);
    fields.push_back(clock.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (fields.size() > 3) {
    sh.report(status::kIvatime, {"%DCL-W-IVATIME, invalid absolute time - use DD-MMM-YYYY:HH:MM:SS.CC format",
                                 tokenLine(text)});
    return;
  }
  double seconds = 0;
  if (fields.size() > 2) {
    // Seconds may have a fraction; read the longest prefix that is a decimal number. A
    // number too large for a double is unreadable and counts as 0.
    std::string_view s = fields[2];
    size_t end = 0;
    while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || (s[end] == '.' && s.find('.') == end))) ++end;
    if (std::from_chars(s.data(), s.data() + end, seconds, std::chars_format::fixed).ec != std::errc()) seconds = 0;
  }
  double total = static_cast<double>(days) * 86400 + static_cast<double>(leadingInt(fields[0])) * 3600 +
                 (fields.size() > 1 ? static_cast<double>(leadingInt(fields[1])) * 60 : 0) + seconds;
  // Beyond about 31 years the time would not fit a clock's count of nanoseconds.
  total = std::min(total, 1e9);
  (void)sh.Out->Flush();
  sh.host().Sleep(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(total)));
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

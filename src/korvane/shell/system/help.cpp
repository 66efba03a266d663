// HELP and its topics, and the column layout shared with directory listings.
#include <algorithm>

#include "korvane/shell/commands.h"
#include "korvane/shell/system/help_texts.h"

namespace korvane::shell {
namespace {

// The text with two blanks before each of its lines (none on an empty line).
std::string indented(std::string_view text, std::string_view blanks = "  ") {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty()) out.append(blanks).append(line);
    if (end == std::string_view::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

// The entries of one topic.
std::vector<const help::Entry*> entriesOf(std::span<const help::Entry> table, std::string_view key) {
  std::vector<const help::Entry*> found;
  for (const help::Entry& e : table) {
    if (e.topic == key) found.push_back(&e);
  }
  return found;
}

// The entry that word names among entries (the abbreviation rule), or null.
const help::Entry* matchEntry(const std::vector<const help::Entry*>& entries, std::string_view word) {
  std::vector<std::string_view> names;
  for (const help::Entry* e : entries) names.push_back(e->name);
  cli::MatchResult m = cli::Match(word, names);
  return m.found ? entries[m.index] : nullptr;
}

// A topic's whole text: its lines, its qualifiers, its subtopics and its examples.
std::string topicText(const help::Topic& t) {
  std::string out = "\n" + std::string(t.key) + "\n\n" + indented(t.text);
  if (auto quals = entriesOf(help::Qualifiers(), t.key); !quals.empty()) {
    out += "\n\n  Qualifiers:";
    for (const help::Entry* q : quals) out += "\n    " + std::string(q->text);
  }
  if (auto subs = entriesOf(help::Subtopics(), t.key); !subs.empty()) {
    // Three names a line, in columns 24 characters apart (a longer name gets one blank).
    out += "\n\n  Subtopics:";
    for (size_t i = 0; i < subs.size(); ++i) {
      if (i % 3 == 0) {
        out += "\n    ";
      } else {
        const size_t before = subs[i - 1]->name.size();
        out.append(before < 24 ? 24 - before : 1, ' ');
      }
      out += subs[i]->name;
    }
  }
  if (!t.examples.empty()) {
    out += t.examples.find('\n') == std::string_view::npos ? "\n\n  Example:\n" : "\n\n  Examples:\n";
    out += indented(t.examples, "    ");
  }
  return out + "\n\n";
}

// What HELP says about the text after a topic: a qualifier's line or a subtopic; empty
// when the topic has no such thing.
std::string detailText(const help::Topic& t, std::string_view detail) {
  // With or without a slash, as SET takes its keywords and every verb its qualifiers.
  std::string_view name = detail.substr(detail.starts_with('/') ? 1 : 0);
  auto subs = entriesOf(help::Subtopics(), t.key);
  if (!subs.empty()) {
    const help::Entry* e = matchEntry(subs, name);
    if (e == nullptr) return {};
    return "\n" + std::string(t.key) + " " + std::string(e->name) + "\n\n" + indented(e->text) + "\n\n";
  }
  // A qualifier may come with its value, or negated.
  name = trim(name.substr(0, name.find('=')));
  auto quals = entriesOf(help::Qualifiers(), t.key);
  const help::Entry* q = matchEntry(quals, name);
  if (q == nullptr && name.starts_with("NO")) q = matchEntry(quals, name.substr(2));
  if (q == nullptr) return {};
  return "\n" + std::string(t.key) + "\n\n  " + std::string(q->text) + "\n\n";
}

const help::Topic* topicNamed(std::string_view key) {
  for (const help::Topic& t : help::Topics()) {
    if (t.key == key) return &t;
  }
  return nullptr;
}

// The text HELP shows for a topic and what follows it; empty when there is none.
std::string helpText(std::string_view topic) {
  SplitWord sw = splitWord(topic);
  std::string_view detail = trim(sw.rest);
  std::vector<std::string_view> keys;
  for (const help::Topic& t : help::Topics()) keys.push_back(t.key);
  cli::MatchResult m = cli::Match(sw.word, keys);
  if (m.found) {
    const help::Topic& t = help::Topics()[m.index];
    return detail.empty() ? topicText(t) : detailText(t, detail);
  }
  // A lexical function is a subtopic of LEXICALS that may be asked for alone.
  if (sw.word.starts_with("F$") && detail.empty()) return detailText(*topicNamed("LEXICALS"), sw.word);
  // A verb explained in another verb's topic, asked for by its whole name.
  for (const help::Alias& a : help::Aliases()) {
    if (a.verb != sw.word) continue;
    const help::Topic& t = *topicNamed(a.topic);
    return detail.empty() ? topicText(t) : detailText(t, detail);
  }
  return {};
}

}  // namespace

std::vector<std::string> columns(const std::vector<std::string>& names, int count) {
  const size_t width = 80 / static_cast<size_t>(std::max(count, 1));
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& name : names) {
    if (!line.empty() && line.size() + name.size() >= 80) {
      lines.push_back(std::move(line));
      line.clear();
    }
    size_t start = line.size();
    line += name;
    size_t stop = (line.size() / width + 1) * width;
    if (stop < 80) {
      line.resize(stop, ' ');
    } else if (start == 80 - width) {
      line.resize(std::max<size_t>(line.size(), 79), ' ');
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void cmdHelp(Shell& sh, const cli::Line*, std::string_view rest) {
  std::string topic = cli::Upper(trim(rest));
  sh.status = status::kNormal;
  if (topic.empty()) {
    std::vector<std::string> sorted;
    for (const help::Topic& t : help::Topics()) sorted.emplace_back(t.key);
    std::sort(sorted.begin(), sorted.end());
    std::string out = "\nHELP\n\n  korvane takes DCL commands on this computer's files. Topics:\n\n";
    for (const std::string& line : columns(sorted, 5)) out += "  " + line + "\n";
    sh.write(out + "\n");
    return;
  }
  std::string text = helpText(topic);
  sh.write(text.empty() ? "Sorry, no documentation on " + topic + "\n" : text);
}

}  // namespace korvane::shell

// The texts HELP shows, in plain text: the topics, a line for each qualifier of a
// verb, the keywords of SET and SHOW and the lexical functions. The manual page is made
// from the same tables.
#pragma once

#include <span>
#include <string_view>

namespace korvane::shell::help {

// A top-level topic: what HELP alone lists.
struct Topic {
  std::string_view key;
  std::string_view text;      // lines separated by newlines
  std::string_view examples;  // command lines separated by newlines; empty for none
};

// A line about one qualifier of a topic's verb, or a subtopic of a topic (a keyword of
// SET or SHOW, a function of LEXICALS).
struct Entry {
  std::string_view topic;  // the key of the topic it belongs to
  std::string_view name;   // the qualifier without its slash, the keyword or the function
  std::string_view text;   // a qualifier: one line that begins with its usage; a
                           // subtopic: lines separated by newlines
};

// A verb whose text is part of another verb's topic (ELSE in IF's).
struct Alias {
  std::string_view verb;
  std::string_view topic;
};

// The 47 topics in table order.
std::span<const Topic> Topics();
// The qualifier lines, grouped by topic, each verb's in its table order.
std::span<const Entry> Qualifiers();
// The subtopics, grouped by topic.
std::span<const Entry> Subtopics();
// The verbs that are explained in another verb's topic.
std::span<const Alias> Aliases();

}  // namespace korvane::shell::help

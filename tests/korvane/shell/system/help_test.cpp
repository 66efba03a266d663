// HELP's texts against the verb table and the lexical functions, and the forms of HELP.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "korvane/shell/commands.h"
#include "korvane/shell/shell.h"
#include "korvane/shell/system/help_texts.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

// Searches help::Topics for an exact key and returns nullptr when no topic has it.
const help::Topic* topicOf(std::string_view key) {
  for (const help::Topic& t : help::Topics()) {
    if (t.key == key) return &t;
  }
  return nullptr;
}

// Returns the first entry whose topic and name both match, or nullptr.
const help::Entry* entryOf(std::span<const help::Entry> table, std::string_view topic, std::string_view name) {
  for (const help::Entry& e : table) {
    if (e.topic == topic && e.name == name) return &e;
  }
  return nullptr;
}

// Counts the newlines plus one: "a" is 1 and "a\nb" is 2, and a trailing newline adds an empty
// last line.
size_t lineCount(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1; }

// A verb's topic, or the topic of the verb that explains it, which must name it.
TEST(HelpTexts, EveryVerbHasATopicWithExamples) {
  for (const Verb& v : verbs()) {
    SCOPED_TRACE(v.name);
    const help::Topic* t = topicOf(v.name);
    if (t == nullptr) {
      // A verb without its own topic needs an alias that names it; the alias's topic must exist
      // and mention the verb.
      auto alias = std::find_if(help::Aliases().begin(), help::Aliases().end(),
                                [&](const help::Alias& a) { return a.verb == v.name; });
      ASSERT_NE(alias, help::Aliases().end());
      t = topicOf(alias->topic);
      ASSERT_NE(t, nullptr);
      EXPECT_NE(t->text.find(v.name), std::string_view::npos);
      continue;
    }
    EXPECT_FALSE(t->text.empty());
    EXPECT_FALSE(t->examples.empty());
    // At most one newline, so the examples take one or two lines.
    EXPECT_LE(lineCount(t->examples), 2u);
  }
}

// Every qualifier of a row has its line, which begins with its usage; a verb that
// checks its qualifiers through the table has no line for one it does not take.
TEST(HelpTexts, EveryQualifierHasItsLine) {
  for (const Verb& v : verbs()) {
    std::set<std::string_view> names;
    for (std::string_view q : v.quals) {
      // A leading '!' on a qualifier name is dropped before the lookup, so help entries hold the
      // bare name.
      if (q.starts_with('!')) q.remove_prefix(1);
      names.insert(q);
      SCOPED_TRACE(std::string(v.name) + " /" + std::string(q));
      const help::Entry* e = entryOf(help::Qualifiers(), v.name, q);
      ASSERT_NE(e, nullptr);
      std::string_view text = e->text;
      std::string name(q);
      // The line may open with /NAME, /NONAME or /[NO]NAME.
      EXPECT_TRUE(text.starts_with("/" + name) || text.starts_with("/NO" + name) ||
                  text.starts_with("/[NO]" + name))
          << text;
      EXPECT_NE(text.find("  "), std::string_view::npos) << "usage, two blanks, then the sentence: " << text;
      EXPECT_EQ(text.find('\n'), std::string_view::npos) << text;
    }
    // Raw verbs skip the reverse check, so their help may describe qualifiers their row does not
    // list.
    if (v.raw) continue;
    for (const help::Entry& e : help::Qualifiers()) {
      if (e.topic == v.name) {
        EXPECT_TRUE(names.count(e.name)) << v.name << " /" << e.name;
      }
    }
  }
  // Every qualifier entry must belong to a topic that exists.
  for (const help::Entry& e : help::Qualifiers()) EXPECT_NE(topicOf(e.topic), nullptr) << e.topic;
}

// Every lexical function has its topic with its arguments and an example, and every
// such topic names a function that exists.
TEST(HelpTexts, EveryLexicalFunctionHasATopic) {
  std::vector<std::string_view> names = lexicalNames();
  for (std::string_view name : names) {
    SCOPED_TRACE(name);
    const help::Entry* e = entryOf(help::Subtopics(), "LEXICALS", name);
    ASSERT_NE(e, nullptr);
    // The text opens with the call form, for example "F$LENGTH(".
    EXPECT_TRUE(e->text.starts_with(std::string(name) + "(")) << e->text;
    EXPECT_NE(e->text.find("\nExample: "), std::string_view::npos) << e->text;
  }
  for (const help::Entry& e : help::Subtopics()) {
    if (e.topic != "LEXICALS") continue;
    EXPECT_NE(std::find(names.begin(), names.end(), e.name), names.end()) << e.name;
  }
}

// Every keyword of SET and SHOW is a subtopic, and every subtopic of theirs a keyword.
TEST(HelpTexts, EveryKeywordOfSetAndShowHasASubtopic) {
  struct Case {
    std::string_view verb;
    std::vector<std::string_view> keywords;
  };
  std::vector<std::string_view> set = setKeywords();
  // ON, NOON and NOVERIFY are not among SET's keywords but must still be subtopics of SET, and
  // only those subtopics are allowed beyond the keywords.
  set.insert(set.end(), {"ON", "NOON", "NOVERIFY"});
  const Case cases[] = {{"SET", set}, {"SHOW", showKeywords()}};
  for (const Case& c : cases) {
    for (std::string_view k : c.keywords) {
      SCOPED_TRACE(std::string(c.verb) + " " + std::string(k));
      const help::Entry* e = entryOf(help::Subtopics(), c.verb, k);
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(e->text.starts_with(std::string(c.verb) + " " + std::string(k))) << e->text;
    }
    for (const help::Entry& e : help::Subtopics()) {
      if (e.topic != c.verb) continue;
      EXPECT_NE(std::find(c.keywords.begin(), c.keywords.end(), e.name), c.keywords.end()) << e.name;
    }
  }
}

struct Fixture {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  Shell sh{out, err, in, world.platform()};

  // Every HELP call, a "Sorry" answer included, is expected to leave status 1; the output is
  // cleared first so only this answer is returned.
  std::string help(std::string_view topic) {
    out.Clear();
    sh.Command("HELP " + std::string(topic));
    EXPECT_EQ(sh.status, 1u);
    return out.Text();
  }
};

// The lines that keep their long form word for word.
const std::set<std::string_view> kLongLines = {
    "  IF expression / THEN / ... / ELSE / ... / ENDIF  (in procedures and at the terminal)",
    "  PIPE a | b  b reads a's output (SYS$INPUT). a ; b  both. a && b  b if a worked. a || b  b if not.",
    "  RECALL [/ALL] [n]  Shows the commands typed. The arrow keys and Ctrl-B recall them.",
    "  SHOW DEFAULT, SHOW TIME, SHOW SYMBOL name (/ALL, /GLOBAL), SHOW LOGICAL [name], SHOW STATUS",
    "  runs that host program (LS :== $ls). Any other word runs the host program of that name.",
};

// Everything HELP can show: every topic, qualifier and subtopic.
TEST(Help, EveryTextShowsInLinesBelow80) {
  // Asks for every topic, every "TOPIC /QUALIFIER" and every "TOPIC SUBTOPIC". No answer may begin
  // with Sorry, no line may end in a blank, and each line must be under 80 characters unless it is
  // listed in kLongLines.
  Fixture f;
  std::vector<std::string> asked;
  for (const help::Topic& t : help::Topics()) asked.emplace_back(t.key);
  for (const help::Entry& e : help::Qualifiers()) asked.push_back(std::string(e.topic) + " /" + std::string(e.name));
  for (const help::Entry& e : help::Subtopics()) asked.push_back(std::string(e.topic) + " " + std::string(e.name));
  for (const std::string& topic : asked) {
    SCOPED_TRACE(topic);
    std::string text = f.help(topic);
    EXPECT_FALSE(text.starts_with("Sorry")) << text;
    size_t start = 0;
    // Splits on newlines; once start passes the final newline it equals the size, so the empty
    // tail is not checked.
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      std::string_view line(text.data() + start, end - start);
      if (!kLongLines.count(line)) {
        EXPECT_LT(line.size(), 80u) << line;
      }
      EXPECT_FALSE(line.ends_with(' ')) << line;
      start = end + 1;
    }
  }
}

// Qualifiers can be asked with or without the slash, abbreviated (TA for TAIL, NOHEAD for
// NOHEADING) and in lower case, and the heading gives the verb's full name. A lexical function on
// its own finds its LEXICALS subtopic, and SET /VERIFY finds SET VERIFY.
TEST(Help, FormsOfTopicQualifierAndSubtopic) {
  struct Case {
    std::string_view topic, want;
  };
  const Case cases[] = {
      {"TYPE /PAGE", "\nTYPE\n\n  /PAGE  Shows a screen at a time on a terminal; RETURN goes on.\n\n"},
      {"type page", "\nTYPE\n\n  /PAGE  Shows a screen at a time on a terminal; RETURN goes on.\n\n"},
      {"TYPE/TA=5", "\nTYPE\n\n  /TAIL[=n]  Shows only the last n lines (default 10); wins over /HEAD.\n\n"},
      {"DIR /NOHEAD", "\nDIRECTORY\n\n  /NOHEADING  No heading; each file by its full name, one a line.\n\n"},
      {"TYPE /FOO", "Sorry, no documentation on TYPE /FOO\n"},
      {"TYPE /H", "Sorry, no documentation on TYPE /H\n"},
      {"GOTO LOOP", "Sorry, no documentation on GOTO LOOP\n"},
      {"SHOW SYS", "\nSHOW SYSTEM\n\n  SHOW SYSTEM  Lists the host's processes. /FULL adds each process's user;\n"
                   "  /NOPROCESS shows only the heading.\n\n"},
      {"SET NOSUCH", "Sorry, no documentation on SET NOSUCH\n"},
      {"SET /VERIFY", "\nSET VERIFY\n\n  SET VERIFY  Shows each line of a procedure as it runs.\n\n"},
      {"F$LENGTH", "\nLEXICALS F$LENGTH\n\n  F$LENGTH(string)  The length of the string in bytes.\n"
                   "  Example: F$LENGTH(\"abc\") is 3.\n\n"},
      {"LEXICALS F$LENGTH", "\nLEXICALS F$LENGTH\n\n  F$LENGTH(string)  The length of the string in bytes.\n"
                            "  Example: F$LENGTH(\"abc\") is 3.\n\n"},
      {"F$NOSUCH", "Sorry, no documentation on F$NOSUCH\n"},
      {"DI", "Sorry, no documentation on DI\n"},
      {"ELS", "Sorry, no documentation on ELS\n"},
  };
  // One fixture serves every case, since help clears the output before each call.
  Fixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    EXPECT_EQ(f.help(c.topic), c.want);
  }
  // A verb explained in another verb's topic shows that topic.
  EXPECT_EQ(f.help("ELSE"), f.help("IF"));
  // EOJ shows the same text as LOGOUT.
  EXPECT_EQ(f.help("EOJ"), f.help("LOGOUT"));
}

}  // namespace
}  // namespace korvane::shell

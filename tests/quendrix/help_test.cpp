// Help: topic names of labels, the links of every topic, the keyboard tables, the key-code
// reference and the viewer's keys and mouse.
#include <gtest/gtest.h>

#include <set>

#include "events.h"
#include "quendrix/help.h"

namespace quendrix::testing {
namespace {

// A label's topic name drops a single '&', turns '&&' into one '&' and loses a trailing '...'. An
// empty label names Getting Started.
TEST(Help, TopicNamesOfLabelsAndTitles) {
  struct Case {
    const char* label;
    const char* topic;
  };
  for (const Case& c : {Case{"Save &As...", "Save As"}, Case{"&Open...", "Open"}, Case{"File menu", "File menu"},
                        Case{"", "Getting Started"}, Case{"Go To Line", "Go To Line"}, Case{"a&&b", "a&b"}}) {
    EXPECT_EQ(TopicName(c.label), c.topic) << c.label;
  }
  EXPECT_EQ(TopicNames().size(), 27u);
  // An unknown name falls back to Getting Started, which the link test below relies on to spot a
  // broken link.
  EXPECT_EQ(TopicText("no such topic", KeyMode::Modern).title, "Getting Started");
}

// The stored topics and the two that are made when shown.
std::vector<std::string> everyTopic() {
  std::vector<std::string> names;
  for (auto n : TopicNames()) names.emplace_back(n);
  names.push_back("Keyboard");
  names.push_back("Key Codes");
  return names;
}

// Links are written in the text as <Topic name>. In both key sets, each link must reach a topic
// with that title, and every topic must hold at least one link.
TEST(Help, EveryLinkLeadsToATopic) {
  for (const auto& name : everyTopic()) {
    for (KeyMode m : {KeyMode::Modern, KeyMode::WordStar}) {
      Topic t = TopicText(name, m);
      ASSERT_EQ(t.title, name);
      size_t links = 0;
      // Each '<' opens a link that runs to the next '>'. For "see <File menu>", '<' is at 4 and
      // '>' is at 14, so substr(5, 9) gives "File menu".
      for (size_t at = t.text.find('<'); at != std::string::npos; at = t.text.find('<', at + 1)) {
        size_t end = t.text.find('>', at);
        // A '<' with no closing '>' stops the test here, before a target is read from the rest of
        // the text.
        ASSERT_NE(end, std::string::npos) << name;
        std::string target = t.text.substr(at + 1, end - at - 1);
        // A missing target comes back titled Getting Started, so a title that differs from the
        // target marks the link as broken.
        EXPECT_EQ(TopicText(target, m).title, target) << name << " links to " << target;
        ++links;
      }
      EXPECT_GT(links, 0u) << name;
    }
  }
}

// The viewer shows lines from column 2 without wrapping them: every line of every topic
// must fit the window of an 80-column terminal.
TEST(Help, EveryLineFitsAnEightyColumnWindow) {
  // Lengths are counted in decoded code points, not bytes, so a character stored as several UTF-8
  // bytes counts once.
  for (const auto& name : everyTopic()) {
    for (KeyMode m : {KeyMode::Modern, KeyMode::WordStar}) {
      std::string text = TopicText(name, m).text;
      size_t start = 0;
      // The test is <= so that the piece after the last newline is checked too. When the text ends
      // in a newline that piece is empty, start then passes size() and the loop stops.
      while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::u32string line = DecodeAll(std::string_view(text).substr(start, end - start));
        EXPECT_LE(line.size(), 76u) << name << ": " << text.substr(start, end - start);
        start = end + 1;
      }
    }
  }
}

// A table row starts with exactly two spaces after a newline. The closing link line starts with
// four, so the character three after its newline is a space and it is not counted.
TEST(Help, TheKeyboardTablesOfBothKeySets) {
  auto rows = [](const std::string& text) {
    int n = 0;
    size_t at = 0;
    while ((at = text.find("\n  ", at)) != std::string::npos) {
      if (text[at + 3] != ' ') ++n;  // not the links at the end
      ++at;
    }
    return n;
  };
  std::string ws = KeyboardTopic(KeyMode::WordStar), mo = KeyboardTopic(KeyMode::Modern);
  EXPECT_EQ(rows(ws), 39);
  EXPECT_EQ(rows(mo), 42);
  EXPECT_TRUE(ws.starts_with("These are the WordStar keys"));
  EXPECT_NE(ws.find("\nMoving the cursor\n  Left, Right              a character left, right [Ctrl+S, Ctrl+D]\n"),
            std::string::npos);
  EXPECT_NE(mo.find("\nFiles\n  Ctrl+N                   new text\n"), std::string::npos);
  EXPECT_TRUE(mo.ends_with("\n\n    <Key Codes>    <Getting Started>\n"));
}

// ShowSeq writes each byte as a spaced token. ESC, CR, TAB and DEL appear by name, other control
// bytes as a caret and letter (0x01 is ^A), printable bytes as themselves, and an empty sequence
// as '-'.
TEST(Help, KeyCodesAndTheirReference) {
  struct Case {
    const char* bytes;
    const char* shown;
  };
  for (const Case& c : {Case{"", "-"}, Case{"\x1b[1;5A", "ESC [ 1 ; 5 A"}, Case{"\r", "CR"}, Case{"\t", "TAB"},
                        Case{"\x7f", "DEL"}, Case{"\x01", "^A"}, Case{"\x1b" "f", "ESC f"}}) {
    EXPECT_EQ(ShowSeq(c.bytes), c.shown);
  }
  auto codes = KeyCodes();
  // The lookup returns a reference into codes. A missing name records a failure and hands back the
  // first entry, so the remaining checks still run.
  auto find = [&](std::string_view name) -> const KeyCode& {
    for (const auto& k : codes)
      if (k.name == name) return k;
    ADD_FAILURE() << name;
    return codes[0];
  };
  EXPECT_EQ(codes.size(), 40u + 12u + 26u + 6u);
  EXPECT_EQ(find("Shift+Ctrl+Left").seq, "\x1b[1;6D");
  EXPECT_EQ(find("Ctrl+PgDn").seq, "\x1b[6;5~");
  EXPECT_EQ(find("Del").seq, "\x1b[3~");
  EXPECT_EQ(find("Ctrl+H").seq, "");
  EXPECT_EQ(find("Ctrl+V").web, "");
  EXPECT_EQ(find("Ctrl+Q").vk, 0x51);
  std::string topic = KeyCodesTopic();
  EXPECT_NE(topic.find("\n  Up             ESC [ A          26   ArrowUp\n"), std::string::npos) << topic;
  EXPECT_NE(topic.find("\n  Alt            -                12   AltLeft\n"), std::string::npos) << topic;
  EXPECT_EQ(topic.find("Shift+Up"), std::string::npos);
  EXPECT_TRUE(topic.ends_with("\n    <Keyboard>\n"));
}

// Each case starts a fresh editor on "abc", plays the keys, and looks for the title on row 1 and
// the given text on the given row.
TEST(HelpViewer, KeysLinksHistoryAndScrolling) {
  struct Case {
    const char* keys;
    const char* title;  // on row 1
    int row;            // and a row that shows
    const char* has;
  };
  const Case cases[] = {
      {"<F1>", "HELP: Getting Started", 2, "Quendrix is a text editor"},
      {"<F1><Enter>", "HELP: Keyboard", 2, "These are the modern keys"},  // the first link
      {"<F1><Tab><Enter>", "HELP: File menu", 2, "The File menu"},
      {"<F1><S-Tab><Enter>", "HELP: Search menu", 2, "The Search menu"},  // wraps to the last
      {"<F1><Tab><Enter><Enter>", "HELP: New", 2, "New starts"},
      {"<F1><Tab><Enter><Enter><BS>", "HELP: File menu", 2, "The File menu"},
      {"<F1><Tab><Enter><Enter><BS><BS>", "HELP: Getting Started", 2, "Quendrix is"},
      {"<F1><Tab><Enter><Enter><A-F1><A-F1><BS>", "HELP: Getting Started", 2, "Quendrix is"},
      {"<F1><Tab><F1>", "HELP: File menu", 2, "The File menu"},
      {"<A-h>a", "", 1, ""},
      {"<F1><Down>", "HELP: Getting Started", 2, "Quendrix is"},  // shorter than the window
      {"<A-h>k<PgDn>", "HELP: Keyboard", 2, "Shift+Ctrl+Home, End"},
      {"<A-h>k<PgDn><PgUp>", "HELP: Keyboard", 2, "These are the modern keys"},
      {"<A-h>k<Down><Down><Up>", "HELP: Keyboard", 2, "Options, Keys chooses"},
      {"<A-h>c", "HELP: Key Codes", 2, "What each key sends"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Rig r("abc");
    ASSERT_TRUE(r.Do(c.keys));
    // An empty title skips the row-1 check, and an empty `has` is found at offset 0 of any row, so
    // the About case only checks that the keys run.
    if (*c.title) {
      EXPECT_NE(r.Row(1).find(c.title), std::string::npos) << r.Row(1);
    }
    EXPECT_NE(r.Row(c.row).find(c.has), std::string::npos) << r.scr.Dump();
  }
  // Escape leaves at once whatever the history holds; the text is untouched.
  Rig r("abc");
  // Esc closes the viewer after two links, and the next key, x, is typed at the start of the text.
  ASSERT_TRUE(r.Do("<F1><Tab><Enter><Enter><Esc>x"));
  EXPECT_EQ(r.ed.Text(), "xabc");
  EXPECT_EQ(r.Row(1).find("HELP"), std::string::npos);
}

TEST(HelpViewer, TheKeyboardTopicFollowsTheKeySetInForce) {
  Rig ws("", {.keys = KeyMode::WordStar, .keysSet = true});
  ASSERT_TRUE(ws.Do("<A-h>k"));
  EXPECT_NE(ws.Row(2).find("These are the WordStar keys"), std::string::npos) << ws.scr.Dump();
  Rig mo("");
  ASSERT_TRUE(mo.Do("<A-h>k"));
  EXPECT_NE(mo.Row(2).find("These are the modern keys"), std::string::npos) << mo.scr.Dump();
}

TEST(HelpViewer, TheMouseFollowsLinksAndScrolls) {
  using K = scr::MouseKind;
  Rig r("");
  ASSERT_TRUE(r.Do("<F1>"));
  std::string dump = r.scr.Dump();
  // Find "<File menu>" on the screen and click its middle.
  int y = 0;
  size_t at = 0;
  // Rows are searched from the top, giving up once row 24 has been passed without a match.
  for (;; ++y) {
    std::string row = r.Row(y);
    at = row.find("<File menu>");
    if (at != std::string::npos) break;
    ASSERT_LT(y, 25) << dump;
  }
  // at is a byte offset, so the bytes before it are decoded to get the screen column of '<'. Three
  // more columns land on the 'l' of "File".
  int x = static_cast<int>(DecodeAll(r.Row(y).substr(0, at)).size()) + 3;
  std::vector<scr::Event> evs = Keys("<F1>");
  evs.push_back(Mouse(K::Press, x, y));
  ASSERT_TRUE(r.Do(evs));
  EXPECT_NE(r.Row(1).find("HELP: File menu"), std::string::npos) << r.scr.Dump();

  Rig w("");
  evs = Keys("<A-h>k");
  evs.push_back(Mouse(K::WheelDown, 10, 10));
  ASSERT_TRUE(w.Do(evs));
  EXPECT_NE(w.Row(2).find("Moving the cursor"), std::string::npos) << w.scr.Dump();  // three lines down
}

// For each menu, opened by its Alt letter, the test moves down 0 to 13 items, asks for help there,
// and collects the viewer's title. Duplicate titles collapse in the set.
TEST(HelpViewer, MenuItemsNameTheirTopics) {
  std::set<std::string> seen;
  for (char menu : std::string("fesoh")) {
    for (int i = 0; i < 14; ++i) {
      std::string keys = std::string("<A-") + menu + ">";
      for (int k = 0; k < i; ++k) keys += "<Down>";
      keys += "<F1>";
      Rig r("abc");
      ASSERT_TRUE(r.Do(keys));
      std::string row = r.Row(1);
      size_t at = row.find("HELP: ");
      ASSERT_NE(at, std::string::npos) << keys;
      // The title runs from just after the six bytes of "HELP: " to the space where the frame line
      // resumes.
      std::string title = row.substr(at + 6, row.find(" \xE2\x94\x80", at) - at - 6);
      seen.insert(title);
    }
  }
  for (const char* want : {"New", "Open", "Save", "Save As", "Print", "Exit", "Undo", "Redo", "Cut", "Copy", "Paste",
                           "Clear", "Select All", "Go To Line", "Find", "Find Next", "Find Previous", "Replace",
                           "Display", "Keys", "Getting Started", "Keyboard", "Key Codes", "About"}) {
    EXPECT_EQ(seen.count(want), 1u) << want;
  }
}

}  // namespace
}  // namespace quendrix::testing

// The texts of the help topics, the keyboard tables of both key sets and the key-code
// reference.
#include <map>
#include <span>

#include "duzevavad/base/format.h"
#include "quendrix/help.h"

namespace quendrix {

namespace scr = duzevavad::screen;

namespace {

// One stored help topic. The name is matched exactly and case-sensitively by TopicText, and the
// text may hold links written "<Name>" that stand for other topics' names.
struct Stored {
  std::string_view name;
  std::string_view text;
};

// Topics in the order TopicNames lists them. TopicText falls back to the first entry's text under
// the title "Getting Started", so that entry must stay first. A lookup takes the first entry whose
// name matches, so a repeated name would never be reached. The links "<Keyboard>" and "<Key
// Codes>" have no entry here, because TopicText builds those two topics before it searches this
// table.
const Stored kTopics[] = {
    {"Getting Started",
     "Quendrix is a text editor with pull-down menus and dialog boxes, in the\n"
     "style of the menu-driven editors that came with DOS.\n"
     "\n"
     "Type to insert text. The cursor keys move; Shift with a cursor key selects.\n"
     "Ctrl+X cuts, Ctrl+C copies, Ctrl+V pastes and Ctrl+Z undoes (modern keys).\n"
     "\n"
     "For the menus, press and release Alt, or hold Alt and type a menu's\n"
     "highlighted letter (Alt+F for File); where Alt does not reach the program,\n"
     "press Esc or F10, then the letter. On a Mac, Option may work as Alt. In a\n"
     "menu the arrows move, Enter chooses and Esc closes.\n"
     "\n"
     "In a dialog box, Tab moves to the next field, Enter runs the highlighted\n"
     "button, Esc cancels, and Alt with a highlighted letter jumps to that item.\n"
     "\n"
     "The bottom line shows the keys that work now and, at its right end, the\n"
     "cursor's line and column. The mouse places the cursor, selects by dragging,\n"
     "and works the scroll bars, the wheel and the menus.\n"
     "\n"
     "    <Keyboard>    <File menu>    <Search menu>\n"},
    {"File menu",
     "The File menu starts a new text, opens and saves files, prints, and leaves\n"
     "the editor.\n"
     "\n"
     "Files are read as UTF-8 when they are valid UTF-8, otherwise as IBM code\n"
     "page 437. They are saved in the encoding they were read in, with the same\n"
     "line ends (LF or CR LF), and with or without a line end after the last line\n"
     "as before.\n"
     "\n"
     "    <New>    <Open>    <Save>    <Save As>    <Print>    <Exit>\n"},
    {"Edit menu",
     "The Edit menu takes back and puts back changes, moves text to and from the\n"
     "Clipboard, selects the whole file and goes to a line by its number.\n"
     "\n"
     "    <Undo>    <Redo>    <Cut>    <Copy>    <Paste>    <Clear>\n"
     "    <Select All>    <Go To Line>\n"},
    {"Search menu",
     "The Search menu finds text and replaces it.\n"
     "\n"
     "    <Find>    <Find Next>    <Find Previous>    <Replace>\n"},
    {"Options menu",
     "The Options menu sets the colours, scroll bars and tab stops, and chooses\n"
     "between the two key sets. The choices are kept for the next time.\n"
     "\n"
     "    <Display>    <Keys>\n"},
    {"Help menu",
     "The Help menu shows these help topics, the table of keys of the key set in\n"
     "use, what each key sends on a terminal, and the About box.\n"
     "\n"
     "    <Getting Started>    <Keyboard>    <Key Codes>    <About>\n"},
    {"New",
     "New starts an empty, untitled text. When the current text has changes that\n"
     "were not saved, you are asked first whether to save them. The new text is\n"
     "saved with UTF-8 and a line end after every line; Save asks for its name.\n"
     "\n"
     "    <File menu>\n"},
    {"Open",
     "Open loads a file in place of the current text (after asking to save unsaved\n"
     "changes). Type a file name in the File Name field, or pick one from the\n"
     "Files list. Dirs/Drives moves to another directory or drive. A pattern such\n"
     "as *.TXT in the name field lists only the files that match it.\n"
     "\n"
     "    <File menu>\n"},
    {"Save",
     "Save writes the text to its file; an untitled text asks for a name first, as\n"
     "Save As does. The new text is written to a hidden file beside the old one\n"
     "and only then put in its place, so a full disk or a failure leaves the old\n"
     "file whole; the file keeps its permissions. When the file was changed by\n"
     "someone else since it was loaded, you are asked before it is overwritten.\n"
     "Where the host keeps copies of unsaved changes, changes lost when the\n"
     "terminal closed are offered back the next time.\n"
     "\n"
     "    <File menu>\n"},
    {"Save As",
     "Save As writes the text under a new name, which the text keeps from then on.\n"
     "When a file of that name exists, you are asked before it is overwritten.\n"
     "\n"
     "    <File menu>\n"},
    {"Print",
     "Print sends the selected text, or the whole text, to the printer, where the\n"
     "host has one set up; otherwise it says that no printer is set up.\n"
     "\n"
     "    <File menu>\n"},
    {"Exit",
     "Exit leaves the editor (Alt+X; Ctrl+Q or Ctrl+K Q in the modern key set).\n"
     "When the text has changes that were not saved, you are asked whether to save\n"
     "them first.\n"
     "\n"
     "    <File menu>\n"},
    {"Cut",
     "Cut moves the selected text to the Clipboard. Keys: Ctrl+X (modern),\n"
     "Shift+Del (both key sets).\n"
     "\n"
     "    <Edit menu>\n"},
    {"Copy",
     "Copy puts a copy of the selected text on the Clipboard. Keys: Ctrl+C\n"
     "(modern), Ctrl+Ins (both key sets).\n"
     "\n"
     "    <Edit menu>\n"},
    {"Paste",
     "Paste inserts the Clipboard's text at the cursor, in place of the selection\n"
     "if there is one. Keys: Ctrl+V (modern), Shift+Ins (both key sets).\n"
     "\n"
     "    <Edit menu>\n"},
    {"Clear",
     "Clear deletes the selected text without putting it on the Clipboard. Key:\n"
     "Del.\n"
     "\n"
     "    <Edit menu>\n"},
    {"Undo",
     "Undo takes back the last change; typing, Backspace and Del in a row count as\n"
     "one change. Keys: Ctrl+Z (modern), Alt+Backspace (both key sets).\n"
     "\n"
     "    <Edit menu>\n"},
    {"Redo",
     "Redo puts back what Undo took back. Keys: Ctrl+Y or Ctrl+Shift+Z (modern),\n"
     "Shift+Alt+Backspace (both key sets).\n"
     "\n"
     "    <Edit menu>\n"},
    {"Select All",
     "Select All selects the whole text. Key: Ctrl+A (modern).\n"
     "\n"
     "    <Edit menu>\n"},
    {"Go To Line",
     "Go To Line moves the cursor to the line whose number you type. Key: Ctrl+G\n"
     "(modern).\n"
     "\n"
     "    <Edit menu>\n"},
    {"Find",
     "Find searches for the text you type, from the cursor to the end and on from\n"
     "the start of the file. Match Upper/Lowercase tells capitals from small\n"
     "letters; Whole Word finds the text only where it is not part of a longer\n"
     "word. The found text is selected. Keys: Ctrl+F (modern), Ctrl+Q F\n"
     "(WordStar).\n"
     "\n"
     "    <Search menu>\n"},
    {"Find Next",
     "Find Next finds the next place of the last text searched for; with no\n"
     "earlier search it looks for the word at the cursor. Keys: F3, and Ctrl+L.\n"
     "\n"
     "    <Search menu>\n"},
    {"Find Previous",
     "Find Previous finds the last text searched for before the cursor, going on\n"
     "from the end of the file. Key: Shift+F3.\n"
     "\n"
     "    <Search menu>\n"},
    {"Replace",
     "Replace finds text and puts other text in its place. Find and Verify stops\n"
     "at each place and asks whether to change it; Replace All changes every place\n"
     "at once. The options are those of Find. Keys: Ctrl+R or Ctrl+H (modern),\n"
     "Ctrl+Q A (WordStar).\n"
     "\n"
     "    <Search menu>\n"},
    {"Keys",
     "The editor has two key sets. The WordStar keys are those of the old DOS\n"
     "editors: Ctrl+S, Ctrl+D, Ctrl+E and Ctrl+X move the cursor, Ctrl+Y deletes a\n"
     "line, and the prefixes Ctrl+K and Ctrl+Q start two-key commands. The modern\n"
     "keys are those of today's programs: Ctrl+X, Ctrl+C and Ctrl+V for the\n"
     "Clipboard, Ctrl+Z to undo, Ctrl+S to save and Ctrl+F to find. The key set\n"
     "chosen is kept for the next time.\n"
     "\n"
     "    <Options menu>    <Keyboard>\n"},
    {"Display",
     "Display sets the colours of the text and its background, whether the scroll\n"
     "bars are shown, and the distance between tab stops. The settings are kept\n"
     "for the next time. On a terminal without colours the colours have no effect.\n"
     "\n"
     "    <Options menu>\n"},
    {"About",
     "The About box shows the editor's name and version and where it comes from.\n"
     "\n"
     "    <Help menu>\n"},
};

// One line of the keyboard topic. Text in square brackets inside what lists other keys that do the
// same thing.
struct Row {
  std::string_view section;  // non-empty: the row starts a section
  std::string_view keys;
  std::string_view what;
};

// The WordStar key set in display order. Only the first row of a group carries the section name,
// and KeyboardTopic prints a heading only where section is non-empty. The rows of one section must
// therefore stay together, and every row after the first keeps an empty section.
const Row kWordStar[] = {
    {"Moving the cursor", "Left, Right", "a character left, right [Ctrl+S, Ctrl+D]"},
    {"", "Up, Down", "a line up, down [Ctrl+E, Ctrl+X]"},
    {"", "Ctrl+Left, Ctrl+Right", "a word left, right [Ctrl+A, Ctrl+F]"},
    {"", "Home", "to the first character that is not blank"},
    {"", "Ctrl+Q,S", "to the start of the line"},
    {"", "End", "to the end of the line [Ctrl+Q,D]"},
    {"", "Ctrl+Enter", "to the start of the next line [Ctrl+J]"},
    {"", "Ctrl+Q,E, Ctrl+Q,X", "to the top, the bottom of the window"},
    {"", "Ctrl+Home, Ctrl+End", "to the start, the end of the file"},
    {"Scrolling", "Ctrl+Up, Ctrl+Down", "the text a line up, down [Ctrl+W, Ctrl+Z]"},
    {"", "PgUp, PgDn", "a window up, down [Ctrl+R, Ctrl+C]"},
    {"", "Ctrl+PgUp, Ctrl+PgDn", "a window left, right"},
    {"Selecting", "Shift+a cursor key", "selects; across lines, whole lines are selected"},
    {"", "Shift+Ctrl+Left, Right", "selects word by word"},
    {"", "Shift+Ctrl+Home, End", "selects to the start, the end of the file"},
    {"Clipboard", "Shift+Del", "cut the selection"},
    {"", "Ctrl+Ins", "copy the selection"},
    {"", "Shift+Ins", "paste"},
    {"", "Ctrl+Y", "cut the line"},
    {"", "Ctrl+Q,Y", "cut to the end of the line"},
    {"Undo", "Alt+Backspace", "undo the last change"},
    {"", "Shift+Alt+Backspace", "redo"},
    {"Typing", "Ins", "switch between inserting and overwriting [Ctrl+V]"},
    {"", "Enter", "break the line at the cursor"},
    {"", "Home, Ctrl+N", "line above; Ctrl+N splits the line, cursor stays"},
    {"", "Tab, Shift+Tab", "a tab, or indent, unindent the selected lines"},
    {"", "Ctrl+P, Ctrl+key", "type the control character of the key"},
    {"Deleting", "Backspace", "the character before the cursor [Ctrl+H]"},
    {"", "Del", "the cursor's character or the selection [Ctrl+G]"},
    {"", "Ctrl+T", "the rest of the word"},
    {"Searching", "Ctrl+Q,F", "find"},
    {"", "Ctrl+Q,A", "replace"},
    {"", "F3", "find the next place [Ctrl+L]"},
    {"", "Shift+F3", "find the place before"},
    {"Bookmarks", "Ctrl+K,0-3", "set bookmark 0 to 3"},
    {"", "Ctrl+Q,0-3", "go to bookmark 0 to 3"},
    {"Menus and help", "Alt", "the menu bar; with a letter, that menu"},
    {"", "Esc, F10", "the menu bar, where Alt does not reach the editor"},
    {"", "F1", "help on what is highlighted"},
};

// The modern key set, laid out as kWordStar is. KeyboardTopic uses it for every KeyMode other than
// WordStar.
const Row kModern[] = {
    {"Moving the cursor", "Left, Right", "a character left, right"},
    {"", "Up, Down", "a line up, down"},
    {"", "Ctrl+Left, Ctrl+Right", "a word left, right"},
    {"", "Home", "to the first character that is not blank"},
    {"", "End", "to the end of the line"},
    {"", "Ctrl+Enter", "to the start of the next line"},
    {"", "Ctrl+Home, Ctrl+End", "to the start, the end of the file"},
    {"", "Ctrl+G", "go to a line by its number"},
    {"Scrolling", "Ctrl+Up, Ctrl+Down", "the text a line up, down"},
    {"", "PgUp, PgDn", "a window up, down"},
    {"", "Ctrl+PgUp, Ctrl+PgDn", "a window left, right"},
    {"Selecting", "Shift+a cursor key", "selects; across lines, whole lines are selected"},
    {"", "Shift+Ctrl+Left, Right", "selects word by word"},
    {"", "Shift+Ctrl+Home, End", "selects to the start, the end of the file"},
    {"", "Ctrl+A", "select all"},
    {"Clipboard", "Ctrl+X", "cut the selection [Shift+Del]"},
    {"", "Ctrl+C", "copy the selection [Ctrl+Ins]"},
    {"", "Ctrl+V", "paste [Shift+Ins]"},
    {"", "Ctrl+K,Y", "cut the line"},
    {"Undo", "Ctrl+Z", "undo the last change [Alt+Backspace]"},
    {"", "Ctrl+Y", "redo [Ctrl+Shift+Z, Shift+Alt+Backspace]"},
    {"Typing", "Ins", "switch between inserting and overwriting"},
    {"", "Enter", "break the line at the cursor"},
    {"", "Tab, Shift+Tab", "a tab, or indent, unindent the selected lines"},
    {"Deleting", "Backspace", "the character before the cursor"},
    {"", "Del", "the character at the cursor, or the selection"},
    {"", "Ctrl+T", "the rest of the word"},
    {"Searching", "Ctrl+F", "find"},
    {"", "F3, Ctrl+L", "find the next place"},
    {"", "Shift+F3", "find the place before"},
    {"", "Ctrl+H, Ctrl+R", "replace; a terminal's Ctrl+H is Backspace: Ctrl+R"},
    {"Bookmarks", "Ctrl+K,0-3", "set bookmark 0 to 3"},
    {"", "Alt+0-3", "go to bookmark 0 to 3"},
    {"Files", "Ctrl+N", "new text"},
    {"", "Ctrl+O", "open a file"},
    {"", "Ctrl+S, Ctrl+K,D", "save; Ctrl+K,D where a console cannot send Ctrl+S"},
    {"", "Ctrl+Shift+S, Ctrl+K,S", "save as; Ctrl+K,S if Ctrl+Shift+S cannot be sent"},
    {"", "Ctrl+P", "print"},
    {"", "Alt+X, Ctrl+Q, Ctrl+K,Q", "exit; Ctrl+K,Q where a console cannot send Ctrl+Q"},
    {"Menus and help", "Alt", "the menu bar; with a letter, that menu"},
    {"", "Esc, F10", "the menu bar, where Alt does not reach the editor"},
    {"", "F1", "help on what is highlighted"},
};

// Builds an event from a key, its modifiers and a character, leaving every other field as
// scr::Event sets it by default. The rune defaults to 0 for keys that carry no character and is
// stored as int32_t.
scr::Event keyEvent(scr::Key k, scr::Mod mod = 0, char32_t rune = 0) {
  scr::Event ev;
  ev.key = k;
  ev.mod = mod;
  ev.rune = static_cast<int32_t>(rune);
  return ev;
}

}  // namespace

// Only the first '&' is removed, and the trailing "..." is dropped after that. For example, "&Save
// As..." becomes "Save As", and "A&&B" becomes "A&B". A label of "..." alone becomes empty and so
// yields "Getting Started". The result is not checked against the table; TopicText handles names
// it does not know.
std::string TopicName(std::string_view label) {
  std::string name(label);
  if (size_t amp = name.find('&'); amp != std::string::npos) name.erase(amp, 1);
  if (name.ends_with("...")) name.resize(name.size() - 3);
  if (name.empty()) return "Getting Started";
  return name;
}

// Lists only the stored topics, so the built topics "Keyboard" and "Key Codes" are not among them.
std::vector<std::string_view> TopicNames() {
  std::vector<std::string_view> out;
  for (const auto& t : kTopics) out.push_back(t.name);
  return out;
}

// The two built topics are tested first, so a stored entry of the same name could never be
// returned. Any other name that matches nothing gives the first stored topic under the title
// "Getting Started".
Topic TopicText(std::string_view name, KeyMode mode) {
  if (name == "Keyboard") return {"Keyboard", KeyboardTopic(mode)};
  if (name == "Key Codes") return {"Key Codes", KeyCodesTopic()};
  for (const auto& t : kTopics)
    if (t.name == name) return {std::string(t.name), std::string(t.text)};
  return {"Getting Started", std::string(kTopics[0].text)};
}

// Gives a short introduction naming the set in force and how to switch it, then one line per row
// under section headings, then links to the other two keyboard topics. Any mode other than
// WordStar gets the modern rows.
std::string KeyboardTopic(KeyMode mode) {
  std::string out;
  std::span<const Row> rows;
  if (mode == KeyMode::WordStar) {
    out = "These are the WordStar keys; keys in brackets do the same.\n"
          "Options, Keys chooses the modern keys instead.\n";
    rows = kWordStar;
  } else {
    out = "These are the modern keys; keys in brackets do the same.\n"
          "Options, Keys chooses the WordStar keys instead.\n";
    rows = kModern;
  }
  for (const Row& r : rows) {
    // Each section heading follows a blank line. The "%.*s" form with an explicit length is needed
    // because a string_view's data is not NUL-terminated.
    if (!r.section.empty()) duzevavad::AppendFormat(out, "\n%.*s\n", static_cast<int>(r.section.size()), r.section.data());
    // The keys column is padded to 24 characters. Because the precision is the full length, a
    // longer keys text is not cut and instead pushes the description to the right; "Alt+X, Ctrl+Q,
    // Ctrl+K,Q" at 23 characters still fits.
    duzevavad::AppendFormat(out, "  %-24.*s %.*s\n", static_cast<int>(r.keys.size()), r.keys.data(),
                            static_cast<int>(r.what.size()), r.what.data());
  }
  out += "\n    <Key Codes>    <Getting Started>\n";
  return out;
}

// Lists the entries in the order the Key Codes topic shows them. That is 10 cursor keys in 4
// modifier forms each (40 entries), then the single keys, then Ctrl+A to Ctrl+Z, then the Shift
// and Alt combinations and a lone Alt.
std::vector<KeyCode> KeyCodes() {
  std::vector<KeyCode> out;
  struct Cursor {
    const char* name;
    scr::Key key;
    char final;  // the letter of ESC [ letter; 0 for ESC [ n ~
    int n;
    uint16_t vk;
    const char* web;
  };
  // Keys with a final letter are sent as ESC [ letter; the others are sent as ESC [ n ~, using the
  // n given.
  const Cursor cursors[] = {
      {"Up", scr::Key::Up, 'A', 0, 0x26, "ArrowUp"},       {"Down", scr::Key::Down, 'B', 0, 0x28, "ArrowDown"},
      {"Right", scr::Key::Right, 'C', 0, 0x27, "ArrowRight"}, {"Left", scr::Key::Left, 'D', 0, 0x25, "ArrowLeft"},
      {"Home", scr::Key::Home, 'H', 0, 0x24, "Home"},      {"End", scr::Key::End, 'F', 0, 0x23, "End"},
      {"PgUp", scr::Key::PgUp, 0, 5, 0x21, "PageUp"},      {"PgDn", scr::Key::PgDn, 0, 6, 0x22, "PageDown"},
      {"Ins", scr::Key::Insert, 0, 2, 0x2D, "Insert"},     {"Del", scr::Key::Delete, 0, 3, 0x2E, "Delete"},
  };
  // The four modifier forms generated for each cursor key. There is no Alt form among them.
  const struct {
    const char* prefix;
    scr::Mod mod;
  } forms[] = {{"", 0}, {"Shift+", scr::kModShift}, {"Ctrl+", scr::kModCtrl}, {"Shift+Ctrl+", scr::kModShift | scr::kModCtrl}};
  for (const Cursor& c : cursors) {
    for (const auto& f : forms) {
      // The modifier parameter counts 1, plus 1 for Shift, plus 4 for Ctrl. Plain Up gives m = 1
      // and "\x1b[A". Shift+Ctrl+Up gives m = 6 and "\x1b[1;6A". Ctrl+PgUp gives m = 5 and
      // "\x1b[5;5~".
      int m = 1 + ((f.mod & scr::kModShift) ? 1 : 0) + ((f.mod & scr::kModCtrl) ? 4 : 0);
      std::string seq;
      if (c.final) {
        seq = m == 1 ? std::string("\x1b[") + c.final : "\x1b[1;" + std::to_string(m) + c.final;
      } else {
        seq = "\x1b[" + std::to_string(c.n) + (m == 1 ? "" : ";" + std::to_string(m)) + "~";
      }
      // Cursor keys carry no character, and none of them has a note.
      out.push_back({std::string(f.prefix) + c.name, keyEvent(c.key, f.mod), seq, c.vk, 0, c.web, ""});
    }
  }
  // Only Enter and Tab carry a character among these single keys. The rest have ch 0.
  out.push_back({"Enter", keyEvent(scr::Key::Enter), "\r", 0x0D, U'\r', "Enter", ""});
  // An empty seq makes ShowSeq print "-" in the topic's terminal column.
  out.push_back({"Ctrl+Enter", keyEvent(scr::Key::Enter, scr::kModCtrl), "", 0x0D, 0, "Enter",
                 "a terminal sends Enter alone"});
  out.push_back({"Tab", keyEvent(scr::Key::Tab), "\t", 0x09, U'\t', "Tab", ""});
  out.push_back({"Shift+Tab", keyEvent(scr::Key::Tab, scr::kModShift), "\x1b[Z", 0x09, 0, "Tab", ""});
  out.push_back({"Backspace", keyEvent(scr::Key::Backspace), "\x7f", 0x08, 0, "Backspace",
                 "some terminals send Ctrl+H instead; both are taken as Backspace"});
  out.push_back({"Alt+Backspace", keyEvent(scr::Key::Backspace, scr::kModAlt), "\x1b\x7f", 0x08, 0, "Backspace", ""});
  out.push_back({"Esc", keyEvent(scr::Key::Escape), "\x1b", 0x1B, 0, "Escape", ""});
  out.push_back({"F1", keyEvent(scr::Key::F1), "\x1bOP", 0x70, 0, "F1", ""});
  out.push_back({"F3", keyEvent(scr::Key::F3), "\x1bOR", 0x72, 0, "F3", ""});
  out.push_back({"Shift+F3", keyEvent(scr::Key::F3, scr::kModShift), "\x1b[1;2R", 0x72, 0, "F3", ""});
  out.push_back({"F10", keyEvent(scr::Key::F10), "\x1b[21~", 0x79, 0, "F10", ""});
  out.push_back({"Alt+F1", keyEvent(scr::Key::F1, scr::kModAlt), "\x1b[1;3P", 0x70, 0, "F1", ""});
  // The byte sent for Ctrl with a letter is that letter's position in the alphabet: Ctrl+C sends
  // 0x03, which ShowSeq shows as "^C". The event holds the lowercase rune with Ctrl, and vk is the
  // uppercase letter's code, so Ctrl+A is shown as "41".
  for (char l = 'A'; l <= 'Z'; ++l) {
    std::string seq(1, static_cast<char>(l - 'A' + 1));
    std::string note;
    if (l == 'H' || l == 'I' || l == 'M') {
      seq.clear();
      note = "a terminal sends Backspace, Tab or Enter for it";
    }
    if (l == 'Q' || l == 'S') note = "serial consoles with flow control may swallow it";
    // Ctrl+V gets an empty browser name, shown as "-", and a note explaining why.
    std::string web = l == 'V' ? "" : std::string("Key") + l;
    if (l == 'V') note = "a browser keeps it for its own paste";
    out.push_back({std::string("Ctrl+") + l, keyEvent(scr::Key::Rune, scr::kModCtrl, static_cast<char32_t>(l - 'A' + 'a')),
                   seq, static_cast<uint16_t>(l), 0, web, note});
  }
  // The Shift variants send the same byte as the plain Ctrl letter, because a terminal has no
  // separate byte for them.
  out.push_back({"Ctrl+Shift+S", keyEvent(scr::Key::Rune, scr::kModCtrl | scr::kModShift, U's'), "\x13", 'S', 0, "KeyS",
                 "a terminal sends Ctrl+S"});
  out.push_back({"Ctrl+Shift+Z", keyEvent(scr::Key::Rune, scr::kModCtrl | scr::kModShift, U'z'), "\x1a", 'Z', 0, "KeyZ",
                 "a terminal sends Ctrl+Z"});
  // The ESC and the letter are split into two adjacent literals because "\x1bf" would be read as
  // one hex escape. The same split is needed for "0" below; "\x1bx" needs none, since 'x' is not a
  // hex digit.
  out.push_back({"Alt+F", keyEvent(scr::Key::Rune, scr::kModAlt, U'f'), "\x1b" "f", 'F', U'f', "KeyF",
                 "on a Mac, Option+F may type a character instead"});
  out.push_back({"Alt+X", keyEvent(scr::Key::Rune, scr::kModAlt, U'x'), "\x1bx", 'X', U'x', "KeyX", ""});
  out.push_back({"Alt+0", keyEvent(scr::Key::Rune, scr::kModAlt, U'0'), "\x1b" "0", '0', U'0', "Digit0", ""});
  // A lone Alt is reported as an AltTap event. It has no terminal bytes and so shows as "-".
  out.push_back({"Alt", keyEvent(scr::Key::AltTap), "", 0x12, 0, "AltLeft", "a terminal sends no lone Alt"});
  return out;
}

// Writes each byte as a token, with a blank before every token but the first. For example,
// "\x1b[1;5A" becomes "ESC [ 1 ; 5 A". Other control bytes are written as '^' plus the byte plus
// 64, so byte 3 gives "^C" and byte 0 gives "^@".
std::string ShowSeq(std::string_view bytes) {
  if (bytes.empty()) return "-";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    switch (b) {
      case 27: out += "ESC"; break;
      case 13: out += "CR"; break;
      case 9: out += "TAB"; break;
      case 127: out += "DEL"; break;
      default:
        // Every byte from 32 up, other than 127, is copied unchanged, including bytes above 127.
        if (b >= 32) {
          out += static_cast<char>(b);
        } else {
          out += '^';
          out += static_cast<char>(b + 64);
        }
    }
  }
  return out;
}

// Builds an explanation of the three columns and of the cursor-key modifier rule, then a header
// row and one row per key from KeyCodes, then a link back to the keyboard topic. The note field is
// never printed.
std::string KeyCodesTopic() {
  std::string out =
      "What each key sends: the bytes on a terminal, the virtual-key code\n"
      "(hexadecimal) on the Windows console, and the key's name in a browser. A\n"
      "dash marks a key that cannot be sent that way.\n"
      "\n"
      "A terminal sends Alt as an ESC in front of the key and never Alt alone, so\n"
      "Esc or F10 open the menu bar there. Modifiers with a cursor key are sent as\n"
      "ESC [1;m and the key's letter, with m = 1 + Shift 1 + Alt 2 + Ctrl 4.\n"
      "\n";
  duzevavad::AppendFormat(out, "  %-14s %-16s %-4s %s\n", "Key", "Terminal", "Cons", "Web");
  for (const KeyCode& k : KeyCodes()) {
    // A key counts as a cursor key when its scr::Key value lies from Up to Delete. Its Shift and
    // Ctrl forms are skipped, because the introduction gives their bytes by rule, so only the
    // unmodified cursor keys appear.
    bool cursor = k.event.key >= scr::Key::Up && k.event.key <= scr::Key::Delete;
    if (cursor && (k.event.mod & (scr::kModShift | scr::kModCtrl))) continue;
    // The virtual-key code is shown as at least two uppercase hex digits: 0x26 gives "26", 'S'
    // gives "53", and 0 gives "-".
    std::string vk = k.vk ? duzevavad::Format("%02X", k.vk) : "-";
    // The columns are padded to 14, 16 and 4 characters. A longer value is not cut and instead
    // pushes the next column to the right.
    duzevavad::AppendFormat(out, "  %-14s %-16s %-4s %s\n", k.name.c_str(), ShowSeq(k.seq).c_str(), vk.c_str(),
                            k.web.empty() ? "-" : k.web.c_str());
  }
  out += "\n    <Keyboard>\n";
  return out;
}

}  // namespace quendrix

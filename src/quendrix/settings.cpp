// The user's settings: their text form, loading them when the editor starts and saving
// them when the Display or Keys dialog is confirmed, and those two dialogs.
#include <algorithm>
#include <cstdio>

#include "quendrix/editor.h"

namespace quendrix {

namespace {

// Names of the 16 colours in the order of their numeric values: displayDialog shows list index i
// as colour i, so a list pick converts straight to a Color.
constexpr const char* kColorNames[16] = {"Black", "Blue",   "Green",  "Cyan",  "Red",   "Magenta", "Brown",  "White",
                                         "Gray",  "BrBlue", "BrGreen", "BrCyan", "BrRed", "Pink",   "Yellow", "BrWhite"};

// Strips blanks and control whitespace from both ends; an empty or all-blank view gives an empty
// view, e.g. " 4\r" gives "4", so CRLF files parse too.
std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  size_t a = s.find_first_not_of(ws);
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// A decimal integer with an optional sign, all of s; false when s is anything else or
// out of range.
bool parseInt(std::string_view s, int& out) {
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  // The nine-digit cap keeps n within int, at most 999999999, so the loop needs no overflow check;
  // a ten-digit value is refused even if it would fit.
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string_view::npos) return false;
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  out = neg ? -n : n;
  return true;
}

}  // namespace

// Starts from the defaults in Settings and reads key=value lines; lines without '=' (such as
// "[Quendrix]"), unknown keys and bad or out-of-range values are skipped, so a damaged file still
// gives usable settings, and a later duplicate key overrides an earlier one.
Settings ParseSettings(std::string_view text) {
  Settings s;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view ln = trim(text.substr(0, nl));
    // With no line feed left, nl + 1 would wrap to 0, so the whole remainder is dropped instead,
    // which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    size_t eq = ln.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = trim(ln.substr(0, eq)), value = trim(ln.substr(eq + 1));
    if (key == "Keys") {
      std::string v(value);
      // ASCII-only lower-casing so "WordStar" or "MODERN" match; any other value leaves the
      // default.
      for (char& c : v) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      if (v == "modern") s.keys = KeyMode::Modern;
      if (v == "wordstar") s.keys = KeyMode::WordStar;
      continue;
    }
    int n = 0;
    if (!parseInt(value, n)) continue;
    // Colours must lie in 0..15 to index kColorNames; "TextColor=16" is dropped.
    if ((key == "TextColor" || key == "BackColor") && n >= 0 && n <= 15) {
      (key == "TextColor" ? s.text : s.back) = static_cast<duzevavad::screen::Color>(n);
    } else if (key == "ScrollBars") {
      // Any nonzero number, "2" included, turns scroll bars on.
      s.scrollBars = n != 0;
    } else if (key == "TabStops" && n >= 1 && n <= 99) {
      s.tabStops = n;
    }
  }
  return s;
}

std::string EncodeSettings(const Settings& s) {
  // snprintf stops at the 160 bytes of buf rather than writing past it.
  char buf[160];
  snprintf(buf, sizeof buf, "[Quendrix]\nTextColor=%d\nBackColor=%d\nScrollBars=%d\nTabStops=%d\nKeys=%s\n", s.text,
           s.back, s.scrollBars ? 1 : 0, s.tabStops, std::string(KeyModeString(s.keys)).c_str());
  return buf;
}

void Editor::loadSettings() {
  // Without a config store nothing is read; if Load yields nothing, the settings already held
  // stay.
  if (!opts_.config) return;
  auto got = opts_.config->Load();
  if (got) settings_ = ParseSettings(*got);
}

void Editor::saveSettings() {
  // Save's result is discarded, so a failed save still leaves the new settings in effect in
  // memory.
  if (opts_.config) (void)opts_.config->Save(EncodeSettings(settings_));
}

// The cursor and selection anchor are re-expressed before tabStop_ changes, because remap measures
// the old columns with tabStop(). Example: "\tx" under stop 8 with the cursor at column 8 on 'x'
// maps to column 4 under stop 4; past the end, column 12 is 3 past a width of 9, so under stop 4
// (width 5) it becomes 8.
void Editor::setTabStops(int n) {
  // A column on a row at the new distance: on the same character, or as far past the
  // line's end as before.
  auto remap = [&](int row, int col) {
    const Line& l = line(row);
    int past = col - LineWidth(l, tabStop());
    return past > 0 ? LineWidth(l, n) + past : IndexToCol(l, ColIndex(l, col, tabStop()).index, n);
  };
  int cx = remap(cy_, cx_);
  // The anchor row is clamped into 0..lastLine() before line() is read with it.
  if (sel_) ax_ = remap(std::clamp(ay_, 0, lastLine()), ax_);
  tabStop_ = n;
  // want_ is reset too, so later vertical moves aim at the remapped column.
  cx_ = want_ = cx;
  showCursor();
}

void Editor::displayDialog() {
  Dialog d;
  d.title = "Display";
  d.help = d.title;
  d.w = 60;
  d.h = 18;
  std::vector<std::string> names(std::begin(kColorNames), std::end(kColorNames));
  d.AddLabel(2, 1, "Colors");
  d.AddLabel(4, 3, "Normal Text");
  auto colorList = [&](const char* label, const char* id, int x, int pick) {
    d.AddLabel(x, 2, label);
    Item& l = d.AddList(id, x, 4, 10, 5, names);
    l.pick = pick;
    // Scrolls the five-row list so the pick is visible: pick 12 gives ltop 8, showing 8 to 12.
    l.ltop = std::max(0, pick - 5 + 1);
  };
  colorList("&Foreground", "fg", 24, settings_.text);
  colorList("&Background", "bg", 40, settings_.back);
  d.AddLabel(2, 10, "Display Options");
  d.AddCheck("scroll", 4, 12, "&Scroll Bars", settings_.scrollBars);
  d.AddLabel(28, 12, "&Tab Stops:");
  d.AddField("tabs", 40, 12, 3, 2, DecodeAll(std::to_string(settings_.tabStops)));
  d.Buttons({"OK", "Cancel", "&Help"});
  for (;;) {
    std::string id = runDialog(d);
    if (id == "help") {
      helpFor("Display");
      continue;
    }
    // Any result other than "ok" or "help" closes the dialog without touching the settings.
    if (id != "ok") return;
    int n = 0;
    std::string tabs(trim(d.Get("tabs").Text()));
    // The || order means tabs[0] is read only after parseInt has proved tabs non-empty; the sign
    // test is needed because parseInt itself accepts "+5" and "-5".
    if (!parseInt(tabs, n) || tabs[0] == '-' || tabs[0] == '+' || n < 1 || n > 99) {
      // After the message the loop shows the dialog again instead of applying anything.
      msgBox("", {"Tab Stops must be a number from 1 to 99"}, {"OK", "&Help"});
      continue;
    }
    // Settings are stored first and then applied: palette, tab stops with the cursor remapped, and
    // finally written out.
    settings_.text = static_cast<duzevavad::screen::Color>(d.Get("fg").pick);
    settings_.back = static_cast<duzevavad::screen::Color>(d.Get("bg").pick);
    settings_.scrollBars = d.Get("scroll").checked;
    settings_.tabStops = n;
    ui_.theme.pal = EditPalette(settings_.text, settings_.back);
    setTabStops(n);
    saveSettings();
    return;
  }
}

void Editor::keysDialog() {
  Dialog d;
  d.title = "Keys";
  d.help = d.title;
  d.w = 62;
  d.h = 12;
  d.AddLabel(2, 1, "Shortcut keys");
  Item opts;
  opts.kind = ItemKind::Options;
  opts.id = "keys";
  // From column 2, so that the longer label ends inside the frame.
  opts.x = 2;
  opts.y = 3;
  opts.options = {"&Modern: Ctrl+N, Ctrl+S, Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V",
                  "&WordStar: Ctrl+Q,F finds, Ctrl+Y deletes a line"};
  // The option index follows KeyMode's numeric value; on OK, index 1 maps back to WordStar and
  // anything else to Modern.
  opts.choice = static_cast<int>(settings_.keys);
  d.items.push_back(std::move(opts));
  d.Buttons({"OK", "Cancel", "&Help"});
  for (;;) {
    std::string id = runDialog(d);
    if (id == "help") {
      helpFor("Keys");
      continue;
    }
    if (id != "ok") return;
    settings_.keys = d.Get("keys").choice == 1 ? KeyMode::WordStar : KeyMode::Modern;
    // A pending prefix is dropped when the key set changes, as restore() does after undo.
    prefix_ = 0;
    saveSettings();
    return;
  }
}

}  // namespace quendrix

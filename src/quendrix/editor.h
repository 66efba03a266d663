// The menu editor: a text with a cursor, selections, marks and a clipboard, undo and redo
// in grouped steps, a window with a menu bar, scroll bars and a reference line drawn on a
// cell screen, and an event loop with two key sets, pull-down menus and the mouse.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/result.h"
#include "duzevavad/screen/screen.h"
#include "quendrix/dialog.h"
#include "quendrix/encoding.h"
#include "quendrix/host.h"
#include "quendrix/text.h"

namespace quendrix {

enum class KeyMode : uint8_t { Modern = 0, WordStar = 1 };
// "wordstar" or "modern".
std::string_view KeyModeString(KeyMode m);

// What the host asks of one editor run.
struct Options {
  bool mono = false;           // draw without colours
  bool noHi = false;           // at most 8 colours
  Printer* printer = nullptr;  // may be absent
  Config* config = nullptr;    // may be absent
  bool crlf = false;           // new files get CR LF line ends
  KeyMode keys = KeyMode::Modern;
  bool keysSet = false;  // keys overrides the saved key set
  bool readOnly = false;
  bool recover = false;
  Clipboard* clipboard = nullptr;  // may be absent: the editor's own clipboard only
};

// The user's settings.
struct Settings {
  duzevavad::screen::Color text = 7;
  duzevavad::screen::Color back = 1;
  bool scrollBars = true;
  int tabStops = 8;
  KeyMode keys = KeyMode::Modern;
};

// Colour slots of everything the editor draws.
enum Slot : int {
  kSlotText, kSlotSelected, kSlotFrame, kSlotTitle, kSlotTrack, kSlotThumb, kSlotMenu, kSlotMenuHot,
  kSlotMenuHi, kSlotMenuHiHot, kSlotMenuOff, kSlotMenuHiOff, kSlotRef, kSlotDialog, kSlotDialogHot,
  kSlotField, kSlotFieldSel, kSlotButton, kSlotButtonHi, kSlotShadow, kSlotHelp, kSlotHelpLink,
  kSlotHelpLinkSel, kSlots
};
struct SlotColors {
  duzevavad::screen::Color fg;
  duzevavad::screen::Color bg;
};
using Palette = std::array<SlotColors, kSlots>;
// The palette made from a text colour and a background colour.
Palette EditPalette(duzevavad::screen::Color text, duzevavad::screen::Color back);

// The settings text ("[Quendrix]" and Key=Value lines) read from the defaults: unknown
// keys, lines without "=" and bad values are skipped; later lines win.
Settings ParseSettings(std::string_view text);
std::string EncodeSettings(const Settings& s);

struct Theme {
  int colors = 16;  // 0: no colours
  Palette pal{};
};

class Editor {
  // Tests reach dialogs directly through it.
  friend struct EditorProbe;

 public:
  // A new editor over an empty text. files may be null.
  Editor(duzevavad::screen::Screen& scr, Files* files, Options opts);
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Replaces the text (UTF-8, split at line feeds), resets the cursor, window, selection,
  // marks and undo; the new text counts as unmodified.
  void SetText(std::string_view text);
  std::string Text() const;
  struct Pos {
    int x;
    int y;
    bool operator==(const Pos&) const = default;
  };
  // Display column and line of the cursor.
  Pos Cursor() const { return {cx_, cy_}; }
  bool Modified() const { return dirty_; }
  bool ReadOnly() const { return opts_.readOnly; }
  bool Quit() const { return quit_; }
  // The selected text (whole lines each end with a line feed), or "" with no selection.
  std::string Selection() const;
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  void Undo();
  void Redo();
  // Runs the editor until it quits or input ends (no error then); a screen failure is
  // returned.
  duzevavad::Result<void> Run();

  // Files (files.cpp).
  // Loads the named file before Run: a missing file gives an empty text under that name,
  // which Save creates. Other errors of the store are returned.
  duzevavad::Result<void> Open(std::string_view name);
  // The absolute name of the text ("" when untitled) and the format it is saved in.
  const std::string& FileName() const { return file_.name; }
  const Format& FileFormat() const { return file_.fmt; }

  // State that the menus test and that hosts and tests may read.
  bool SelectionActive() const { return selNonEmpty(); }
  Pos Anchor() const { return {ax_, ay_}; }
  Pos WindowOrigin() const { return {left_, top_}; }
  bool CanUndo() const { return !undo_.undo.empty(); }
  bool CanRedo() const { return !undo_.redo.empty(); }
  bool Overstrike() const { return over_; }
  std::string ClipboardText() const { return EncodeAll(clip_); }
  bool ClipboardLines() const { return clipLine_; }
  const std::string& Message() const { return ui_.message; }
  const Settings& CurrentSettings() const { return settings_; }

 private:
  struct Mark {
    bool set = false;
    int x = 0;
    int y = 0;
  };
  struct Snapshot {
    LineTable lines;
    int cx = 0, cy = 0, top = 0, left = 0;
    uint64_t id = 0;
  };
  enum class StepKind : uint8_t { None, Type, Backspace, Delete };
  struct UndoState {
    std::deque<Snapshot> undo;
    std::vector<Snapshot> redo;
    int64_t lines = 0;
    uint64_t state = 0;
    uint64_t clean = 0;
    uint64_t next = 0;
    StepKind kind = StepKind::None;
    int endX = 0, endY = 0;
    int run = 0;
  };
  struct Ui {
    Theme theme;
    int cols = 80;
    int rows = 25;
    std::string message;
  };
  // The loaded file; loading and saving fill the rest.
  struct FileState {
    std::string name;  // empty for an untitled text
    Format fmt;
    std::string dir;   // shown first by the file dialog
    std::string spec;  // the file dialog's wildcard filter
    FileStat info;     // at load or save
    bool known = false;  // info is valid
  };
  // The copy of unsaved changes kept in the host's recovery store.
  struct RecoveryState {
    uint64_t state = 0;  // undo version last written; 0: none
    int64_t saved = 0;   // steady-clock milliseconds of that write
    bool offered = false;  // a copy exists and the user has not yet taken or refused it
  };
  enum class Drag : uint8_t { None, Text, VThumb, HThumb };

  // A menu and its items.
  using Action = void (Editor::*)();
  using Test = bool (Editor::*)() const;
  struct MenuItem {
    std::string_view label;
    std::string_view key;   // shortcut shown in WordStar mode
    std::string_view mkey;  // shortcut shown in modern mode
    std::string_view ref;
    bool sep = false;
    Action act = nullptr;
    Test ok = nullptr;  // null: always enabled
  };
  struct Menu {
    std::string_view label;
    std::vector<MenuItem> items;
  };

  // Moves and edits (edit.cpp).
  void showCursor();
  int lastLine() const { return buf_->Lines() - 1; }
  const Line& line(int y) const { return buf_->At(y); }
  int tabStop() const { return tabStop_ <= 0 ? 8 : tabStop_; }
  void setLine(int y, std::u32string_view text);
  void insertLines(int at, const std::vector<std::u32string>& lines);
  void deleteLines(int first, int end);
  void move(int x, int y, bool extend);
  int snap(int row, int col) const;
  int right() const;
  void vertical(int n, bool extend);
  void page(int n, bool extend);
  void scroll(int n);
  void scrollSide(int n);
  int firstNonBlank(int row) const;
  Pos wordLeft() const;
  Pos wordRight() const;
  void moveTo(Pos p, bool extend);
  std::u32string padTo(int row, int col) const;
  void typeRune(char32_t r);
  void tab();
  void enter();
  void splitHere();
  void nextLineStart();
  void backspace();
  void del();
  void deleteWordRest();
  void cutLine();
  void cutToEnd();
  bool selNonEmpty() const;
  bool allSel() const;
  bool lineSel() const;
  struct LineRange {
    int first;
    int end;
  };
  LineRange selLines() const;
  struct IndexRange {
    int from;
    int to;
  };
  IndexRange selIndexes() const;
  std::u32string selText(bool& whole) const;
  void deleteSel();
  void selectAll();
  void indent(int d);
  void setMark(int n);
  void gotoMark(int n);
  void insertText(std::u32string_view text);
  std::u32string pasteText(bool& whole);
  void clipboardFailed(const duzevavad::Error& err);
  void flushClip();

  // Undo (undo.cpp).
  Snapshot snapshot() const;
  void recordUndo(Snapshot before, const duzevavad::screen::Event& ev);
  void restore(const Snapshot& s);
  void resetUndo();

  // Drawing (draw.cpp).
  void layout();
  struct Style {
    duzevavad::screen::Color fg, bg;
    duzevavad::screen::Attr attr;
  };
  Style style(int slot) const;
  int put(int x, int y, std::u32string_view text, int slot);
  void fill(int x, int y, int w, int h, char32_t r, int slot);
  void box(int x, int y, int w, int h, std::u32string_view title, int frameSlot, int titleSlot);
  void shadow(int x, int y, int w, int h);
  void dim(int x, int y);
  int label(int x, int y, std::string_view text, int normalSlot, int hotSlot);
  void draw();
  void drawMenuBar(int hi, bool hots);
  void drawWindow();
  std::u32string title() const;
  std::vector<char32_t> expand(int row, int upTo) const;
  void drawLine(int i);
  void drawScrollBars();
  int hMax() const;
  void drawRef(std::string_view text, bool withPos);
  void placeCursor();

  // Menus (menu.cpp).
  std::vector<Menu> menus() const;
  std::vector<int> titleXs(const std::vector<Menu>& ms) const;
  struct PullDown {
    int x, w, h;
  };
  PullDown pullDown(const Menu& m, int titleX) const;
  void drawPullDown(const Menu& m, int titleX, int hi);
  std::string_view shortcut(const MenuItem& it) const;
  bool enabled(const MenuItem& it) const { return !it.ok || (this->*it.ok)(); }
  duzevavad::Result<void> menuLoop(int a, bool open);
  void choose(const MenuItem& it);
  duzevavad::screen::Event altLetter(const duzevavad::screen::Event& ev, std::string_view letters);
  bool canPaste() const { return !clip_.empty() || opts_.clipboard != nullptr; }

  // Keys and mouse (keys.cpp).
  duzevavad::Result<void> handle(const duzevavad::screen::Event& ev);
  duzevavad::Result<void> dispatch(const duzevavad::screen::Event& ev);
  int menuKey(const duzevavad::screen::Event& ev, bool& open) const;
  bool editKey(const duzevavad::screen::Event& ev);
  bool modernCtrl(char32_t letter, bool shift);
  bool ctrlKey(char32_t letter);
  void prefixKey(char32_t prefix, const duzevavad::screen::Event& ev);
  duzevavad::Result<void> mouse(const duzevavad::screen::Event& ev);
  Pos textAt(int x, int y) const;
  void pressScrollBar(int x, int y);
  void dragTo(int x, int y);
  void quitAfterAsk();
  KeyMode keyMode() const { return settings_.keys; }

  // Actions that open dialogs, files, searches, settings or help (commands.cpp and the files named for them).
  void cmdNew();
  void cmdOpen();
  void cmdSave();
  void cmdSaveAs();
  void cmdPrint();
  void cmdExit();
  void gotoDialog();
  void findDialog();
  void repeatFind();
  void findPrevious();
  void replaceDialog();
  void displayDialog();
  void keysDialog();
  void helpGettingStarted();
  void helpKeyboard();
  void helpKeyCodes();
  void cmdAbout();
  void helpFor(std::string_view topic);
  // The Open (open true) or Save As file dialog: the chosen host path, or "" when cancelled.
  std::string fileDialog(bool open);
  bool askSave();

  // Loading, saving, printing and recovery (files.cpp).
  // The text and format of the file name, read a piece at a time; the read's error.
  duzevavad::Result<void> load(std::string_view name);
  // Puts the text in and starts afresh: cursor, selection, marks and undo.
  void setBuffer(std::shared_ptr<Buffer> buf);
  void setName(std::string_view name);
  void newFile();
  bool saveAs();
  bool saveTo(std::string_view name);
  bool changedOnDisk(std::string_view name);
  void noteStat(std::string_view name);
  // Whether a file of that name exists: by its status where the store gives one (a file
  // that cannot be read, or a pipe whose reading would never end, exists too), else by
  // reading it.
  bool exists(std::string_view name);
  std::string describe(const duzevavad::Error& err) const;
  void checkRecovery();
  void offerRecovery();
  duzevavad::Result<void> loadRecovery();
  void saveRecovery(bool force);
  void removeRecovery(std::string_view name);
  RecoveryStore* recoveryStore() const { return dynamic_cast<RecoveryStore*>(files_); }
  // The directory part of a name as the store writes it ("/" or "\\" separators).
  static std::string dirOf(std::string_view name);

  // The help viewer (help.cpp).
  struct HelpLink {
    int y, x0, x1;
    std::string name;
  };
  struct HelpView {
    std::string title;
    std::vector<std::u32string> lines;
    std::vector<HelpLink> links;
    int top = 0;
    int sel = -1;
    std::vector<std::string> history;
  };
  void showTopic(HelpView& v, std::string_view name) const;
  void drawHelp(const HelpView& v);


  // Dialogs (dialog.cpp).
  // A message box of centred lines over a row of buttons: the chosen button's id.
  std::string msgBox(std::string_view title, const std::vector<std::string>& lines,
                     const std::vector<std::string_view>& buttons);
  // Runs the dialog over the redrawn editor: the id of the button or key that ended it,
  // or "cancel" after a screen failure (kept in nestedErr_ for Run).
  std::string runDialog(Dialog& d);
  Pos dialogAt(const Dialog& d) const;
  void drawDialog(const Dialog& d);
  void dialogCursor(const Dialog& d);
  std::optional<std::string> dialogKey(Dialog& d, const duzevavad::screen::Event& ev);
  std::optional<std::string> dialogMouse(Dialog& d, const duzevavad::screen::Event& ev);

  // Find, replace and go to line (find.cpp).
  struct FindState {
    std::u32string what;
    std::u32string to;
    bool matchCase = false;
    bool wholeWord = false;
    bool used = false;  // a search text has been set by a dialog or taken from the text
  };
  struct Match {
    int line;
    int index;  // code point index
  };
  bool selInLine() const { return selNonEmpty() && ay_ == cy_; }
  int cursorIndex() const;
  bool matchAt(const std::u32string& line, int i) const;
  std::u32string wordAt() const;
  std::optional<Match> search(bool stepOver) const;
  std::optional<Match> searchPrev() const;
  void selectMatch(Match m);
  void findNext();
  Dialog searchBox(bool replace);
  void takeOptions(Dialog& d);
  int changeAll();
  void verify();
  void notFound();

  // Settings (settings.cpp).
  void loadSettings();
  void saveSettings();
  // Changes the tab-stop distance, keeping the cursor and anchor on their characters.
  void setTabStops(int n);

  duzevavad::screen::Screen& scr_;
  Files* files_;
  Options opts_;
  std::shared_ptr<Buffer> buf_;
  int cx_ = 0, cy_ = 0;
  int want_ = 0;
  int top_ = 0, left_ = 0;
  int winW_ = 78, winH_ = 21;
  bool sel_ = false;
  int ax_ = 0, ay_ = 0;
  bool over_ = false;
  std::u32string clip_;
  bool clipLine_ = false;
  bool dirty_ = false;
  std::array<Mark, 4> marks_{};
  char32_t prefix_ = 0;
  int tabStop_ = 8;
  bool quit_ = false;
  Ui ui_;
  FileState file_;
  RecoveryState rec_;
  Settings settings_;
  UndoState undo_;
  bool all_ = false;
  bool undone_ = false;
  bool clipOut_ = false;
  bool clipWarned_ = false;
  Drag drag_ = Drag::None;
  FindState find_;
  // A screen error seen inside a nested loop (a message box), passed up to Run.
  std::optional<duzevavad::Error> nestedErr_;
};

}  // namespace quendrix

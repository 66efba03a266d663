// The vi editor: the Editor record, the interfaces it reaches the outside through, and
// its public operations. The editor knows nothing of the program that hosts it; it
// draws and reads keys through a duzevavad::screen::Screen.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corrik/pattern.h"
#include "corrik/pump.h"
#include "corrik/text.h"
#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"
#include "duzevavad/screen/screen.h"

namespace corrik {

using duzevavad::Error;
using duzevavad::Result;
using duzevavad::screen::Code;

// The kind of the errors ex commands raise; an error's text is the whole message shown.
inline const duzevavad::ErrorKind kExError{"ex command failed"};
inline Error ExError(std::string text) { return Error(kExError, std::move(text)); }

// Size and modification time of a file.
struct FileInfo {
  int64_t size = 0;
  std::chrono::system_clock::time_point modTime;
};

// The kind of error ReadFile returns for a file that does not exist (a new file).
inline const duzevavad::ErrorKind kNoSuchFile{"file does not exist"};

// File access, by names in the host program's own form.
class Files {
 public:
  virtual ~Files() = default;
  virtual Result<std::string> ReadFile(std::string_view name) = 0;
  virtual Result<FileInfo> Stat(std::string_view name) = 0;
  // Writes the bytes; returns the name of the file written, for the "written" message.
  virtual Result<std::string> WriteFile(std::string_view name, std::string_view bytes) = 0;
  // Whether two names name the same file (a store whose names have several spellings
  // tells them apart here); by default, whether they are the same text.
  virtual bool SameFile(std::string_view a, std::string_view b) { return a == b; }

  // A store may also read and write a file a piece at a time, so that a big file is not
  // held whole beside its lines; these are what the editor calls. They must behave as
  // ReadFile and WriteFile do (the same errors; a write replaces the file as WriteFile
  // does), and by default they are built on them.
  // Hands the file's bytes to take in order; the first error of the read or of take.
  virtual Result<void> ReadPieces(std::string_view name, const duzevavad::PieceTaker& take) {
    auto bytes = ReadFile(name);
    if (!bytes) return bytes.error();
    return take(*bytes);
  }
  // Writes what fill writes; returns the name of the file written.
  virtual Result<std::string> WritePieces(std::string_view name, const duzevavad::WriterFill& fill) {
    duzevavad::StringWriter bytes;
    if (auto filled = fill(bytes); !filled) return filled.error();
    return WriteFile(name, bytes.Text());
  }
};

// The streams a shell command runs with. interrupt is raised once when the user types
// Ctrl-C while the command runs.
struct ShellIO {
  duzevavad::Reader& stdinReader;
  duzevavad::Writer& stdoutWriter;
  const std::atomic<bool>& interrupt;
};

// Runs commands for shell escapes.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual Result<void> Run(std::string_view command, ShellIO& io) = 0;
  virtual Result<void> Interactive(ShellIO& io) = 0;
};

// The system clipboard, when the host offers one.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual Result<std::string> Get() = 0;
  virtual Result<void> Set(std::string_view text) = 0;
};

// A place in the text: zero-based line and column (the column counts code points).
struct Pos {
  int64_t line = 0;
  int64_t col = 0;
  bool operator==(const Pos&) const = default;
};

// A register's content: lines joined with line feeds, each line of linewise text
// ending with one.
struct Register {
  std::u32string text;
  bool linewise = false;
};

struct Options {
  bool number = false;
  bool ignoreCase = false;
  bool autoIndent = false;
  int tabStop = 8;
  int shiftWidth = 8;
  bool expandTab = false;
  bool list = false;
  std::string fileFormat = "unix";
  bool wrap = true;
  bool readOnly = false;
};

class Console;

class Editor {
 public:
  // An editor holding one empty line; shell may be null (no shell escapes).
  static std::unique_ptr<Editor> New(duzevavad::screen::Screen& scr, Files& files, Shell* shell);
  Editor(duzevavad::screen::Screen& scr, Files& files, Shell* shell);

  // Runs commands until the editor quits. A failure to read keys ends it at once and
  // is returned (duzevavad::ErrEndOfInput when the keys ran out).
  Result<void> Run();

  // Makes lines the whole text (one empty line when there are none): fresh
  // identities, no marks, cursor at the start, no undo history, not modified.
  void Install(std::vector<Line> lines);

  // Makes name the editor's file and reads it; a missing file starts a new text. A
  // failure other than a missing file changes nothing and is returned.
  Result<void> Open(std::string_view name);

  void SetClipboard(Clipboard* clip) { clip_ = clip; }
  void SetName(std::string name) { name_ = std::move(name); }

  // What the tests and the host look at.
  const LineTable& Text() const { return lines_; }
  Pos Cursor() const { return cur_; }
  bool Modified() const { return gen_ != savedGen_; }
  const std::string& Message() const { return msg_; }
  bool MessageIsError() const { return err_; }
  std::optional<Register> Reg(char32_t name) const;
  Options& Opt() { return opt_; }

 private:
  friend struct EditorAccess;
  friend class Console;
  friend struct FilesAccess;

  // One undo or redo entry.
  struct State {
    LineTable lines;
    Pos cur;
    int64_t gen;
  };
  struct Mark {
    uint64_t id = 0;
    int64_t col = 0;
  };
  // The target of a motion and its kind.
  struct Motion {
    Pos to;
    bool linewise = false;
    bool inclusive = false;
    bool jump = false;
    bool keepWant = false;
    bool wantEnd = false;
  };
  // What a line becomes on the screen: its cells, and for each character the index of
  // its first cell plus one entry for the end.
  struct LineCells {
    std::vector<duzevavad::screen::Cell> cells;
    std::vector<int> starts;
  };
  struct Wrapped {
    int rows = 1;
    std::vector<int> row;  // per cell, plus one entry for the position past the end
    std::vector<int> col;
  };
  // A key read failed; Run catches it and returns the error.
  struct InputFailure {
    Error err;
  };

  // editor.cpp: the text, undo and marks.
  int64_t lineCount() const { return static_cast<int64_t>(lines_.Size()); }
  const Line& line(int64_t i) const { return lines_[static_cast<size_t>(i)].line; }
  int64_t lineLen(int64_t i) const { return static_cast<int64_t>(line(i).Size()); }
  void snapshot();
  void replaceLines(int64_t a, int64_t b, std::vector<Line> lines);
  void setLine(int64_t i, Line l);
  void undoChange(int64_t n);
  void redoChange(int64_t n);
  void clampCursor();
  int64_t firstNonBlank(int64_t l) const;
  void setMark(char32_t name);
  std::optional<Pos> markPos(char32_t name);
  void setMsg(std::string text, bool error = false, bool file = false);

  // render.cpp: drawing.
  // Appends the cells of one character; tabs become blanks up to the next multiple of
  // tabStop, or ^I when listTabs.
  void runeCells(char32_t r, bool listTabs, int tabStop, std::vector<duzevavad::screen::Cell>& out) const;
  LineCells cellsOf(const Line& l) const;
  int64_t colAtScreen(int64_t l, int x) const;
  int screenColOf(Pos p) const;
  Wrapped wrapRows(const LineCells& lc, int width, bool pastEnd) const;
  int lineHeight(int64_t l, int width) const;
  int textRows() const;
  int textWidth() const;
  void scrollToCursor();
  // The last line that fits in the window from top.
  int64_t lastVisibleLine();
  void render();
  // The status line's cells: a message, or the insert-mode note.
  std::vector<duzevavad::screen::Cell> statusCells(int width) const;
  std::vector<duzevavad::screen::Cell> shorten(const std::vector<duzevavad::screen::Cell>& cells, int width, bool fromLeft,
                                               duzevavad::screen::Attr attr) const;

  // normal.cpp: keys and normal-mode commands.
  Code key();
  Code keyMouse();
  void command();
  bool runCommand(Code k, int64_t count, char32_t reg);
  void mouse(const duzevavad::screen::Event& ev);
  void pageForward(int64_t n);
  void pageBack(int64_t n);
  void halfPage(int64_t count, bool down);
  void scrollLines(int64_t n);
  void fileInfo();
  void exCommand(std::string_view cmd);
  // Ctrl-A and Ctrl-X: adds delta to the number at or after the cursor on its line;
  // false when there is none.
  bool addToNumber(int64_t delta);
  // gj and gk: n screen rows down or up when lines wrap, else as j and k.
  void screenLines(int64_t n, bool down);

  // motion.cpp
  static bool isMotion(Code k);
  std::optional<Motion> motion(Code k, int64_t count, char32_t op);
  std::optional<Motion> lineMotion(int64_t l, bool jump);
  std::optional<Pos> findChar(Code kind, char32_t ch, int64_t n, bool repeat);
  std::optional<Pos> wordForward(int64_t n, bool big, bool inOperator);
  std::optional<Pos> wordBack(int64_t n, bool big);
  std::optional<Pos> wordEnd(int64_t n, bool big, bool stayOnEnd);
  std::optional<Pos> matchBracket();
  void moveTo(const Motion& m);
  void setWantFromCursor();

  // operator.cpp: operators, registers, put, repeat and the small editing commands.
  bool operate(char32_t op, int64_t count, char32_t reg, Code motionKey);
  std::u32string textOf(Pos start, Pos end, bool linewise) const;
  void deleteText(Pos start, Pos end, bool linewise);
  Pos insertText(Pos at, std::u32string_view text);
  void setReg(char32_t name, std::u32string text, bool linewise, bool yank);
  std::optional<Register> getReg(char32_t name);
  bool put(char32_t reg, int64_t n, bool before);
  bool replaceChars(int64_t n);
  bool join(int64_t n);
  bool toggleCase(int64_t n);
  // The case operators: op 'u' lowers, 'U' raises, '~' toggles the range's letters.
  void changeCase(Pos start, Pos end, bool linewise, char32_t op);
  void shift(int64_t first, int64_t last, int64_t times, bool right);
  void repeat(int64_t n);

  // textobj.cpp: text objects after an operator.
  // A characterwise range from start up to (not including) end, or the lines
  // start.line..end.line when linewise.
  struct TextObject {
    Pos start;
    Pos end;
    bool linewise = false;
  };
  // The object that kind ('i' inner, 'a' around) and k (w W s p, a quote, a bracket, b
  // for parentheses, B for braces) name at the cursor, with count n (at least 1); none
  // when there is no such object there. An inner quote or bracket pair holding nothing
  // is an empty range.
  std::optional<TextObject> textObject(Code kind, Code k, int64_t n) const;

  // files.cpp: reading and writing files. Line numbers are the ex command line's: 1 is
  // the first line; for readFile, 0 puts the lines above the first.
  Result<void> write(int64_t first, int64_t last, int addrCount, std::string_view name, bool bang);
  // :w >> name: the lines added at the end of the file (the editor's own when name is
  // empty); a missing file is made only with bang.
  Result<void> appendTo(int64_t first, int64_t last, int addrCount, std::string_view name, bool bang);
  Result<void> edit(std::string_view name, bool bang);
  Result<void> readFile(int64_t last, std::string_view name);
  // diskInfo_ becomes the file's details, or none when they cannot be read.
  void statFile();
  // Puts lines below 0-based line last (-1: above the first); cursor on the first of them.
  void insertLinesBelow(int64_t last, std::vector<Line> lines);

  // escape.cpp: shell escapes and filters through the Shell, same line numbering.
  Result<void> bang(int64_t first, int64_t last, int addrCount, std::string_view arg,
                    std::vector<std::u32string>& output);
  Result<void> readCommand(int64_t last, std::string_view arg);
  Result<void> writeToCommand(int64_t first, int64_t last, int addrCount, std::string_view arg);
  Result<void> runShell();
  // The command text of an argument: "!" replaced by the previous command, "\!" by "!".
  Result<std::string> shellCommand(std::string_view arg);
  Result<void> filter(int64_t first, int64_t last, std::string_view cmd);
  // Runs cmd with input as its standard input; output gets its standard output.
  Result<void> runCommand(std::string_view cmd, std::string input, std::string& output);
  // Runs cmd in the console window (input, when given, as its standard input, else the
  // console's keys), then waits for a key.
  void onConsole(std::string_view cmd, const std::vector<std::string>& header, const std::string* input);
  // Replaces lines first..last (0-based, inclusive) by the output read as a file's text.
  void replaceByOutput(int64_t first, int64_t last, std::string_view output);

  // pump.cpp: the key pump that reads keys while a shell command runs.
  void startPump();
  // The next screen event: through the pump while one exists, else from the screen.
  Result<duzevavad::screen::Event> pollEvent();
  // The next key from the screen without drawing or recording it (resizes and the mouse
  // skipped); the error when input failed.
  Result<Code> rawKey();

  // ex.cpp: the command line, ex addresses and commands, and showing their output.
  // Line numbers of ranges are 1-based; 0 is above the first line.
  struct Range {
    int64_t first = 0;
    int64_t last = 0;
    int count = 0;  // addresses given: 0, 1 or 2
  };
  // Edits a line on the status line after prompt; nullopt when it was cancelled.
  std::optional<std::string> readLineWith(std::string_view prompt, std::string_view initial);
  void ex(std::string_view text);
  Result<void> exLine(std::string_view text, std::vector<std::u32string>& out, bool inGlobal);
  Result<Range> parseRange(std::string_view& text);
  // An address at the start of text, relative to base; nullopt when text starts with none.
  Result<std::optional<int64_t>> parseAddress(std::string_view& text, int64_t base);
  // A pattern address's pattern: the given one becomes the last search, an empty one uses it.
  Result<Pattern> addressPattern(std::string& pat);
  std::u32string printLine(int64_t l, bool number, bool list) const;
  void showOutput(const std::vector<std::u32string>& out);
  void moveLines(int64_t first, int64_t last, int64_t target);
  Result<void> deleteOrYank(const Range& r, std::string_view arg, bool del);
  // Opens the command line with a filter of the lines; false when it was cancelled.
  bool filterOperator(int64_t first, int64_t last);

  // options.cpp
  Result<void> set(std::string_view arg, std::vector<std::u32string>& out);
  Result<void> setOne(std::string_view word, std::vector<std::u32string>& out);

  // search.cpp: searching with wrap-around. Found positions are 0-based.
  // A walk over the lines next..to-1 that may hold a match, looking at many lines at a
  // time; a line it gives may still hold none.
  struct Scan {
    int64_t next = 0;
    int64_t to = 0;
    int64_t blockFrom = 0;  // the lines in block
    int64_t blockEnd = 0;
    size_t pos = 0;  // where in block to look next
    std::string block;
    std::vector<size_t> starts;
    std::vector<int64_t> alone;  // lines of the block holding a line feed of their own
  };
  // The next line that may hold a match, or s.to.
  int64_t nextCandidate(const Pattern& p, Scan& s) const;
  void matchesOf(const Pattern& p, int64_t l, std::vector<Span>& out) const;
  // The first (last) line of from..to-1 holding a match, with its matches in spans; to
  // (from - 1) when there is none.
  int64_t nextMatchLine(const Pattern& p, int64_t from, int64_t to, std::vector<Span>& spans) const;
  int64_t prevMatchLine(const Pattern& p, int64_t from, int64_t to, std::vector<Span>& spans) const;
  struct Found {
    Pos at;
    bool found = false;
    bool wrapped = false;
  };
  Found searchFwd(const Pattern& p, Pos from);
  Found searchBack(const Pattern& p, Pos from);
  // Runs a search count times from the cursor; sets the message; the place found.
  std::optional<Pos> search(std::string_view pat, bool backward, int64_t count);
  // The motion of /, ?, n and N.
  std::optional<Pos> searchMotion(Code k, int64_t count);
  // * and # (whole is true) and g* g#: searches for the word under or after the
  // cursor, which becomes the last search, and moves there.
  void wordSearch(bool backward, bool whole, int64_t count);

  // substitute.cpp
  // pat is the full form's argument (delimiter, pattern, replacement, flags), or empty
  // for a repeat, whose flags are given.
  Result<void> substitute(int64_t first, int64_t last, int count, std::string_view pat, std::string_view flags);
  Result<void> global(int64_t first, int64_t last, int count, std::string_view arg, bool invert,
                      std::vector<std::u32string>& out);

  // insert.cpp
  void insert(int64_t n, char32_t kind);
  void openLine(bool above);
  void insertKey(Code k);
  void insertRune(char32_t r);
  std::optional<std::u32string> typedText(const std::vector<Code>& keys) const;

  duzevavad::screen::Screen& scr_;
  Files& files_;
  Shell* shell_;
  LineTable lines_;
  uint64_t nextID_ = 0;
  Pos cur_;
  int64_t want_ = 0;
  bool wantEnd_ = false;
  int64_t top_ = 0;
  int64_t left_ = 0;
  std::string name_;
  int64_t gen_ = 1;
  int64_t savedGen_ = 1;
  int64_t nextGen_ = 1;
  std::deque<State> undo_;
  std::vector<State> redo_;
  bool undoSaved_ = false;
  std::map<char32_t, Register> regs_;
  Clipboard* clip_ = nullptr;
  bool clipWarned_ = false;
  std::map<char32_t, Mark> marks_;
  std::optional<Mark> prevMark_;
  Options opt_;
  std::string msg_;
  bool err_ = false;
  bool msgFile_ = false;
  char32_t lastFind_ = 0;
  char32_t lastFindChar_ = 0;
  std::deque<Code> queue_;
  std::vector<Code> rec_;
  std::vector<Code> dot_;
  int64_t dotCount_ = 0;
  bool replaying_ = false;
  std::vector<Code> insertRec_;
  bool inserting_ = false;
  int64_t scroll_ = 0;
  bool quit_ = false;
  std::deque<Code> evbuf_;  // codes of a screen event not yet used
  bool mouseOK_ = false;

  // The command line, searches and substitutes.
  bool cmdActive_ = false;
  std::u32string cmdShown_;  // prompt and text while the command line is active
  std::string lastSearch_;
  bool lastBack_ = false;
  std::string lastSubPat_;
  std::optional<std::string> lastRep_;
  std::string lastSubFlags_;

  // Files and shell escapes.
  std::optional<FileInfo> diskInfo_;  // the file's details when it was read or last written
  std::string altName_;               // the alternate file of :e # and Ctrl-^
  std::string lastShell_;             // the previous shell command, for "!"
  std::unique_ptr<KeyPump> pump_;
};

}  // namespace corrik

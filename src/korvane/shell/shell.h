// The interpreter record and the path a command line takes from text to a verb's handler.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"
#include "duzevavad/hollin/disks.h"
#include "duzevavad/hollin/file_io.h"
#include "duzevavad/hollin/fsys.h"
#include "duzevavad/hollin/host.h"
#include "duzevavad/hollin/process.h"
#include "duzevavad/hollin/sysinfo.h"
#include "korvane/cli/cli.h"
#include "korvane/expr/expr.h"
#include "korvane/spec/mapper.h"

namespace korvane::shell {

using duzevavad::Reader;
using duzevavad::Writer;

// The line editor's two special ends of a line.
inline constexpr duzevavad::ErrorKind ErrCtrlZ{"Ctrl-Z"};
inline constexpr duzevavad::ErrorKind ErrInterrupt{"interrupt"};

// The interpreter's source of command lines.
class LineReader {
 public:
  virtual ~LineReader() = default;
  // One line without its line end. Errors: ErrCtrlZ, ErrInterrupt,
  // duzevavad::ErrEndOfInput, or a read failure.
  virtual duzevavad::Result<std::string> ReadLine(std::string_view prompt) = 0;
};

// What a line source offers when it reads a console that can give single keys: the
// full-screen editors read their keys through it.
class KeyReader {
 public:
  virtual ~KeyReader() = default;
  // The buffered reader all console input goes through.
  virtual duzevavad::BufferedReader& Input() = 0;
  // Puts the console into raw mode; returns the function that puts the earlier mode back.
  virtual duzevavad::Result<std::function<void()>> Raw() = 0;
  // The console window's columns and rows, when they can be read.
  virtual std::optional<std::pair<int, int>> Size() = 0;
};

// Status values: bit 0 is success, the low three bits the severity, bit 28 marks a
// failure whose message has been shown.
namespace status {
inline constexpr uint32_t kNormal = 0x00000001;
inline constexpr uint32_t kAbort = 44;
inline constexpr uint32_t kSymbolSet = 0x00030001;
inline constexpr uint32_t kAbverb = 0x00038008;
inline constexpr uint32_t kInsfprm = 0x00038048;
inline constexpr uint32_t kExpsyn = 0x00038080;
inline constexpr uint32_t kIvverb = 0x00038090;
inline constexpr uint32_t kIvkeyw = 0x00038090;
inline constexpr uint32_t kIvqual = 0x00038240;
inline constexpr uint32_t kUndquote = 0x00038260;
inline constexpr uint32_t kIvatime = 0x00038260;
inline constexpr uint32_t kUndsym = 0x00038140;
// A substring or bit-field assignment out of bounds (INVRANGE).
inline constexpr uint32_t kInvrange = 0x000381D0;
// Apostrophe substitution that does not come to an end (SYMLOOP).
inline constexpr uint32_t kSubstLoop = 0x000381D8;
inline constexpr uint32_t kSupersede = 0x000001A1;
inline constexpr uint32_t kInvcall = 0x00038112;
inline constexpr uint32_t kUscall = 0x00038148;
inline constexpr uint32_t kMaxparm = 0x00038150;
inline constexpr uint32_t kStkovf = 0x00038150;
inline constexpr uint32_t kUsgoto = 0x00038180;
inline constexpr uint32_t kNotgosub = 0x00038188;
inline constexpr uint32_t kSyntax = 0x00038260;
inline constexpr uint32_t kPrivilege = 0x1001C04A;
inline constexpr uint32_t kFileNotFound = 0x00018292;
inline constexpr uint32_t kDirNotFound = 0x0001C04A;
inline constexpr uint32_t kBadDevice = 0x0001C0F4;
inline constexpr uint32_t kNoLogicalName = 0x00000584;
inline constexpr uint32_t kShown = 0x10000000;
inline constexpr uint32_t kSearchFail = 0x10951238;
// APPEND: an input found nothing; the output is one of the inputs or cannot be opened.
inline constexpr uint32_t kAppendNotFound = 0x1071109A;
inline constexpr uint32_t kLocked = 0x107110A2;
// A file that could not be removed (FILNOTDEL): DELETE, PURGE, RENAME across devices.
inline constexpr uint32_t kNotDeleted = 0x109311F0;
inline constexpr uint32_t kNoFiles = 0x10018290;
inline constexpr uint32_t kDirExists = 0x10911293;
inline constexpr uint32_t kDelver = 0x10938242;
// DELETE of a specification without a file name.
inline constexpr uint32_t kNoName = 0x1093824A;
// The command is not built yet: an error, so that no script mistakes it for success.
inline constexpr uint32_t kNotYet = 0x00038002;
// A write to a stream or file that failed (WRITEERR).
inline constexpr uint32_t kWriteError = 0x1001C04A;
// Memory ran out (INSFMEM).
inline constexpr uint32_t kNoMemory = 0x00000124;
}  // namespace status

// One open block IF of a procedure level.
struct IfState {
  bool active = false;  // lines of the current branch run
  bool taken = false;   // a branch of this IF has been chosen
  bool outer = false;   // the enclosing code was running when the IF was met
  long line = -1;       // the procedure line that opened the block; -1 at the terminal
};

// Symbol tables, ordered by name so that listings come out sorted.
using SymbolTable = std::map<std::string, expr::Value, std::less<>>;

// Labels of one block: upper-case label -> index of its line.
using Labels = std::map<std::string, size_t, std::less<>>;

// The label and subroutine structure of a procedure file, read once and shared by the
// file's level and its CALL levels. Block -1 is the file's top level; a subroutine's
// block is the index of its SUBROUTINE line.
struct Procedure {
  std::map<long, size_t> ends;  // SUBROUTINE line -> its ENDSUBROUTINE line (or the line count)
  std::map<long, Labels> labels;  // block -> its labels
  std::map<long, Labels> subs;    // block -> subroutine name -> SUBROUTINE line
  std::map<long, long> outer;     // subroutine block -> the block that holds it
  // line -> the IF line whose block holds it, -1 when none. An IF line's own entry is
  // the block around it; blocks do not reach across a subroutine's bounds.
  std::vector<long> ifOf;
  // DECK line -> the line that ends its data (the EOD line or the /DOLLARS marker; the
  // line count when there is none). The lines between are data, never commands.
  std::map<size_t, size_t> decks;

  // The IF lines whose blocks hold a line, outermost first.
  std::vector<long> ifsAround(size_t line) const;
  // The deck whose data or end marker line is line: its DECK line and end; none when
  // line is not inside a deck.
  std::optional<std::pair<size_t, size_t>> deckAround(size_t line) const;
};

// A GOSUB's way back: the line to return to and the caller's open IF blocks.
struct GosubReturn {
  size_t pc;
  std::vector<IfState> ifs;
};

struct LineParse;
struct CommandParse;

// The parses kept with a procedure's lines. A line's parse is kept from its second run
// on, so that a long procedure run once costs no more than its lines.
struct KeptParses {
  std::vector<std::unique_ptr<const LineParse>> kept;
  std::vector<bool> ran;  // the line has run before
};

// One procedure level; level 0 is the interactive level and has no lines.
struct Frame {
  SymbolTable locals;
  std::shared_ptr<const std::vector<std::string>> lines;
  // How the lines break up (a file's level and its CALL levels share them).
  std::shared_ptr<KeptParses> parses;
  size_t pc = 0;  // the next line to run
  std::shared_ptr<const Procedure> proc;
  long block = -1;  // -1 for a file level; the SUBROUTINE line of a CALL level
  std::vector<IfState> ifs;
  std::vector<GosubReturn> gosub;
  int onSev = 2;              // lowest severity rank that triggers onDo
  std::string onDo = "EXIT";
  std::string onCtrlY;        // the ON CONTROL_Y command; empty means none
  bool noOn = false;          // SET NOON
  std::string name;           // host path of the procedure file
  bool exiting = false;       // the level ends at the next step
  bool sub = false;           // a CALL level
  Writer* savedOut = nullptr;       // Out to restore when the level ends
  std::unique_ptr<duzevavad::hollin::FileWriter> output;  // the CALL/OUTPUT file
  std::string outputName;  // its name as typed, for messages

  // The labels of this level's block (empty at level 0).
  const Labels* labels() const;
};

// A lexical function's failure that carries its own status and message lines.
struct LexError final : duzevavad::ErrorPayload {
  uint32_t status;
  std::vector<std::string> lines;
};
inline constexpr duzevavad::ErrorKind ErrLexical{"lexical function failed"};
// A lexical function was given an argument it cannot use.
inline constexpr duzevavad::ErrorKind ErrInvalidArgument{"invalid argument to a lexical function"};
duzevavad::Error lexError(uint32_t status, std::vector<std::string> lines);

// One F$SEARCH stream: the full names of one search, returned one per call from next on.
struct SearchStream {
  std::vector<std::string> names;
  size_t next = 0;
};

// One file opened by OPEN (files/open_read_write_close.cpp), and what destroys it: flushes what was written to it
// and closes it.
struct Channel;
struct ChannelDeleter {
  void operator()(Channel* ch) const;
};

// Points one of the shell's streams (Out, Err) at another writer until the end of the
// scope, also when the scope is left by an exception.
class Redirect {
 public:
  Redirect(Writer*& stream, Writer* to) : stream_(stream), saved_(stream) { stream = to; }
  ~Redirect() { stream_ = saved_; }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  Writer*& stream_;
  Writer* saved_;
};

// Everything outside the process that the interpreter reaches.
struct Platform {
  duzevavad::hollin::Host& host;
  duzevavad::hollin::SystemInfo& system;
  duzevavad::hollin::Files& files;  // paths in slash form
  duzevavad::hollin::Processes& procs;
  bool windows;  // host paths have drive letters and backslashes
};

// Text worked out the first time it is read, for facts that cost a host lookup which
// most commands never need.
class LazyText {
 public:
  // The text will be make's result, asked for at the first read.
  void Defer(std::function<std::string()> make) { make_ = std::move(make); }
  LazyText& operator=(std::string text) {
    make_ = nullptr;
    text_ = std::move(text);
    return *this;
  }
  const std::string& get() const {
    if (make_) {
      text_ = make_();
      make_ = nullptr;
    }
    return text_;
  }
  operator const std::string&() const { return get(); }
  const char* c_str() const { return get().c_str(); }
  friend bool operator==(const LazyText& a, std::string_view b) { return a.get() == b; }
  friend std::string operator+(const char* a, const LazyText& b) { return a + b.get(); }
  friend std::string operator+(const std::string& a, const LazyText& b) { return a + b.get(); }

 private:
  mutable std::function<std::string()> make_;
  mutable std::string text_;
};

class Shell final : public expr::Env {
 public:
  // New: a shell writing to out and err and reading command lines from in, on a platform
  // that must outlive it.
  Shell(Writer& out, Writer& err, LineReader& in, const Platform& platform);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // A copy for a PIPE segment or subshell: its own copies of the symbols (the locals of
  // every level merged into one interactive level), logical names and default directory;
  // no open files and no F$SEARCH streams; status 1; the streams, settings and host the
  // same. What the copy changes never reaches this shell. The interrupt flag is this
  // shell's own, so that a Ctrl-C reaches whatever runs in the copy.
  std::unique_ptr<Shell> clone();

  // Runs one command line typed by the user and everything it starts.
  void Command(std::string_view line);

  // One line of the interactive level or of a procedure: comment, "$", label, the IF
  // filter, verification echo, substitution, then execute. True when a command ran (not
  // for comments, labels alone, the lines of a branch that does not run, and THEN,
  // ELSE and ENDIF lines without a command of their own).
  bool runLine(std::string_view line);
  // runLine for a line already broken up.
  bool runParsed(const LineParse& line);

  // Runs a command after substitution; noSymbol stops the verb word from being looked up
  // as a symbol.
  void execute(std::string_view text, bool noSymbol);
  // execute for a command already broken up; line, when given, is the kept parse of the
  // procedure line the command comes from.
  void executeParsed(const CommandParse& command, bool noSymbol, const LineParse* line);

  // Closes every file opened by OPEN.
  void CloseAll();

  // Procedures. RunProcedureSpec starts the procedure a file specification names (type
  // .COM when none); StartProcedure starts the one at a host path; both report OPENIN when
  // it cannot be read. RunProcedure runs one to its end and returns the status. Login runs
  // LOGIN.COM of the home directory when there is one.
  void RunProcedureSpec(std::string_view word, const std::vector<std::string>& params);
  bool StartProcedure(const std::string& hostPath, const std::vector<std::string>& params);
  uint32_t RunProcedure(const std::string& hostPath, const std::vector<std::string>& params);
  void Login();
  // Pushes a level for a procedure's text; name is its host path.
  void pushProcedure(std::string_view name, std::string_view text, const std::vector<std::string>& params);
  // Runs one line of the innermost level.
  void step();
  // Ends the innermost level (never level 0).
  void popFrame();
  // The ON reaction of a level to the status.
  void afterCommand(size_t level);
  // The reaction to a Ctrl-C while procedures run.
  void controlY();
  // Reads a line from In; an interrupt inside a procedure sets the interrupt flag.
  duzevavad::Result<std::string> readLine(std::string_view prompt);
  // The next data line of a procedure (a line not starting with "$"), or of the terminal
  // at level 0. ErrEndOfInput at a "$" line or the end.
  duzevavad::Result<std::string> readData(std::string_view prompt);

  // The equivalence of a logical name, else of the host environment variable of that
  // name (as given, then upper-cased); SYS$DISK, unless defined, is the default
  // directory's device (ROOT:, C:).
  std::optional<std::string> translate(std::string_view name) const;
  // The value the mapper reads for a device name: as translate, but with the trailing ":"
  // the equivalence was defined with, so that a name defined as another name and a colon
  // (DEFINE L1 L2:) stands for that device, and a chain of such names is followed.
  // SYS$DISK, unless defined, has none: to the mapper it is the default directory.
  std::optional<std::string> deviceTranslation(std::string_view name) const;
  // Stores a logical name (one trailing ":" removed from name and equivalence); reports
  // SUPERSEDE when it existed, else DEFINED when log is set. A user-mode name lasts for
  // the next command only (runWithUserNames).
  void defineLogical(std::string_view name, std::string_view equivalence, bool log, bool userMode = false);
  // Runs a command with the user-mode names set up for it: SYS$OUTPUT and SYS$ERROR send
  // its output and messages to their files (or nowhere for NL:); afterwards every
  // user-mode name is gone.
  void runWithUserNames(std::string_view text, bool noSymbol);

  // Symbols. Names are upper-cased and abbreviations resolved.
  const expr::Value* Symbol(std::string_view name) override;
  duzevavad::Result<expr::Value> Call(std::string_view name, std::vector<expr::Value>& args) override;
  duzevavad::Result<expr::Value> CallArgs(std::string_view name, std::span<const expr::Arg> args) override;
  void SetSymbol(std::string_view name, expr::Value value, bool global);
  // The full name of an abbreviated symbol, or the name itself.
  std::string symbolName(std::string_view name) const;
  // Performs an assignment: op is one of "=", "==", ":=", ":==".
  void assign(std::string_view name, std::string_view op, std::string_view valueText);
  // Reports a failed evaluation of text: UNDSYM, a lexical function's own lines, IVKEYW
  // or EXPSYN; stores the status.
  void exprError(const duzevavad::Error& err, std::string_view text);
  // Runs an assignment whose whole right side is a quoted string that begins with the
  // substitution of its own target (S = "''S'abc") by appending the rest of the string to
  // the target in place, when that is what substituting and assigning would do. Returns
  // false, having done nothing, for any other line.
  bool appendToOwnValue(std::string_view command);
  // The apostrophe pass: 'name' and ''name' (in quotes) replaced by values; the closing
  // apostrophe may be left out where the name ends. Returns false, leaving out alone,
  // when there is nothing to replace. again, when given, is set when a value put in
  // held an apostrophe, so that another pass has references to replace.
  bool substitute(std::string_view text, std::string& out, bool* again = nullptr);
  // The apostrophe passes a line takes: repeated while a value put in brings references
  // of its own. The text itself when there is nothing to replace, else out; none, with
  // SYMLOOP reported, when the passes do not come to an end.
  std::optional<std::string_view> substituteAll(std::string_view text, std::string& out);
  // Appends the value of one apostrophe substitution to out, with room for that many
  // more bytes, so that a long value followed by more text is copied once.
  void substValue(std::string_view text, std::string& out, size_t room);
  // The ampersand pass: &name replaced by the symbol's value. Returns false, leaving out
  // alone, when there is nothing to replace.
  bool ampersand(std::string_view text, std::string& out);

  // Stores the status, then writes the message lines to Err (Out is flushed first so
  // that the terminal shows both in order).
  void report(uint32_t code, std::initializer_list<std::string_view> lines);
  // Writes text to Out.
  void write(std::string_view text);
  // Reports a write to the process's standard output that failed since the last check
  // (WRITEERR and the host's reason); a failure of the standard error itself only sets
  // the status, since nothing can be shown.
  void checkOutput();
  // Flushes the standard output and error, then checkOutput.
  void flushOutput();
  // Reports the failed close of a file written through the writer named by what (WRITEERR
  // and the host's reason).
  void writeFailed(std::string_view what, const duzevavad::Error& err);

  // The exit code of the process for the current status.
  int ExitCode() const;

  // The host this shell runs on.
  duzevavad::hollin::Host& host() { return host_; }
  // The system facts of this shell's host (processes, memory, release, processors).
  duzevavad::hollin::SystemInfo& system() { return system_; }
  // Starts host programs.
  duzevavad::hollin::Processes& procs() { return procs_; }

  // Sets the login directory and the names SYS$LOGIN, SYS$LOGIN_DEVICE and SYS$SCRATCH.
  void setHome(std::string_view homePath, std::string_view tempPath);
  // The specification form of a file for messages: its directory as DEV:[DIR] (or the
  // device and a colon when it does not resolve), the escaped name, ".", the escaped type
  // and ";". Callers append the version.
  std::string fullSpec(const spec::Spec& s) const;

  // Runs the vi editor on the console with the named file ("" for a new text); sets the
  // status.
  void vi(std::string_view name);
  // Runs the menu editor on the terminal with the named file ("" for an untitled text);
  // sets the status.
  void quendrix(std::string_view name);

  // A number of 512-byte blocks as SET PROCESS/UNITS shows sizes: the number itself, or
  // bytes with a binary unit (0.50KB, 1KB, 1.46MB).
  std::string units(int64_t blocks) const;
  // The size in parentheses for /LOG messages: "(1 block)", "(12 blocks)" or "(6KB)".
  std::string blocksNote(int64_t blocks) const;
  // The owner shown for every file: the user in brackets.
  std::string owner() const;
  // Opens an /OUTPUT file named by text, with defaultType when it has none. Reports
  // OPENOUT with the syntax or privilege line itself and returns the error.
  duzevavad::Result<std::unique_ptr<duzevavad::hollin::FileWriter>> createOutput(std::string_view text,
                                                                                 std::string_view defaultType);

  // Fields of the interpreter record. Upper-case names are the ones the session and the
  // editors set; the others belong to the command handlers.
  Writer* Out;
  Writer* Err;
  LineReader* In;
  std::string Node;
  LazyText User;  // the account name, upper-cased; looked up at its first use
  SymbolTable globals;
  std::vector<Frame> frames;
  std::map<std::string, std::string> logicals;
  // The names of logicals whose equivalence was defined with a trailing ":", which the
  // table stores without it.
  std::set<std::string, std::less<>> deviceValued;
  // Names defined with /USER_MODE for the next command, with the equivalence as given (one
  // trailing ":" kept); they hide logical names of the same name.
  std::map<std::string, std::string, std::less<>> userLogicals;
  bool inUserCommand = false;  // runWithUserNames is running a command
  spec::Mapper mapper;  // its defaultDir is the default directory
  duzevavad::hollin::Fsys fs;  // host paths in, converted for the platform's Files
  uint32_t status = status::kNormal;
  std::string prompt = "$ ";
  bool verify = false;
  std::string home;
  bool done = false;
  duzevavad::hollin::Time started;
  std::function<std::vector<std::string>()> Recall;
  int width = 80;
  Writer* Terminal = nullptr;
  int Rows = 0;
  bool extended = false;
  Reader* Stdin = nullptr;
  bool Highlight = false;
  bool Interactive = false;
  bool unitsBlocks = false;
  // Set by a Ctrl-C. Every copy made by clone shares its source's flag.
  std::atomic<bool>& interrupted = interruptFlag_;
  // Commands running inside other commands on the stack (IF ... THEN, a symbol verb, PIPE
  // and its subshells, a procedure run by a PIPE segment). A copy made by clone goes on
  // counting from its source's depth. See kMaxCommandNesting.
  int nesting = 0;
  // Set by a command that has already handled its own failure by branching to an
  // /ERROR label: the failing status stays in $STATUS, and ON does not react to it.
  bool failureHandled = false;
  // Names defined with an abbreviation mark, and the least number of characters that
  // still name them. Changed through setAbbreviation and forgetAbbreviation, which keep
  // the index that lookups use.
  std::map<std::string, size_t, std::less<>> abbrevs;
  void setAbbreviation(const std::string& full, size_t least);
  void forgetAbbreviation(const std::string& full);
  // Files opened by OPEN, keyed by the upper-cased logical name without its colon. A copy
  // of the interpreter starts with none.
  std::map<std::string, std::unique_ptr<Channel, ChannelDeleter>, std::less<>> files;
  // F$SEARCH streams, keyed by the context argument, "|" and the file argument. A copy of
  // the interpreter starts with none.
  std::map<std::string, SearchStream, std::less<>> searches;
  // F$PID lists of process identifiers, keyed by the upper-cased name of the context
  // symbol. A copy of the interpreter starts with none.
  std::map<std::string, std::vector<uint32_t>, std::less<>> pidLists;
  // The input of a PIPE segment; null outside one. READ SYS$INPUT and SYS$PIPE read it,
  // and host programs get Stdin pumped in only while it is set (otherwise they have the
  // interpreter's own standard input).
  duzevavad::BufferedReader* pipeIn = nullptr;
  // True: procs is the host's own starter, programs inherit the interpreter's environment
  // and are found by the host's own search. False: hostEnv is their whole environment and
  // its PATH entry (directories separated by ":") the search path.
  bool osHost = true;
  std::vector<std::string> hostEnv;
  // The writers that stand for the process's own standard output and error: a program
  // whose Out or Err is one of them writes to the real stream (a console stays a console
  // for it); any other writer gets the program's output through a pipe. They are the
  // writers the shell was made with; a copy of the shell keeps its source's.
  // The host's disks and the space on them; tests put fixed ones here.
  duzevavad::hollin::Disks* disks = &duzevavad::hollin::OsDisks();
  // F$DEVICE streams: the key of a call (search name, class, type and stream joined with
  // "|") -> the position of the next name to return. A copy of the interpreter starts
  // with none.
  std::map<std::string, size_t, std::less<>> devStreams;
  Writer* hostOut = Out;
  Writer* hostErr = Err;

 private:
  // The full name of an abbreviated symbol, or name itself; a view of one or the other.
  std::string_view resolveName(std::string_view name) const;
  // The existing value an assignment of name to the global or the innermost local table
  // replaces; null when there is none or the name carries an abbreviation mark.
  expr::Value* assignedValue(std::string_view name, bool global);
  struct CloneTag {};
  Shell(Shell& src, CloneTag);
  // Points the mapper's name translation and directory reading at this shell.
  void bindMapper();

  // Every beginning an abbreviated name answers to (from its least number of characters
  // to the whole name), with the full name it resolves to: the first in byte order when
  // several qualify. Looking a name up costs one hash probe, however many abbreviated
  // names exist. The pointers are keys of abbrevs.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, const std::string*, TextHash, std::equal_to<>> abbrevIndex_;

  // The values of $STATUS, $SEVERITY and $RESTART, each in its own place so that an
  // expression may read all three.
  expr::Value specialStatus_;
  expr::Value specialSeverity_;
  expr::Value specialRestart_;
  // The standard output and error when they keep their failures; null otherwise.
  duzevavad::CheckedWriter* checkedOut_ = nullptr;
  duzevavad::CheckedWriter* checkedErr_ = nullptr;

  // The interrupt flag of a shell made by the constructor; copies use their source's.
  std::atomic<bool> interruptFlag_{false};

  duzevavad::hollin::Host& host_;
  duzevavad::hollin::SystemInfo& system_;
  duzevavad::hollin::Processes& procs_;
};

// The token line of a message: a blank, a backslash, the text and a backslash.
std::string tokenLine(std::string_view text);

// The message line for a status.
std::string message(uint32_t code);

// One row of the verb table.
using Handler = void (*)(Shell& sh, const cli::Line* line, std::string_view rest);
struct Verb {
  std::string_view name;
  std::vector<std::string_view> quals;  // "!" in front: may not be negated
  bool raw;
  Handler fn;
};

// The verb table, in table order.
const std::vector<Verb>& verbs();

struct VerbLookup {
  const Verb* verb = nullptr;  // found
  bool ambiguous = false;
  bool pastName = false;  // the word runs past the verb's whole name (WRITE_)
};
// Finds a verb by the abbreviation rule.
VerbLookup lookupVerb(std::string_view word);

// Checks the qualifiers of rest against the verb's list and calls its handler.
void run(const Verb& v, Shell& sh, std::string_view rest);

// The first word of a command (up to a blank, tab or "/") and the rest with its leading
// blanks removed; a "/" stays at the front of the rest.
struct SplitWord {
  std::string_view word;
  std::string_view rest;
};
SplitWord splitWord(std::string_view text);

// The parts of an IF or ON text around THEN (outside quotes, standing alone or after ")").
struct IfParts {
  std::string_view condition;  // the whole text when there is no THEN
  std::string_view command;    // one leading "$" removed
  bool hasThen;
};
IfParts splitIf(std::string_view text);

// An assignment found at the start of a command.
struct Assignment {
  std::string_view name;   // letters, digits, "$", "_" and "*" (not first)
  std::string_view op;     // ":==", ":=", "==" or "="
  std::string_view value;  // trimmed
  // NAME[offset,size]: the text between the brackets of a substring (":=") or bit-field
  // ("=") assignment; empty for a whole symbol.
  std::string_view range;
};
// Finds an assignment; none when the text is not one.
std::optional<Assignment> splitAssign(std::string_view text);

// The string of a ":=" assignment: unquoted text upper-cased with runs of blanks made
// one and outer blanks removed; quoted text kept, two quotes standing for one.
std::string literal(std::string_view text);

// The words of @ and CALL parameters: split at blanks outside quotes, each through literal.
std::vector<std::string> procParams(std::string_view text);

// Joins lines ending in "-" (after a comment is cut) with the next line; the lines used up
// become empty so that line numbers stay.
void joinContinuations(std::vector<std::string>& lines);

// Reads the labels, subroutines and their ends of a procedure's lines.
Procedure readStructure(const std::vector<std::string>& lines);

// A label at the start of a line: name characters followed by ":" (not ":="); the rest
// is trimmed. Without a label, label is empty and rest is the text.
struct LabelSplit {
  std::string_view label;
  std::string_view rest;
};
LabelSplit splitLabel(std::string_view text);

// The text up to the first "!" that is not inside double quotes.
std::string_view stripComment(std::string_view text);

// Text trimmed of blanks and tabs.
std::string_view trim(std::string_view text);

// The most levels that may exist (the interactive level and 32 procedure levels).
inline constexpr size_t kMaxLevels = 33;
// The most GOSUBs of one level that may wait for their RETURN.
inline constexpr size_t kMaxGosubs = 32;
// The deepest that commands may run inside one another (Shell::nesting): far beyond what
// procedures write, and small enough that the stack of every platform holds it, so that a
// line of a thousand IF 1 THEN or nested PIPE parentheses is refused (STKOVF) instead of
// overflowing the stack.
inline constexpr int kMaxCommandNesting = 64;

// One level of Shell::nesting while it lives. Past kMaxCommandNesting it reports STKOVF
// and tests false: the command must not run.
class NestedCommand {
 public:
  explicit NestedCommand(Shell& sh);
  ~NestedCommand() { --sh_.nesting; }
  NestedCommand(const NestedCommand&) = delete;
  NestedCommand& operator=(const NestedCommand&) = delete;
  explicit operator bool() const { return sh_.nesting <= kMaxCommandNesting; }

 private:
  Shell& sh_;
};

// True when text (a command without "$" and label) opens an IF block: IF with no command
// after THEN.
bool opensIfBlock(std::string_view text);
// The command written after the first word of a THEN or ELSE line, one leading "$"
// removed; empty when there is none.
std::string_view branchCommand(std::string_view text);

// True for the names that denote the terminal: TT, SYS$INPUT, SYS$OUTPUT, SYS$ERROR,
// SYS$COMMAND, SYS$OUTPUT_TERMINAL, in any case, with or without one trailing ":".
bool terminal(std::string_view name);
// True for SYS$INPUT and SYS$PIPE (the command's own input), in the same forms.
bool isInput(std::string_view name);

// Asks a question; "Y", "N" or "Q".
char confirm(Shell& sh, std::string_view question);

// The absolute time format of a moment: "%2d-%s-%04d %02d:%02d:%02d.%02d".
std::string dclTime(const duzevavad::hollin::CivilTime& t);

// How a command breaks up before it runs (execute): none of it depends on symbols.
struct CommandParse {
  std::string_view text;                  // trimmed; empty: nothing to run
  std::optional<Assignment> assignment;   // the command is an assignment
  SplitWord split;                        // the verb word and the rest
  VerbLookup verb;                        // the verb word in the verb table
};
CommandParse parseCommand(std::string_view text);

// The words that shape IF blocks, as the first word of a line.
enum class BlockWord { None, If, Then, Else, Endif };

// How a line breaks up before it runs (runLine). The views point into the line. A line
// without apostrophes and ampersands reads the same every time it runs, so its command
// is broken up here once.
struct LineParse {
  std::string_view text;     // without comment, "$" and label; empty: nothing to run
  BlockWord word = BlockWord::None;
  std::string_view command;  // what runs: the text, or what follows THEN or ELSE
  bool opensBlock = false;   // command is a block IF
  bool plain = false;        // command holds no apostrophe and no ampersand
  CommandParse parsed;       // command broken up (plain lines only)
  IfParts ifParts{};         // a plain one-line IF: its condition and command
  CommandParse then;         // the command after THEN, broken up
};
LineParse parseLine(std::string_view line);

// IF with its text split at THEN; then, when given, is the command after THEN broken up.
void ifCommand(Shell& sh, const IfParts& parts, const CommandParse* then);

}  // namespace korvane::shell

// Starting host programs and waiting for them.
//
// The interpreter fills in a Cmd and asks a Processes to start it; nothing else starts
// programs. Paths in a Cmd are shell paths (see paths.h); the host implementation
// converts them. Arguments always travel as a vector: no command shell re-reads them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"

namespace duzevavad::hollin {

// A program that no directory of the search holds. The text is the platform's:
// "executable file not found in %PATH%" on Windows, "... in $PATH" elsewhere; the
// error wraps it with the name.
extern const ErrorKind ErrExecutableNotFound;
// The host cannot interrupt a program on request (Windows: a Ctrl-C typed at the
// console reaches the program by itself).
inline constexpr ErrorKind ErrNoInterrupt{"this host cannot interrupt a program"};
// A program could not be started, or waiting for it failed; the host's words follow.
inline constexpr ErrorKind ErrProcess{"process error"};
// There is no terminal for a full-screen program (used by the editors' screen opener).
inline constexpr ErrorKind ErrNoTerminal{"no terminal to edit on here"};

// Where a program's standard input comes from.
class InStream {
 public:
  enum class Kind { Empty, Inherit, Pump };
  // End of input at once (the null device). The default.
  InStream() = default;
  // This process's own standard input, handed over as it is: a console stays a
  // console for the program. The caller must not read it while the program runs.
  static InStream Inherit() { return InStream(Kind::Inherit, nullptr); }
  // The bytes of r, pumped into a pipe by a helper thread until r ends or the program
  // stops reading. r must outlive Wait and is used by no one else until then.
  static InStream From(Reader& r) { return InStream(Kind::Pump, &r); }

  Kind kind() const { return kind_; }
  Reader* reader() const { return reader_; }

 private:
  InStream(Kind k, Reader* r) : kind_(k), reader_(r) {}
  Kind kind_ = Kind::Empty;
  Reader* reader_ = nullptr;
};

// Where a program's standard output or error goes.
class OutStream {
 public:
  enum class Kind { Discard, Inherit, Pump };
  // Thrown away (the null device). The default.
  OutStream() = default;
  // This process's own stream of the same kind, handed over as it is. The caller
  // flushes its own buffered writer of that stream before starting the program.
  static OutStream Inherit() { return OutStream(Kind::Inherit, nullptr); }
  // Copied to w from a pipe by a helper thread while Wait blocks. When the output and
  // the error go to the same writer they share one pipe, so their order is kept. w
  // must outlive Wait and is used by no one else until then.
  static OutStream To(Writer& w) { return OutStream(Kind::Pump, &w); }

  Kind kind() const { return kind_; }
  Writer* writer() const { return writer_; }

 private:
  OutStream(Kind k, Writer* w) : kind_(k), writer_(w) {}
  Kind kind_ = Kind::Discard;
  Writer* writer_ = nullptr;
};

class Process;

// One program to start.
struct Cmd {
  std::string Path;               // the program file, a shell path
  std::vector<std::string> Args;  // Args[0] is the program's name as the user gave it
  std::string Dir;                // working directory, a shell path; empty: this process's
  // "name=value" entries; none: this process's environment is inherited.
  std::optional<std::vector<std::string>> Env;
  InStream Stdin;
  OutStream Stdout;
  OutStream Stderr;
  bool Foreground = false;   // the program is to own the terminal while it runs
  Process* Group = nullptr;  // a started program whose process group this one joins
};

// A started program.
class Process {
 public:
  // Destroying a process that was not waited for kills it and waits.
  virtual ~Process() = default;
  // Asks the program to stop as Ctrl-C would; ErrNoInterrupt where the host cannot.
  virtual Result<void> Interrupt() = 0;
  // Ends the program at once.
  virtual Result<void> Kill() = 0;
  // Blocks until the program has ended and its pumped streams are drained; returns the
  // low eight bits of its exit code (1 when the host reports no state). An error of
  // the host, or of a pumped Reader or Writer, is returned as an error (ErrProcess or
  // the stream's own); a non-zero exit code is no error. A second call returns the
  // first one's result.
  virtual Result<int> Wait() = 0;
};

// Offered by processes that can tell more about their end than Wait.
class ExitDetail {
 public:
  virtual ~ExitDetail() = default;
  // The full exit code; -1 before Wait or when the host reports no state.
  virtual int ExitCode() const = 0;
  // True when the program ended because the user interrupted it.
  virtual bool Interrupted() const = 0;
};

// Offered by process starters that must take the terminal back after a program ran.
class TerminalOwner {
 public:
  virtual ~TerminalOwner() = default;
  virtual void TakeTerminal() = 0;
};

// Starts programs.
class Processes {
 public:
  virtual ~Processes() = default;
  // Finds a program by name in dirs (shell paths): the path of the first match, a
  // shell path, or ErrExecutableNotFound.
  virtual Result<std::string> LookPath(std::string_view name, const std::vector<std::string>& dirs) = 0;
  // Starts the program. When that fails while cmd.Group is set, it is tried once more
  // without the group. Errors: ErrProcess with the host's words.
  virtual Result<std::unique_ptr<Process>> Start(const Cmd& cmd) = 0;
};

// The host's process starter. Its processes offer ExitDetail (Interrupted is always
// false: a Ctrl-C reaches the interpreter through its own interrupt listener).
//
// LookPath: a name without "/" is tried in each directory in order (an empty one is
// ".", one trailing "/" is dropped) with each extension in order: on Windows the empty
// one and then the lower-cased entries of PATHEXT (.com;.exe;.bat;.cmd when it is
// unset), elsewhere only the empty one; the first regular file that is there (and
// elsewhere executable) wins. A name with "/" is itself the result when it is such a
// file.
//
// Start: Path and Dir become host paths, Env on Windows passes WindowsHostEnv; Foreground
// is not used, and Group only where process groups exist (not Windows). A program that
// a signal ended (not Windows) has the exit code 128 plus the signal's number, as POSIX
// shells report it; Kill ends a Windows program with the code 1.
//
// On Windows a batch file (.bat, .cmd) runs through the command shell with each
// argument passed as one parameter (see WindowsBatchCommandLine), and cmd.exe itself
// gets the text after /c or /k as written (see WindowsShellCommandLine); every other
// program gets a line its C runtime splits back into Args (see WindowsCommandLine).
// An argument no such line can carry is refused with ErrBadArgument.
std::unique_ptr<Processes> OSProcesses();

// The program search of LookPath over any store: isFile answers whether a shell path
// names a file that may be run. A name holding a NUL is refused with ErrBadName (of
// files.h). Exposed for other Processes and for tests.
Result<std::string> FindProgram(std::string_view name, const std::vector<std::string>& dirs,
                                const std::vector<std::string>& extensions,
                                const std::function<bool(const std::string&)>& isFile);

// The host's own program search, as its command shells do it. A name holding a path
// separator (or, on Windows, a drive colon) is a host path tried as it is; any other
// name is looked for in the directories of the PATH variable (";" between them on
// Windows, ":" elsewhere), where a relative directory (an empty entry, ".") is skipped
// so that nothing is found only relative to the current directory. On Windows each try
// also adds the extensions of PATHEXT, as LookPath does. The result is a shell path;
// ErrExecutableNotFound when nothing matches.
Result<std::string> HostLookPath(std::string_view name);

// This program's own arguments in UTF-8: on Windows read again from the Unicode command
// line (argv holds only the ANSI code page's rendering), elsewhere argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace duzevavad::hollin

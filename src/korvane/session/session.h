// The session: creates the interpreter, runs a command, a procedure or the
// read-execute loop, and turns the last status into the exit code.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/hollin/host.h"
#include "korvane/lineedit/lineedit.h"
#include "korvane/shell/shell.h"

namespace korvane::session {

struct Options {
  bool Login = false;          // run the login procedure before the first prompt
  std::string Command;         // the command given with -c
  bool HaveCommand = false;    // -c was given (the command may be empty)
  // A procedure to run instead of the loop: a host path, or "@" and a host path or a file
  // specification (type .COM when none), as the @ command takes it.
  std::string Procedure;
  std::vector<std::string> Params;  // its parameters P1, P2, ...
  bool Highlight = false;      // standard output is a console
  std::string Dir;             // when not empty, the starting default directory (host path)
  duzevavad::hollin::Interrupts* Interrupts = nullptr;  // Ctrl-C notifications
  std::function<std::optional<duzevavad::hollin::ConsoleSize>()> Size;  // console window size
};

// Everything outside the process that the session needs.
struct Streams {
  lineedit::Editor& editor;
  duzevavad::Writer& out;
  duzevavad::Writer& err;
  const shell::Platform& platform;
  bool inputIsConsole;
};

// Runs the session; returns the process exit code.
int Run(Streams io, const Options& opts);

}  // namespace korvane::session

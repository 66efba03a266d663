// PIPE: command sequences, pipelines, subshells and redirections on one command line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"
#include "duzevavad/hollin/file_io.h"

namespace korvane::shell {

class Shell;

// One piece of a split PIPE line: a separator (";", "&&", "||", "|" or "&") or, when sep
// is empty, a command text as written.
struct PipeToken {
  std::string sep;
  std::string text;
};

// Splits a PIPE line at its separators outside quotes and parentheses. The result
// alternates text and separator tokens and begins and ends with a text token. ";" counts
// only after a blank or tab (a version ";" stays in the text); "&" only before a blank, a
// tab or the end.
std::vector<PipeToken> splitPipe(std::string_view text);

// A redirection operator with no file name after it; the detail is the operator.
inline constexpr duzevavad::ErrorKind ErrNoRedirectFile{"no file after"};

// A segment's command text with its redirections taken out; empty names are not redirected.
struct Redirections {
  std::string command;
  std::string input;   // "<"
  std::string output;  // ">"
  std::string error;   // "2>" (a "2" at the start or after a blank)
};
// Takes "<", ">" and "2>" with their file names out of text (outside quotes and
// parentheses, whose redirections belong to the subshell's own commands); a later one
// of a kind replaces an earlier one. Errors: ErrNoRedirectFile.
duzevavad::Result<Redirections> redirections(std::string_view text);

// Runs one segment's text in run (caller itself, or a copy of it) with the given input
// (none: run's own) and output; the segment's own redirections apply.
void runSegment(Shell& caller, Shell& run, std::string_view text, duzevavad::Reader* input, duzevavad::Writer* out);

// Runs a PIPE line: sequences of pipelines joined by ";", "&&" and "||".
void runSequences(Shell& sh, std::string_view text);

// A writer that creates its file (through the shell's createOutput, no default type) with
// the first write, so that an error file appears only when something is written to it.
// A creation failure is reported on fallback and returned as the write's error.
class LazyFile final : public duzevavad::Writer {
 public:
  LazyFile(Shell& sh, std::string spec, duzevavad::Writer& fallback)
      : sh_(sh), spec_(std::move(spec)), fallback_(fallback) {}
  duzevavad::Result<void> Write(std::string_view text) override;
  duzevavad::Result<void> Flush() override;
  // Closes the file when it was created; its first write or close failure.
  duzevavad::Result<void> Close();

 private:
  Shell& sh_;
  std::string spec_;
  duzevavad::Writer& fallback_;
  std::unique_ptr<duzevavad::hollin::FileWriter> file_;
  std::optional<duzevavad::Error> failed_;  // the creation failed
};

}  // namespace korvane::shell

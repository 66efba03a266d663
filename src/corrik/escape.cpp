// Shell escapes: :!cmd in the console window, filters (:range!cmd), :r !cmd, :w !cmd and
// :sh, all through the editor's Shell.

#include "corrik/console.h"
#include "corrik/editor.h"
#include "corrik/files.h"
#include "corrik/pump.h"

namespace corrik {
namespace {

// Only spaces and tabs are stripped, from both ends; other whitespace stays. For example, " \tls
// -l \t" becomes "ls -l".
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The argument of :r !cmd and :w !cmd, with the "!" that marks a command taken off.
std::string_view commandArg(std::string_view arg) {
  arg = trimmed(arg);
  // At most one leading "!" is removed, and only after the outer blanks are trimmed. Blanks after
  // the "!" are left for shellCommand to trim, so "  ! ls" gives "ls" in the end.
  if (!arg.empty() && arg.front() == '!') arg.remove_prefix(1);
  return arg;
}

// The error of a command whose output would have replaced or joined the text: its
// output lines and the shell's reason, joined with " | ".
Error commandFailed(std::string_view output, const Error& err) {
  std::string text;
  // The final newline is dropped first so the last line does not leave an empty " | " part. For
  // example, output "a\nb\n" with reason "exit 1" gives "a | b | shell returned: exit 1". Empty
  // output gives just "shell returned: exit 1".
  if (!output.empty() && output.back() == '\n') output.remove_suffix(1);
  while (!output.empty()) {
    size_t nl = output.find('\n');
    text += output.substr(0, nl);
    text += " | ";
    // The last line has no newline after it: substr with npos takes the rest and the loop ends.
    if (nl == std::string_view::npos) break;
    output.remove_prefix(nl + 1);
  }
  return ExError(text + "shell returned: " + err.Text());
}

Error noShell() { return ExError("E319: Sorry, the command is not available in this version: there is no shell"); }

}  // namespace

// Expands the command text. A bare "!" becomes the previous command and "\!" becomes a literal
// "!"; a backslash before anything else is kept. For example, with lastShell_ "make", "echo ! \!"
// becomes "echo make !". lastShell_ is updated only when the whole line succeeds.
Result<std::string> Editor::shellCommand(std::string_view arg) {
  // The shell is checked first, so a missing shell is reported before E34 or E471.
  if (shell_ == nullptr) return noShell();
  arg = trimmed(arg);
  std::string cmd;
  for (size_t i = 0; i < arg.size(); ++i) {
    if (arg[i] == '\\' && i + 1 < arg.size() && arg[i + 1] == '!') {
      cmd += '!';
      ++i;
    } else if (arg[i] == '!') {
      // One "!" with no earlier command fails the whole line and leaves lastShell_ as it was.
      if (lastShell_.empty()) return ExError("E34: No previous command");
      cmd += lastShell_;
    } else {
      cmd += arg[i];
    }
  }
  // A text that is empty after trimming gives this error, while ":!!" with a previous command
  // repeats it.
  if (cmd.empty()) return ExError("E471: Argument required");
  // The expanded text is stored, so a later "!" repeats the full command and not another "!".
  lastShell_ = cmd;
  return cmd;
}

Result<void> Editor::bang(int64_t first, int64_t last, int addrCount, std::string_view arg,
                          std::vector<std::u32string>&) {
  auto cmd = shellCommand(arg);
  if (!cmd) return cmd.error();
  // With any address the lines are filtered through the command; without one the command runs in
  // the console under a header.
  if (addrCount > 0) return filter(first, last, *cmd);
  std::vector<std::string> header;
  if (Modified()) header.emplace_back("[No write since last change]");
  header.push_back(":!" + *cmd);
  // A null input makes the console itself the command's standard input.
  onConsole(*cmd, header, nullptr);
  return {};
}

// Runs cmd with input as its standard input and collects its standard output into output. The
// interrupt flag is never set, so the run cannot be interrupted. In the shown callers shellCommand
// has already succeeded, which rules out a null shell_.
Result<void> Editor::runCommand(std::string_view cmd, std::string input, std::string& output) {
  duzevavad::StringReader in(std::move(input));
  duzevavad::StringWriter out;
  const std::atomic<bool> never{false};
  ShellIO io{in, out, never};
  auto r = shell_->Run(cmd, io);
  // Output is copied even when the run fails, so commandFailed can show what the command printed.
  output = out.Text();
  return r;
}

Result<void> Editor::filter(int64_t first, int64_t last, std::string_view cmd) {
  std::string input, output;
  // The 1-based lines first..last are encoded with plain line feeds and become the command's
  // input. On failure the buffer is left unchanged.
  EncodeLines(lines_, static_cast<size_t>(first - 1), static_cast<size_t>(last), false, input);
  if (auto r = runCommand(cmd, std::move(input), output); !r) return commandFailed(output, r.error());
  std::vector<Line> lines;
  // Empty output deletes the range. DecodeFile would turn it into one empty line instead.
  if (!output.empty()) lines = DecodeFile(output).lines;
  replaceLines(first - 1, last, std::move(lines));
  cur_.line = std::min(first - 1, lineCount() - 1);
  cur_.col = firstNonBlank(cur_.line);
  setWantFromCursor();
  // n counts the input lines, not the output lines; the message appears only for 3 or more.
  const int64_t n = last - first + 1;
  if (n > 2) setMsg(std::to_string(n) + " lines filtered");
  return {};
}

Result<void> Editor::readCommand(int64_t last, std::string_view arg) {
  auto cmd = shellCommand(commandArg(arg));
  if (!cmd) return cmd.error();
  std::string output;
  // The command gets no input. Its output goes below the 1-based line last, and a last of 0 puts
  // it at the top.
  if (auto r = runCommand(*cmd, {}, output); !r) return commandFailed(output, r.error());
  if (output.empty()) return {};
  insertLinesBelow(last, DecodeFile(output).lines);
  return {};
}

Result<void> Editor::writeToCommand(int64_t first, int64_t last, int addrCount, std::string_view arg) {
  auto cmd = shellCommand(commandArg(arg));
  if (!cmd) return cmd.error();
  // With no address the whole buffer is written to the command.
  if (addrCount == 0) first = 1, last = lineCount();
  std::string input;
  EncodeLines(lines_, static_cast<size_t>(first - 1), static_cast<size_t>(last), false, input);
  onConsole(*cmd, {":w !" + *cmd}, &input);
  return {};
}

// Writes the header, starts the pump so the command can be interrupted, runs the command, stops
// the pump, reports a failure, and then waits for Enter. given lives until the end of the method,
// so the reader reference held by io stays valid for the whole run.
void Editor::onConsole(std::string_view cmd, const std::vector<std::string>& header, const std::string* input) {
  Console con(*this);
  for (const auto& h : header) (void)con.Write(h + "\n");
  startPump();
  duzevavad::StringReader given(input != nullptr ? *input : std::string());
  // The cast gives both branches the type Reader&, so either the given text or the console is the
  // input.
  ShellIO io{input != nullptr ? static_cast<duzevavad::Reader&>(given) : con, con, pump_->Interrupt()};
  auto r = shell_->Run(cmd, io);
  pump_->Finish();
  if (!r) {
    (void)con.Write(con.AtLineStart() ? "" : "\n");
    (void)con.Write("shell returned: " + r.error().Text());
  }
  // The wait happens on success too, so the command's output stays on screen until Enter.
  con.WaitForEnter();
}

// Unlike onConsole, a failure is returned as an error instead of being written to the console, and
// there is no wait for Enter.
Result<void> Editor::runShell() {
  if (shell_ == nullptr) return noShell();
  Console con(*this);
  con.Draw();
  startPump();
  ShellIO io{con, con, pump_->Interrupt()};
  auto r = shell_->Interactive(io);
  pump_->Finish();
  if (!r) return ExError("shell returned: " + r.error().Text());
  return {};
}

}  // namespace corrik

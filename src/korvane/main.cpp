// Program entry: options, the version outputs, and the session over the standard streams.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "duzevavad/buildinfo/buildinfo.h"
#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/host.h"
#include "duzevavad/hollin/paths.h"
#include "duzevavad/hollin/process.h"
#include "duzevavad/hollin/sysinfo.h"
#include "korvane/lineedit/lineedit.h"
#include "korvane/session/session.h"

namespace {

namespace hollin = duzevavad::hollin;

// Both names go to buildinfo::Read, and from there into the single line written for -version and
// the longer text written for --verbose-version.
constexpr std::string_view kName = "korvane";
constexpr std::string_view kVersion = "0.1.0.1725";

// Exit codes set here: 2 for a usage error, 4 when the version text cannot be written; every other
// code comes from session::Run.
int run(const std::vector<std::string>& args) {
  auto stdErr = hollin::StdWriter(hollin::Stream::Err);
  auto stdOut = hollin::StdWriter(hollin::Stream::Out);
  // The session learns of writes that failed even where the writing code ignored them.
  duzevavad::CheckedWriter checkedErr(*stdErr), checkedOut(*stdOut);
  duzevavad::Writer* err = &checkedErr;
  duzevavad::Writer* out = &checkedOut;

  korvane::session::Options opts;
  // args[0] is the program name. When it starts with '-', the session logs in as if -l had been
  // given.
  opts.Login = !args.empty() && args[0].starts_with('-');
  size_t i = 1;
  // Options are taken only up to the first word that does not start with '-'. In "korvane -l x.com
  // -c", -l is an option, x.com is the procedure and "-c" becomes its first parameter.
  for (; i < args.size() && args[i].starts_with('-'); ++i) {
    const std::string& a = args[i];
    if (a == "-c") {
      if (i + 1 >= args.size()) {
        (void)err->Write("korvane: -c needs a command\n");
        return 2;
      }
      opts.Command = args[++i];
      opts.HaveCommand = true;
    } else if (a == "-i") {
      // accepted for compatibility with other shells
    } else if (a == "-l" || a == "--login") {
      opts.Login = true;
    } else if (a == "-version" || a == "--version") {
      if (!out->Write(duzevavad::buildinfo::Read(kName, kVersion).Line() + "\n") || !out->Flush()) return 4;
      return 0;
    } else if (a == "--verbose-version") {
      if (!out->Write(duzevavad::buildinfo::Read(kName, kVersion).Verbose()) || !out->Flush()) return 4;
      return 0;
    } else {
      (void)err->Write("korvane: unknown option " + a + "\n");
      return 2;
    }
  }
  if (i < args.size()) {
    opts.Procedure = args[i];
    // "@ file" as two words is "@file".
    if (opts.Procedure == "@" && i + 1 < args.size()) opts.Procedure += args[++i];
    // The parameters are every word after the procedure name. The cast turns the index into an
    // iterator offset.
    opts.Params.assign(args.begin() + static_cast<long>(i) + 1, args.end());
  }

  auto interrupts = hollin::SubscribeInterrupts();
  // opts keeps only a raw pointer. It is valid because interrupts lives until Run returns at the
  // end of this function.
  opts.Interrupts = interrupts.get();
  opts.Highlight = hollin::IsConsole(hollin::Stream::Out);
  // A function rather than a value, so each caller sees the window size at the moment it asks.
  opts.Size = [] { return hollin::ConsoleWindowSize(hollin::Stream::Out); };

  auto in = hollin::StdReader();
  auto host = hollin::OsHost();
  auto files = hollin::OSFiles();
  auto procs = hollin::OSProcesses();
  korvane::shell::Platform platform{*host, hollin::OsSystemInfo(), *files, *procs, hollin::IsWindowsHost()};
  // Only standard input decides whether the session is interactive and keeps a history. Standard
  // output's state is used separately, for Highlight.
  bool console = hollin::IsConsole(hollin::Stream::In);
  korvane::lineedit::Editor editor(*in, *out, korvane::lineedit::StdConsole());
  return korvane::session::Run({editor, *out, *err, platform, console}, opts);
}

}  // namespace

int main(int argc, char** argv) {
  duzevavad::hollin::KeepFreedMemory();
  // Only std::bad_alloc is caught here; any other exception leaves main unhandled.
  try {
    std::vector<std::string> args = duzevavad::hollin::ProgramArguments(argc, argv);
    return run(args);
  } catch (const std::bad_alloc&) {
    // The shell turns a lack of memory into a status; this is the last resort outside it.
    std::fputs("korvane: insufficient memory\n", stderr);
    return 4;
  }
}

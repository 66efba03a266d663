// The program the host-program transcripts start. It prints each of its arguments (not
// its own name) on a line of its own between brackets, as the program received them (on
// Windows read again from the Unicode command line, so that what the C runtime splits is
// what is shown), and exits with the code of the environment variable ARGV_ECHO_EXIT
// when it is set, else with its first argument when that is a number, else with 0. With
// the environment variable ARGV_ECHO_STDIN set it then copies its standard input to its
// output, so that transcripts can show what a program reads.
#include <cstdlib>
#include <string_view>
#include <string>
#include <vector>

#include "duzevavad/hollin/host.h"
#include "duzevavad/hollin/process.h"

namespace hollin = duzevavad::hollin;

namespace {

bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args = hollin::ProgramArguments(argc, argv);
  auto out = hollin::StdWriter(hollin::Stream::Out);
  for (size_t i = 1; i < args.size(); ++i) (void)out->Write("[" + args[i] + "]\n");
  if (hollin::OsHost()->Getenv("ARGV_ECHO_STDIN")) {
    auto in = hollin::StdReader();
    char buf[4096];
    for (auto n = in->Read(buf, sizeof buf); n && *n > 0; n = in->Read(buf, sizeof buf)) {
      (void)out->Write(std::string_view(buf, *n));
    }
  }
  if (!out->Flush()) return 99;
  if (auto code = hollin::OsHost()->Getenv("ARGV_ECHO_EXIT")) return std::atoi(code->c_str());
  if (args.size() > 1 && isNumber(args[1])) return std::atoi(args[1].c_str());
  return 0;
}

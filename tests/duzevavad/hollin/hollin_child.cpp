// The program the process tests start. Its first argument says what it does:
//   args A...   prints each further argument on a line of its own, as the C runtime
//               split them (main's argv)
//   uargs A...  the same, from ProgramArguments (UTF-8 on Windows)
//   exit N      ends with exit code N
//   cat         copies standard input to standard output
//   both        writes "out 1", "err 1", "out 2", "err 2" lines alternately to standard
//               output and error, flushing after each
//   pwd         prints the working directory (a host path)
//   env NAME    prints the variable's value, or "<unset>"
//   sleep       waits a minute
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "duzevavad/hollin/host.h"
#include "duzevavad/hollin/process.h"

namespace hollin = duzevavad::hollin;

namespace {

int printLines(const std::vector<std::string>& lines, size_t from) {
  auto out = hollin::StdWriter(hollin::Stream::Out);
  for (size_t i = from; i < lines.size(); ++i) (void)out->Write(lines[i] + "\n");
  return out->Flush() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  std::string_view mode = argc > 1 ? std::string_view(argv[1]) : std::string_view();
  if (mode == "args") return printLines(args, 2);
  if (mode == "uargs") return printLines(hollin::ProgramArguments(argc, argv), 2);
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "cat") {
    auto in = hollin::StdReader();
    auto out = hollin::StdWriter(hollin::Stream::Out);
    char buf[8192];
    for (;;) {
      auto n = in->Read(buf, sizeof buf);
      if (!n) return 1;
      if (*n == 0) break;
      if (!out->Write(std::string_view(buf, *n))) return 1;
    }
    return out->Flush() ? 0 : 1;
  }
  if (mode == "both") {
    auto out = hollin::StdWriter(hollin::Stream::Out);
    auto err = hollin::StdWriter(hollin::Stream::Err);
    for (int i = 1; i <= 2; ++i) {
      (void)out->Write("out " + std::to_string(i) + "\n");
      (void)out->Flush();
      (void)err->Write("err " + std::to_string(i) + "\n");
      (void)err->Flush();
    }
    return 0;
  }
  auto host = hollin::OsHost();
  if (mode == "pwd") {
    auto dir = host->WorkingDirectory();
    return printLines({dir ? *dir : "?"}, 0);
  }
  if (mode == "env" && argc > 2) {
    auto value = host->Getenv(argv[2]);
    return printLines({value ? *value : "<unset>"}, 0);
  }
  if (mode == "sleep") {
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
  }
  return 100;
}

// A platform of fakes for tests: a fixed host and system, an in-memory file system with
// the working and home directories made, and no programs to run.
#pragma once

#include "duzevavad/hollin/testing/fake_files.h"
#include "duzevavad/hollin/testing/fake_host.h"
#include "duzevavad/hollin/testing/fake_sysinfo.h"
#include "korvane/shell/shell.h"

namespace korvane::shell::testing {

inline constexpr duzevavad::ErrorKind ErrNoPrograms{"this host runs no programs"};

// Processes that start nothing.
class NoProcesses final : public duzevavad::hollin::Processes {
 public:
  duzevavad::Result<std::string> LookPath(std::string_view, const std::vector<std::string>&) override {
    return duzevavad::Error(ErrNoPrograms);
  }
  duzevavad::Result<std::unique_ptr<duzevavad::hollin::Process>> Start(const duzevavad::hollin::Cmd&) override {
    return duzevavad::Error(ErrNoPrograms);
  }
};

struct FakePlatform {
  duzevavad::hollin::testing::FakeHost host;
  duzevavad::hollin::testing::FakeSystemInfo system;
  duzevavad::hollin::testing::FakeFiles files;
  NoProcesses procs;

  FakePlatform() {
    files.AddDir(host.workingDirectory);
    files.AddDir(host.homeDirectory);
    files.AddDir(host.tempDirectory);
  }
  Platform platform() { return {host, system, files, procs, false}; }
};

}  // namespace korvane::shell::testing

// F$PID over a fixed process list.
#include <gtest/gtest.h>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

using duzevavad::hollin::ProcInfo;

// The fake host's user is bob (BOB), its own process 2A.
struct Fixture {
  testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  testing::ScriptReader in{{}};
  Shell sh{out, err, in, world.platform()};

  Fixture() {
    auto proc = [](uint32_t pid, std::string user) {
      ProcInfo p;
      p.pid = pid;
      p.user = std::move(user);
      p.state = "LEF";
      return p;
    };
    world.system.processes = std::vector<ProcInfo>{proc(0x30, "Bob"), world.system.self, proc(0x10, "BOB"),
                                                   proc(7, "root"), proc(0x1000, "anna")};
  }

  std::string eval(std::string_view text) {
    auto v = expr::Eval(text, sh);
    if (!v) return "error " + v.error().Text();
    return v->S.str();
  }
  std::string context(std::string_view name) {
    const expr::Value* v = sh.Symbol(name);
    if (v == nullptr) return "undefined";
    return v->IsInt ? "int " + std::to_string(v->I) : "str " + v->String();
  }
};

TEST(FPid, WalksTheUsersProcesses) {
  Fixture f;
  f.sh.Command("CTX = 0");
  struct Step {
    std::string_view pid, context;
  };
  const Step steps[] = {{"00000010", "str 1"}, {"0000002A", "str 2"}, {"00000030", "str 3"}, {"", "str "}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.pid);
    EXPECT_EQ(f.eval("F$PID(CTX)"), s.pid);
    EXPECT_EQ(f.context("CTX"), s.context);
  }
  EXPECT_EQ(f.world.system.processQueries, 1);
  // The empty context is 0 again: a fresh list.
  EXPECT_EQ(f.eval("F$PID(CTX)"), "00000010");
  EXPECT_EQ(f.world.system.processQueries, 2);
  // Setting the symbol back to 0 starts over, too.
  f.sh.Command("CTX = 0");
  EXPECT_EQ(f.eval("F$PID(ctx)"), "00000010");
  EXPECT_EQ(f.world.system.processQueries, 3);
  // A negative position is past the end.
  f.sh.Command("CTX = -1");
  EXPECT_EQ(f.eval("F$PID(CTX)"), "");
  EXPECT_EQ(f.context("CTX"), "str ");
}

TEST(FPid, ContextsAreSeparateAndGlobalsStayGlobal) {
  Fixture f;
  f.sh.Command("A == 0");
  EXPECT_EQ(f.eval("F$PID(A)"), "00000010");
  EXPECT_EQ(f.eval("F$PID(B)"), "00000010");
  EXPECT_EQ(f.eval("F$PID(A)"), "0000002A");
  EXPECT_EQ(f.context("B"), "str 1");
  EXPECT_EQ(f.sh.globals.count("A"), 1u);
  EXPECT_TRUE(f.sh.frames.back().locals.count("A") == 0);
  EXPECT_EQ(f.sh.frames.back().locals.count("B"), 1u);
}

TEST(FPid, OwnProcessAlone) {
  Fixture f;
  EXPECT_EQ(f.eval("F$PID(\"\")"), "0000002A");
  // When the host's list cannot be read, the list is the own process.
  f.world.system.processes = duzevavad::Error(duzevavad::hollin::ErrHostQuery, "no list");
  f.sh.Command("CTX = 0");
  EXPECT_EQ(f.eval("F$PID(CTX)"), "0000002A");
  EXPECT_EQ(f.eval("F$PID(CTX)"), "");
}

}  // namespace
}  // namespace korvane::shell

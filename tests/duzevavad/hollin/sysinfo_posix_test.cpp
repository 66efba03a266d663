// The Linux host queries against what this machine's own files say.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "duzevavad/hollin/sysinfo.h"

namespace duzevavad::hollin {
namespace {

// Reads a whole file into a string; a file that cannot be opened gives an empty string, so the
// checks that follow fail on its contents rather than here.
std::string readFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PosixSystemInfo, ProcessesHoldThisOneAsCurrent) {
  auto list = OsSystemInfo().Processes();
  ASSERT_TRUE(list) << list.error().Text();
  ASSERT_TRUE(std::is_sorted(list->begin(), list->end(), [](auto& a, auto& b) { return a.pid < b.pid; }));
  // getpid returns a signed pid_t, so it is cast to the unsigned type of the pid field before
  // comparing.
  auto self = std::find_if(list->begin(), list->end(), [](auto& p) { return p.pid == static_cast<uint32_t>(getpid()); });
  ASSERT_NE(self, list->end());
  EXPECT_EQ(self->state, "CUR");
  // The file ends the name with a newline, which is why one is added to the listed name.
  std::string comm = readFile("/proc/self/comm");
  EXPECT_EQ(self->name + "\n", comm);
  EXPECT_GT(self->memKB, 0);
  // Exactly one listed process may carry CUR, so the mark cannot also land on other processes.
  EXPECT_EQ(std::count_if(list->begin(), list->end(), [](auto& p) { return p.state == "CUR"; }), 1);
  ProcInfo own = OsSystemInfo().SelfProcess();
  EXPECT_EQ(own.pid, self->pid);
  EXPECT_EQ(own.name, self->name);
  EXPECT_EQ(own.user, self->user);
}

TEST(PosixSystemInfo, MemoryAgreesWithMeminfo) {
  auto m = OsSystemInfo().Memory();
  ASSERT_TRUE(m);
  std::string info = readFile("/proc/meminfo");
  std::istringstream lines(info);
  std::string key;
  uint64_t kb = 0;
  std::string unit;
  // The first line of the file is expected to be MemTotal in kB, while Memory reports bytes:
  // 16314412 kB would be 16705957888 bytes.
  ASSERT_TRUE(lines >> key >> kb >> unit);
  ASSERT_EQ(key, "MemTotal:");
  EXPECT_EQ(m->total, kb * 1024);
  EXPECT_LE(m->available, m->total);
}

TEST(PosixSystemInfo, AccountsAreThePasswordFile) {
  // On this machine the password database is the file.
  std::set<std::string> file;
  std::istringstream lines(readFile("/etc/passwd"));
  std::string line;
  while (std::getline(lines, line)) {
    // Empty and comment lines are skipped; the account name is the text up to the first colon, or
    // the whole line if it has none.
    if (!line.empty() && line[0] != '#') file.insert(line.substr(0, line.find(':')));
  }
  ASSERT_FALSE(file.empty());
  std::set<std::string> listed;
  for (const Account& a : OsSystemInfo().Accounts()) {
    listed.insert(a.name);
    if (a.name == "root") {
      EXPECT_EQ(a.member, 0u);
      EXPECT_TRUE(a.admin);
      EXPECT_FALSE(a.shell.empty());
    }
  }
  EXPECT_EQ(listed, file);
}

TEST(PosixSystemInfo, SessionsNeverEmpty) {
  auto sessions = OsSystemInfo().Sessions("someone");
  ASSERT_FALSE(sessions.empty());
  for (const Session& s : sessions) EXPECT_FALSE(s.user.empty());
}

}  // namespace
}  // namespace duzevavad::hollin

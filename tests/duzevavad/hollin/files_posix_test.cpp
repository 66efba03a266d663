// The host file layer where pipes and signals exist: opening and reading a pipe that
// nobody writes does not wait, Ctrl-C ends a wait on a pipe, and a signal that ends the
// process removes the partial files first.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/host.h"
#include "duzevavad/hollin/paths.h"
#include "duzevavad/hollin/posix/signals_posix.h"
#include "temp_dir.h"

namespace duzevavad::hollin {
namespace {

using testing::TempDir;

class PipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    interrupts = SubscribeInterrupts();
    ASSERT_EQ(::mkfifo(HostPath(fifo).c_str(), 0600), 0);
  }
  void TearDown() override { interrupts->Notify(nullptr); }

  // Runs work on a thread and presses Ctrl-C until it is done (the press may come before
  // the wait starts, so it is repeated); at most a few seconds.
  template <typename Work>
  void interruptWhile(Work work) {
    std::atomic<bool> done{false};
    std::thread t([&] {
      work();
      done.store(true);
    });
    for (int i = 0; i < 200 && !done.load(); ++i) {
      ::kill(::getpid(), SIGINT);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    t.join();
    EXPECT_TRUE(done.load());
  }

  std::unique_ptr<Files> fs = OSFiles();
  TempDir tmp{*fs};
  std::string fifo = tmp / "fifo";
  std::unique_ptr<Interrupts> interrupts;
};

TEST_F(PipeTest, APipeNobodyWritesReadsAsEmpty) {
  auto f = fs->OpenFile(fifo, OpenFlag::ReadOnly, 0);
  ASSERT_TRUE(f) << f.error().Text();
  char buf[16];
  auto n = (*f)->Read(buf, sizeof buf);
  ASSERT_TRUE(n) << n.error().Text();
  EXPECT_EQ(*n, 0u);
}

TEST_F(PipeTest, CtrlCEndsWaitingForAReader) {
  Result<std::unique_ptr<File>> opened = Error(ErrFile);
  interruptWhile([&] { opened = fs->OpenFile(fifo, OpenFlag::WriteOnly, 0); });
  ASSERT_FALSE(opened);
  EXPECT_TRUE(opened.error().Is(ErrInterrupted)) << opened.error().Text();
}

// Opened for reading and writing, a pipe is still only written: the open waits for a
// reader (here ended by Ctrl-C) instead of taking both ends and losing what is written.
TEST_F(PipeTest, ReadWriteWaitsForAReaderLikeWriting) {
  Result<std::unique_ptr<File>> opened = Error(ErrFile);
  interruptWhile([&] {
    opened = fs->OpenFile(fifo, OpenFlag::ReadWrite | OpenFlag::Create | OpenFlag::Truncate, 0644);
  });
  ASSERT_FALSE(opened);
  EXPECT_TRUE(opened.error().Is(ErrInterrupted)) << opened.error().Text();
}

TEST_F(PipeTest, CtrlCEndsWaitingForASilentWriter) {
  auto reader = fs->OpenFile(fifo, OpenFlag::ReadOnly, 0);
  ASSERT_TRUE(reader);
  auto writer = fs->OpenFile(fifo, OpenFlag::WriteOnly, 0);
  ASSERT_TRUE(writer);
  Result<size_t> got = size_t{0};
  interruptWhile([&] {
    char buf[16];
    got = (*reader)->Read(buf, sizeof buf);
  });
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().Is(ErrInterrupted)) << got.error().Text();
}

TEST(OpenFile, ADirectoryIsNoFile) {
  auto fs = OSFiles();
  TempDir tmp(*fs);
  auto f = fs->OpenFile(tmp / ".", OpenFlag::ReadOnly, 0);
  ASSERT_FALSE(f);
  EXPECT_NE(f.error().Text().find("Is a directory"), std::string::npos) << f.error().Text();
}

// Seek from the start and from the end of a file; a pipe cannot seek. CopyFrom copies
// from the source's position to the target's and leaves a pipe to reading and writing.
TEST(OpenFile, SeekAndCopyFrom) {
  auto fs = OSFiles();
  TempDir tmp(*fs);
  const std::string text = "0123456789abcdef";
  auto src = fs->OpenFile(tmp / "src", OpenFlag::ReadWrite | OpenFlag::Create, 0644);
  ASSERT_TRUE(src);
  ASSERT_TRUE((*src)->Write(text));
  auto end = (*src)->Seek(-6, true);
  ASSERT_TRUE(end) << end.error().Text();
  EXPECT_EQ(*end, 10);
  auto start = (*src)->Seek(4, false);
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, 4);

  auto dst = fs->OpenFile(tmp / "dst", OpenFlag::ReadWrite | OpenFlag::Create, 0644);
  ASSERT_TRUE(dst);
  size_t copied = 0;
  for (;;) {
    auto n = (*dst)->CopyFrom(**src, 5);
    if (!n) {
      // A kernel that refuses the copy between these files is a valid answer; any
      // other failure is not.
      ASSERT_TRUE(n.error().Is(ErrNotSupported)) << n.error().Text();
      GTEST_SKIP() << "no copy inside the kernel here: " << n.error().Text();
    }
    if (*n == 0) break;
    EXPECT_LE(*n, 5u);
    copied += *n;
  }
  EXPECT_EQ(copied, text.size() - 4);
  ASSERT_TRUE((*dst)->Seek(0, false));
  char buf[32] = {};
  auto got = (*dst)->Read(buf, sizeof buf);
  ASSERT_TRUE(got);
  EXPECT_EQ(std::string(buf, *got), text.substr(4));

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string readEnd = "/dev/fd/" + std::to_string(fds[0]);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  ::close(fds[1]);
  auto pipe = fs->OpenFile(readEnd, OpenFlag::ReadOnly, 0);
  ::close(fds[0]);
  ASSERT_TRUE(pipe) << pipe.error().Text();
  auto seek = (*pipe)->Seek(0, true);
  ASSERT_FALSE(seek);
  EXPECT_TRUE(seek.error().Is(ErrNotSupported)) << seek.error().Text();
  auto refused = (*dst)->CopyFrom(**pipe, 5);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().Is(ErrNotSupported)) << refused.error().Text();
}

// A child marks a partial file and is ended by SIGTERM or SIGHUP: the file is gone and
// the child ended by that signal.
TEST(PartialFiles, ASignalThatEndsTheProcessRemovesThem) {
  auto fs = OSFiles();
  TempDir tmp(*fs);
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::string part = HostPath(tmp / ".x.korvane-part");
    const std::string kept = HostPath(tmp / "kept");
    for (const std::string& p : {part, kept}) {
      auto f = fs->OpenFile(p, OpenFlag::WriteOnly | OpenFlag::Create, 0644);
      ASSERT_TRUE(f);
    }
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int unmarked = MarkPartial(kept);
      UnmarkPartial(unmarked);
      MarkPartial(part);
      ::raise(sig);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_FALSE(fs->Lstat(part));
    EXPECT_TRUE(fs->Lstat(kept));
  }
}

}  // namespace
}  // namespace duzevavad::hollin

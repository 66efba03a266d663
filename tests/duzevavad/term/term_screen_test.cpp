// The full-screen terminal screen over a scripted terminal.
#include "duzevavad/term/term_screen.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>

#include "duzevavad/base/io.h"

namespace duzevavad::term {
namespace {

using screen::Cell;
using screen::Cursor;
using screen::Dims;
using screen::Key;

// A terminal whose input the test feeds and whose output it reads back.
class FakeTty final : public Tty {
 public:
  struct Shared {
    std::mutex mu;
    std::condition_variable cv;
    std::deque<std::string> input;
    std::optional<Error> readErr;
    std::optional<Error> writeErr;
    // nullopt makes Size fail with ErrTerminal.
    std::optional<Dims> size = Dims{20, 5};
    bool resized = false;
    // Each Write call is kept as its own string, so Count counts writes and Last returns the
    // latest one.
    std::vector<std::string> writes;
    std::string restoreText;
    int restores = 0;

    void Feed(std::string bytes) {
      std::lock_guard lock(mu);
      input.push_back(std::move(bytes));
      cv.notify_all();
    }
    void Resize(Dims d) {
      std::lock_guard lock(mu);
      size = d;
      resized = true;
      cv.notify_all();
    }
    std::string Last() {
      std::lock_guard lock(mu);
      return writes.empty() ? "" : writes.back();
    }
    size_t Count() {
      std::lock_guard lock(mu);
      return writes.size();
    }
  };

  explicit FakeTty(std::shared_ptr<Shared> s) : s_(std::move(s)) {}

  // Waits up to ms for input or a read error. Queued input wins over a pending error, and a
  // timeout returns 0 bytes: the silence that completes a lone ESC. At most size bytes leave the
  // front chunk and the remainder stays queued, so a read never spans two Feeds.
  Result<size_t> ReadTimeout(char* buf, size_t size, int ms) override {
    std::unique_lock lock(s_->mu);
    s_->cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !s_->input.empty() || s_->readErr; });
    if (s_->input.empty()) {
      if (s_->readErr) return *s_->readErr;
      return size_t{0};
    }
    std::string& front = s_->input.front();
    size_t n = std::min(size, front.size());
    front.copy(buf, n);
    front.erase(0, n);
    if (front.empty()) s_->input.pop_front();
    return n;
  }
  bool WaitResized(int ms) override {
    std::unique_lock lock(s_->mu);
    s_->cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s_->resized; });
    // Returns the flag and clears it, so each Resize is reported once.
    return std::exchange(s_->resized, false);
  }
  Result<void> Restore() override {
    std::lock_guard lock(s_->mu);
    ++s_->restores;
    return {};
  }
  Result<Dims> Size() override {
    std::lock_guard lock(s_->mu);
    if (!s_->size) return Error(ErrTerminal);
    return *s_->size;
  }
  Result<void> Write(std::string_view bytes) override {
    std::lock_guard lock(s_->mu);
    // While writeErr is set, every write fails and nothing is recorded.
    if (s_->writeErr) return *s_->writeErr;
    s_->writes.emplace_back(bytes);
    return {};
  }
  void SetRestoreText(std::string_view text) override {
    std::lock_guard lock(s_->mu);
    s_->restoreText = text;
  }

 private:
  std::shared_ptr<Shared> s_;
};

struct Rig {
  // Held here as well as inside the FakeTty the screen owns, so the test can still inspect and
  // drive the terminal.
  std::shared_ptr<FakeTty::Shared> tty = std::make_shared<FakeTty::Shared>();
  std::unique_ptr<Screen> Open(ScreenOptions opts = {}, Terminfo ti = ANSI()) {
    auto s = Screen::New(std::make_unique<FakeTty>(tty), std::move(ti), opts);
    EXPECT_TRUE(s);
    return std::move(*s);
  }
};

// The expected closing output when mouse reporting is off and no cursor shape was shown: it has no
// mouse-mode resets and no cursor-style reset.
constexpr const char* kClose = "\33[m\33[?25h\33[?1l\33>\33[?1049l";

TEST(TermScreen, OpenFlushAndClose) {
  Rig rig;
  ScreenOptions opts;
  opts.mouse = true;
  auto s = rig.Open(opts);
  // Opening writes the alternate screen, keypad modes and a clear, then the three mouse modes
  // because opts.mouse is set.
  EXPECT_EQ(rig.tty->Last(), "\33[?1049h\33[?1h\33=\33[H\33[2J\33[?1000h\33[?1002h\33[?1006h");
  EXPECT_EQ(s->Size(), (Dims{20, 5}));
  s->SetCell(1, 0, {'h', 15, 1, screen::kAttrBold});
  s->SetCell(2, 0, {'i', 15, 1, screen::kAttrBold});
  s->SetCell(3, 4, {0x4E2D, screen::kColorDefault, screen::kColorDefault});
  s->SetCell(4, 4, {0});
  // A control character with colours 0 and 0. The expected output draws it as '?' in black on
  // black.
  s->SetCell(5, 4, {0x7, 0, 0});
  // Each coordinate lies just outside the 20x5 grid, and none of them reaches the output.
  for (auto [x, y] : {std::pair{-1, 0}, {20, 0}, {0, 5}, {0, -1}}) s->SetCell(x, y, {'X'});
  s->ShowCursor(2, 3, Cursor::Block);
  ASSERT_TRUE(s->Flush());
  std::string first = rig.tty->Last();
  // Everything is repainted. Black on black is taken literally; a zero cell past column 0
  // is covered by the character before it and is not written.
  EXPECT_EQ(first,
            "\33[?25l\33[m\33[H\33[2J"
            "\33[1;1H\33[m\33[30m\33[40m \33[m\33[1m\33[97m\33[44mhi"
            "\33[2;1H\33[m\33[30m\33[40m \33[3;1H \33[4;1H \33[5;1H "
            "\33[m\xE4\xB8\xAD\33[m\33[30m\33[40m?"
            "\33[4;3H\33[1 q\33[?25h");
  // Nothing changed: hide, place and show the cursor only.
  ASSERT_TRUE(s->Flush());
  EXPECT_EQ(rig.tty->Last(), "\33[?25l\33[4;3H\33[?25h");
  // One cell: one move, the style and the character.
  s->SetCell(7, 2, {'z', 2, 0});
  ASSERT_TRUE(s->Flush());
  EXPECT_EQ(rig.tty->Last(), "\33[?25l\33[3;8H\33[m\33[32m\33[40mz\33[m\33[4;3H\33[?25h");
  // A hidden cursor stays hidden.
  s->ShowCursor(0, 0, Cursor::Hidden);
  ASSERT_TRUE(s->Flush());
  EXPECT_EQ(rig.tty->Last(), "\33[?25l");
  // The restore text is already set while the screen is open. It matches what Close later writes,
  // with the mouse modes and cursor style undone.
  EXPECT_EQ(rig.tty->restoreText, std::string("\33[m\33[0 q\33[?25h\33[?1l\33>\33[?1006l\33[?1002l\33[?1000l\33[?1049l"));
  size_t writes = rig.tty->Count();
  ASSERT_TRUE(s->Close());
  // A second Close writes nothing and does not restore the terminal again.
  ASSERT_TRUE(s->Close());
  EXPECT_EQ(rig.tty->Count(), writes + 1);
  EXPECT_EQ(rig.tty->Last(), "\33[m\33[0 q\33[?25h\33[?1l\33>\33[?1006l\33[?1002l\33[?1000l\33[?1049l");
  EXPECT_EQ(rig.tty->restores, 1);
  // A closed screen refuses to draw and reports no more input.
  EXPECT_TRUE(s->Flush().error().Is(ErrScreenClosed));
  EXPECT_TRUE(s->PollEvent().error().Is(ErrEndOfInput));
}

TEST(TermScreen, NoColoursAndFallbackSize) {
  Rig rig;
  // The terminal reports no size and the description lacks cols, so the screen falls back to
  // 80x24.
  rig.tty->size = std::nullopt;
  Terminfo ti = ANSI();
  ti.numbers.erase("cols");
  ScreenOptions opts;
  opts.colors = 0;
  auto s = rig.Open(opts, ti);
  EXPECT_EQ(s->Size(), (Dims{80, 24}));
  EXPECT_EQ(s->Caps().colors, 0);
  for (int y = 0; y < 24; ++y) s->SetCell(y, y, {'c', 4, 12, screen::kAttrReverse});
  ASSERT_TRUE(s->Flush());
  std::string out = rig.tty->Last();
  // No foreground or background colour code from 30 to 107 may appear, yet the reverse attribute
  // still comes through as 7.
  for (int sgr = 30; sgr <= 107; ++sgr) EXPECT_EQ(out.find("\33[" + std::to_string(sgr) + "m"), std::string::npos) << sgr;
  EXPECT_NE(out.find("\33[m\33[7mc"), std::string::npos);
  ASSERT_TRUE(s->Close());
  EXPECT_EQ(rig.tty->Last(), kClose);

  // A description without colour strings gives no colours either.
  Rig plain;
  // With setab removed, the default options also give 0 colours.
  ti.strings.erase("setab");
  EXPECT_EQ(plain.Open({}, ti)->Caps().colors, 0);
}

TEST(TermScreen, EightColoursUseTheLowBits) {
  Rig rig;
  ScreenOptions opts;
  opts.colors = 8;
  auto s = rig.Open(opts);
  s->SetCell(0, 0, {'a', 12, 9});
  s->ShowCursor(0, 0, Cursor::Hidden);
  ASSERT_TRUE(s->Flush());
  // Foreground 12 and background 9 keep only their low three bits, 4 and 1. The expected text
  // shows them as 31 and 44 rather than bright codes.
  EXPECT_NE(rig.tty->Last().find("\33[m\33[31m\33[44ma"), std::string::npos) << testing::PrintToString(rig.tty->Last());
}

TEST(TermScreen, FullRepaintOfALargeFrameIsOneWrite) {
  Rig rig;
  rig.tty->size = Dims{300, 100};
  auto s = rig.Open();
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 300; ++x) s->SetCell(x, y, {'a' + (x + y) % 26, static_cast<screen::Color>(x % 16), 0});
  }
  size_t before = rig.tty->Count();
  ASSERT_TRUE(s->Flush());
  // The whole 300x100 repaint, over 30000 bytes, goes out in a single Write.
  EXPECT_EQ(rig.tty->Count(), before + 1);
  EXPECT_GT(rig.tty->Last().size(), 30000u);
}

TEST(TermScreen, KeysResizesAndReadErrors) {
  Rig rig;
  auto s = rig.Open();
  rig.tty->Feed("\33[1;5A");
  auto ev = s->PollEvent();
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->key, Key::Up);
  EXPECT_EQ(ev->mod, screen::kModCtrl);
  // A sequence cut across reads, and a lone ESC that the silence after it completes.
  rig.tty->Feed("\xE4\xB8");
  // The first Feed ends mid-character, so it decodes only together with the next. The ESC at the
  // end of the second Feed stands alone and becomes Escape once the read times out.
  rig.tty->Feed("\xAD\33");
  ev = s->PollEvent();
  EXPECT_EQ(ev->rune, 0x4E2D);
  ev = s->PollEvent();
  EXPECT_EQ(ev->key, Key::Escape);
  EXPECT_EQ(ev->mod, 0);

  rig.tty->Resize({30, 7});
  ev = s->PollEvent();
  // A resize arrives as its own event, and Size reflects it right away.
  EXPECT_TRUE(ev->resize);
  EXPECT_EQ(s->Size(), (Dims{30, 7}));
  // The new frame is repainted whole.
  ASSERT_TRUE(s->Flush());
  EXPECT_NE(rig.tty->Last().find("\33[H\33[2J"), std::string::npos);

  static constexpr ErrorKind kGone{"gone"};
  {
    // Set under the lock and signalled, so a read that is already waiting wakes at once.
    std::lock_guard lock(rig.tty->mu);
    rig.tty->readErr = Error(kGone);
    rig.tty->cv.notify_all();
  }
  EXPECT_TRUE(s->PollEvent().error().Is(kGone));
  // The fake keeps failing, and each poll reports the same error.
  EXPECT_TRUE(s->PollEvent().error().Is(kGone));
}

TEST(TermScreen, WriteErrorAtOpenRestores) {
  Rig rig;
  static constexpr ErrorKind kFull{"full"};
  // Every write fails, including the opening sequence.
  rig.tty->writeErr = Error(kFull);
  auto s = Screen::New(std::make_unique<FakeTty>(rig.tty), ANSI(), {});
  ASSERT_FALSE(s);
  EXPECT_TRUE(s.error().Is(kFull));
  // New fails with the write error, yet it has still restored the terminal once.
  EXPECT_EQ(rig.tty->restores, 1);
}

}  // namespace
}  // namespace duzevavad::term

// The Windows console as the full-screen screen's terminal: VT processing and UTF-8 on
// output, raw key, mouse and size records on input, decoded here into events. Whatever
// ends the process early (an unhandled exception, abort, the console closing) puts the
// console's modes and code page back first, since the console outlives the process.
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "duzevavad/term/console_keys.h"
#include "duzevavad/term/tty.h"

namespace duzevavad::term {
namespace {

// Builds the error from the thread's last Win32 error code, so it must be called right after the
// failing call, before anything else can change that code.
Error winError(const char* what) { return Wrap(ErrTerminal, std::string(what) + ": error " + std::to_string(GetLastError())); }

// With processed input off, Ctrl-C arrives as an ordinary key record instead of ending the
// process; with echo and line input off, each key is delivered as it is pressed.
constexpr DWORD kInputMode = ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;  // quick edit and line input off
constexpr DWORD kOutputFlags = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;

// What the crash paths need to give the console back; one terminal is open at a time.
struct Emergency {
  // Set last, once everything below is filled in; each crash path swaps it to false before acting,
  // so only the first path to run restores the console.
  std::atomic<bool> armed{false};
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  DWORD inMode = 0;
  DWORD outMode = 0;
  UINT outCP = 0;
  char text[256] = {};
  DWORD textLen = 0;
  LPTOP_LEVEL_EXCEPTION_FILTER oldFilter = nullptr;
  void (*oldAbort)(int) = SIG_DFL;
};
Emergency g;
std::atomic<bool> gInUse{false};

// Reached from the exception filter, the SIGABRT handler and the console's control handler, which
// may run on a thread of its own. The exchange makes these, and Restore, exclusive: whichever
// comes first acts.
void emergencyRestore() {
  if (!g.armed.exchange(false)) return;
  DWORD written = 0;
  WriteFile(g.out, g.text, g.textLen, &written, nullptr);
  SetConsoleOutputCP(g.outCP);
  SetConsoleMode(g.in, g.inMode);
  SetConsoleMode(g.out, g.outMode);
}

// The filter installed before this one still gets the exception, and with no earlier filter the
// search goes on as usual.
LONG WINAPI onException(EXCEPTION_POINTERS* info) {
  emergencyRestore();
  return g.oldFilter ? g.oldFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

// Puts back the default action and raises the signal again, so the process ends as an abort would
// have ended it.
void onAbort(int sig) {
  emergencyRestore();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

BOOL WINAPI onControl(DWORD event) {
  if (event == CTRL_CLOSE_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_C_EVENT || event == CTRL_LOGOFF_EVENT ||
      event == CTRL_SHUTDOWN_EVENT) {
    emergencyRestore();
  }
  return FALSE;  // the next handler (by default: end the process) still runs
}

class WinTty final : public Tty, public KeyTty {
 public:
  // The size at opening becomes last_, so checkSize reports only later changes; when it cannot be
  // read, last_ stays 0 by 0 and the first readable size is reported.
  WinTty(HANDLE in, HANDLE out, std::vector<HANDLE> owned) : in_(in), out_(out), owned_(std::move(owned)) {
    if (auto d = Size()) last_ = *d;
  }
  ~WinTty() override { (void)Restore(); }

  // The console delivers input as records, not bytes, so every call fails; input is read through
  // ReadKeys.
  Result<size_t> ReadTimeout(char*, size_t, int) override {
    return Wrap(ErrTerminal, "the Windows console reads keys, not bytes");
  }

  Result<std::vector<screen::Event>> ReadKeys(int ms) override {
    std::vector<screen::Event> events;
    // The console input handle is signalled while records are waiting; ms is waited in full when
    // none come.
    DWORD w = WaitForSingleObject(in_, static_cast<DWORD>(ms));
    if (w == WAIT_FAILED) return winError("WaitForSingleObject");
    if (w == WAIT_TIMEOUT) {
      checkSize();
      return events;
    }
    INPUT_RECORD records[16];
    DWORD n = 0;
    // Takes at most 16 records; any left over are read by the next call.
    if (!ReadConsoleInputW(in_, records, 16, &n)) return winError("ReadConsoleInputW");
    for (DWORD i = 0; i < n; ++i) {
      const INPUT_RECORD& r = records[i];
      if (r.EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
        ConsoleKeyRecord rec{k.bKeyDown != 0, k.wRepeatCount, k.wVirtualKeyCode, static_cast<uint16_t>(k.uChar.UnicodeChar),
                             k.dwControlKeyState};
        // One key record may yield no events or several; the decoder's state carries over between
        // records and calls.
        for (const screen::Event& ev : keys_.Decode(rec)) events.push_back(ev);
      } else if (r.EventType == MOUSE_EVENT) {
        const MOUSE_EVENT_RECORD& m = r.Event.MouseEvent;
        // The console reports positions in the screen buffer, which can be taller than the window;
        // subtracting the window's top-left corner makes them relative to what is shown. For
        // example, a click at buffer row 130 with the window's top at row 100 becomes row 30.
        int x = m.dwMousePosition.X, y = m.dwMousePosition.Y;
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(out_, &info)) {
          x -= info.srWindow.Left;
          y -= info.srWindow.Top;
        }
        if (auto ev = mice_.Decode({x, y, m.dwButtonState, m.dwControlKeyState, m.dwEventFlags})) events.push_back(*ev);
      } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        checkSize();
      }
    }
    return events;
  }

  bool WaitResized(int ms) override {
    std::unique_lock lock(mu_);
    // resized_ is set by checkSize, which runs inside ReadKeys, so a waiter here only wakes while
    // another thread keeps reading keys. The flag is cleared on return, so each change is reported
    // once.
    cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return resized_; });
    return std::exchange(resized_, false);
  }

  Result<void> Restore() override {
    if (restored_) return {};
    restored_ = true;
    // Disarmed before anything is put back, so a crash path cannot restore the console a second
    // time alongside this.
    g.armed = false;
    SetConsoleOutputCP(g.outCP);
    Result<void> r;
    if (!SetConsoleMode(in_, g.inMode)) r = winError("SetConsoleMode");
    // The `&& r` keeps the first failure as the one reported.
    if (!SetConsoleMode(out_, g.outMode) && r) r = winError("SetConsoleMode");
    SetUnhandledExceptionFilter(g.oldFilter);
    std::signal(SIGABRT, g.oldAbort);
    SetConsoleCtrlHandler(onControl, FALSE);
    // Only handles this object opened itself are closed; the process's standard handles are left
    // open.
    for (HANDLE h : owned_) CloseHandle(h);
    gInUse = false;
    return r;
  }

  Result<screen::Dims> Size() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out_, &info)) return winError("GetConsoleScreenBufferInfo");
    // The window rectangle is inclusive at both ends: Left 0 and Right 79 make 80 columns.
    return screen::Dims{info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
  }

  Result<void> Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      if (!WriteFile(out_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return winError("WriteFile");
      // WriteFile may take fewer bytes than asked; the loop sends the rest.
      bytes.remove_prefix(written);
    }
    return {};
  }

  void SetRestoreText(std::string_view text) override {
    // The text is disarmed while it is copied, so a crash path never writes a half-copied text;
    // the earlier state is then put back, so after Restore it stays disarmed. Text beyond the
    // buffer's 256 bytes is cut off.
    bool was = g.armed.exchange(false);
    g.textLen = static_cast<DWORD>(std::min(text.size(), sizeof g.text));
    std::memcpy(g.text, text.data(), g.textLen);
    g.armed = was;
  }

 private:
  // A size change is noticed from the console's size records and, since some consoles
  // send none, whenever a read times out.
  void checkSize() {
    auto d = Size();
    if (!d || *d == last_) return;
    last_ = *d;
    std::lock_guard lock(mu_);
    resized_ = true;
    cv_.notify_all();
  }

  HANDLE in_;
  HANDLE out_;
  std::vector<HANDLE> owned_;
  screen::Dims last_{0, 0};
  ConsoleKeys keys_;
  ConsoleMice mice_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool resized_ = false;
  bool restored_ = false;
};

// The standard handle when it is a console, else the named console device.
Result<HANDLE> consoleHandle(DWORD std, const wchar_t* device, const char* missing, std::vector<HANDLE>& owned, DWORD& mode) {
  HANDLE h = GetStdHandle(std);
  // GetConsoleMode succeeds only on a console, so a redirected standard handle falls through to
  // opening the console device.
  if (h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode)) return h;
  h = CreateFileW(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return Wrap(ErrTerminal, missing);
  }
  // The opened device handle is recorded for closing; a standard handle never is.
  owned.push_back(h);
  return h;
}

}  // namespace

Result<std::unique_ptr<Tty>> OpenTty() {
  if (gInUse.exchange(true)) return Wrap(ErrTerminal, "the terminal is already in use");
  std::vector<HANDLE> owned;
  // Undoes what opening did so far: the handles it opened, and the claim on the single terminal.
  auto giveUp = [&](Error err) {
    for (HANDLE h : owned) CloseHandle(h);
    gInUse = false;
    return err;
  };
  DWORD inMode = 0, outMode = 0;
  auto in = consoleHandle(STD_INPUT_HANDLE, L"CONIN$", "standard input is not a console, and there is none", owned, inMode);
  if (!in) return giveUp(in.error());
  auto out = consoleHandle(STD_OUTPUT_HANDLE, L"CONOUT$", "standard output is not a console, and there is none", owned, outMode);
  if (!out) return giveUp(out.error());
  if (!SetConsoleMode(*in, kInputMode)) return giveUp(winError("SetConsoleMode"));
  if (!SetConsoleMode(*out, outMode | kOutputFlags)) {
    // Input already has the new mode, so it gets its old one back before giving up.
    SetConsoleMode(*in, inMode);
    return giveUp(Wrap(ErrTerminal, "this console has no VT mode: the editors need Windows 10 or later"));
  }
  g.in = *in;
  g.out = *out;
  g.inMode = inMode;
  g.outMode = outMode;
  g.outCP = GetConsoleOutputCP();
  g.textLen = 0;
  // Done only after the old code page is saved in g, where the crash paths can find it.
  SetConsoleOutputCP(CP_UTF8);
  g.oldFilter = SetUnhandledExceptionFilter(onException);
  g.oldAbort = std::signal(SIGABRT, onAbort);
  SetConsoleCtrlHandler(onControl, TRUE);
  // Armed after the saved modes, code page and handlers are all in place, so a crash path never
  // acts on half-filled state.
  g.armed = true;
  return std::unique_ptr<Tty>(std::make_unique<WinTty>(*in, *out, std::move(owned)));
}

// The console reports a lone Alt press, and mouse input is switched on by the input mode rather
// than by escape sequences.
TtyTraits PlatformTraits() { return {true, false}; }

// A zero return means the variable is absent only when the last error says so. A variable that
// exists but is empty still returns 1, the room its terminating null needs.
bool NoColor() { return GetEnvironmentVariableW(L"NO_COLOR", nullptr, 0) != 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND; }

}  // namespace duzevavad::term

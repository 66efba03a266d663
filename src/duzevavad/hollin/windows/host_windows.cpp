// The host interface on Windows.
#include <windows.h>
#include <lmcons.h>
#include <process.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <string>
#include <utility>

#include "duzevavad/hollin/host.h"
#include "duzevavad/hollin/windows/wide.h"

namespace duzevavad::hollin {

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string SystemMessage(unsigned long code) {
  wchar_t* buf = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  if (n == 0 || buf == nullptr) return "error " + std::to_string(code);
  std::wstring text(buf, n);
  LocalFree(buf);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  return Narrow(text);
}

namespace {

inline constexpr ErrorKind ErrHost{"host error"};

Error lastError(const char* what) {
  return Wrap(ErrHost, std::string(what) + ": error " + std::to_string(GetLastError()));
}

HANDLE handleOf(Stream s) {
  switch (s) {
    case Stream::In: return GetStdHandle(STD_INPUT_HANDLE);
    case Stream::Out: return GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::Err: return GetStdHandle(STD_ERROR_HANDLE);
  }
  return INVALID_HANDLE_VALUE;
}

std::optional<std::string> getenvUtf8(const std::string& name) {
  std::wstring wname = Widen(name);
  DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(n, L'\0');
  n = GetEnvironmentVariableW(wname.c_str(), value.data(), n);
  value.resize(n);
  return Narrow(value);
}

class WindowsHost final : public Host {
 public:
  std::string HostName() const override {
    wchar_t name[256];
    DWORD size = 256;
    if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return "";
    return Narrow(std::wstring_view(name, size));
  }

  Result<std::string> UserName() const override {
    wchar_t name[UNLEN + 1];
    DWORD size = UNLEN + 1;
    if (!GetUserNameW(name, &size) || size == 0) return lastError("GetUserName");
    return Narrow(std::wstring_view(name, size - 1));
  }

  Result<std::string> WorkingDirectory() const override {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return lastError("GetCurrentDirectory");
    std::wstring dir(n, L'\0');
    n = GetCurrentDirectoryW(n, dir.data());
    dir.resize(n);
    return Narrow(dir);
  }

  std::string HomeDirectory() const override {
    if (auto p = getenvUtf8("USERPROFILE"); p && !p->empty()) return *p;
    auto drive = getenvUtf8("HOMEDRIVE");
    auto path = getenvUtf8("HOMEPATH");
    if (drive && path) return *drive + *path;
    return "";
  }

  std::string TempDirectory() const override {
    wchar_t dir[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 2, dir);
    std::string out = Narrow(std::wstring_view(dir, n));
    if (out.size() > 3 && (out.back() == '\\' || out.back() == '/')) out.pop_back();
    return out;
  }

  std::optional<std::string> Getenv(const std::string& name) const override { return getenvUtf8(name); }

  std::vector<std::string> Environment() const override {
    std::vector<std::string> out;
    wchar_t* block = GetEnvironmentStringsW();
    if (block == nullptr) return out;
    for (const wchar_t* e = block; *e != L'\0';) {
      std::wstring_view entry(e);
      // Entries such as "=C:=C:\" keep the current directory of each drive; they are not variables.
      if (entry.front() != L'=') out.push_back(Narrow(entry));
      e += entry.size() + 1;
    }
    FreeEnvironmentStringsW(block);
    return out;
  }

  Time Now() const override { return Clock::now(); }

  CivilTime LocalTime(Time t) const override {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(t.time_since_epoch()).count();
    __time64_t secs = ns / 1000000000 - (ns % 1000000000 < 0);
    tm local{};
    if (_localtime64_s(&local, &secs) != 0) return UtcTime(t);
    int64_t asUtc = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400 +
                    local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    int64_t offset = asUtc - secs;
    CivilTime c = UtcTime(t + seconds(offset));
    c.offsetSeconds = offset;
    return c;
  }

  uint32_t ProcessId() const override { return GetCurrentProcessId(); }
  void Sleep(std::chrono::nanoseconds duration) const override { std::this_thread::sleep_for(duration); }
};

// The length of the text without a UTF-8 sequence cut off at its end.
size_t completeUtf8(std::string_view text) {
  size_t i = text.size();
  size_t back = 0;
  while (i > 0 && back < 3 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++back;
  }
  if (i == 0) return text.size();
  auto lead = static_cast<unsigned char>(text[i - 1]);
  size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return back + 1 < want && lead >= 0xC0 ? i - 1 : text.size();
}

// Standard output or error. Text for a console goes through the console's wide-character
// call, so UTF-8 shows as such whatever the console's code page; a character split
// between two writes waits for its remaining bytes. Pipes and files get the bytes.
class HandleWriter final : public Writer {
 public:
  explicit HandleWriter(Stream s) : stream_(s) { buf_.reserve(kCapacity); }
  ~HandleWriter() override {
    (void)Flush();
    if (!carry_.empty()) (void)writeConsole(handleOf(stream_), Widen(carry_));
  }

  Result<void> Write(std::string_view text) override {
    if (buf_.size() + text.size() > kCapacity) {
      if (auto r = Flush(); !r) return r;
      if (text.size() >= kCapacity) return writeAll(text);
    }
    buf_.append(text);
    return {};
  }

  Result<void> Flush() override {
    if (buf_.empty()) return {};
    auto r = writeAll(buf_);
    buf_.clear();
    return r;
  }

 private:
  static constexpr size_t kCapacity = 64 * 1024;

  Result<void> writeAll(std::string_view text) {
    HANDLE h = handleOf(stream_);
    DWORD mode = 0;
    if (GetConsoleMode(h, &mode)) {
      std::string joined;
      if (!carry_.empty()) {
        joined = std::exchange(carry_, std::string()) + std::string(text);
        text = joined;
      }
      size_t complete = completeUtf8(text);
      carry_.assign(text.substr(complete));
      return writeConsole(h, Widen(text.substr(0, complete)));
    }
    while (!text.empty()) {
      DWORD chunk = text.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(text.size());
      DWORD done = 0;
      if (!WriteFile(h, text.data(), chunk, &done, nullptr)) return lastError("WriteFile");
      text.remove_prefix(done);
    }
    return {};
  }

  // In pieces of moderate size (older consoles refuse large ones), never splitting a
  // surrogate pair.
  static Result<void> writeConsole(HANDLE h, std::wstring_view text) {
    constexpr size_t kPiece = 8192;
    while (!text.empty()) {
      size_t n = text.size() < kPiece ? text.size() : kPiece;
      if (n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
      DWORD done = 0;
      if (!WriteConsoleW(h, text.data(), static_cast<DWORD>(n), &done, nullptr)) return lastError("WriteConsole");
      if (done == 0) return lastError("WriteConsole");
      text.remove_prefix(done);
    }
    return {};
  }

  Stream stream_;
  std::string buf_;
  std::string carry_;
};

// The VT sequence of a key that types no character, as a terminal in xterm's mode sends
// it: arrows and Home/End as ESC [ X (ESC [ 1 ; m X with modifiers), the editing and
// function keys as ESC [ n ~ (ESC [ n ; m ~), F1-F4 as ESC O P-S. Empty for other keys.
std::string keySequence(WORD vk, DWORD state) {
  int mods = 1 + ((state & SHIFT_PRESSED) ? 1 : 0) + ((state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) ? 2 : 0) +
             ((state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) ? 4 : 0);
  auto letter = [mods](char c) {
    if (mods == 1) return std::string("\33[") + c;
    return "\33[1;" + std::to_string(mods) + c;
  };
  auto tilde = [mods](int n) {
    if (mods == 1) return "\33[" + std::to_string(n) + "~";
    return "\33[" + std::to_string(n) + ";" + std::to_string(mods) + "~";
  };
  switch (vk) {
    case VK_ESCAPE: return "\33";
    case VK_UP: return letter('A');
    case VK_DOWN: return letter('B');
    case VK_RIGHT: return letter('C');
    case VK_LEFT: return letter('D');
    case VK_HOME: return letter('H');
    case VK_END: return letter('F');
    case VK_INSERT: return tilde(2);
    case VK_DELETE: return tilde(3);
    case VK_PRIOR: return tilde(5);
    case VK_NEXT: return tilde(6);
    case VK_F1: case VK_F2: case VK_F3: case VK_F4:
      if (mods == 1) return std::string("\33O") + static_cast<char>('P' + (vk - VK_F1));
      return "\33[1;" + std::to_string(mods) + static_cast<char>('P' + (vk - VK_F1));
    case VK_F5: return tilde(15);
    case VK_F6: return tilde(17);
    case VK_F7: return tilde(18);
    case VK_F8: return tilde(19);
    case VK_F9: return tilde(20);
    case VK_F10: return tilde(21);
    case VK_F11: return tilde(23);
    case VK_F12: return tilde(24);
    default: return "";
  }
}

// Standard input. A console in raw mode (no line input) is read as console input records
// and its keys turned into the bytes a VT terminal sends: characters as UTF-8, other keys
// as VT sequences. Windows itself sends keys as sequences in that mode, but consoles that
// ignore the VT input mode (Wine's) report them only as virtual-key codes, which reading
// bytes would lose. A console in line mode is read as wide characters and gives UTF-8
// whatever its code page. Pipes and files give their bytes.
class HandleReader final : public Reader {
 public:
  Result<size_t> Read(char* buf, size_t size) override {
    if (size == 0) return size_t{0};
    HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    while (pending_.empty() && GetConsoleMode(h, &mode)) {
      auto r = (mode & ENABLE_LINE_INPUT) ? readText(h) : readKeys(h);
      if (!r) return r.error();
      if (!*r) return size_t{0};
    }
    if (!pending_.empty()) {
      size_t n = pending_.size() < size ? pending_.size() : size;
      pending_.copy(buf, n);
      pending_.erase(0, n);
      return n;
    }
    DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!ReadFile(h, buf, chunk, &done, nullptr)) {
      DWORD code = GetLastError();
      if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return size_t{0};
      return lastError("ReadFile");
    }
    return static_cast<size_t>(done);
  }

 private:
  // Waits for console input records and appends the bytes of their key presses. Always
  // true: a console in raw mode has no end.
  Result<bool> readKeys(HANDLE h) {
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!ReadConsoleInputW(h, records, 64, &got)) return lastError("ReadConsoleInput");
    for (DWORD i = 0; i < got; ++i) {
      if (records[i].EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      if (!key.bKeyDown) continue;
      std::string bytes = keyBytes(key);
      for (WORD n = key.wRepeatCount == 0 ? 1 : key.wRepeatCount; n > 0; --n) pending_ += bytes;
    }
    return true;
  }

  // Reads what the console's line input gives as wide characters (the code page does not
  // matter) and appends it as UTF-8; false when the console has nothing more.
  Result<bool> readText(HANDLE h) {
    wchar_t text[1024];
    DWORD got = 0;
    if (!ReadConsoleW(h, text, 1024, &got, nullptr)) return lastError("ReadConsole");
    if (got == 0) return false;
    std::wstring wide;
    if (highSurrogate_ != 0) wide.push_back(std::exchange(highSurrogate_, wchar_t{0}));
    wide.append(text, got);
    if (wide.back() >= 0xD800 && wide.back() <= 0xDBFF) {
      highSurrogate_ = wide.back();
      wide.pop_back();
    }
    pending_ += Narrow(wide);
    return true;
  }

  std::string keyBytes(const KEY_EVENT_RECORD& key) {
    wchar_t c = key.uChar.UnicodeChar;
    if (c == 0) return keySequence(key.wVirtualKeyCode, key.dwControlKeyState);
    if (c >= 0xD800 && c <= 0xDBFF) {
      highSurrogate_ = c;
      return "";
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
      if (highSurrogate_ == 0) return "";
      wchar_t pair[2] = {std::exchange(highSurrogate_, wchar_t{0}), c};
      return Narrow(std::wstring_view(pair, 2));
    }
    highSurrogate_ = 0;
    return Narrow(std::wstring_view(&c, 1));
  }

  std::string pending_;
  wchar_t highSurrogate_ = 0;
};

// Where the console control handler, which runs on a thread of its own, stores a
// notification.
std::atomic<std::atomic<bool>*> gInterruptFlag{nullptr};

// A console in raw mode (no processed input) reports Ctrl-C as the key, not as a signal.
// Consoles that raise the signal all the same (Wine's, over a terminal that keeps its
// interrupt character) get the key put into the input, where Windows would have put it.
bool ctrlCAsKey() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(in, &mode) || (mode & ENABLE_PROCESSED_INPUT)) return false;
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = TRUE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = 'C';
  record.Event.KeyEvent.uChar.UnicodeChar = 3;
  record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
  DWORD written = 0;
  return WriteConsoleInputW(in, &record, 1, &written) && written == 1;
}

BOOL WINAPI onControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  if (type == CTRL_C_EVENT && ctrlCAsKey()) return TRUE;
  if (std::atomic<bool>* flag = gInterruptFlag.load()) flag->store(true);
  return TRUE;
}

class WindowsInterrupts final : public Interrupts {
 public:
  ~WindowsInterrupts() override { gInterruptFlag.store(nullptr); }
  void Notify(std::atomic<bool>* flag) override { gInterruptFlag.store(flag); }
};

}  // namespace

std::unique_ptr<Host> OsHost() { return std::make_unique<WindowsHost>(); }

// The process heap keeps freed blocks of ordinary size in its own lists; its largest blocks
// are mapped on their own and released when freed, and no setting moves that limit. So
// there is nothing to change here.
void KeepFreedMemory() {}

// Huge pages need a privilege that ordinary accounts lack: every block comes from the heap.
Block NewBlock(size_t size) {
  void* p = std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
  return Block(static_cast<char*>(p));
}

void BlockFree::operator()(char* p) const { std::free(p); }

// Large pages on Windows need a privilege that ordinary users lack.
void AdviseHugePages(void*, size_t) {}

bool IsConsole(Stream s) {
  DWORD mode = 0;
  return GetConsoleMode(handleOf(s), &mode) != 0;
}

std::optional<ConsoleSize> ConsoleWindowSize(Stream s) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(handleOf(s), &info)) return std::nullopt;
  return ConsoleSize{info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
}

std::unique_ptr<Writer> StdWriter(Stream s) { return std::make_unique<HandleWriter>(s); }

std::unique_ptr<Reader> StdReader() { return std::make_unique<HandleReader>(); }

std::unique_ptr<Interrupts> SubscribeInterrupts() {
  SetConsoleCtrlHandler(onControl, TRUE);
  return std::make_unique<WindowsInterrupts>();
}

}  // namespace duzevavad::hollin

// The host's account, environment, clock and console facts, behind one interface so that
// tests can give the interpreter a fixed host.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"

namespace duzevavad::hollin {

using Clock = std::chrono::system_clock;
using Time = Clock::time_point;

// A moment broken down in a time zone.
struct CivilTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int nanosecond = 0;
  int weekday = 4;          // 0 Sunday - 6 Saturday
  int yearDay = 0;          // 0-365
  int64_t offsetSeconds = 0;  // east of UTC
};

// The broken-down UTC form of a moment (pure arithmetic, no host call).
CivilTime UtcTime(Time t);

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int year, int month, int day);

// The date (with weekday and day of the year) of the day that many days after 1970-01-01,
// at midnight; any day a 32-bit year can hold, far beyond the range of a Time.
CivilTime CivilFromDays(int64_t days);

class Host {
 public:
  virtual ~Host() = default;

  // The host's name as the host reports it (may be empty).
  virtual std::string HostName() const = 0;
  // The account name of the current user; an error when the account cannot be read.
  virtual Result<std::string> UserName() const = 0;
  // The working directory as a host path.
  virtual Result<std::string> WorkingDirectory() const = 0;
  // The user's home directory as a host path; empty when unknown.
  virtual std::string HomeDirectory() const = 0;
  // The system's temporary directory as a host path.
  virtual std::string TempDirectory() const = 0;
  // An environment variable; none when it is not set.
  virtual std::optional<std::string> Getenv(const std::string& name) const = 0;
  // Every environment entry as "name=value".
  virtual std::vector<std::string> Environment() const = 0;
  virtual Time Now() const = 0;
  // The moment in the local time zone, with the zone's offset at that moment.
  virtual CivilTime LocalTime(Time t) const = 0;
  // The process identifier of this program.
  virtual uint32_t ProcessId() const = 0;
  // Waits for the given time.
  virtual void Sleep(std::chrono::nanoseconds duration) const = 0;
};

// The real host.
std::unique_ptr<Host> OsHost();

// Asks the memory allocator to keep large freed blocks for reuse instead of handing them
// back to the system at once, so that a program building long strings does not pay for
// fresh zero-filled pages at every step. Call once, at the start of the program.
void KeepFreedMemory();

// Memory for a large buffer that is filled soon after it is made (a pipeline's output).
// Faulting fresh memory in 4 KiB at a time costs more than filling it, so a block whose
// size is a multiple of kHugePage is aligned to that size and, where the host offers it,
// backed by huge pages. Throws std::bad_alloc when memory runs out.
inline constexpr size_t kHugePage = 2 * 1024 * 1024;
struct BlockFree {
  void operator()(char* p) const;
};
using Block = std::unique_ptr<char[], BlockFree>;
Block NewBlock(size_t size);
// Asks the host to back size bytes at p, aligned to kHugePage, by huge pages where it
// offers them; does nothing elsewhere. For memory that is about to be filled whole.
void AdviseHugePages(void* p, size_t size);

// The three standard streams of the process.
enum class Stream { In, Out, Err };

// True when the stream is a console (a terminal).
bool IsConsole(Stream s);

struct ConsoleSize {
  int columns;
  int rows;
};
// The window size of the console behind the stream; none when it is not a console.
std::optional<ConsoleSize> ConsoleWindowSize(Stream s);

// Writers and the reader over the standard streams. Output is buffered until Flush
// (or until the buffer fills); a write to a closed pipe is an error, not a signal.
std::unique_ptr<Writer> StdWriter(Stream s);
std::unique_ptr<Reader> StdReader();

// Ctrl-C notifications of the console. A notification sets the flag given to Notify,
// straight from the signal (or console control) handler, so that no thread waits for them.
class Interrupts {
 public:
  virtual ~Interrupts() = default;
  // From now on each notification stores true into flag; null drops them. The flag must
  // stay valid until it is replaced.
  virtual void Notify(std::atomic<bool>* flag) = 0;
};

std::unique_ptr<Interrupts> SubscribeInterrupts();

}  // namespace duzevavad::hollin

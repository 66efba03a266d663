// DUMP: a file's bytes in hexadecimal longwords with an ASCII column, 512-byte block by
// block or, with /RECORDS, line by line. The file streams through fixed buffers, so a
// dump of any size runs in the same memory.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/files.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;
using duzevavad::Format;

constexpr size_t kBlock = 512;
constexpr size_t kChunk = 64 * 1024;
// Output is handed to Out in pieces of about this size.
constexpr size_t kFlushAt = 32 * 1024;
constexpr char kHex[] = "0123456789ABCDEF";

// One dump line of up to width bytes: the longwords from the last to the first, each
// read from its highest byte to its lowest and right-aligned in 8 (bytes past the data
// left out), the bytes as characters (dots for the unprintable and past the data), and
// the offset of the first byte.
void hexLine(std::string& out, std::string_view bytes, size_t width, uint64_t offset) {
  for (size_t group = width / 4; group-- > 0;) {
    const size_t begin = group * 4;
    const size_t present = bytes.size() <= begin ? 0 : std::min<size_t>(4, bytes.size() - begin);
    out += ' ';
    out.append(8 - 2 * present, ' ');
    for (size_t k = present; k-- > 0;) {
      const auto b = static_cast<unsigned char>(bytes[begin + k]);
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  out += ' ';
  for (size_t i = 0; i < width; ++i) {
    const auto b = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    const bool shown = (b >= 32 && b <= 126) || (b >= 161 && b <= 254);
    out += shown ? static_cast<char>(b) : '.';
  }
  char digits[16];
  int n = 0;
  do {
    digits[n++] = kHex[offset & 15];
    offset >>= 4;
  } while (offset != 0);
  out += ' ';
  out.append(n < 6 ? static_cast<size_t>(6 - n) : 0, '0');
  while (n > 0) out += digits[--n];
  out += '\n';
}

// An open file read through one buffer of kChunk bytes, until Ctrl-C.
class Chunks {
 public:
  Chunks(std::unique_ptr<hollin::File> file, const std::atomic<bool>& interrupted)
      : file_(std::move(file)), buf_(new char[kChunk]), interrupted_(interrupted) {}

  // The bytes at hand, read when none are left; empty at the end of the file.
  // hollin::ErrInterrupted once Ctrl-C came.
  duzevavad::Result<std::string_view> peek() {
    if (pos_ == len_) {
      if (interrupted_.load()) return duzevavad::Error(hollin::ErrInterrupted);
      auto n = file_->Read(buf_.get(), kChunk);
      if (!n) return n.error();
      pos_ = 0;
      len_ = *n;
    }
    return std::string_view(buf_.get() + pos_, len_ - pos_);
  }
  void consume(size_t n) { pos_ += n; }

  // Up to size bytes into dst (fewer only at the end of the file); the number read.
  duzevavad::Result<size_t> read(char* dst, size_t size) {
    size_t got = 0;
    while (got < size) {
      auto at = peek();
      if (!at) return at.error();
      if (at->empty()) break;
      const size_t n = std::min(size - got, at->size());
      std::memcpy(dst + got, at->data(), n);
      consume(n);
      got += n;
    }
    return got;
  }

 private:
  std::unique_ptr<hollin::File> file_;
  std::unique_ptr<char[]> buf_;
  const std::atomic<bool>& interrupted_;
  size_t pos_ = 0, len_ = 0;
};

// One line of the file without its line feed.
struct Record {
  uint64_t length = 0;
  bool ended = false;  // a line feed followed it
};

// The next record of the file, passing over it; none at the end of the file.
duzevavad::Result<std::optional<Record>> nextRecord(Chunks& in) {
  Record r;
  for (;;) {
    auto at = in.peek();
    if (!at) return at.error();
    if (at->empty()) {
      if (r.length == 0) return std::optional<Record>();
      return std::optional<Record>(r);
    }
    const size_t lf = at->find('\n');
    if (lf != std::string_view::npos) {
      r.length += lf;
      r.ended = true;
      in.consume(lf + 1);
      return std::optional<Record>(r);
    }
    r.length += at->size();
    in.consume(at->size());
  }
}

// The bytes a file holds, read to its end (until Ctrl-C).
duzevavad::Result<int64_t> sizeByReading(hollin::File& file, const std::atomic<bool>& interrupted) {
  std::unique_ptr<char[]> buf(new char[kChunk]);
  int64_t size = 0;
  for (;;) {
    if (interrupted.load()) return duzevavad::Error(hollin::ErrInterrupted);
    auto n = file.Read(buf.get(), kChunk);
    if (!n) return n.error();
    if (*n == 0) return size;
    size += static_cast<int64_t>(*n);
  }
}

// The /BLOCKS range: the first block and how many.
struct Range {
  int64_t start = 1;
  int64_t count = std::numeric_limits<int64_t>::max();
};

// Reads /BLOCKS=(START=n,COUNT=m,END=e); reports IVKEYW and gives nothing for an item it
// cannot use.
std::optional<Range> blockRange(Shell& sh, const cli::Line& line) {
  Range r;
  if (!line.Has("BLOCKS")) return r;
  for (const std::string& item : line.Find("BLOCKS")->values) {
    const size_t cut = item.find('=');
    cli::MatchResult m = cli::Match(trim(std::string_view(item).substr(0, cut)), {"START", "COUNT", "END"});
    const std::string_view digits =
        cut == std::string::npos ? std::string_view() : trim(std::string_view(item).substr(cut + 1));
    int64_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (!m.found || digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n < 1) {
      sh.report(status::kIvqual,
                {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(cli::Upper(item))});
      return std::nullopt;
    }
    if (m.name == "START") r.start = n;
    if (m.name == "COUNT") r.count = n;
    if (m.name == "END") r.count = n - r.start + 1;
  }
  return r;
}

// A file found for DUMP, open, with its details.
struct Opened {
  std::string path;
  std::string name;  // full name with its version
  std::unique_ptr<hollin::File> file;
  hollin::FileInfo info;
};

// The first file (not directory) that the parameter finds. Reports OPENIN when the
// parameter does not parse or nothing can be opened.
std::optional<Opened> openInput(Shell& sh, const std::string& param) {
  auto parsed = spec::Parse(param);
  if (!parsed) {
    sh.report(status::kSyntax, {"%DUMP-E-OPENIN, error opening " + param + " as input",
                                "-RMS-F-SYN, file specification syntax error"});
    return std::nullopt;
  }
  auto notFound = [&] {
    sh.report(status::kSearchFail, {"%DUMP-E-OPENIN, error opening " + sh.fullSpec(*parsed) + parsed->version +
                                        " as input",
                                    "-RMS-E-FNF, file not found"});
    return std::nullopt;
  };
  auto found = sh.mapper.Find(*parsed);
  if (!found) return notFound();
  for (const spec::Found& f : *found) {
    if (f.entry.isDir) continue;
    const std::string name = sh.mapper.FullName(f.dir, f.entry);
    auto cannot = [&](uint32_t code, const std::string& cause) {
      sh.report(code, {"%DUMP-E-OPENIN, error opening " + name + " as input", cause});
      return std::nullopt;
    };
    auto info = sh.fs.Stat(f.path);
    if (!info) return notFound();
    // A device or a pipe has no blocks: its reading may never end or may wait.
    if ((info->mode & hollin::kModeType) != 0) {
      return cannot(status::kBadDevice, "-RMS-F-DEV, error in device name or inappropriate device type for operation");
    }
    auto file = sh.fs.Open(f.path);
    if (!file) {
      if (file.error().Is(hollin::ErrNotExist)) return notFound();
      return cannot(file.error().Is(hollin::ErrLocked) ? status::kLocked : status::kPrivilege, openCause(file.error()));
    }
    // A file that tells no size (those of /proc) may still hold bytes: they are counted,
    // and the file opened again to be shown.
    if (info->size == 0) {
      auto counted = sizeByReading(**file, sh.interrupted);
      if (!counted) return cannot(status::kPrivilege, openCause(counted.error()));
      if (*counted > 0) {
        info->size = *counted;
        file = sh.fs.Open(f.path);
        if (!file) return cannot(status::kPrivilege, openCause(file.error()));
      }
    }
    return Opened{f.path, name, std::move(*file), std::move(*info)};
  }
  return notFound();
}

class Dumper {
 public:
  Dumper(Shell& sh, Opened& in) : sh_(sh), in_(in), width_(sh.width <= 80 ? 16 : 32) {
    const int64_t blocks = hollin::Blocks(in.info.size, false);
    header_ = Format("Dump of file %s on %s\nFile ID %s   End of file block %lld / Allocated %lld\n", in.name.c_str(),
                     dclTime(sh.host().LocalTime(sh.host().Now())).c_str(), "(0,0,0)",
                     static_cast<long long>(blocks), static_cast<long long>(hollin::Allocation(blocks)));
    lastBlock_ = blocks;
  }

  // Blocks of the range, each with its heading; false after a read error (reported).
  bool blocks(const Range& range) {
    Chunks file(std::move(in_.file), sh_.interrupted);
    char block[kBlock];
    // Blocks before the range are read past: the file has no way to seek.
    for (int64_t b = 1; b < range.start && b <= lastBlock_; ++b) {
      if (auto n = file.read(block, kBlock); !n) return readError(n.error());
    }
    int64_t shown = 0;
    for (int64_t b = range.start; b <= lastBlock_ && shown < range.count; ++b, ++shown) {
      if (sh_.interrupted.load()) return readError(duzevavad::Error(hollin::ErrInterrupted));
      auto n = file.read(block, kBlock);
      if (!n) return readError(n.error());
      std::memset(block + *n, 0, kBlock - *n);
      out_.append(shown == 0 ? 5 : 3, '\n');
      out_ += header_;
      out_ += Format("\nVirtual block number %lld (%08llX), 512 (0200) bytes\n\n", static_cast<long long>(b),
                     static_cast<unsigned long long>(b));
      for (size_t at = 0; at < kBlock; at += width_) hexLine(out_, std::string_view(block + at, width_), width_, at);
      flush(false);
    }
    flush(true);
    return true;
  }

  // The file's lines as records. One scan of the file finds each record's length for
  // its heading while a second reading of it supplies the bytes.
  bool records() {
    auto second = sh_.fs.Open(in_.path);
    if (!second) return readError(second.error());
    Chunks bytes(std::move(in_.file), sh_.interrupted);
    Chunks scan(std::move(*second), sh_.interrupted);
    out_.append(5, '\n');
    out_ += header_;
    std::string line(width_, '\0');
    for (uint64_t number = 1;; ++number) {
      auto record = nextRecord(scan);
      if (!record) return readError(record.error());
      if (!*record) break;
      const Record r = **record;
      // A file of one line feed alone has nothing left once its final line feed is dropped.
      if (number == 1 && r.length == 0 && r.ended && in_.info.size == 1) break;
      out_ += Format("\nRecord number %llu (%08llX), %llu (%04llX) bytes, RFA(0001,0000,0000)\n\n",
                     static_cast<unsigned long long>(number), static_cast<unsigned long long>(number),
                     static_cast<unsigned long long>(r.length), static_cast<unsigned long long>(r.length));
      uint64_t offset = 0;
      do {
        if (sh_.interrupted.load()) return readError(duzevavad::Error(hollin::ErrInterrupted));
        const size_t want = static_cast<size_t>(std::min<uint64_t>(width_, r.length - offset));
        auto n = bytes.read(line.data(), want);
        if (!n) return readError(n.error());
        hexLine(out_, std::string_view(line.data(), *n), width_, offset);
        offset += want;
        flush(false);
      } while (offset < r.length);
      if (r.ended) {
        char lf;
        if (auto n = bytes.read(&lf, 1); !n) return readError(n.error());
      }
    }
    flush(true);
    return true;
  }

 private:
  void flush(bool always) {
    if (!always && out_.size() < kFlushAt) return;
    sh_.write(out_);
    out_.clear();
  }

  bool readError(const duzevavad::Error& err) {
    // Ctrl-C: what is not shown yet stays unshown, and nothing is said.
    if (err.Is(hollin::ErrInterrupted)) {
      out_.clear();
      sh_.status = status::kAbort;
      return false;
    }
    flush(true);
    sh_.report(status::kPrivilege, {"%DUMP-E-READERR, error reading " + in_.name, "-RMS-E-PRV, " + err.Text()});
    return false;
  }

  Shell& sh_;
  Opened& in_;
  const size_t width_;
  std::string header_;
  int64_t lastBlock_ = 0;
  std::string out_;
};

}  // namespace

void cmdDump(Shell& sh, const cli::Line* line, std::string_view) {
  if (line->params.empty() || line->params[0].empty()) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  std::optional<Range> range = blockRange(sh, *line);
  if (!range) return;
  CommandOutput output(sh, "DUMP");
  if (!output.open(*line, ".LIS")) return;
  std::optional<Opened> in = openInput(sh, line->params[0]);
  if (!in) return;
  Dumper dumper(sh, *in);
  const bool done = line->Has("RECORDS") ? dumper.records() : dumper.blocks(*range);
  if (done) sh.status = status::kNormal;
}

}  // namespace korvane::shell

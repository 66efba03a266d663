// TYPE: the contents of files, whole or only their first or last lines, to the output or
// a screen at a time through the pager. Files stream through in fixed-size chunks, so a
// file of any size is shown in constant memory.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "korvane/shell/commands.h"
#include "korvane/shell/files/pager.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {
namespace {

using duzevavad::Error;
using duzevavad::Result;

// Bytes read at a time: large enough that a whole file moves at the speed of the disk and
// passes the output's buffer straight through, small enough to stay in the cache.
constexpr size_t kChunk = 256 * 1024;

// Bytes copied inside the host at a time, between looks for Ctrl-C.
constexpr size_t kKernelChunk = 16 * 1024 * 1024;

// The most chunks /TAIL keeps while it looks for the last lines. Past that the lines are
// long or many, and the file is read twice instead: once to count its lines, once to show
// the last of them.
constexpr size_t kRingChunks = 64;

// Where the text of a file goes.
class Sink {
 public:
  virtual ~Sink() = default;
  // Passes the rest of a file, read from its start, on inside the host where the sink
  // can: the caller reads and puts what is left. False when nothing more is wanted.
  virtual Result<bool> copy(duzevavad::hollin::File& file, const std::atomic<bool>& interrupted) {
    (void)file, (void)interrupted;
    return true;
  }
  // False when nothing more is wanted: the output failed or the display was ended.
  virtual bool put(std::string_view bytes) = 0;
  // The end of one file's text.
  virtual bool finish() = 0;
};

// Straight to the output, bytes unchanged, with a line end added after a text that does
// not end with one. Where the output is the host's standard output going to a plain
// file, a whole file is copied to it inside the host.
class PlainSink final : public Sink {
 public:
  explicit PlainSink(Writer& out) : out_(out) {
    checked_ = dynamic_cast<duzevavad::CheckedWriter*>(&out);
    target_ = dynamic_cast<duzevavad::hollin::FileCopyTarget*>(checked_ != nullptr ? &checked_->Target() : &out);
  }

  // Copies the rest of file (read from its start) to the output without passing it
  // through a buffer of TYPE's own, as far as the output allows, stopping at Ctrl-C: read
  // straight into the memory of a PIPE buffer, or copied inside the host to a plain file.
  // What is left the caller reads and puts. False when the output failed; the error of
  // reading the file.
  Result<bool> copy(duzevavad::hollin::File& file, const std::atomic<bool>& interrupted) override {
    if (auto* room = dynamic_cast<duzevavad::RoomWriter*>(&out_)) return readInto(*room, file, interrupted);
    if (target_ == nullptr) return true;
    int64_t copied = 0;
    while (!interrupted.load()) {
      auto n = target_->CopyFileIn(file, kKernelChunk);
      if (!n && n.error().Is(duzevavad::hollin::ErrNotSupported)) break;
      if (!n) {
        if (checked_ != nullptr) checked_->Fail(n.error());
        return false;
      }
      if (*n == 0) break;
      copied += static_cast<int64_t>(*n);
    }
    if (copied == 0) return true;
    // Whether the text ends a line decides what finish adds: its last byte is read back.
    char last = 0;
    auto at = file.Seek(copied - 1, false);
    if (!at) return at.error();
    auto got = file.Read(&last, 1);
    if (!got) return got.error();
    endsLine_ = *got == 1 && last == '\n';
    if (auto back = file.Seek(copied, false); !back) return back.error();
    return true;
  }

  Result<bool> readInto(duzevavad::RoomWriter& room, duzevavad::hollin::File& file,
                        const std::atomic<bool>& interrupted) {
    while (!interrupted.load()) {
      std::span<char> into = room.Room();
      auto n = file.Read(into.data(), into.size());
      if (!n) return n.error();
      if (*n == 0) break;
      room.Commit(*n);
      endsLine_ = into[*n - 1] == '\n';
    }
    return true;
  }

  bool put(std::string_view bytes) override {
    if (bytes.empty()) return true;
    endsLine_ = bytes.back() == '\n';
    return static_cast<bool>(out_.Write(bytes));
  }
  bool finish() override {
    bool ok = endsLine_ || static_cast<bool>(out_.Write("\n"));
    endsLine_ = true;
    return ok;
  }

 private:
  Writer& out_;
  duzevavad::CheckedWriter* checked_ = nullptr;  // out, when it keeps the output's failures
  duzevavad::hollin::FileCopyTarget* target_ = nullptr;     // what out writes to, when it copies files
  bool endsLine_ = true;  // nothing of this file's text was written, or it ended a line
};

// Line by line to the pager. A text's lines are its pieces between line feeds, with one
// final line feed dropped; so a line is shown at each line feed, and a last piece without
// one when the text ends.
class PagerSink final : public Sink {
 public:
  explicit PagerSink(Pager& pager) : pager_(pager) {}
  bool put(std::string_view bytes) override {
    while (!bytes.empty()) {
      size_t lf = bytes.find('\n');
      if (lf == std::string_view::npos) {
        pending_.append(bytes);
        return true;
      }
      std::string_view line = bytes.substr(0, lf);
      bytes.remove_prefix(lf + 1);
      if (!pending_.empty()) {
        pending_.append(line);
        line = pending_;
      }
      bool ok = pager_.lines({line});
      pending_.clear();
      if (!ok) return false;
    }
    return true;
  }
  bool finish() override {
    if (pending_.empty()) return true;
    bool ok = pager_.lines({pending_});
    pending_.clear();
    return ok;
  }

 private:
  Pager& pager_;
  std::string pending_;  // the start of a line whose line feed has not come yet
};

enum class Cut { All, Head, Tail };

struct Selection {
  Cut cut = Cut::All;
  int64_t count = 0;
};

// What became of one file.
enum class Shown {
  Done,     // the file was shown (or the part asked for)
  Stopped,  // the output failed, the display was ended or Ctrl-C was pressed: stop the command
};

// One chunk of a file kept by /TAIL, with its count of line feeds.
struct Piece {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  int64_t lfs = 0;
};

int64_t countLf(const char* data, size_t size) {
  return static_cast<int64_t>(std::count(data, data + size, '\n'));
}

// The offset just after the k-th line feed of the bytes (k >= 1), or npos with k reduced
// by the line feeds seen.
size_t afterLf(std::string_view bytes, int64_t& k) {
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  for (const char* p = begin; p < end;) {
    const void* hit = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (hit == nullptr) break;
    p = static_cast<const char*>(hit) + 1;
    if (--k == 0) return static_cast<size_t>(p - begin);
  }
  return std::string_view::npos;
}

// The last line feed in [begin, end), or nullptr.
const char* lastLf(const char* begin, const char* end) {
  while (end != begin) {
    if (*--end == '\n') return end;
  }
  return nullptr;
}

class TypeFile {
 public:
  TypeFile(Shell& sh, Sink& sink, std::unique_ptr<char[]>& buf) : sh_(sh), sink_(sink), buf_(buf) {}

  // Streams the file at path through the sink as the selection asks. The error of opening
  // or reading the file.
  Result<Shown> run(const std::string& path, Selection sel) {
    auto file = sh_.fs.Open(path);
    if (!file) return file.error();
    file_ = std::move(*file);
    Result<Shown> shown = sel.cut == Cut::All    ? all()
                          : sel.cut == Cut::Head ? head(sel.count)
                                                 : tail(path, sel.count);
    (void)file_->Close();
    file_.reset();
    if (!shown || *shown == Shown::Stopped) return shown;
    return sink_.finish() ? Shown::Done : Shown::Stopped;
  }

 private:
  // Reads the next chunk into buf: its size (0 at the end), or the read's error.
  Result<size_t> read(char* buf) {
    if (sh_.interrupted.load()) return size_t{0};
    return file_->Read(buf, kChunk);
  }
  bool stopped() const { return sh_.interrupted.load(); }

  Result<Shown> all() {
    auto copied = sink_.copy(*file_, sh_.interrupted);
    if (!copied) return copied.error();
    if (!*copied) return Shown::Stopped;
    for (;;) {
      auto n = read(buf_.get());
      if (!n) return n.error();
      if (*n == 0) break;
      if (!sink_.put({buf_.get(), *n})) return Shown::Stopped;
    }
    return stopped() ? Shown::Stopped : Shown::Done;
  }

  // The first count lines, each with its line feed; a last line without one counts.
  Result<Shown> head(int64_t count) {
    int64_t left = count;
    while (left > 0) {
      auto n = read(buf_.get());
      if (!n) return n.error();
      if (*n == 0) break;
      std::string_view chunk(buf_.get(), *n);
      size_t cut = afterLf(chunk, left);
      if (!sink_.put(chunk.substr(0, cut))) return Shown::Stopped;
    }
    return stopped() ? Shown::Stopped : Shown::Done;
  }

  // The last count lines of the text: one final line feed dropped, the text cut after
  // each line feed, the last count pieces, then a line feed. With k = (line feeds of the
  // text without its final one) + 1 - count, that is the text after its k-th line feed
  // (all of it when k < 1), with a line feed added unless it already ends with one.
  Result<Shown> tail(const std::string& path, int64_t count) {
    if (auto start = tailStart(count)) {
      if (!*start) return start->error();
      Tail out(sink_);
      int64_t skip = 0;
      for (;;) {
        auto n = read(buf_.get());
        if (!n) return n.error();
        if (*n == 0) break;
        if (!out.put({buf_.get(), *n}, skip)) return Shown::Stopped;
      }
      if (stopped()) return Shown::Stopped;
      return out.end() ? Shown::Done : Shown::Stopped;
    }
    return tailStreamed(path, count);
  }

  // Where the last count lines start, found by reading backwards from the end, with the
  // file positioned there. Nothing when the file cannot be read that way (it cannot seek,
  // tells no size, or reads short of the size it told): then it is read from its start.
  // The lines start after the (count + 1)-th line feed from the end when the text ends
  // with one, after the count-th otherwise; at the start when there are fewer.
  std::optional<Result<int64_t>> tailStart(int64_t count) {
    auto size = file_->Seek(0, true);
    if (!size) return std::nullopt;
    if (*size <= 0) return rewound();
    int64_t end = *size;
    int64_t wanted = count;  // line feeds still to pass, going backwards
    bool first = true;
    int64_t start = 0;
    while (end > 0 && !stopped()) {
      const int64_t at = std::max<int64_t>(0, end - static_cast<int64_t>(kChunk));
      const size_t len = static_cast<size_t>(end - at);
      if (auto moved = file_->Seek(at, false); !moved || *moved != at) return rewound();
      size_t got = 0;
      while (got < len) {
        auto n = file_->Read(buf_.get() + got, len - got);
        if (!n) return Result<int64_t>(n.error());
        if (*n == 0) return rewound();
        got += *n;
      }
      const char* p = buf_.get() + len;
      if (first && p[-1] == '\n' && wanted < std::numeric_limits<int64_t>::max()) ++wanted;
      first = false;
      if (wanted == 0) {
        start = end;
        break;
      }
      const char* lf = nullptr;
      while (wanted > 0) {
        lf = lastLf(buf_.get(), p);
        if (lf == nullptr) break;
        p = lf;
        --wanted;
      }
      if (wanted == 0) {
        start = at + (lf - buf_.get()) + 1;
        break;
      }
      end = at;
    }
    if (stopped()) return Result<int64_t>(start);
    if (auto moved = file_->Seek(start, false); !moved) return rewound();
    return Result<int64_t>(start);
  }

  // Back at the start for a read from the beginning; nothing, or the error when the file
  // cannot be put back there.
  std::optional<Result<int64_t>> rewound() {
    auto moved = file_->Seek(0, false);
    if (!moved && !moved.error().Is(duzevavad::hollin::ErrNotSupported)) return Result<int64_t>(moved.error());
    return std::nullopt;
  }

  // /TAIL over a file read from its start: the text after its k-th line feed.
  Result<Shown> tailStreamed(const std::string& path, int64_t count) {
    std::deque<Piece> ring;
    std::vector<Piece> spare;
    int64_t total = 0;    // line feeds of the whole text
    int64_t dropped = 0;  // line feeds of the pieces no longer kept
    int64_t kept = 0;     // line feeds of the kept pieces after the first
    bool overflow = false;
    char last = 0;
    for (;;) {
      Piece piece;
      if (!spare.empty()) {
        piece = std::move(spare.back());
        spare.pop_back();
      } else if (!overflow) {
        piece.data.reset(new char[kChunk]);
      }
      char* into = overflow ? buf_.get() : piece.data.get();
      auto n = read(into);
      if (!n) return n.error();
      if (*n == 0) break;
      last = into[*n - 1];
      int64_t lfs = countLf(into, *n);
      total += lfs;
      if (overflow) continue;
      piece.size = *n;
      piece.lfs = lfs;
      if (!ring.empty()) kept += lfs;
      ring.push_back(std::move(piece));
      // Drop the oldest piece while the others still hold count + 1 line feeds: the
      // wanted lines then start after the oldest piece.
      while (ring.size() > 1 && kept > count) {
        dropped += ring.front().lfs;
        spare.push_back(std::move(ring.front()));
        ring.pop_front();
        kept -= ring.front().lfs;
      }
      if (ring.size() > kRingChunks) {
        overflow = true;
        ring.clear();
        spare.clear();
      }
    }
    if (stopped()) return Shown::Stopped;
    int64_t k = total - (last == '\n' ? 1 : 0) + 1 - count;
    Tail out(sink_);
    if (!overflow) {
      int64_t skip = k - dropped;
      for (const Piece& p : ring) {
        if (!out.put({p.data.get(), p.size}, skip)) return Shown::Stopped;
      }
      return out.end() ? Shown::Done : Shown::Stopped;
    }
    // Second pass: read the file again from its start.
    (void)file_->Close();
    auto again = sh_.fs.Open(path);
    if (!again) return again.error();
    file_ = std::move(*again);
    for (;;) {
      auto n = read(buf_.get());
      if (!n) return n.error();
      if (*n == 0) break;
      if (!out.put({buf_.get(), *n}, k)) return Shown::Stopped;
    }
    if (stopped()) return Shown::Stopped;
    return out.end() ? Shown::Done : Shown::Stopped;
  }

  // The bytes after a number of line feeds, then a final line feed unless they end with one.
  class Tail {
   public:
    explicit Tail(Sink& sink) : sink_(sink) {}
    // Passes on the bytes after the first skip line feeds (counting skip down).
    bool put(std::string_view bytes, int64_t& skip) {
      if (skip > 0) {
        size_t at = afterLf(bytes, skip);
        if (at == std::string_view::npos) return true;
        bytes.remove_prefix(at);
      }
      if (bytes.empty()) return true;
      endsLine_ = bytes.back() == '\n';
      return sink_.put(bytes);
    }
    bool end() { return endsLine_ || sink_.put("\n"); }

   private:
    Sink& sink_;
    bool endsLine_ = false;  // something was passed on and it ended with a line feed
  };

  Shell& sh_;
  Sink& sink_;
  std::unique_ptr<char[]>& buf_;
  std::unique_ptr<duzevavad::hollin::File> file_;
};

// The count of /HEAD or /TAIL: the value read as a decimal integer (a sign allowed), 10
// when it is missing, the largest count when it is too large to hold. A value that is no
// number (/HEAD=ABC) or a negative count selects no lines: it is refused (false).
bool lineCount(const cli::Qual& q, int64_t& count) {
  count = 10;
  std::string_view v = trim(q.value);
  if (v.empty()) return true;
  const bool negative = v.starts_with('-');
  if (negative || v.starts_with('+')) v.remove_prefix(1);
  if (v.empty() || v.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const bool zero = v.find_first_not_of('0') == std::string_view::npos;
  if (negative && !zero) return false;
  if (std::from_chars(v.data(), v.data() + v.size(), count).ec == std::errc::result_out_of_range) {
    count = std::numeric_limits<int64_t>::max();
  }
  return true;
}

// Copies the command's own input to the output unchanged: the bytes of a PIPE segment's
// input, else the data lines.
void typeInput(Shell& sh) {
  if (sh.pipeIn != nullptr) {
    for (;;) {
      auto piece = sh.pipeIn->Lend();
      if (!piece || piece->empty() || !sh.Out->Write(*piece)) break;
    }
    sh.status = status::kNormal;
    return;
  }
  for (;;) {
    auto line = sh.readData("");
    if (!line) break;
    sh.write(*line);
    sh.write("\n");
  }
  sh.status = status::kNormal;
}

// The second line of a file that could not be shown: the protection message when the host
// refused access, else what really happened (a link that leads nowhere or in a circle, a
// read error), in the host's words.
std::string causeLine(const Error& err) {
  if (err.Is(duzevavad::hollin::ErrPermission)) return "-RMS-E-PRV, insufficient privilege or file protection violation";
  if (err.Is(duzevavad::hollin::ErrNotExist)) return "-RMS-E-FNF, file not found, " + err.Text();
  // The file is the output of this very command (PIPE TYPE A > A).
  if (err.Is(duzevavad::hollin::ErrLocked)) return "-RMS-E-FLK, file is both input and output of this command";
  return "-RMS-E-ACC, file access failed, " + err.Text();
}

}  // namespace

void cmdType(Shell& sh, const cli::Line* line, std::string_view) {
  if (line->params.empty()) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  CommandOutput output(sh, "TYPE");
  if (!output.open(*line, ".LIS")) return;
  if (isInput(line->params[0])) return typeInput(sh);
  auto list = specs(line->params);
  if (!list) {
    sh.report(status::kSyntax, {"%TYPE-W-OPENIN, error opening " + line->params[0] + " as input",
                                "-RMS-F-SYN, file specification syntax error"});
    return;
  }

  Selection sel;
  const char* which = line->Has("TAIL") ? "TAIL" : line->Has("HEAD") ? "HEAD" : nullptr;
  if (which != nullptr) {
    const cli::Qual* q = line->Find(which);
    sel.cut = which[0] == 'T' ? Cut::Tail : Cut::Head;
    if (!lineCount(*q, sel.count)) {
      sh.report(status::kIvqual,
                {"%DCL-W-IVVALUE, invalid value syntax - check use of special characters", tokenLine(q->value)});
      return;
    }
  }
  const cli::Qual* header = line->Find("HEADER");

  std::unique_ptr<Pager> pager = pagerFor(sh, line->Has("PAGE"), line->Has("OUTPUT"));
  PlainSink plain(*sh.Out);
  std::unique_ptr<PagerSink> paged;
  if (pager) paged = std::make_unique<PagerSink>(*pager);
  Sink& sink = pager ? static_cast<Sink&>(*paged) : plain;
  std::unique_ptr<char[]> buf(new char[kChunk]);
  TypeFile typer(sh, sink, buf);

  size_t shownFiles = 0;
  for (const spec::Spec& s : *list) {
    auto found = sh.mapper.Find(s);
    std::vector<spec::Found> files;
    if (found) {
      for (spec::Found& f : *found) {
        if (!f.entry.isDir) files.push_back(std::move(f));
      }
    }
    if (!found || files.empty()) {
      searchFail(sh, "TYPE", 'W', s, found ? nullptr : &found.error());
      continue;
    }
    for (const spec::Found& f : files) {
      bool withHeader = header != nullptr ? !header->neg : s.HasWild() || files.size() > 1 || shownFiles > 0;
      if (pager && shownFiles > 0 && !pager->next()) return;
      ++shownFiles;
      std::string name = sh.mapper.FullName(f.dir, f.entry);
      if (withHeader) {
        if (pager) {
          if (!pager->lines({name, " "})) return;
        } else {
          sh.write(" \n" + name + "\n \n");
        }
      }
      auto shown = typer.run(f.path, sel);
      if (!shown && shown.error().Is(duzevavad::hollin::ErrInterrupted)) {
        sh.status = status::kAbort;
        return;
      }
      if (!shown) {
        sh.report(shown.error().Is(duzevavad::hollin::ErrLocked) ? status::kLocked : status::kPrivilege,
                  {"%TYPE-E-OPENIN, error opening " + name + " as input", causeLine(shown.error())});
        continue;
      }
      if (*shown == Shown::Stopped) return;
      sh.status = status::kNormal;
    }
  }
}

}  // namespace korvane::shell

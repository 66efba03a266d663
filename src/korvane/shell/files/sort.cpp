// SORT: the lines of one file (or of the command's own input) in byte order of one or
// more keys, stably, to the terminal or a file.
//
// The whole text is read into one buffer and an index of its lines is sorted; the lines
// themselves never move. Each index entry carries the first eight bytes of its first key
// as a number, so most comparisons never touch the text. Large inputs are sorted in two
// halves on two threads and merged.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/file_io.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/lines.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {
namespace {

using duzevavad::Error;
using duzevavad::Result;

constexpr uint32_t kKeyword = 0x00038080;   // IVKEYW of a /KEY keyword
constexpr uint32_t kKeyLen = 0x101C80AA;    // KEY_LEN
constexpr uint32_t kOpenFail = 0x101C109C;  // OPENIN, OPENOUT, READERR

// Below this many lines one thread sorts alone: starting another costs more than it saves.
constexpr size_t kParallelLines = 1 << 15;

// One /KEY: a byte range of the line.
struct SortKey {
  size_t pos = 0;  // 0-based
  long size = -1;  // bytes; -1: to the end of the line
  bool desc = false;
  bool bad = false;    // its position or size is not a number of at least 1
  long shownSize = 0;  // the size for the KEY_LEN message
};

// One line of the text, with the first eight bytes of its first key (zero-padded), most
// significant first, so that comparing the numbers compares those bytes. The line's
// offset in the text and its length (at most kMaxTextLine, which takes 25 bits) share one
// number, so an entry is 16 bytes.
struct Entry {
  uint64_t prefix;
  uint64_t place;  // offset << 25 | length

  static Entry Of(uint64_t prefix, size_t offset, size_t size) { return {prefix, uint64_t{offset} << 25 | size}; }
  std::string_view line(const char* text) const {
    return {text + (place >> 25), static_cast<size_t>(place & ((uint64_t{1} << 25) - 1))};
  }
};
static_assert(kMaxTextLine < (size_t{1} << 25));

// The key's bytes of a line and, for a key of fixed size, that size (the bytes past the
// line's end count as zero bytes).
int compareKey(const SortKey& k, std::string_view a, std::string_view b) {
  std::string_view ka = a.size() > k.pos ? a.substr(k.pos) : std::string_view();
  std::string_view kb = b.size() > k.pos ? b.substr(k.pos) : std::string_view();
  if (k.size >= 0) {
    ka = ka.substr(0, static_cast<size_t>(k.size));
    kb = kb.substr(0, static_cast<size_t>(k.size));
  }
  size_t common = std::min(ka.size(), kb.size());
  int c = common == 0 ? 0 : std::memcmp(ka.data(), kb.data(), common);
  if (c != 0) return c;
  if (ka.size() == kb.size()) return 0;
  // A fixed-size key is padded with zero bytes: the longer text is greater only when it
  // holds something other than zeros past the shorter one.
  std::string_view rest = ka.size() > kb.size() ? ka.substr(common) : kb.substr(common);
  bool greater = k.size < 0 || rest.find_first_not_of('\0') != std::string_view::npos;
  if (!greater) return 0;
  return ka.size() > kb.size() ? 1 : -1;
}

uint64_t prefixOf(const SortKey& k, std::string_view line) {
  std::string_view key = line.size() > k.pos ? line.substr(k.pos) : std::string_view();
  size_t n = std::min<size_t>(key.size(), 8);
  if (k.size >= 0) n = std::min(n, static_cast<size_t>(k.size));
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = (v << 8) | (i < n ? static_cast<unsigned char>(key[i]) : 0u);
  return v;
}

class Order {
 public:
  Order(const std::vector<SortKey>& keys, const char* text) : keys_(keys), text_(text) {}
  // Equal in every key.
  bool same(const Entry& a, const Entry& b) const { return a.prefix == b.prefix && compare(a, b) == 0; }
  bool operator()(const Entry& a, const Entry& b) const {
    if (a.prefix != b.prefix) return (a.prefix < b.prefix) != keys_[0].desc;
    return compare(a, b) < 0;
  }

 private:
  int compare(const Entry& a, const Entry& b) const {
    std::string_view la = a.line(text_), lb = b.line(text_);
    for (const SortKey& k : keys_) {
      int c = compareKey(k, la, lb);
      if (c != 0) return k.desc ? -c : c;
    }
    return 0;
  }
  const std::vector<SortKey>& keys_;
  const char* text_;
};

// Sorts stably, in two halves on two threads when there are many lines.
void sortEntries(std::vector<Entry>& entries, const Order& order) {
  if (entries.size() < kParallelLines || std::thread::hardware_concurrency() < 2) {
    std::stable_sort(entries.begin(), entries.end(), order);
    return;
  }
  auto mid = entries.begin() + static_cast<long>(entries.size() / 2);
  std::thread helper([&] { std::stable_sort(entries.begin(), mid, order); });
  std::stable_sort(mid, entries.end(), order);
  helper.join();
  std::inplace_merge(entries.begin(), mid, entries.end(), order);
}

// The keys of the /KEY qualifiers in order. False when a keyword was refused (reported).
bool readKeys(Shell& sh, const cli::Line& line, std::vector<SortKey>& keys) {
  static const std::vector<std::string_view> kWords = {"POSITION",  "SIZE",      "DESCENDING",
                                                       "ASCENDING", "CHARACTER", "NUMBER"};
  for (const cli::Qual& q : line.quals) {
    if (q.name != "KEY") continue;
    SortKey key;
    bool hasPos = false, hasSize = false;
    long pos = 0, size = 0;
    for (const std::string& item : q.values) {
      std::string_view text = trim(item);
      size_t colon = text.find(':');
      std::string word = cli::Upper(trim(text.substr(0, colon)));
      cli::MatchResult m = cli::Match(word, kWords);
      if (!m.found) {
        sh.report(kKeyword, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(word)});
        return false;
      }
      long number = 0;
      bool isNumber = false;
      if (colon != std::string_view::npos) {
        std::string_view digits = trim(text.substr(colon + 1));
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        isNumber = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
      }
      if (m.name == "POSITION") {
        hasPos = true;
        pos = isNumber ? number : 0;
      } else if (m.name == "SIZE") {
        hasSize = true;
        size = isNumber ? number : 0;
      } else if (m.name == "DESCENDING") {
        key.desc = true;
      } else if (m.name == "ASCENDING") {
        key.desc = false;
      }
    }
    if (hasPos) {
      key.bad = key.bad || pos < 1;
      key.pos = pos < 1 ? 0 : static_cast<size_t>(pos - 1);
    }
    if (hasSize) {
      key.bad = key.bad || size < 1;
      key.size = size;
      key.shownSize = size < 0 ? 0 : size;
    }
    keys.push_back(key);
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!keys[i].bad) continue;
    sh.report(kKeyLen, {duzevavad::Format("%%SORT-E-KEY_LEN, invalid key length, key number %d, length %ld",
                                          static_cast<int>(i + 1), keys[i].shownSize)});
    return false;
  }
  if (keys.empty()) keys.push_back(SortKey{});
  return true;
}

// The lines of the text: cut at line feeds, carriage returns at their ends removed, a
// last line without a line feed counted. False at a line longer than kMaxTextLine, which
// an entry cannot hold: the text cannot be sorted.
bool index(const std::string& text, const SortKey& first, std::vector<Entry>& entries) {
  entries.reserve(text.size() / 32 + 16);
  return forEachLine(text, [&](std::string_view line) {
    if (line.size() > kMaxTextLine) return false;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    entries.push_back(Entry::Of(prefixOf(first, line), static_cast<size_t>(line.data() - text.data()), line.size()));
    return true;
  });
}

// Writes the lines, each followed by a line feed, through a buffer of its own; stops
// with hollin::ErrInterrupted at Ctrl-C.
Result<void> writeLines(Shell& sh, Writer& out, const std::vector<Entry>& entries, const char* text) {
  constexpr size_t kFlushAt = 1 << 20;
  std::string buf;
  buf.reserve(kFlushAt + 4096);
  for (const Entry& e : entries) {
    buf.append(e.line(text));
    buf += '\n';
    if (buf.size() >= kFlushAt) {
      if (sh.interrupted.load()) return duzevavad::Error(duzevavad::hollin::ErrInterrupted);
      if (auto w = out.Write(buf); !w) return w;
      buf.clear();
    }
  }
  if (auto w = out.Write(buf); !w) return w;
  return out.Flush();
}

}  // namespace

void cmdSort(Shell& sh, const cli::Line* line, std::string_view) {
  std::vector<std::string> params = line->params;
  if (params.size() == 1 && sh.Interactive) {
    // The answer is one parameter, parsed as on a command line (a quoted name may hold
    // blanks); more words, or qualifiers, are refused rather than taken for a file name.
    auto answer = sh.readLine("_Output: ");
    if (answer && !trim(*answer).empty()) {
      auto given = cli::Parse(*answer);
      if (!given) {
        sh.report(status::kSyntax, {"%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters"});
        return;
      }
      if (given->params.size() > 1 || !given->quals.empty()) {
        sh.report(status::kMaxparm, {"%DCL-W-MAXPARM, too many parameters - reenter command with fewer parameters"});
        return;
      }
      if (!given->params.empty()) params.push_back(given->params[0]);
    }
  }
  if (params.size() < 2) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  std::vector<SortKey> keys;
  if (!readKeys(sh, *line, keys)) return;

  std::string text;
  std::string inputName = "SYS$INPUT";
  if (isInput(params[0])) {
    auto in = inputReader(sh);
    StoppableReader stoppable(*in, sh.interrupted);
    if (auto r = readWhole(stoppable, text, 0); !r && !r.error().Is(duzevavad::hollin::ErrInterrupted)) {
      sh.report(kOpenFail, {"%SORT-F-OPENIN, error opening SYS$INPUT as input", "-RMS-E-PRV, " + r.error().Text()});
      return;
    }
  } else {
    auto parsed = spec::Parse(params[0]);
    if (!parsed) {
      sh.report(status::kSyntax,
                {"%SORT-F-PARSEFAIL, error parsing " + params[0], "-RMS-F-SYN, file specification syntax error"});
      return;
    }
    auto found = sh.mapper.Find(*parsed);
    const spec::Found* file = nullptr;
    if (found) {
      auto it = std::find_if(found->begin(), found->end(), [](const spec::Found& f) { return !f.entry.isDir; });
      if (it != found->end()) file = &*it;
    }
    if (file == nullptr) {
      sh.report(kOpenFail, {"%SORT-F-OPENIN, error opening " + sh.fullSpec(*parsed) + parsed->version + " as input",
                            "-RMS-E-FNF, file not found"});
      return;
    }
    std::string name = sh.mapper.FullName(file->dir, file->entry);
    inputName = name;
    auto opened = sh.fs.Open(file->path);
    Result<void> read = opened ? Result<void>() : Result<void>(opened.error());
    if (opened) {
      duzevavad::hollin::FileReader in(std::move(*opened));
      StoppableReader stoppable(in, sh.interrupted);
      auto info = sh.fs.Stat(file->path);
      read = readWhole(stoppable, text, info ? static_cast<size_t>(std::max<int64_t>(info->size, 0)) : 0);
    }
    if (!read && !read.error().Is(duzevavad::hollin::ErrInterrupted)) {
      sh.report(kOpenFail,
                {"%SORT-F-OPENIN, error opening " + name + " as input", openCause(read.error())});
      return;
    }
  }

  // Ctrl-C, here or at any later step, ends the command before its output replaces a
  // file: the old file stays whole, a file sorted into itself too.
  auto interrupted = [&] {
    if (!sh.interrupted.load()) return false;
    sh.status = status::kAbort;
    return true;
  };
  if (interrupted()) return;
  // A line too long to sort stops the command before anything is written: a file sorted
  // into itself is left as it was.
  std::vector<Entry> entries;
  if (!index(text, keys[0], entries)) {
    sh.report(kOpenFail, {"%SORT-F-READERR, error reading " + inputName, tooLongLine()});
    return;
  }
  Order order(keys, text.data());
  sortEntries(entries, order);
  if (interrupted()) return;
  const cli::Qual* dups = line->Find("DUPLICATES");
  if (dups != nullptr && dups->neg) {
    auto last =
        std::unique(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return order.same(a, b); });
    entries.erase(last, entries.end());
  }

  const std::string& target = params[1];
  auto openOut = [&](const std::string& text) {
    sh.report(kOpenFail, {"%SORT-F-OPENOUT, error opening " + target + " as output", "-RMS-E-PRV, " + text});
  };
  if (terminal(target)) {
    (void)writeLines(sh, *sh.Out, entries, text.data());
    if (!interrupted()) sh.status = status::kNormal;
    return;
  }
  auto parsed = spec::Parse(target);
  if (!parsed) return openOut("file specification syntax error");
  auto path = sh.mapper.File(*parsed);
  if (!path) return openOut(path.error().Text());
  // The sorted text goes beside the output file and replaces it only when complete, so
  // that a failed write (a full disk) leaves the old file whole: the input itself, when a
  // file is sorted into itself.
  auto staged = Staged::Open(sh, *path, 0644);
  if (!staged) return openOut(staged.error().Text());
  auto written = writeLines(sh, **staged, entries, text.data());
  if (interrupted()) return;
  if (written) written = (*staged)->Commit();
  if (!written) {
    // Opened well and failed in the writing (a full disk): told as a write error.
    sh.report(kOpenFail, {"%SORT-F-WRITEERR, error writing " + target, "-RMS-E-PRV, " + written.error().Text()});
    return;
  }
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

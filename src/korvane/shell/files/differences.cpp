// DIFFERENCES: two text files compared record by record (a record is a line, compared
// through a key from which chosen differences are removed), listed as difference
// sections, merged or in two columns, with a summary.
//
// After a difference, the comparison looks for the nearest place where the files agree
// again for a number of records: the fewest records skipped in both files together, then
// the fewest in the first. Only places where whole runs of records agree are looked at:
// each record carries a hash of the run of keys that starts at it, places are found
// through a table of those hashes, and they are taken in order of their distance from a
// heap. So a difference section of s records costs time in proportion to s, also when
// the files share nothing at all, instead of the square of s.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "duzevavad/base/format.h"
#include "duzevavad/base/utf8.h"
#include "duzevavad/hollin/file_io.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/lines.h"
#include "korvane/shell/files/staged.h"
#include "korvane/spec/spec.h"

namespace korvane::shell {
namespace {

using duzevavad::Format;

constexpr uint32_t kKeyword = 0x00038080;  // IVKEYW of a value or keyword
constexpr uint32_t kFile = 0x106C109C;     // OPENIN, READERR
constexpr uint32_t kSame = 0x006C8009;
constexpr uint32_t kDifferent = 0x006C8013;

const std::vector<std::string_view> kIgnoreWords = {"BLANK_LINES", "CASE", "FORM_FEEDS", "SPACING", "TRAILING_SPACES"};
constexpr std::string_view kRefused[] = {"SLP", "SEPARATED", "CHANGE_BAR", "MODE", "COMMENT_DELIMITER"};

struct Ignore {
  bool blankLines = false, caseBlind = false, formFeeds = false, spacing = false, trailing = false;
  bool any() const { return blankLines || caseBlind || formFeeds || spacing || trailing; }
};

// One line of a file: its number in the file (dropped blank lines use theirs up), the
// line as read and the key it is compared by, with a hash of the key.
struct Record {
  long n;
  std::string_view text;
  std::string_view key;
  uint64_t hash;
};

uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

uint64_t hashOf(std::string_view s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return mix(h ^ s.size());
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The key of a line after the /IGNORE transformations, into out; false when the record
// is dropped as a blank line.
bool keyOf(std::string_view line, const Ignore& ig, std::string& out) {
  out.clear();
  for (char c : line) {
    if (!(ig.formFeeds && c == '\f')) out += c;
  }
  if (ig.spacing) {
    std::string joined;
    for (size_t i = 0; i < out.size();) {
      while (i < out.size() && isBlank(out[i])) ++i;
      size_t j = i;
      while (j < out.size() && !isBlank(out[j])) ++j;
      if (j > i) {
        if (!joined.empty()) joined += ' ';
        joined.append(out, i, j - i);
      }
      i = j;
    }
    out.swap(joined);
  }
  if (ig.trailing) {
    while (!out.empty() && isBlank(out.back())) out.pop_back();
  }
  if (ig.blankLines && trim(out).empty()) return false;
  if (ig.caseBlind) out = spec::Upper(out);
  return true;
}

// The records of one file, with the text they point into.
struct Records {
  std::string content;
  std::string keys;  // the keys that differ from their lines
  std::vector<Record> list;

  void build(const Ignore& ig) {
    struct Pending {
      long n;
      std::string_view text;
      size_t keyAt, keySize;
      bool own;  // the key lies in keys, not in the text
    };
    std::vector<Pending> pending;
    std::string key;
    long n = 0;
    size_t end = content.size();
    if (end > 0 && content.back() == '\n') --end;  // the last line feed ends the last line
    if (content.empty()) return;
    forEachLine(std::string_view(content).substr(0, end), [&](std::string_view line) {
      ++n;
      line = dropCr(line);
      if (!ig.any()) {
        pending.push_back({n, line, 0, 0, false});
        return true;
      }
      if (!keyOf(line, ig, key)) return true;
      if (key == line) {
        pending.push_back({n, line, 0, 0, false});
      } else {
        pending.push_back({n, line, keys.size(), key.size(), true});
        keys += key;
      }
      return true;
    });
    list.reserve(pending.size());
    for (const Pending& p : pending) {
      std::string_view k = p.own ? std::string_view(keys).substr(p.keyAt, p.keySize) : p.text;
      list.push_back({p.n, p.text, k, hashOf(k)});
    }
  }
};

bool same(const Record& a, const Record& b) { return a.hash == b.hash && a.key == b.key; }

// Hashes of the runs of records: for each record, the keys of it and the count - 1
// records after it (fewer at the end of the file), with the run's length.
std::vector<uint64_t> runHashes(const std::vector<Record>& r, size_t count) {
  // A polynomial over the record hashes: prefix sums of hash[m] * B^m; a run's sum divided
  // by B^start (B is odd, so it has an inverse modulo 2^64) no longer depends on where
  // the run starts.
  constexpr uint64_t kBase = 0x9E3779B97F4A7C15ull;
  uint64_t inv = kBase;  // Newton's iteration for the inverse modulo 2^64
  for (int i = 0; i < 6; ++i) inv *= 2 - kBase * inv;
  std::vector<uint64_t> prefix(r.size() + 1, 0);
  uint64_t pow = 1;
  for (size_t m = 0; m < r.size(); ++m) {
    prefix[m + 1] = prefix[m] + r[m].hash * pow;
    pow *= kBase;
  }
  std::vector<uint64_t> out(r.size());
  uint64_t invPow = 1;
  for (size_t i = 0; i < r.size(); ++i) {
    size_t len = std::min(count, r.size() - i);
    out[i] = mix((prefix[i + len] - prefix[i]) * invPow + len);
    invPow *= inv;
  }
  return out;
}

// The records brought in so far by one resynchronisation, of both files, grouped by run
// hash: for each hash the first and last offset of each file, and per file a chain from
// each offset to the next with the same hash, so a group is walked in ascending order.
// An open-addressing table that keeps its room from one resynchronisation to the next
// and forgets only the slots that were used.
class Groups {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  void clear() {
    for (uint32_t i : used_) slots_[i].used = false;
    used_.clear();
    next_[0].clear();
    next_[1].clear();
  }

  // Brings in the next offset of a file (0, 1, 2, ... in turn) with run hash h; the
  // first offset of the other file with the same hash, or kNone.
  uint32_t add(int file, uint64_t h) {
    if ((used_.size() + 1) * 2 > slots_.size()) grow();
    Slot& s = slots_[find(h)];
    const auto d = static_cast<uint32_t>(next_[file].size());
    next_[file].push_back(kNone);
    if (!s.used) {
      s = Slot{h, {kNone, kNone}, {kNone, kNone}, true};
      used_.push_back(static_cast<uint32_t>(&s - slots_.data()));
    }
    if (s.head[file] == kNone) {
      s.head[file] = d;
    } else {
      next_[file][s.tail[file]] = d;
    }
    s.tail[file] = d;
    return s.head[1 - file];
  }

  // The next offset of the file after d with the same run hash, or kNone.
  uint32_t next(int file, uint32_t d) const { return next_[file][d]; }

 private:
  struct Slot {
    uint64_t hash;
    uint32_t head[2], tail[2];
    bool used;
  };

  size_t find(uint64_t h) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>(h) & mask;
    while (slots_[i].used && slots_[i].hash != h) i = (i + 1) & mask;
    return i;
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(old.size() * 2, 1024), Slot{});
    std::vector<uint32_t> used;
    used.reserve(used_.size());
    for (uint32_t i : used_) {
      size_t at = find(old[i].hash);
      slots_[at] = old[i];
      used.push_back(static_cast<uint32_t>(at));
    }
    used_.swap(used);
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> used_;
  std::vector<uint32_t> next_[2];
};

// The resynchronisation: from positions p1 and p2, the records to skip in each file so
// that the next count records of both agree (or both files end together before count
// records), the fewest in total first and then the fewest in the first file; the rest of
// both files when no such place exists.
class Resync {
 public:
  Resync(const std::vector<Record>& a, const std::vector<Record>& b, size_t count)
      : a_(a), b_(b), count_(count), runA_(runHashes(a, count)), runB_(runHashes(b, count)) {}

  std::pair<size_t, size_t> operator()(size_t p1, size_t p2) {
    const size_t c1 = a_.size(), c2 = b_.size();
    groups_.clear();
    heap_ = {};
    const size_t steps = std::max(c1 - p1, c2 - p2);
    // Step d brings in record p1 + d of the first file and p2 + d of the second, with the
    // places they make with records already brought in. After step d every place whose
    // total skip is at most d is known.
    for (size_t d = 0; d < steps; ++d) {
      if (p1 + d < c1) add(0, runA_[p1 + d], d);
      if (p2 + d < c2) add(1, runB_[p2 + d], d);
      if (auto found = take(p1, p2, d)) return *found;
    }
    if (auto found = take(p1, p2, c1 - p1 + c2 - p2)) return *found;
    return {c1 - p1, c2 - p2};
  }

 private:
  // A place: skips j in the first file and t - j in the second. The places a record
  // makes with the records of the other file brought in before it are visited one at a
  // time along their group, so the heap holds one place per record at most.
  struct Place {
    size_t t, j;
    uint32_t own;    // this record's offset
    uint32_t other;  // the offset in the other file
    uint32_t limit;  // offsets of the other file from here on came later
    int file;        // this record's file (0 the first)
    bool operator>(const Place& o) const { return t != o.t ? t > o.t : j > o.j; }
  };

  // Brings in the record at offset d of a file, whose run hash is h. Records of the other
  // file brought in before it have offsets below d (below d + 1 for the second file, whose
  // record at d comes after the first file's).
  void add(int file, uint64_t h, size_t d) {
    uint32_t other = groups_.add(file, h);
    if (other == Groups::kNone) return;
    push({0, 0, static_cast<uint32_t>(d), other, static_cast<uint32_t>(d + file), file});
  }

  // Visits the known places with total skip at most limit, nearest first; the first that
  // agrees for the whole run.
  std::optional<std::pair<size_t, size_t>> take(size_t p1, size_t p2, size_t limit) {
    while (!heap_.empty() && heap_.top().t <= limit) {
      Place pl = heap_.top();
      heap_.pop();
      if (agree(p1 + pl.j, p2 + (pl.t - pl.j))) return std::pair{pl.j, pl.t - pl.j};
      pl.other = groups_.next(1 - pl.file, pl.other);
      if (pl.other != Groups::kNone && pl.other < pl.limit) push(pl);
    }
    return std::nullopt;
  }

  void push(Place pl) {
    pl.t = size_t{pl.own} + pl.other;
    pl.j = pl.file == 0 ? pl.own : pl.other;
    heap_.push(pl);
  }

  bool agree(size_t i, size_t k) const {
    for (size_t m = 0; m < count_; ++m, ++i, ++k) {
      const bool endA = i == a_.size(), endB = k == b_.size();
      if (endA || endB) return endA && endB;
      if (!same(a_[i], b_[k])) return false;
    }
    return true;
  }

  const std::vector<Record>& a_;
  const std::vector<Record>& b_;
  size_t count_;
  std::vector<uint64_t> runA_, runB_;
  Groups groups_;
  std::priority_queue<Place, std::vector<Place>, std::greater<Place>> heap_;
};

// The text cut or padded with blanks to exactly width characters.
std::string side(std::string_view text, size_t width) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < width; ++chars) {
    size_t len = std::max<size_t>(duzevavad::utf8::Decode(text.substr(i)).size, 1);
    out.append(text.substr(i, len));
    i += len;
  }
  out.append(width - chars, ' ');
  return out;
}

struct Settings {
  size_t match = 3;
  size_t merged = 1;
  size_t maximum = 0;
  Ignore ignore;
  std::vector<std::string> ignoreWords;  // in full, as given
  bool parallel = false;
};

// The value of a numeric qualifier: false (reported) when it is not a non-negative
// decimal integer; a qualifier without a value leaves n as it is.
bool number(Shell& sh, const cli::Line& line, std::string_view name, size_t& n) {
  const cli::Qual* q = line.Find(name);
  if (q == nullptr || !q->hasValue) return true;
  std::string_view v = q->value;
  unsigned long long value = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size()) {
    sh.report(kKeyword, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(v)});
    return false;
  }
  n = static_cast<size_t>(value);
  return true;
}

bool readSettings(Shell& sh, const cli::Line& line, Settings& st) {
  if (!number(sh, line, "MATCH", st.match) || !number(sh, line, "MERGED", st.merged) ||
      !number(sh, line, "MAXIMUM_DIFFERENCES", st.maximum)) {
    return false;
  }
  st.match = std::max<size_t>(st.match, 1);
  st.merged = std::min(st.merged, st.match);
  if (const cli::Qual* q = line.Find("IGNORE"); q != nullptr) {
    for (const std::string& item : q->values) {
      std::string word = cli::Upper(trim(item));
      cli::MatchResult m = cli::Match(word, kIgnoreWords);
      if (!m.found) {
        sh.report(kKeyword, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(word),
                             "-DIFF-I-SUPPORTED, korvane ignores BLANK_LINES, CASE, FORM_FEEDS, SPACING and "
                             "TRAILING_SPACES"});
        return false;
      }
      st.ignoreWords.push_back(m.name);
      Ignore& ig = st.ignore;
      (m.index == 0   ? ig.blankLines
       : m.index == 1 ? ig.caseBlind
       : m.index == 2 ? ig.formFeeds
       : m.index == 3 ? ig.spacing
                      : ig.trailing) = true;
    }
  }
  for (const cli::Qual& q : line.quals) {
    if (q.neg || std::find(std::begin(kRefused), std::end(kRefused), q.name) == std::end(kRefused)) continue;
    sh.report(status::kIvqual,
              {"%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement", tokenLine(q.name),
               "-DIFF-I-SUPPORTED, korvane gives the merged and the parallel listings"});
    return false;
  }
  st.parallel = line.Has("PARALLEL");
  return true;
}

// One of the two files: found, checked and read. False (reported) when it cannot be.
struct Input {
  std::string name;      // the full name for the listing
  std::string hostName;  // the host's name of the file
  std::string path;      // its host path
  Records records;
};

bool openInput(Shell& sh, const spec::Spec& s, const Ignore& ig, Input& in) {
  std::string typed = sh.fullSpec(s) + s.version;
  if (s.HasWild() || s.version.find_first_of("*%") != std::string::npos) {
    sh.report(kFile,
              {"%DIFF-F-OPENIN, error opening " + typed + " as input", "-RMS-F-WLD, invalid wildcard operation"});
    return false;
  }
  auto found = sh.mapper.Find(s);
  const spec::Found* file = nullptr;
  if (found) {
    auto it = std::find_if(found->begin(), found->end(), [](const spec::Found& f) { return !f.entry.isDir; });
    if (it != found->end()) file = &*it;
  }
  if (file == nullptr) {
    sh.report(kFile, {"%DIFF-F-OPENIN, error opening " + typed + " as input", "-RMS-E-FNF, file not found"});
    return false;
  }
  in.name = sh.mapper.FullName(file->dir, file->entry);
  in.hostName = file->name;
  in.path = file->path;
  auto opened = sh.fs.Open(file->path);
  duzevavad::Result<void> read = opened ? duzevavad::Result<void>() : duzevavad::Result<void>(opened.error());
  if (opened) {
    duzevavad::hollin::FileReader reader(std::move(*opened));
    StoppableReader stoppable(reader, sh.interrupted);
    auto info = sh.fs.Stat(file->path);
    read = readWhole(stoppable, in.records.content, info ? static_cast<size_t>(std::max<int64_t>(info->size, 0)) : 0);
  }
  if (!read && read.error().Is(duzevavad::hollin::ErrInterrupted)) {
    sh.status = status::kAbort;
    return false;
  }
  if (!read) {
    sh.report(kFile, {"%DIFF-F-READERR, error reading " + in.name, "-RMS-E-PRV, " + read.error().Text()});
    return false;
  }
  in.records.build(ig);
  return true;
}

// Compares the records and writes the listing and the summary to out; the number of
// difference sections. Stops at Ctrl-C (the listing is then not whole).
size_t compare(const Settings& st, const Input& one, const Input& two, std::string& out,
               const std::atomic<bool>& interrupted) {
  const std::vector<Record>& a = one.records.list;
  const std::vector<Record>& b = two.records.list;
  const std::string dashes(79, '-');
  if (st.parallel) {
    out += dashes + "\n";
    out += side("File " + one.name, 39) + "|  " + side("File " + two.name, 37) + "\n";
  }
  // The number of a file's record at a position, or one more than its last record's.
  auto numberAt = [](const std::vector<Record>& r, size_t p) {
    return p < r.size() ? r[p].n : r.empty() ? 1 : r.back().n + 1;
  };
  Resync resync(a, b, st.match);
  size_t p1 = 0, p2 = 0, sections = 0, records = 0;
  for (;;) {
    if (interrupted.load()) return sections;
    while (p1 < a.size() && p2 < b.size() && same(a[p1], b[p2])) ++p1, ++p2;
    if (p1 == a.size() && p2 == b.size()) break;
    auto [s1, s2] = resync(p1, p2);
    records += std::max(s1, s2);
    ++sections;
    if (st.parallel) {
      std::string head(19, '-');
      head += Format(" %ld ", numberAt(a, p1));
      head.resize(std::max<size_t>(head.size(), 59), '-');
      head += Format(" %ld ", numberAt(b, p2));
      head.resize(std::max<size_t>(head.size(), 79), '-');
      out += head + "\n";
      for (size_t r = 0; r < std::max(s1, s2); ++r) {
        out += side(r < s1 ? a[p1 + r].text : std::string_view(), 39);
        out += "|  ";
        out += side(r < s2 ? b[p2 + r].text : std::string_view(), 37);
        out += "\n";
      }
    } else {
      auto list = [&](const std::vector<Record>& r, size_t from, size_t skip) {
        for (size_t i = from; i < std::min(r.size(), from + skip + st.merged); ++i) {
          out += Format("%5ld   ", r[i].n);
          out += r[i].text;
          out += "\n";
        }
      };
      out += "************\nFile " + one.name + "\n";
      list(a, p1, s1);
      out += "******\nFile " + two.name + "\n";
      list(b, p2, s2);
      out += "************\n";
    }
    if (st.maximum != 0 && sections >= st.maximum) break;
    p1 += s1;
    p2 += s2;
  }
  if (st.parallel) out += dashes + "\n";
  if (sections > 0 || st.parallel) out += "\n";
  out += Format("Number of difference sections found: %lld\nNumber of difference records found: %lld\n\n",
                static_cast<long long>(sections), static_cast<long long>(records));
  std::string quals;
  if (!st.ignoreWords.empty()) {
    quals = "/IGNORE=(";
    for (size_t i = 0; i < st.ignoreWords.size(); ++i) quals += (i > 0 ? "," : "") + st.ignoreWords[i];
    quals += ")";
  }
  quals += st.parallel ? std::string("/PARALLEL") : Format("/MERGED=%lld", static_cast<long long>(st.merged));
  out += "DIFFERENCES " + quals + "-\n    " + one.name + "-\n    " + two.name + "\n";
  return sections;
}

}  // namespace

void cmdDifferences(Shell& sh, const cli::Line* line, std::string_view) {
  if (line->params.empty() || line->params[0].empty()) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  Settings st;
  if (!readSettings(sh, *line, st)) return;
  auto syntax = [&](const std::string& param) {
    sh.report(kFile,
              {"%DIFF-F-OPENIN, error opening " + param + " as input", "-RMS-F-SYN, file specification syntax error"});
  };
  auto first = spec::Parse(line->params[0]);
  if (!first) return syntax(line->params[0]);
  if (line->params.size() < 2 || line->params[1].empty()) {
    sh.report(kFile,
              {"%DIFF-F-OPENIN, error opening " + sh.fullSpec(*first) + "-1 as input", "-RMS-E-FNF, file not found"});
    return;
  }
  auto second = spec::Parse(line->params[1]);
  if (!second) return syntax(line->params[1]);
  if (second->device.empty() && !second->hasDir) {
    second->device = first->device;
    second->hasDir = first->hasDir;
    second->relative = first->relative;
    second->up = first->up;
    second->dir = first->dir;
    second->ellipsis = first->ellipsis;
  }
  spec::Spec two = second->WithDefaults(first->name, first->type);

  Input in1, in2;
  if (!openInput(sh, *first, st.ignore, in1) || !openInput(sh, two, st.ignore, in2)) return;

  // The listing may not replace a file it compares.
  CommandOutput output(sh, "DIFF");
  if (const cli::Qual* q = line->Find("OUTPUT"); q != nullptr && !q->neg) {
    std::string target = q->value;
    if (trim(target).empty()) target = spec::Escape(spec::SplitName(in1.hostName).name) + ".DIF";
    const std::string inputs[] = {in1.path, in2.path};
    if (!output.open(*line, ".DIF", inputs, target)) return;
  }
  std::string listing;
  size_t sections = compare(st, in1, in2, listing, sh.interrupted);
  // Written a piece at a time, so that Ctrl-C stops a long listing on its way out.
  constexpr size_t kPiece = 64 * 1024;
  duzevavad::Result<void> written;
  for (size_t at = 0; written && at < listing.size();) {
    if (sh.interrupted.load()) break;
    // Whole lines: a listing stopped by Ctrl-C ends at a line end.
    size_t end = listing.rfind('\n', std::min(at + kPiece, listing.size()) - 1);
    end = end == std::string::npos || end < at ? std::min(at + kPiece, listing.size()) : end + 1;
    written = sh.Out->Write(std::string_view(listing).substr(at, end - at));
    at = end;
  }
  if (sh.interrupted.load()) {
    sh.status = status::kAbort;
    return;
  }
  if (!written) {
    sh.report(status::kPrivilege, {"%DIFF-F-WRITEERR, error writing listing", "-RMS-E-PRV, " + written.error().Text()});
    return;
  }
  sh.status = sections == 0 ? kSame : kDifferent;
}

}  // namespace korvane::shell

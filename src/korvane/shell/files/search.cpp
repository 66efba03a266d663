// SEARCH: the lines of files (or of the command's own input) that hold one or all of some
// strings, with line numbers and bold marks on request.
//
// Files stream through in blocks of whole lines. A block is searched as one text for the
// next occurrence, and only the line around it is looked at as a line, so the cost per
// byte is that of the string search itself. Without /EXACT both sides are upper-cased;
// ASCII letters are compared case-blind in place, and only lines holding other bytes are
// upper-cased with the Unicode mapping, into a buffer that remembers where each byte came
// from so that marks land on the line as read.
#include <utf8proc.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "duzevavad/base/format.h"
#include "duzevavad/base/utf8.h"
#include "duzevavad/hollin/file_io.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/lines.h"
#include "korvane/shell/files/staged.h"
#include "korvane/spec/spec.h"

namespace korvane::shell {
namespace {

constexpr size_t npos = std::string_view::npos;

// No line matched: informational.
constexpr uint32_t kNoMatches = 0x08D78053;
// A /FORMAT keyword that SEARCH does not know.
constexpr uint32_t kKeyword = 0x00038080;
// A source could not be read to its end: a warning, shown.
constexpr uint32_t kReadError = 0x18D78040;

inline unsigned char byteAt(const char* p) { return static_cast<unsigned char>(*p); }

// The first byte of text at or after from that is not ASCII, or npos.
size_t firstHigh(std::string_view text, size_t from) {
  const char* p = text.data() + from;
  const char* end = text.data() + text.size();
  for (; p + 8 <= end; p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  for (; p < end; ++p) {
    if (byteAt(p) >= 0x80) return static_cast<size_t>(p - text.data());
  }
  return npos;
}

// Finds one string in a text, byte for byte or with ASCII letters compared case-blind.
// Each byte b of the text is compared as b | mask with the string's byte, where the mask
// is 0x20 for a letter when folding (so 'a' and 'A' both give 'a') and 0 otherwise. The
// first and last bytes of the string are tested for sixteen places at once.
class Finder {
 public:
  // With fold, needle must be upper-cased; its bytes that are not ASCII letters are
  // compared exactly.
  Finder(std::string_view needle, bool fold) : size_(needle.size()), fold_(fold) {
    for (char c : needle) {
      const bool letter = fold && c >= 'A' && c <= 'Z';
      masks_.push_back(static_cast<char>(letter ? 0x20 : 0));
      folded_.push_back(static_cast<char>(letter ? c | 0x20 : c));
    }
  }

  size_t size() const { return size_; }

  // The offset of the first occurrence that starts at or after from, or npos. An empty
  // string occurs everywhere.
  size_t find(std::string_view text, size_t from = 0) const {
    if (size_ == 0) return from <= text.size() ? from : npos;
    if (text.size() < size_ || from > text.size() - size_) return npos;
    const char* base = text.data();
    const size_t lastStart = text.size() - size_;
    const unsigned char first = static_cast<unsigned char>(folded_[0]);
    const unsigned char firstMask = static_cast<unsigned char>(masks_[0]);
    const unsigned char last = static_cast<unsigned char>(folded_[size_ - 1]);
    const unsigned char lastMask = static_cast<unsigned char>(masks_[size_ - 1]);
    size_t i = from;
#if defined(__SSE2__)
    const __m128i f = _mm_set1_epi8(static_cast<char>(first));
    const __m128i fm = _mm_set1_epi8(static_cast<char>(firstMask));
    const __m128i l = _mm_set1_epi8(static_cast<char>(last));
    const __m128i lm = _mm_set1_epi8(static_cast<char>(lastMask));
    for (; i + 16 <= lastStart + 1; i += 16) {
      __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i)), fm);
      __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + size_ - 1)), lm);
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, f), _mm_cmpeq_epi8(b, l))));
      while (mask != 0) {
        size_t at = i + static_cast<size_t>(std::countr_zero(mask));
        if (equalAt(base + at)) return at;
        mask &= mask - 1;
      }
    }
#endif
    for (; i <= lastStart; ++i) {
      if ((byteAt(base + i) | firstMask) == first && (byteAt(base + i + size_ - 1) | lastMask) == last &&
          equalAt(base + i)) {
        return i;
      }
    }
    return npos;
  }

 private:
  bool equalAt(const char* p) const {
    if (!fold_) return std::memcmp(p, folded_.data(), size_) == 0;
    for (size_t k = 0; k < size_; ++k) {
      if ((p[k] | masks_[k]) != folded_[k]) return false;
    }
    return true;
  }

  size_t size_;
  bool fold_;
  std::string masks_;
  std::string folded_;
};

// One search string: ascii finds it in a line as read (exactly with /EXACT, else with
// ASCII letters folded, which is exact for lines of ASCII bytes); upper finds its
// upper-cased form in a line upper-cased with the Unicode mapping.
struct Needle {
  Finder ascii;
  Finder upper;
  bool plain;  // holds no line feed or carriage return
  bool empty() const { return ascii.size() == 0; }
};

// A line upper-cased character by character with the simple Unicode mapping (bytes that
// are not UTF-8 kept), and for each byte of the result where the character it came from
// starts and ends in the line.
struct UpperLine {
  std::string text;
  std::vector<uint32_t> from, to;

  void set(std::string_view line) {
    text.clear();
    from.clear();
    to.clear();
    for (size_t i = 0; i < line.size();) {
      const auto b = static_cast<unsigned char>(line[i]);
      const size_t start = text.size();
      size_t len = 1;
      if (b < 0x80) {
        text += static_cast<char>(b >= 'a' && b <= 'z' ? b - 0x20 : b);
      } else if (auto d = duzevavad::utf8::Decode(line.substr(i)); d.valid) {
        duzevavad::utf8::Append(text, static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(d.rune))));
        len = d.size;
      } else {
        text += static_cast<char>(b);
      }
      for (size_t k = start; k < text.size(); ++k) {
        from.push_back(static_cast<uint32_t>(i));
        to.push_back(static_cast<uint32_t>(i + len));
      }
      i += len;
    }
  }
};

class Searcher {
 public:
  // drop: the bytes left out of the lines printed (/FORMAT=NONULL, NOFF).
  Searcher(Shell& sh, const std::vector<std::string>& strings, bool exact, bool all, bool numbers, std::string drop)
      : sh_(sh), exact_(exact), all_(all), numbers_(numbers), drop_(std::move(drop)) {
    for (const std::string& s : strings) {
      std::string up = exact ? s : spec::Upper(s);
      needles_.push_back({Finder(exact ? s : up, !exact), Finder(up, false), s.find_first_of("\r\n") == npos});
    }
    // An empty string occurs in every line: with /MATCH=AND it never decides, without it
    // every line matches. So do lines when every string is empty.
    bool anyEmpty = std::any_of(needles_.begin(), needles_.end(), [](const Needle& n) { return n.empty(); });
    if (all_) {
      std::erase_if(needles_, [](const Needle& n) { return n.empty(); });
      everyLine_ = needles_.empty();
    } else {
      everyLine_ = anyEmpty;
    }
    // One string without line-end bytes: an occurrence found in a block lies inside its
    // line, and the line needs no second look.
    single_ = !everyLine_ && needles_.size() == 1 && needles_[0].plain;
    next_.resize(needles_.size());
  }

  // Searches one source's text; name heads its matches when several sources are searched.
  // False when the source could not be read to its end (a read error, or a line longer
  // than kMaxTextLine), which has been reported.
  bool source(duzevavad::Reader& in, std::string_view name, bool several) {
    name_ = name;
    several_ = several;
    sourceMatched_ = false;
    lineNo_ = 1;
    LineBlocks blocks(in);
    for (;;) {
      if (sh_.interrupted.load()) break;
      auto block = blocks.Next();
      if (!block || block->empty()) {
        flush();
        // Ctrl-C that ended the read of a pipe or a device: the command stops quietly.
        if (!block && block.error().Is(duzevavad::hollin::ErrInterrupted)) return true;
        if (!block) return readError("-RMS-E-PRV, " + block.error().Text());
        if (blocks.TooLong()) return readError(tooLongLine());
        break;
      }
      counted_ = block->data();
      run(*block);
      if (numbers_) lineNo_ += std::count(counted_, block->data() + block->size(), '\n');
      if (!flush()) break;
    }
    flush();
    return true;
  }

  bool matched() const { return anyMatch_; }

 private:
  // Writes the matches gathered so far; false when the output failed.
  bool flush() {
    if (out_.empty()) return true;
    bool ok = static_cast<bool>(sh_.Out->Write(out_));
    out_.clear();
    return ok;
  }

  bool readError(const std::string& cause) {
    sh_.report(kReadError, {"%SEARCH-W-READERR, error reading " + std::string(name_), cause});
    return false;
  }

  void run(std::string_view block) {
    if (everyLine_) {
      forEachLine(block, [&](std::string_view line) {
        emit(line);
        return true;
      });
      return;
    }
    if (exact_) return asciiRange(block, 0, block.size());
    // Stretches of whole ASCII lines are searched in one go; a line with other bytes is
    // upper-cased on its own.
    size_t pos = 0;
    while (pos < block.size()) {
      size_t high = firstHigh(block, pos);
      if (high == npos) return asciiRange(block, pos, block.size());
      size_t start = lineStart(block, pos, high);
      if (start > pos) asciiRange(block, pos, start);
      size_t end = lineEnd(block, high);
      std::string_view line = dropCr(block.substr(start, end - start));
      if (matches(line, false)) emit(line);
      pos = end + 1;
    }
  }

  // The lines of block[begin, end), which hold whole lines of ASCII bytes (or any bytes
  // with /EXACT).
  void asciiRange(std::string_view block, size_t begin, size_t end) {
    std::string_view range = block.substr(0, end);
    std::fill(next_.begin(), next_.end(), npos);
    size_t pos = begin;
    while (pos < end) {
      size_t hit = candidate(range, pos);
      if (hit == npos) return;
      size_t start = lineStart(range, pos, hit);
      size_t stop = lineEnd(range, hit);
      std::string_view line = dropCr(range.substr(start, stop - start));
      if (single_ || matches(line, true)) emit(line);
      pos = stop + 1;
    }
  }

  // The first place at or after pos where a line may match: the nearest occurrence of any
  // string, or with /MATCH=AND of the first string. Occurrences found earlier and still
  // ahead are kept, so each string is searched once per stretch between its occurrences.
  size_t candidate(std::string_view range, size_t pos) {
    const size_t count = all_ ? 1 : needles_.size();
    size_t best = npos;
    for (size_t k = 0; k < count; ++k) {
      if (next_[k] == npos || next_[k] < pos) {
        next_[k] = needles_[k].ascii.find(range, pos);
        if (next_[k] == npos) next_[k] = range.size();  // none ahead in this range
      }
      if (next_[k] < range.size()) best = std::min(best, next_[k]);
    }
    return best;
  }

  static size_t lineStart(std::string_view text, size_t floor, size_t at) {
    while (at > floor && text[at - 1] != '\n') --at;
    return at;
  }
  static size_t lineEnd(std::string_view text, size_t at) {
    const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
    return lf == nullptr ? text.size() : static_cast<size_t>(static_cast<const char*>(lf) - text.data());
  }

  // Whether the line holds the strings (one of them, or all with /MATCH=AND). ascii: the
  // line holds only ASCII bytes, or /EXACT is given. Otherwise the line is upper-cased
  // into upper_ first, where highlighting finds it.
  bool matches(std::string_view line, bool ascii) {
    if (!ascii) upper_.set(line);
    for (const Needle& n : needles_) {
      bool found = ascii ? n.ascii.find(line) != npos : n.upper.find(upper_.text) != npos;
      if (found && !all_) return true;
      if (!found && all_) return false;
    }
    return all_;
  }

  void emit(std::string_view line) {
    anyMatch_ = true;
    if (several_ && !sourceMatched_) {
      out_ += "\n******************************\n";
      out_ += name_;
      out_ += "\n\n";
    }
    sourceMatched_ = true;
    if (numbers_) {
      lineNo_ += std::count(counted_, line.data(), '\n');
      counted_ = line.data();
      out_ += duzevavad::Format("%5lld ", static_cast<long long>(lineNo_));
    }
    if (!drop_.empty() && line.find_first_of(drop_) != npos) {
      dropped_.clear();
      for (char c : line) {
        if (drop_.find(c) == npos) dropped_ += c;
      }
      line = dropped_;
    }
    if (sh_.Highlight) {
      highlight(line);
    } else {
      out_ += line;
    }
    out_ += '\n';
  }

  // The line with every byte covered by an occurrence of a non-empty string in bold.
  // Occurrences are looked for from one byte after the start of the previous one, so
  // overlapping ones all count.
  void highlight(std::string_view line) {
    marks_.assign(line.size(), 0);
    const bool ascii = exact_ || firstHigh(line, 0) == npos;
    if (!ascii) upper_.set(line);
    for (const Needle& n : needles_) {
      if (n.empty()) continue;
      const Finder& f = ascii ? n.ascii : n.upper;
      std::string_view text = ascii ? line : std::string_view(upper_.text);
      for (size_t at = f.find(text); at != npos; at = f.find(text, at + 1)) {
        size_t from = ascii ? at : upper_.from[at];
        size_t to = ascii ? at + f.size() : upper_.to[at + f.size() - 1];
        std::fill(marks_.begin() + static_cast<long>(from), marks_.begin() + static_cast<long>(to), 1);
      }
    }
    for (size_t i = 0; i < line.size();) {
      size_t j = i;
      while (j < line.size() && marks_[j] == marks_[i]) ++j;
      if (marks_[i] != 0) out_ += "\33[1m";
      out_ += line.substr(i, j - i);
      if (marks_[i] != 0) out_ += "\33[0m";
      i = j;
    }
  }

  Shell& sh_;
  const bool exact_, all_, numbers_;
  const std::string drop_;
  std::string dropped_;  // the line printed without the dropped bytes
  std::vector<Needle> needles_;
  bool everyLine_ = false;
  bool single_ = false;
  std::vector<size_t> next_;  // per string: its next occurrence in the current range
  std::string_view name_;
  bool several_ = false;
  bool sourceMatched_ = false;
  bool anyMatch_ = false;
  int64_t lineNo_ = 1;             // the number of the line at counted_
  const char* counted_ = nullptr;  // line feeds before it are counted in lineNo_
  UpperLine upper_;
  std::vector<char> marks_;
  std::string out_;
};

struct Source {
  std::string path;  // empty for the command's own input
  std::string name;
};

}  // namespace

void cmdSearch(Shell& sh, const cli::Line* line, std::string_view) {
  if (line->params.size() < 2) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  // /FORMAT: the lines are printed as read (PASSALL, and TEXT and DUMP, whose forms of
  // control characters a terminal does not need); NONULL leaves out null bytes and NOFF
  // form feeds.
  std::string drop;
  if (const cli::Qual* format = line->Find("FORMAT"); format != nullptr && !format->neg) {
    for (const std::string& item : format->values) {
      const std::string word = cli::Upper(trim(item));
      cli::MatchResult m = cli::Match(word, {"TEXT", "PASSALL", "DUMP", "NONULL", "NOFF"});
      if (!m.found) {
        sh.report(kKeyword, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(word)});
        return;
      }
      if (m.name == "NONULL") drop += '\0';
      if (m.name == "NOFF") drop += '\f';
    }
  }
  CommandOutput output(sh, "SEARCH");
  if (!output.open(*line, ".LIS")) return;
  const std::string& first = line->params[0];
  std::vector<Source> sources;
  if (isInput(first)) {
    sources.push_back({"", "SYS$INPUT"});
  } else {
    auto list = specs(std::span(line->params).first(1));
    if (!list) {
      sh.report(status::kSyntax, {"%SEARCH-E-OPENIN, error opening " + first + " as input",
                                  "-RMS-F-SYN, file specification syntax error"});
      return;
    }
    const spec::Mapper walker = stoppableMapper(sh);
    for (const spec::Spec& s : *list) {
      auto found = walker.Find(s);
      if (sh.interrupted.load()) break;
      size_t before = sources.size();
      if (found) {
        for (const spec::Found& f : *found) {
          if (!f.entry.isDir) sources.push_back({f.path, sh.mapper.FullName(f.dir, f.entry)});
        }
      }
      if (sources.size() == before) searchFail(sh, "SEARCH", 'W', s, found ? nullptr : &found.error());
    }
  }

  std::string joined;
  for (size_t i = 1; i < line->params.size(); ++i) {
    if (i > 1) joined += ',';
    joined += line->params[i];
  }
  const cli::Qual* match = line->Find("MATCH");
  const bool all = match != nullptr && cli::Upper(match->value).substr(0, 3) == "AND";
  Searcher searcher(sh, cli::SplitList(joined), line->Has("EXACT"), all, line->Has("NUMBERS"), drop);

  // A source that could not be read to its end keeps its warning as the status: what was
  // not read cannot be said to hold no match.
  bool unread = false;
  for (const Source& src : sources) {
    if (sh.interrupted.load()) break;
    if (src.path.empty()) {
      auto in = inputReader(sh);
      unread = !searcher.source(*in, src.name, false) || unread;
      continue;
    }
    auto file = sh.fs.Open(src.path);
    if (!file) {
      // What could not be read cannot be said to hold no match.
      sh.report(file.error().Is(duzevavad::hollin::ErrLocked) ? status::kLocked : status::kPrivilege,
                {"%SEARCH-E-OPENIN, error opening " + src.name + " as input", openCause(file.error())});
      unread = true;
      continue;
    }
    duzevavad::hollin::FileReader in(std::move(*file));
    unread = !searcher.source(in, src.name, sources.size() > 1) || unread;
  }
  // Ctrl-C: the matches shown so far stand; nothing more is said.
  if (sh.interrupted.load()) {
    sh.status = status::kAbort;
    return;
  }
  if (sources.empty() || unread) return;
  if (!searcher.matched()) {
    sh.report(kNoMatches, {"%SEARCH-I-NOMATCHES, no strings matched"});
    return;
  }
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

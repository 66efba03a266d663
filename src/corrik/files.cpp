// Reading and writing files: bytes to lines and back, opening, :w, :e and :r, and the
// check that the file did not change on disk since it was read.
#include "corrik/files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "corrik/editor.h"
#include "duzevavad/base/utf8.h"

namespace corrik {
namespace {

std::string count(const char* format, long long a, long long b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

}  // namespace

std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (unsigned char c : name) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c == 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

namespace {

// True when every byte is ASCII (below 0x80) and, when noNul, none is NUL. Eight bytes
// at a time: a line is read at the speed of memory.
bool plainAscii(std::string_view bytes, bool noNul) {
  constexpr uint64_t kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
  const char* p = bytes.data();
  size_t n = bytes.size();
  uint64_t high = 0, zero = 0;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    high |= w;
    zero |= (w - kOnes) & ~w;
  }
  for (; n > 0; ++p, --n) {
    auto c = static_cast<unsigned char>(*p);
    high |= c;
    zero |= c == 0 ? 0x80 : 0;
  }
  return (high & kHigh) == 0 && (!noNul || (zero & kHigh) == 0);
}

// Decodes a line whose characters all lie below U+0100 into one byte each; false (with
// narrow in any state) when the line holds anything else or a byte that is not UTF-8.
bool decodeNarrow(std::string_view bytes, std::string& narrow) {
  narrow.clear();
  const size_t n = bytes.size();
  for (size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      if (c == 0) return false;
      narrow += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < n && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80) {
      narrow += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(bytes[i + 1]) & 0x3F));
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

void DecodeLine(std::string_view bytes, std::u32string& out, DecodedFile& notes, int64_t lineNo) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      if (c == 0) notes.nul = true;
      out += c;
      ++i;
      continue;
    }
    auto d = duzevavad::utf8::Decode(bytes.substr(i));
    if (!d.valid) {
      out += kRawBase + c;
      if (notes.badLine == 0) notes.badLine = lineNo;
      i += 1;
    } else if (IsRawByte(d.rune)) {
      // A character that is itself in the raw range would read back as bytes: keep its
      // bytes instead, so that it is written as it was.
      for (size_t k = 0; k < d.size; ++k) out += kRawBase + static_cast<unsigned char>(bytes[i + k]);
      i += d.size;
    } else {
      out += d.rune;
      i += d.size;
    }
  }
}

void FileDecoder::take(std::string_view part, bool ended) {
  if (ended) {
    // Whether the file is dos is known only at its end: every line ended by a line feed
    // must have a CR before it. The first such line decides until one proves otherwise.
    const bool cr = !part.empty() && part.back() == '\r';
    if (!ended_) {
      ended_ = true;
      d_.dos = cr;
    } else if (d_.dos && !cr) {
      notDos();
    }
    if (d_.dos) part.remove_suffix(1);
  }
  const auto lineNo = static_cast<int64_t>(d_.lines.size()) + 1;
  if (plainAscii(part, true)) {
    d_.lines.push_back(make_.FromBytes(part));
  } else if (decodeNarrow(part, narrow_)) {
    d_.lines.push_back(make_.FromBytes(narrow_));
  } else {
    wide_.clear();
    DecodeLine(part, wide_, d_, lineNo);
    d_.lines.push_back(make_.FromCodePoints(wide_));
  }
}

void FileDecoder::notDos() {
  d_.dos = false;
  for (Line& l : d_.lines) {
    if (l.Narrow()) {
      narrow_.assign(l.NarrowBytes());
      narrow_ += '\r';
      l = make_.FromBytes(narrow_);
    } else {
      l = make_.FromCodePoints(l.Str() + U'\r');
    }
  }
}

void FileDecoder::Feed(std::string_view piece) {
  d_.size += static_cast<int64_t>(piece.size());
  lines_.Feed(piece, [this](std::string_view line) { take(line, true); });
}

DecodedFile FileDecoder::Finish() {
  d_.noeol = !lines_.Rest().empty();
  if (d_.noeol) take(lines_.Rest(), false);
  // The empty file still has its one empty line.
  if (d_.lines.empty()) d_.lines.emplace_back();
  return std::move(d_);
}

DecodedFile DecodeFile(std::string_view bytes) {
  FileDecoder decoder;
  decoder.Feed(bytes);
  return decoder.Finish();
}

namespace {

void encodeLine(const Line& l, bool dos, std::string& out) {
  if (l.Narrow()) {
    std::string_view bytes = l.NarrowBytes();
    if (plainAscii(bytes, false)) {
      out += bytes;
    } else {
      for (char b : bytes) {
        auto c = static_cast<unsigned char>(b);
        if (c < 0x80) {
          out += b;
        } else {
          out += static_cast<char>(0xC0 | (c >> 6));
          out += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
    }
  } else {
    for (size_t k = 0, n = l.Size(); k < n; ++k) {
      char32_t c = l[k];
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (IsRawByte(c)) {
        out += static_cast<char>(c - kRawBase);
      } else {
        duzevavad::utf8::Append(out, c);
      }
    }
  }
  if (dos) out += '\r';
  out += '\n';
}

}  // namespace

void EncodeLines(const LineTable& lines, size_t first, size_t last, bool dos, std::string& out) {
  lines.ForRange(first, last, [&](const TextLine& t) { encodeLine(t.line, dos, out); });
}

duzevavad::Result<int64_t> WriteLines(const LineTable& lines, size_t first, size_t last, bool dos,
                                      duzevavad::Writer& out) {
  constexpr size_t kPiece = size_t{1} << 20;
  std::string piece;
  piece.reserve(kPiece + kPiece / 4);
  int64_t total = 0;
  duzevavad::Result<void> written;
  auto flush = [&] {
    total += static_cast<int64_t>(piece.size());
    written = out.Write(piece);
    piece.clear();
    return bool(written);
  };
  lines.Visit(first, last, [&](size_t, const TextLine& t) {
    encodeLine(t.line, dos, piece);
    return piece.size() < kPiece || flush();
  });
  if (written && !piece.empty()) flush();
  if (!written) return written.error();
  return total;
}

std::string Notes(const DecodedFile& d) {
  std::string out;
  if (d.noeol) out += " [noeol]";
  if (d.dos) out += " [dos]";
  if (d.nul) out += " [NUL bytes: not text?]";
  if (d.badLine > 0) out += " [ILLEGAL BYTE in line " + std::to_string(d.badLine) + "]";
  return out;
}

namespace {

// The lines of a file, read a piece at a time.
Result<DecodedFile> readLines(Files& files, std::string_view name) {
  FileDecoder decoder;
  auto read = files.ReadPieces(name, [&](std::string_view piece) -> Result<void> {
    decoder.Feed(piece);
    return {};
  });
  if (!read) return read.error();
  return decoder.Finish();
}

}  // namespace

Result<void> Editor::Open(std::string_view name) {
  auto read = readLines(files_, name);
  if (!read) {
    if (!read.error().Is(kNoSuchFile)) return ExError("open " + std::string(name) + ": " + read.error().Text());
    name_ = std::string(name);
    diskInfo_.reset();
    Install({});
    setMsg(Quoted(name) + " [New file]", false, true);
    return {};
  }
  name_ = std::string(name);
  diskInfo_.reset();
  DecodedFile& d = *read;
  const auto size = static_cast<long long>(d.size);
  long long lines = d.size == 0 ? 0 : static_cast<long long>(d.lines.size());
  std::string notes = Notes(d);
  opt_.fileFormat = d.dos ? "dos" : "unix";
  Install(std::move(d.lines));
  setMsg(Quoted(name) + notes + count(" %lldL, %lldB", lines, size), false, true);
  statFile();
  return {};
}

void Editor::statFile() {
  auto info = files_.Stat(name_);
  if (info) {
    diskInfo_ = *info;
  } else {
    diskInfo_.reset();
  }
}

Result<void> Editor::write(int64_t first, int64_t last, int addrCount, std::string_view name, bool bang) {
  const bool whole = addrCount == 0 || (first <= 1 && last >= lineCount());
  if (whole) first = 1, last = lineCount();
  std::string target(name.empty() ? std::string_view(name_) : name);
  if (target.empty()) return ExError("E32: No file name");
  const bool own = !name_.empty() && files_.SameFile(target, name_);
  // Another file that exists is not replaced without "!".
  if (!bang && !own && files_.Stat(target)) return ExError("E13: File exists (add ! to override)");
  if (!bang && own) {
    if (opt_.readOnly) return ExError("E45: 'readonly' option is set (add ! to override)");
    if (diskInfo_) {
      auto now = files_.Stat(target);
      if (now && (now->size != diskInfo_->size || now->modTime != diskInfo_->modTime))
        return ExError("WARNING: The file has been changed since reading it (add ! to override)");
    }
  }
  const bool dos = opt_.fileFormat == "dos";
  int64_t size = 0;
  auto written = files_.WritePieces(target, [&](duzevavad::Writer& out) -> Result<void> {
    auto n = WriteLines(lines_, static_cast<size_t>(first - 1), static_cast<size_t>(last), dos, out);
    if (!n) return n.error();
    size = *n;
    return {};
  });
  if (!written) return ExError("E212: Can't open file for writing: " + target + ": " + written.error().Text());
  if (name_.empty()) name_ = target;
  if (whole && (own || target == name_)) {
    savedGen_ = gen_;
    statFile();
  }
  setMsg(Quoted(*written) + (dos ? " [dos]" : "") +
             count(" %lldL, %lldB written", static_cast<long long>(last - first + 1), static_cast<long long>(size)),
         false, true);
  return {};
}

Result<void> Editor::appendTo(int64_t first, int64_t last, int addrCount, std::string_view name, bool bang) {
  if (addrCount == 0) first = 1, last = lineCount();
  std::string target(name.empty() ? std::string_view(name_) : name);
  if (target.empty()) return ExError("E32: No file name");
  // The file is read whole before it is written again: a store may empty or replace the
  // target as soon as a write to it starts.
  std::string old;
  auto read = files_.ReadPieces(target, [&](std::string_view piece) -> Result<void> {
    old.append(piece);
    return {};
  });
  if (!read && !read.error().Is(kNoSuchFile))
    return ExError("E212: Can't open file for writing: " + target + ": " + read.error().Text());
  if (!read && !bang) return ExError(Quoted(target) + " does not exist (add ! to create it)");
  const bool dos = opt_.fileFormat == "dos";
  int64_t size = 0;
  auto written = files_.WritePieces(target, [&](duzevavad::Writer& out) -> Result<void> {
    if (auto w = out.Write(old); !w) return w;
    auto n = WriteLines(lines_, static_cast<size_t>(first - 1), static_cast<size_t>(last), dos, out);
    if (!n) return n.error();
    size = *n;
    return {};
  });
  if (!written) return ExError("E212: Can't open file for writing: " + target + ": " + written.error().Text());
  // The editor changed its own file: a later :w must not take that for another program's.
  if (!name_.empty() && files_.SameFile(target, name_)) diskInfo_.reset();
  setMsg(Quoted(*written) + (dos ? " [dos]" : "") +
             count(" %lldL, %lldB appended", static_cast<long long>(last - first + 1), static_cast<long long>(size)),
         false, true);
  return {};
}

Result<void> Editor::edit(std::string_view name, bool bang) {
  std::string target(name);
  if (target == "#") {
    if (altName_.empty()) return ExError("E23: No alternate file");
    target = altName_;
  }
  if (Modified() && !bang) return ExError("E37: No write since last change (add ! to override)");
  if (target.empty()) target = name_;
  if (target.empty()) return ExError("E32: No file name");
  const std::string was = name_;
  const int64_t line = cur_.line;
  auto opened = Open(target);
  if (!opened) return opened;
  if (target != was) {
    altName_ = was;
    return {};
  }
  // Reading the same file again (to drop changes, or to see another program's) keeps
  // the place in it.
  cur_.line = std::min(line, lineCount() - 1);
  cur_.col = firstNonBlank(cur_.line);
  setWantFromCursor();
  return {};
}

Result<void> Editor::readFile(int64_t last, std::string_view name) {
  std::string source(name.empty() ? std::string_view(name_) : name);
  if (source.empty()) return ExError("E32: No file name");
  auto read = readLines(files_, source);
  if (!read) {
    if (read.error().Is(kNoSuchFile)) return ExError("E484: Can't open file " + source + ": it does not exist");
    return ExError("E484: Can't open file " + source + ": " + read.error().Text());
  }
  // An empty file adds no lines (its one empty line is only there to give a text).
  if (read->size == 0) return {};
  insertLinesBelow(last, std::move(read->lines));
  return {};
}

void Editor::insertLinesBelow(int64_t last, std::vector<Line> lines) {
  const auto at = static_cast<int64_t>(last);
  replaceLines(at, at, std::move(lines));
  cur_ = {at, 0};
  cur_.col = firstNonBlank(at);
}

}  // namespace corrik

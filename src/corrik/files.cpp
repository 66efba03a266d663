// Reading and writing files: bytes to lines and back, opening, :w, :e and :r, and the
// check that the file did not change on disk since it was read.
#include "corrik/files.h"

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

DecodedFile DecodeFile(std::string_view bytes) {
  DecodedFile d;
  if (bytes.empty()) {
    d.lines.emplace_back();
    return d;
  }
  // Line ends first: dos only when every line ended by a line feed has a CR before it.
  bool anyEnded = false, allCR = true;
  size_t lineCount = 0;
  for (size_t at = 0;;) {
    size_t nl = bytes.find('\n', at);
    if (nl == std::string_view::npos) break;
    anyEnded = true;
    ++lineCount;
    if (nl == at || bytes[nl - 1] != '\r') allCR = false;
    at = nl + 1;
  }
  d.dos = anyEnded && allCR;
  d.noeol = bytes.back() != '\n';
  d.lines.reserve(lineCount + (d.noeol ? 1 : 0));
  std::u32string buf;
  std::string narrow;
  duzevavad::text::LineBuilder make;
  int64_t lineNo = 0;
  for (size_t at = 0; at < bytes.size();) {
    size_t nl = bytes.find('\n', at);
    std::string_view part = nl == std::string_view::npos ? bytes.substr(at) : bytes.substr(at, nl - at);
    if (d.dos && nl != std::string_view::npos) part.remove_suffix(1);
    ++lineNo;
    if (plainAscii(part, true)) {
      d.lines.push_back(make.FromBytes(part));
    } else if (decodeNarrow(part, narrow)) {
      d.lines.push_back(make.FromBytes(narrow));
    } else {
      buf.clear();
      DecodeLine(part, buf, d, lineNo);
      d.lines.push_back(make.FromCodePoints(buf));
    }
    if (nl == std::string_view::npos) break;
    at = nl + 1;
  }
  return d;
}

void EncodeLines(const LineTable& lines, size_t first, size_t last, bool dos, std::string& out) {
  lines.ForRange(first, last, [&](const TextLine& t) {
    const Line& l = t.line;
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
  });
}

std::string Notes(const DecodedFile& d) {
  std::string out;
  if (d.noeol) out += " [noeol]";
  if (d.dos) out += " [dos]";
  if (d.nul) out += " [NUL bytes: not text?]";
  if (d.badLine > 0) out += " [ILLEGAL BYTE in line " + std::to_string(d.badLine) + "]";
  return out;
}

Result<void> Editor::Open(std::string_view name) {
  auto bytes = files_.ReadFile(name);
  if (!bytes) {
    if (!bytes.error().Is(kNoSuchFile)) return ExError("open " + std::string(name) + ": " + bytes.error().Text());
    name_ = std::string(name);
    diskInfo_.reset();
    Install({});
    setMsg(Quoted(name) + " [New file]", false, true);
    return {};
  }
  name_ = std::string(name);
  diskInfo_.reset();
  DecodedFile d = DecodeFile(*bytes);
  const auto size = static_cast<long long>(bytes->size());
  long long lines = bytes->empty() ? 0 : static_cast<long long>(d.lines.size());
  std::string().swap(*bytes);  // freed before the text builds its table, for a lower peak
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
  const bool own = target == name_;
  if (!bang && own) {
    if (opt_.readOnly) return ExError("E45: 'readonly' option is set (add ! to override)");
    if (diskInfo_) {
      auto now = files_.Stat(target);
      if (now && (now->size != diskInfo_->size || now->modTime != diskInfo_->modTime))
        return ExError("WARNING: The file has been changed since reading it (add ! to override)");
    }
  }
  const bool dos = opt_.fileFormat == "dos";
  std::string bytes;
  // The file's size as read is a fair guess of the room the text needs (a pass to count
  // it would visit every line twice).
  if (diskInfo_ && whole) bytes.reserve(static_cast<size_t>(diskInfo_->size) + static_cast<size_t>(diskInfo_->size) / 16);
  EncodeLines(lines_, static_cast<size_t>(first - 1), static_cast<size_t>(last), dos, bytes);
  auto written = files_.WriteFile(target, bytes);
  if (!written) return ExError("E212: Can't open file for writing: " + target + ": " + written.error().Text());
  if (name_.empty()) name_ = target;
  if (whole && target == name_) {
    savedGen_ = gen_;
    statFile();
  }
  setMsg(Quoted(*written) + (dos ? " [dos]" : "") +
             count(" %lldL, %lldB written", static_cast<long long>(last - first + 1), static_cast<long long>(bytes.size())),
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
  auto opened = Open(target);
  if (!opened) return opened;
  if (target != was) altName_ = was;
  return {};
}

Result<void> Editor::readFile(int64_t last, std::string_view name) {
  std::string source(name.empty() ? std::string_view(name_) : name);
  if (source.empty()) return ExError("E32: No file name");
  auto bytes = files_.ReadFile(source);
  if (!bytes) return ExError("E484: Can't open file " + source);
  // An empty file adds no lines (its one empty line is only there to give a text).
  if (bytes->empty()) return {};
  insertLinesBelow(last, DecodeFile(*bytes).lines);
  return {};
}

void Editor::insertLinesBelow(int64_t last, std::vector<Line> lines) {
  const auto at = static_cast<int64_t>(last);
  replaceLines(at, at, std::move(lines));
  cur_ = {at, 0};
  cur_.col = firstNonBlank(at);
}

}  // namespace corrik

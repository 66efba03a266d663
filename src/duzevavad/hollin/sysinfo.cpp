// The parsers of the hosts' process, session and memory texts, shared by both backends.
#include "duzevavad/hollin/sysinfo.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace duzevavad::hollin {
namespace {

// A whole decimal number with an optional sign, nothing else; none otherwise.
std::optional<int64_t> decimal(std::string_view text) {
  // A leading '+' is dropped here because from_chars takes only '-'; a text of "+" alone becomes
  // empty and is refused by the check below.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must fill the whole text: "12x" stops at 'x' and gives none, as does a value
  // outside int64_t, which sets ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

// The words of a text, cut at blanks, tabs and line ends.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t at = 0;
  // Each pass skips the blanks and takes everything up to the next blank as one word, so a text of
  // only blanks gives no words; the views point into text, which must outlive them.
  while (at < text.size()) {
    at = text.find_first_not_of(" \t\r\n\v\f", at);
    if (at == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t\r\n\v\f", at);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// Memory of the task list ("12,345 K", "12.345 K", with no-break spaces) in KiB: the
// group marks and the unit removed in one pass, the rest read as a number.
int64_t taskListKB(std::string_view field) {
  static constexpr std::string_view kDropped[] = {",", ".", " K", "\xC2\xA0"};
  std::string digits;
  size_t i = 0;
  // At each position the dropped marks are tried in order and the first match is skipped whole;
  // any other byte is kept. "12,345 K" becomes "12345" and gives 12345; a field left with no
  // number gives 0.
  while (i < field.size()) {
    bool dropped = false;
    for (std::string_view d : kDropped) {
      if (field.substr(i).starts_with(d)) {
        i += d.size();
        dropped = true;
        break;
      }
    }
    if (!dropped) digits += field[i++];
  }
  return decimal(digits).value_or(0);
}

uint32_t le32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  // Reads four bytes from at with the first byte least significant: bytes 01 02 00 00 give 0x201,
  // 513. The caller keeps at + 4 within bytes.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

// A NUL-padded text field of a fixed size.
std::string fixedText(std::string_view bytes, size_t at, size_t size) {
  // substr clips the field to the bytes there, and a field with no NUL is taken whole at its fixed
  // size.
  std::string_view field = bytes.substr(at, size);
  return std::string(field.substr(0, field.find('\0')));
}

}  // namespace

std::chrono::nanoseconds CpuTime(std::string_view text) {
  int64_t nanos = 0;
  size_t dash = text.find('-');
  if (dash != std::string_view::npos) {
    // Days beyond what a duration holds (about 290 years) count 0, as any other bad piece.
    int64_t days = decimal(text.substr(0, dash)).value_or(0);
    // The bound keeps the product within int64_t: 99999 days are about 8.64e18 nanoseconds, below
    // the type's limit of about 9.22e18.
    if (days > -100000 && days < 100000) nanos = days * 86400 * 1000000000LL;
    text.remove_prefix(dash + 1);
  }
  // Walk the pieces from the last: seconds, minutes, hours, and 60 times more each.
  double unit = 1e9;
  while (true) {
    size_t colon = text.rfind(':');
    std::string_view piece = colon == std::string_view::npos ? text : text.substr(colon + 1);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // A piece counts only when it parses whole and its nanoseconds stay finite and below 9e18, so
    // the cast to int64_t cannot overflow.
    if (ec == std::errc() && end == piece.data() + piece.size() && std::isfinite(value * unit) &&
        std::fabs(value * unit) < 9e18) {
      nanos += static_cast<int64_t>(value * unit);
    }
    if (colon == std::string_view::npos) break;
    text = text.substr(0, colon);
    // Each piece further left is worth 60 times the one to its right; a fourth piece would count
    // 3600 times an hour's value as minutes of hours, with no cap.
    unit *= 60;
  }
  return std::chrono::nanoseconds(nanos);
}

// Splits comma-separated records with LF or CRLF line ends and optional quoted fields; every
// record must have as many fields as the first, and each fault names its line.
Result<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  size_t at = 0;
  int line = 1;
  auto fault = [&](std::string_view what) {
    return Error(ErrHostQuery, "parse error on line " + std::to_string(line) + ": " + std::string(what));
  };
  while (at < text.size()) {
    // An empty line (a line end alone) is no record.
    if (text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
      at += text[at] == '\r' ? 2 : 1;
      ++line;
      continue;
    }
    const int recordLine = line;
    std::vector<std::string> record;
    while (true) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        ++at;
        while (true) {
          if (at >= text.size()) return fault("quoted field without its closing quote");
          char c = text[at];
          // Inside quotes a doubled quote stands for one quote character; a single one closes the
          // field.
          if (c == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          // The '\r' of a CRLF inside quotes is dropped, so a quoted line break always reaches the
          // field as '\n' alone, and each one advances the line count.
          if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            ++at;
            continue;
          }
          if (c == '\n') ++line;
          field += c;
          ++at;
        }
        // After the closing quote only a comma, a line end or the end of text may follow; a lone
        // '\r' is accepted only as the last byte.
        bool endOfField = at >= text.size() || text[at] == ',' || text[at] == '\n' ||
                          (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ||
                          (text[at] == '\r' && at + 1 == text.size());
        if (!endOfField) return fault("text after the closing quote of a field");
      } else {
        // An unquoted field runs to the next comma or '\n'; a '\r' just before that '\n' or at the
        // very end is no part of it, and any quote inside is a fault.
        size_t end = text.find_first_of(",\n", at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(at, end - at);
        if (end < text.size() && text[end] == '\n' && raw.ends_with('\r')) raw.remove_suffix(1);
        if (end == text.size() && raw.ends_with('\r')) raw.remove_suffix(1);
        if (raw.find('"') != std::string_view::npos) return fault("quote in a field without quotes");
        field.assign(raw);
        at = end;
      }
      record.push_back(std::move(field));
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      // The end of the record: its line end, if any.
      if (at < text.size() && text[at] == '\r') ++at;
      if (at < text.size() && text[at] == '\n') {
        ++at;
        ++line;
      }
      break;
    }
    // The first record sets the field count for all, so a record of a different width anywhere
    // after it fails the whole text.
    if (!records.empty() && record.size() != records.front().size()) {
      return Error(ErrHostQuery, "record on line " + std::to_string(recordLine) + ": wrong number of fields");
    }
    records.push_back(std::move(record));
  }
  return records;
}

Result<std::vector<ProcInfo>> ParseTaskList(std::string_view csv, uint32_t ownPid) {
  auto records = ParseCsv(csv);
  if (!records) return records.error();
  std::vector<ProcInfo> list;
  for (const auto& r : *records) {
    // Records with fewer than eight fields are skipped; fields are taken by position: name, pid,
    // terminal, memory at 4, status at 5, user at 6 and CPU time at 7.
    if (r.size() < 8) continue;
    ProcInfo p;
    auto pid = decimal(r[1]);
    // A pid that is no decimal or lies outside uint32_t becomes 0.
    p.pid = pid && *pid >= 0 && *pid <= UINT32_MAX ? static_cast<uint32_t>(*pid) : 0;
    p.name = r[0];
    // The suffix is removed only in this exact lower case.
    if (p.name.ends_with(".exe")) p.name.resize(p.name.size() - 4);
    p.terminal = r[2];
    p.memKB = taskListKB(r[4]);
    // The caller's own pid wins over any status the record gives.
    if (p.pid == ownPid) p.state = "CUR";
    else if (r[5] == "Running") p.state = "COM";
    else if (r[5] == "Not Responding") p.state = "SUSP";
    else p.state = "LEF";
    size_t slash = r[6].rfind('\\');
    p.user = slash == std::string::npos ? r[6] : r[6].substr(slash + 1);
    p.cpu = CpuTime(r[7]);
    list.push_back(std::move(p));
  }
  return list;
}

std::vector<Session> ParseQueryUser(std::string_view text) {
  std::vector<Session> sessions;
  bool heading = true;
  // The first line is the heading and is skipped; a line starting with '>' has that mark removed
  // before its words are read.
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (heading) {
      heading = false;
      continue;
    }
    if (line.starts_with('>')) line.remove_prefix(1);
    // Carriage returns are no part of any field.
    std::string clean;
    for (char c : line) {
      if (c != '\r') clean += c;
    }
    auto w = words(clean);
    // Only the first two words are kept, as user and terminal; a line with fewer is skipped.
    if (w.size() < 2) continue;
    sessions.push_back(Session{.user = std::string(w[0]), .terminal = std::string(w[1]), .from = "", .pid = 0});
  }
  return sessions;
}

std::vector<Session> ParseUtmp(std::string_view bytes) {
  // struct utmp of glibc on 64-bit Linux: type (2 bytes and 2 of padding), pid, line[32],
  // id[4], user[32], host[256], then exit status, session, time and address.
  constexpr size_t kRecord = 384, kPid = 4, kLine = 8, kUser = 44, kHost = 76;
  constexpr uint32_t kUserProcess = 7;
  std::vector<Session> sessions;
  // Only whole records are read, so trailing bytes shorter than one record are ignored.
  for (size_t at = 0; at + kRecord <= bytes.size(); at += kRecord) {
    // The type is the low 16 bits of the first four bytes; entries of another type, or with an
    // empty user, are skipped.
    if ((le32(bytes, at) & 0xFFFF) != kUserProcess) continue;
    Session s;
    s.user = fixedText(bytes, at + kUser, 32);
    if (s.user.empty()) continue;
    s.terminal = fixedText(bytes, at + kLine, 32);
    s.from = fixedText(bytes, at + kHost, 256);
    s.pid = le32(bytes, at + kPid);
    sessions.push_back(std::move(s));
  }
  return sessions;
}

std::optional<ProcInfo> ParseProcStat(std::string_view text, uint32_t ownPid, int64_t ticksPerSecond,
                                      int64_t pageSize) {
  // pid (comm) state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt
  // utime stime cutime cstime priority nice threads itrealvalue starttime vsize rss ...
  size_t open = text.find(" (");
  size_t close = text.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  auto pid = decimal(text.substr(0, open));
  auto f = words(text.substr(close + 1));
  // Needs at least 22 words after the name and a one-letter state; f[4] is tty_nr, f[11] utime,
  // f[12] stime and f[21] rss in the order listed above.
  if (!pid || *pid < 0 || *pid > UINT32_MAX || f.size() < 22 || f[0].size() != 1) return std::nullopt;
  auto tty = decimal(f[4]);
  auto utime = decimal(f[11]);
  auto stime = decimal(f[12]);
  auto rss = decimal(f[21]);
  if (!tty || !utime || !stime || !rss) return std::nullopt;
  ProcInfo p;
  p.pid = static_cast<uint32_t>(*pid);
  p.name = std::string(text.substr(open + 2, close - open - 2));
  char state = f[0][0];
  if (p.pid == ownPid) p.state = "CUR";
  else if (state == 'R') p.state = "COM";
  else if (state == 'T' || state == 't') p.state = "SUSP";
  else p.state = "LEF";
  int64_t ticks = *utime + *stime;
  // Ticks are split into whole seconds and a remainder so the nanosecond product stays small: 250
  // ticks at 100 per second give 2 s plus 500000000 ns. A rate of zero or less leaves cpu as it
  // was.
  if (ticksPerSecond > 0) {
    p.cpu = std::chrono::seconds(ticks / ticksPerSecond) +
            std::chrono::nanoseconds((ticks % ticksPerSecond) * 1000000000 / ticksPerSecond);
  }
  // Resident pages times the page size, in KiB: 1000 pages of 4096 bytes give 4000.
  p.memKB = *rss * pageSize / 1024;
  p.terminal = LinuxTerminalName(static_cast<uint64_t>(*tty));
  return p;
}

std::string LinuxTerminalName(uint64_t device) {
  // The major takes bits 8 to 19; the minor takes the low eight bits plus bits 20 to 31 moved down
  // to bits 8 to 19. Device 0x8803 gives major 136, minor 3, and so "pts/3".
  uint64_t major = (device >> 8) & 0xFFF;
  uint64_t minor = (device & 0xFF) | ((device >> 12) & 0xFFF00);
  if (device == 0) return "";
  // The pts numbers run on across these majors: major 137 with minor 0 gives "pts/256".
  if (major >= 136 && major <= 143) return "pts/" + std::to_string((major - 136) * 256 + minor);
  if (major == 4 && minor < 64) return "tty" + std::to_string(minor);
  // Major 4 is split at minor 64: minor 65 gives "ttyS1".
  if (major == 4) return "ttyS" + std::to_string(minor - 64);
  if (major == 5 && minor == 1) return "console";
  return "";
}

// Four bytes give dotted decimal; sixteen give eight lower-case hex groups without leading zeros;
// any other size gives an empty text.
std::string IpText(std::string_view bytes) {
  auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
  if (bytes.size() == 4) {
    return std::to_string(byte(0)) + "." + std::to_string(byte(1)) + "." + std::to_string(byte(2)) + "." +
           std::to_string(byte(3));
  }
  if (bytes.size() != 16) return "";
  unsigned groups[8];
  for (size_t i = 0; i < 8; ++i) groups[i] = byte(2 * i) << 8 | byte(2 * i + 1);
  // The longest run of zero groups, at least two long.
  size_t bestAt = 8, bestLen = 1;
  for (size_t i = 0; i < 8;) {
    size_t j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > bestLen) {
      bestAt = i;
      bestLen = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  std::string text;
  char hex[8];
  for (size_t i = 0; i < 8; ++i) {
    if (i == bestAt) {
      text += "::";
      // The whole run is skipped after "::", so 2001:db8:0:0:0:0:0:1 gives "2001:db8::1" and all
      // zeros give "::".
      i += bestLen - 1;
      continue;
    }
    if (!text.empty() && !text.ends_with(':')) text += ':';
    std::snprintf(hex, sizeof hex, "%x", groups[i]);
    text += hex;
  }
  return text;
}

bool IsLocalAddress(std::string_view bytes) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // IPv4 counts as local for 127.x.x.x and 169.254.x.x; IPv6 for fe80::/10 and for ::1 only.
  if (bytes.size() == 4) return byte(0) == 127 || (byte(0) == 169 && byte(1) == 254);
  if (bytes.size() != 16) return false;
  if (byte(0) == 0xFE && (byte(1) & 0xC0) == 0x80) return true;
  return bytes.substr(0, 15).find_first_not_of('\0') == std::string_view::npos && byte(15) == 1;
}

std::optional<int64_t> ProcField(std::string_view text, std::string_view key) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The key must be followed at once by ':', so "Mem" never matches a "MemTotal:" line.
    if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != ':') continue;
    auto w = words(line.substr(key.size() + 1));
    // The first matching line decides: a missing or non-numeric first word gives none without
    // looking at later lines, and "MemTotal:  16384 kB" gives 16384.
    if (w.empty()) return std::nullopt;
    return decimal(w[0]);
  }
  return std::nullopt;
}

}  // namespace duzevavad::hollin

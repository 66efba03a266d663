// The portable part of the file layer: path errors, the virtual root's details,
// directory entries, protection strings and block counts.
#include "duzevavad/hollin/files.h"

#include <utility>

#include "duzevavad/base/utf8.h"

namespace duzevavad::hollin {

std::string PrintableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  auto escape = [&](unsigned code) {
    out += '^';
    out += kHex[(code >> 4) & 0xF];
    out += kHex[code & 0xF];
  };
  // Bytes below 0x80 are judged one at a time. Longer sequences are decoded as UTF-8 so that a
  // valid character is copied whole. For example, "\x1B[1m" becomes "^1B[1m".
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) {
        escape(b);
      } else {
        out += static_cast<char>(b);
      }
      ++i;
      continue;
    }
    auto d = utf8::Decode(text.substr(i));
    // Only the first byte of an invalid sequence is escaped; the scan resumes at the next byte,
    // which may start a valid character.
    if (!d.valid) {
      escape(b);
      ++i;
      continue;
    }
    // ASCII was handled above, so this catches the C1 controls. One caret pair is written for the
    // code point and not for its bytes: U+0085 (bytes C2 85) becomes ^85.
    if (d.rune < 0xA0) {
      escape(d.rune);
    } else {
      out.append(text.substr(i, d.size));
    }
    i += d.size;
  }
  return out;
}

Error PathError(const ErrorKind& kind, std::string_view op, std::string_view path, std::string_view cause) {
  std::string text(op);
  text += ' ';
  text += PrintableText(path);
  text += ": ";
  text += cause;
  return Error(kind, std::move(text));
}

FileInfo RootInfo() {
  FileInfo fi;
  fi.name = "/";
  fi.mode = kModeDir | 0555;
  fi.isDir = true;
  return fi;
}

// Details given at construction are returned as they are; otherwise the source is asked again on
// every call, since nothing is stored.
Result<FileInfo> DirEntry::Info() const {
  if (info_) return *info_;
  return source_->EntryInfo(name_);
}

namespace {

// The letters of one class from its three bits (read 4, write 2, execute 1).
std::string letters(unsigned bits) {
  // Delete follows the write bit, so bits 6 give "RWD", 5 give "RE" and 0 give "".
  std::string out;
  if (bits & 4) out += 'R';
  if (bits & 2) out += 'W';
  if (bits & 1) out += 'E';
  if (bits & 2) out += 'D';
  return out;
}

}  // namespace

std::string Protection(FileMode mode, bool longForm) {
  // The owner's letters serve both SYSTEM and OWNER. For 0644: owner 6 is RWD, group 4 is R, world
  // 4 is R, giving "(RWD,RWD,R,R)".
  std::string owner = letters((mode >> 6) & 7);
  std::string group = letters((mode >> 3) & 7);
  std::string world = letters(mode & 7);
  if (!longForm) return "(" + owner + "," + owner + "," + group + "," + world + ")";
  const std::pair<const char*, const std::string*> classes[] = {
      {"SYSTEM", &owner}, {"OWNER", &owner}, {"GROUP", &group}, {"WORLD", &world}};
  std::string out;
  for (const auto& [name, lettersOf] : classes) {
    if (!out.empty()) out += ", ";
    out += name;
    if (!lettersOf->empty()) out += "=" + *lettersOf;
  }
  return out;
}

int64_t Blocks(int64_t size, bool isDir) {
  if (isDir) return 1;
  // Rounded up: 0 bytes give 0 blocks, 512 give 1, 513 give (513+511)/512 = 2.
  return (size + 511) / 512;
}

int64_t Allocation(int64_t blocks) {
  // Zero or negative counts become 1, so the result is never below 16. For example, 17 gives
  // (17+15)/16*16 = 32.
  if (blocks < 1) blocks = 1;
  return (blocks + 15) / 16 * 16;
}

}  // namespace duzevavad::hollin

// The MIME utility: a small command loop (OPEN, LIST, EXTRACT, CLOSE, QUIT, EXIT) over one
// mail message at a time, reached as the image MIME when the host has no such program.
// Reading the message is korvane/mime's job; this file talks to the user and the disk.
#include <optional>

#include "korvane/mime/mime.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"
#include "korvane/spec/host_path.h"

namespace korvane::shell {

using duzevavad::Error;
using duzevavad::Result;

namespace hollin = duzevavad::hollin;

namespace {

const std::vector<std::string_view> kCommands = {"OPEN", "LIST", "EXTRACT", "QUIT", "EXIT", "CLOSE"};

constexpr std::string_view kNoMessage = "%MIME-W-NOMSGOPEN, no currently active message\n";
constexpr std::string_view kExtractFail = "%MIME-E-EXTRACTFAIL, could not extract the attachment\n";

// A media type without its parameters; empty when it does not parse.
std::string bareType(std::string_view text) {
  auto mt = mime::ParseMediaType(text);
  return mt ? mt->type : std::string();
}

Result<mime::Message> openMIME(Shell& sh, std::string_view text) {
  auto s = spec::Parse(trim(text));
  if (!s) return s.error();
  auto path = sh.mapper.File(*s);
  if (!path) return path.error();
  // Only a plain file is read whole: a device or a pipe could be endless.
  auto info = sh.fs.Stat(*path);
  if (!info) return info.error();
  if ((info->mode & hollin::kModeType) != 0) return duzevavad::Error(hollin::ErrNotSupported);
  auto bytes = sh.fs.ReadFile(*path);
  if (!bytes) return bytes.error();
  return mime::Parse(*bytes);
}

// The header fields come from whoever wrote the message: control characters (an
// escape sequence folded into a header, say) are shown, not sent to the terminal.
void list(Shell& sh, const mime::Message& msg) {
  auto shown = [](std::string_view text) { return duzevavad::hollin::PrintableText(text); };
  std::string out = "Message Headers:\n";
  out += "        Content-Type:  " + shown(bareType(msg.contentType)) + "\n";
  out += "        Content-Transfer-Encoding:  7bit/8Bit ASCII\n";
  for (size_t i = 0; i < msg.parts.size(); ++i) {
    const mime::Header& h = msg.parts[i].header;
    std::string type = bareType(h.Get("Content-Type").value_or(""));
    out += "  Attachment: " + std::to_string(i + 1) + "\n";
    out += "        Content-Type:  " + (type.empty() ? std::string("text/plain") : shown(type)) + "\n";
    if (auto disp = h.Get("Content-Disposition")) out += "        Content-Disposition:  " + shown(*disp) + "\n";
    if (auto enc = h.Get("Content-Transfer-Encoding")) {
      std::string encoding = cli::Upper(*enc) == "BASE64" ? "Base64" : shown(*enc);
      out += "        Content-Transfer-Encoding:  " + encoding + "\n";
    }
  }
  sh.write(out);
}

// The /ATTACHMENT value as a decimal number; 0 when it is not one.
long partNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return 0;
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A name or type as written on disk: "$", "-", "_", digits and upper-case letters
// stay, lower-case ASCII letters are upper-cased, anything else becomes "_". Slashes,
// dots, drive colons and control characters cannot survive, so the file always lands
// in the directory the user chose.
std::string diskName(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    bool keep = c == '$' || c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    if (!keep) c = '_';
  }
  return out;
}

// True for the names Windows keeps for its devices (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9), which name the device whatever type follows them.
bool windowsDeviceName(std::string_view name) {
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '1' && name[3] <= '9';
}

// True when what has the target's name may be written only with the user's consent: a
// file (also one a link leads to) or a link, whose content would be replaced. A pipe or
// a device is written into, as COPY does.
bool holdsData(Shell& sh, const std::string& target) {
  auto info = sh.fs.Stat(target);
  if (!info) return true;  // a link that leads nowhere: it would be replaced
  return (info->mode & (hollin::kModeNamedPipe | hollin::kModeDevice | hollin::kModeCharDevice)) == 0;
}

// Writes data to the target through the staged writer: a file is replaced only once
// the whole attachment is written beside it, a link stays a link (the file it leads to
// is replaced), and a pipe waits for its reader (Ctrl-C ends the wait).
Result<void> writeTarget(Shell& sh, const std::string& target, std::string_view data) {
  auto out = Staged::Open(sh, target, 0644);
  if (!out) return out.error();
  if (auto w = (*out)->Write(data); !w) return w.error();
  return (*out)->Commit();
}

// EXTRACT [/ATTACHMENT=n] [/REPLACE] file
void mimeExtract(Shell& sh, const mime::Message* msg, std::string_view args) {
  auto line = cli::Parse(args);
  bool good = line.has_value() && cli::Resolve(*line, {"!ATTACHMENT", "REPLACE"}).name.empty();
  if (msg == nullptr) return sh.write(kNoMessage);
  long n = 1;
  if (good) {
    if (const cli::Qual* q = line->Find("ATTACHMENT"); q != nullptr && q->hasValue) n = partNumber(q->value);
  }
  if (!good || n < 1 || static_cast<size_t>(n) > msg->parts.size() || line->params.empty() ||
      line->params[0].empty()) {
    return sh.write(kExtractFail);
  }
  auto s = spec::Parse(line->params[0]);
  if (!s) return sh.write(kExtractFail);
  auto dir = sh.mapper.Dir(*s);
  if (!dir) return sh.write(std::string(kExtractFail) + "-RMS-E-DNF, directory not found\n");
  std::string name = diskName(s->name);
  std::string type = "." + diskName(s->type.empty() ? "" : s->type.substr(1));
  if (name.empty()) return sh.write(std::string(kExtractFail) + "-MIME-E-NONAME, the file needs a name\n");
  if (sh.mapper.windows && windowsDeviceName(name)) {
    return sh.write(std::string(kExtractFail) + "-MIME-E-DEVNAME, " + name + " names a device on this host\n");
  }
  std::string full = sh.mapper.SpecDir(*dir) + name + type;
  if (name + type != cli::Upper(s->name) + cli::Upper(s->type)) {
    sh.write("%MIME-I-FILENAMMOD, file name modified; File =\n" + full + "\n");
  }
  const mime::Part& part = msg->parts[static_cast<size_t>(n) - 1];
  if (part.undecodable) {
    return sh.write(std::string(kExtractFail) + "-MIME-E-BADBASE64, the attachment is not valid base64 text\n");
  }
  // A file already there is replaced only with /REPLACE or when the user at the
  // terminal says so.
  const std::string target = spec::JoinPath(*dir, type == "." ? name : name + type, sh.mapper.Style());
  if (sh.fs.Lstat(target) && holdsData(sh, target) && !line->Has("REPLACE")) {
    const bool asked = sh.Interactive && sh.frames.size() == 1;
    if (!asked || confirm(sh, full + " exists, replace? [N]:") != 'Y') {
      return sh.write(std::string(kExtractFail) + "-RMS-E-FEX, file already exists, not superseded (use EXTRACT/REPLACE)\n");
    }
  }
  auto written = writeTarget(sh, target, part.body);
  if (!written && written.error().Is(hollin::ErrInterrupted)) return;
  if (!written) return sh.write(std::string(kExtractFail) + "-RMS-E-PRV, " + written.error().Text() + "\n");
  sh.write("%MIME-I-SAVEFILE, saving file . . .\n" + full + "\n");
}

}  // namespace

void mimeUtility(Shell& sh) {
  std::optional<mime::Message> current;
  for (;;) {
    auto input = sh.readData("MIME> ");
    if (!input) break;
    std::string_view text = trim(*input);
    size_t wordEnd = text.find_first_of(" \t");
    std::string_view word = text.substr(0, wordEnd);
    if (word.empty()) continue;
    std::string_view rest = wordEnd == std::string_view::npos ? std::string_view() : trim(text.substr(wordEnd));
    std::string args(rest);
    size_t slash = word.find('/');
    if (slash != std::string_view::npos) {
      args = std::string(word.substr(slash)) + " " + args;
      word = word.substr(0, slash);
    }
    cli::MatchResult cmd = cli::Match(word, kCommands);
    if (!cmd.found) {
      sh.write("%MIME-W-IVVERB, unrecognized command\n");
      continue;
    }
    if (cmd.name == "QUIT" || cmd.name == "EXIT") break;
    if (cmd.name == "CLOSE") {
      current.reset();
    } else if (cmd.name == "OPEN") {
      auto msg = openMIME(sh, args);
      if (!msg) {
        current.reset();
        sh.write("%RMS-E-FNF, file not found\n");
        sh.write(kNoMessage);
        continue;
      }
      current = std::move(*msg);
      list(sh, *current);
    } else if (cmd.name == "LIST") {
      if (current) list(sh, *current);
      else sh.write(kNoMessage);
    } else {
      mimeExtract(sh, current ? &*current : nullptr, args);
    }
  }
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

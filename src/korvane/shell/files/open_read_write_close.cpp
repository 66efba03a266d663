// File channels: OPEN binds a name to an open file, READ takes its next line into a
// symbol, WRITE writes expressions as one line, CLOSE ends the binding. The terminal
// names read and write the interpreter's own streams, and SYS$INPUT and SYS$PIPE read a
// PIPE segment's input.
#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {

namespace hollin = duzevavad::hollin;
using duzevavad::Error;
using duzevavad::Result;

namespace {

constexpr uint32_t kUndfil = 0x00038218;
constexpr uint32_t kEof = 0x0001827A;
constexpr uint32_t kWritten = 0x00010001;

}  // namespace

// One open file: the file itself, a buffered line reader over it when it was opened for
// reading, and a write buffer when it was opened for writing. Both buffers hold 4096
// bytes; written lines reach the file when the buffer fills or the channel closes.
struct Channel {
  static constexpr size_t kBuffer = 4096;

  // Reads through the channel's file.
  class FileSource final : public duzevavad::Reader {
   public:
    explicit FileSource(hollin::File& f) : f_(f) {}
    Result<size_t> Read(char* buf, size_t size) override { return f_.Read(buf, size); }

   private:
    hollin::File& f_;
  };

  std::unique_ptr<hollin::File> f;
  std::unique_ptr<FileSource> source;
  std::unique_ptr<duzevavad::BufferedReader> r;
  bool writer = false;
  std::string w;  // written and not yet flushed
  std::string path;  // the host path

  Channel(std::unique_ptr<hollin::File> file, bool read, bool write, std::string hostPath)
      : f(std::move(file)), writer(write), path(std::move(hostPath)) {
    if (read) {
      source = std::make_unique<FileSource>(*f);
      r = std::make_unique<duzevavad::BufferedReader>(*source, kBuffer);
    }
    if (write) w.reserve(kBuffer);
  }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel() { (void)close(); }

  Result<void> flush() {
    if (w.empty()) return {};
    auto n = f->Write(w);
    w.clear();
    if (!n) return n.error();
    return {};
  }

  Result<void> write(std::string_view line) {
    w.append(line);
    w += '\n';
    if (w.size() >= kBuffer) return flush();
    return {};
  }

  // Flushes and closes the file; the first error of the two.
  Result<void> close() {
    if (!f) return {};
    auto flushed = flush();
    r.reset();
    source.reset();
    auto closed = f->Close();
    f.reset();
    if (!flushed) return flushed;
    return closed;
  }
};

void ChannelDeleter::operator()(Channel* ch) const { delete ch; }

namespace {

void undefinedFile(Shell& sh) {
  sh.report(kUndfil, {"%DCL-W-UNDFIL, file has not been opened by DCL - check logical name"});
}

void insufficient(Shell& sh) {
  sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
}

// A failed write of buffered lines to the channel's file.
void writeFailed(Shell& sh, const Channel& ch, const Error& err) {
  sh.report(status::kPrivilege,
            {"%DCL-E-WRITEERR, error writing " + sh.mapper.PathName(ch.path), "-RMS-E-PRV, " + err.Text()});
}

// The key of a channel: upper-cased, one trailing colon removed.
std::string channelName(std::string_view text) {
  std::string name = cli::Upper(trim(text));
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}

// Flushes and closes the channel and removes it. A failed flush or close is reported
// and gives false.
bool closeChannel(Shell& sh, std::string_view name) {
  auto it = sh.files.find(name);
  if (it == sh.files.end()) return true;
  std::unique_ptr<Channel, ChannelDeleter> ch = std::move(it->second);
  sh.files.erase(it);
  auto closed = ch->close();
  if (!closed) writeFailed(sh, *ch, closed.error());
  return closed.has_value();
}

// The next line of a buffered reader without its line end (all CRs and LFs at its end
// removed); none at the end of input or on a read error.
std::optional<std::string> nextLine(duzevavad::BufferedReader& r) {
  std::string line;
  auto got = r.ReadLine(line);
  if (!got || !*got) return std::nullopt;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The items of WRITE: cut at commas outside double quotes and parentheses.
std::vector<std::string_view> writeItems(std::string_view text) {
  std::vector<std::string_view> items;
  bool quoted = false;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      items.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  items.push_back(text.substr(start));
  return items;
}

}  // namespace

void Shell::CloseAll() {
  // The map is ordered by the bytes of the names.
  while (!files.empty()) closeChannel(*this, files.begin()->first);
}

// OPEN [/READ] [/WRITE] [/APPEND] name file
void cmdOpen(Shell& sh, const cli::Line* line, std::string_view) {
  const auto& p = line->params;
  if (p.size() < 2) return insufficient(sh);
  std::string name = channelName(p[0]);
  auto parsed = spec::Parse(p[1]);
  if (!parsed) {
    sh.report(status::kSyntax, {"%DCL-E-OPENIN, error opening " + p[1] + " as input",
                                "-RMS-F-SYN, file specification syntax error"});
    return;
  }
  auto path = sh.mapper.File(*parsed);
  if (!path) {
    sh.report(status::kBadDevice, {"%DCL-E-OPENIN, error opening " + sh.fullSpec(*parsed) + " as input",
                                   "-RMS-F-DEV, error in device name or inappropriate device type for operation"});
    return;
  }
  closeChannel(sh, name);

  bool read = line->Has("READ");
  bool write = line->Has("WRITE");
  bool append = line->Has("APPEND");
  hollin::OpenFlag flags = hollin::OpenFlag::ReadOnly;
  hollin::FileMode perm = 0;
  bool mustExist = true;
  bool reader = true;
  bool writer = false;
  if (append) {
    // A reader on a file opened for writing alone could read nothing: with /READ the file
    // is opened for both.
    flags = (read ? hollin::OpenFlag::ReadWrite : hollin::OpenFlag::WriteOnly) | hollin::OpenFlag::Append;
    reader = read;
    writer = true;
  } else if (write) {
    flags = hollin::OpenFlag::ReadWrite | hollin::OpenFlag::Create;
    if (!read) flags = flags | hollin::OpenFlag::Truncate;
    perm = read ? 0644 : 0666;
    mustExist = false;
    reader = read;
    writer = true;
  }
  auto file = sh.fs.OpenFile(*path, flags, perm);
  if (!file) {
    std::string what = "%DCL-E-OPENIN, error opening " + sh.fullSpec(*parsed) + parsed->version + " as input";
    if (mustExist && file.error().Is(hollin::ErrNotExist)) {
      sh.report(status::kFileNotFound, {what, "-RMS-E-FNF, file not found"});
    } else {
      sh.report(status::kPrivilege, {what, "-RMS-E-PRV, " + file.error().Text()});
    }
    return;
  }
  sh.files[name].reset(new Channel(std::move(*file), reader, writer, *path));
  sh.status = status::kNormal;
}

// READ [/END_OF_FILE=label] [/PROMPT=text] name symbol
void cmdRead(Shell& sh, const cli::Line* line, std::string_view) {
  const auto& p = line->params;
  if (p.size() < 2) return insufficient(sh);
  std::string name = channelName(p[0]);
  std::optional<std::string> text;
  if (sh.pipeIn != nullptr && isInput(name)) {
    text = nextLine(*sh.pipeIn);
  } else if (terminal(name)) {
    const cli::Qual* prompt = line->Find("PROMPT");
    std::string shown = prompt == nullptr ? "Data: " : prompt->neg ? "" : prompt->value;
    // Ctrl-Z, the end of input and an interrupt all end the reading.
    if (auto typed = sh.readLine(shown)) text = std::move(*typed);
  } else {
    auto it = sh.files.find(name);
    if (it == sh.files.end() || !it->second->r) return undefinedFile(sh);
    text = nextLine(*it->second->r);
  }
  if (!text) {
    const cli::Qual* eof = line->Find("END_OF_FILE");
    if (eof != nullptr && !eof->neg && !eof->value.empty()) return cmdGoto(sh, nullptr, eof->value);
    sh.report(kEof, {"%RMS-E-EOF, end of file detected"});
    return;
  }
  sh.SetSymbol(p[1], expr::Value::Str(std::move(*text)), false);
  sh.status = status::kNormal;
}

// WRITE [/qualifiers] name expression[,...]
void cmdWrite(Shell& sh, const cli::Line*, std::string_view rest) {
  SplitWord sw = splitWord(skipQualifiers(rest));
  if (sw.word.empty()) return insufficient(sh);
  std::string name = channelName(sw.word);
  std::string text;
  // Qualifiers may also follow the name (WRITE SYS$OUTPUT/SYMBOL X); no expression
  // begins with a slash.
  for (std::string_view item : writeItems(skipQualifiers(sw.rest))) {
    if (trim(item).empty()) continue;
    auto v = expr::Eval(item, sh);
    if (!v) return sh.exprError(v.error(), trim(item));
    text += v->String();
  }
  if (terminal(name)) {
    text += '\n';
    if (name == "SYS$ERROR") {
      (void)sh.Out->Flush();
      (void)sh.Err->Write(text);
      (void)sh.Err->Flush();
    } else {
      sh.write(text);
    }
    sh.status = kWritten;
    return;
  }
  auto it = sh.files.find(name);
  if (it == sh.files.end() || !it->second->writer) return undefinedFile(sh);
  if (auto r = it->second->write(text); !r) return writeFailed(sh, *it->second, r.error());
  sh.status = kWritten;
}

// CLOSE name
void cmdClose(Shell& sh, const cli::Line* line, std::string_view) {
  std::string name = channelName(line->params.empty() ? std::string_view() : std::string_view(line->params[0]));
  if (sh.files.find(name) == sh.files.end()) return undefinedFile(sh);
  if (closeChannel(sh, name)) sh.status = status::kNormal;
}

}  // namespace korvane::shell

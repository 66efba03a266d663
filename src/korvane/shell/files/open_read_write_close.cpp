// File channels: OPEN binds a name to an open file, READ takes its next line into a
// symbol, WRITE writes expressions as one line, CLOSE ends the binding. The terminal
// names read and write the interpreter's own streams, and SYS$INPUT and SYS$PIPE read a
// PIPE segment's input.
#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {

namespace hollin = duzevavad::hollin;
using duzevavad::Error;
using duzevavad::Result;

namespace {

constexpr uint32_t kUndfil = 0x00038218;
constexpr uint32_t kEof = 0x0001827A;
constexpr uint32_t kWritten = 0x00010001;
constexpr uint32_t kRecordTooLarge = 0x000184B2;
// WRITE/UPDATE without a record read before it (CUR), or with a record of another
// length (RSZ).
constexpr uint32_t kNoRecord = 0x000184A2;
constexpr uint32_t kRecordSize = 0x000186F2;

// The line of a record longer than kMaxLine.
std::string tooLargeLine(std::string_view prefix) {
  return duzevavad::Format("%.*sRTB, record longer than %zu bytes, too large for user's buffer",
                           static_cast<int>(prefix.size()), prefix.data(), kMaxLine);
}

}  // namespace

// One open file: the file itself, a buffered line reader over it when it was opened for
// reading, and a write buffer when it was opened for writing. Both buffers hold 4096
// bytes; written lines reach the file when the buffer fills or the channel closes.
//
// Writes land only on record boundaries. A file that is also read has its new lines
// added at its end while the reading goes on where it was; WRITE/UPDATE alone replaces
// the record just read, in place and with the same length. A file that did not end
// with a line feed gets one before the first line added to it.
struct Channel {
  static constexpr size_t kBuffer = 4096;

  // Reads through the channel's file and counts the bytes read, which is where the
  // file stands while nothing else moves it.
  class FileSource final : public duzevavad::Reader {
   public:
    explicit FileSource(hollin::File& f) : f_(f) {}
    Result<size_t> Read(char* buf, size_t size) override {
      auto n = f_.Read(buf, size);
      if (n) at += static_cast<int64_t>(*n);
      return n;
    }
    int64_t at = 0;

   private:
    hollin::File& f_;
  };

  std::unique_ptr<hollin::File> f;
  std::unique_ptr<FileSource> source;
  std::unique_ptr<duzevavad::BufferedReader> r;
  bool writer = false;
  bool unterminated = false;  // the file's last line has no line feed yet
  std::string w;  // written and not yet flushed
  std::string path;  // the host path
  int64_t recordAt = -1;      // where the record just read starts; -1: none
  // A channel opened for writing on SYS$OUTPUT or SYS$ERROR has no file: its lines go
  // to the shell's stream of that name as it is when they are flushed (a PIPE's output,
  // a log), where the process's terminal may be nowhere.
  Shell* shell = nullptr;
  bool toError = false;
  bool stream = false;  // path is the stream's name
  size_t recordLength = 0;    // its length without the line end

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
    std::string pending = std::move(w);
    w.clear();
    if (unterminated) pending.insert(pending.begin(), '\n');
    unterminated = false;
    if (shell != nullptr) {
      Writer* to = toError ? shell->Err : shell->Out;
      if (auto w = to->Write(pending); !w) return w;
      return to->Flush();
    }
    if (!r) return put(pending);
    // Lines go after the last record; then the reading goes on from where it stood. A
    // pipe or a device has no places: it is written where it is.
    auto end = f->Seek(0, true);
    if (!end && !end.error().Is(hollin::ErrNotSupported)) return end.error();
    auto written = put(pending);
    if (end) {
      if (auto back = f->Seek(source->at, false); !back) return back.error();
    }
    return written;
  }

  // The next record without its line end (all CRs and LFs at its end removed); none at
  // the end of the file or on a read error; ErrLineTooLong for a record longer than
  // kMaxLine, whose first kMaxLine bytes are then passed over.
  Result<std::optional<std::string>> read() {
    recordAt = -1;
    std::string line;
    auto got = r->ReadLine(line, kMaxLine);
    if (!got && got.error().Is(duzevavad::ErrLineTooLong)) return got.error();
    if (!got || !*got) return std::optional<std::string>();
    recordAt = source->at - static_cast<int64_t>(r->Buffered().size() + line.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    recordLength = line.size();
    return std::optional<std::string>(std::move(line));
  }

  Result<void> write(std::string_view line) {
    w.append(line);
    w += '\n';
    // A stream's lines go at once, in order with what else the session writes there.
    if (w.size() >= kBuffer || shell != nullptr) return flush();
    return {};
  }

  // Replaces the record just read by text, which has its length.
  Result<void> update(std::string_view text) {
    if (auto flushed = flush(); !flushed) return flushed;
    if (auto at = f->Seek(recordAt, false); !at) return at.error();
    auto written = put(text);
    if (auto back = f->Seek(source->at, false); !back) return back.error();
    return written;
  }

  // Flushes and closes the file; the first error of the two.
  Result<void> close() {
    if (!f && shell == nullptr) return {};
    auto flushed = flush();
    shell = nullptr;
    r.reset();
    source.reset();
    Result<void> closed;
    if (f) closed = f->Close();
    f.reset();
    if (!flushed) return flushed;
    return closed;
  }

 private:
  Result<void> put(std::string_view data) {
    auto n = f->Write(data);
    if (!n) return n.error();
    return {};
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
  const std::string shown = ch.stream ? ch.path : sh.mapper.PathName(ch.path);
  sh.report(status::kPrivilege, {"%DCL-E-WRITEERR, error writing " + shown, "-RMS-E-PRV, " + err.Text()});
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
// removed); none at the end of input or on a read error; ErrLineTooLong for a line longer
// than kMaxLine, whose first kMaxLine bytes are then passed over.
Result<std::optional<std::string>> nextLine(duzevavad::BufferedReader& r) {
  std::string line;
  auto got = r.ReadLine(line, kMaxLine);
  if (!got && got.error().Is(duzevavad::ErrLineTooLong)) return got.error();
  if (!got || !*got) return std::optional<std::string>();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return std::optional<std::string>(std::move(line));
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

// The label of /ERROR=label on a parsed line; empty when it is not given.
std::string errorLabel(const cli::Line* line) {
  const cli::Qual* q = line->Find("ERROR");
  return q == nullptr || q->neg ? std::string() : std::string(trim(q->value));
}

// The qualifiers of WRITE that act: /ERROR=label and /UPDATE. They stand before the
// name or right after it (as skipQualifiers skips them); the last of each counts.
struct WriteQualifiers {
  std::string label;
  bool update = false;
};
WriteQualifiers writeQualifiers(std::string_view rest) {
  WriteQualifiers q;
  auto scan = [&q](std::string_view text) {
    text = trim(text);
    while (!text.empty() && text.front() == '/') {
      size_t end = 1;
      while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '/') ++end;
      std::string_view word = text.substr(1, end - 1);
      size_t eq = word.find('=');
      std::string name = cli::Upper(trim(word.substr(0, eq)));
      if (eq != std::string_view::npos && !name.empty() && std::string_view("ERROR").starts_with(name)) {
        q.label = std::string(trim(word.substr(eq + 1)));
      }
      // UPDATE shares no first letter with WRITE's other qualifiers.
      if (!name.empty() && std::string_view("UPDATE").starts_with(name)) q.update = true;
      if (name.size() > 2 && std::string_view("NOUPDATE").starts_with(name)) q.update = false;
      text = trim(text.substr(end));
    }
    return text;
  };
  scan(splitWord(scan(rest)).rest);
  return q;
}

// Runs a channel command. With /ERROR=label in a procedure, a failure is not shown: the
// procedure goes on at the label as GOTO does, with the failing status in $STATUS,
// instead of reacting to the status with ON.
template <typename Body>
void withErrorLabel(Shell& sh, const std::string& label, Body body) {
  if (label.empty() || sh.frames.size() == 1) return body();
  {
    duzevavad::StringWriter quiet;
    Redirect hidden(sh.Err, &quiet);
    body();
  }
  if (sh.status & 1) return;
  uint32_t failing = sh.status;
  cmdGoto(sh, nullptr, label);
  if (!(sh.status & 1)) return;  // no such label: that failure is the one ON sees
  sh.status = failing;
  sh.failureHandled = true;
}

}  // namespace

std::optional<std::string> readProcedureText(Shell& sh, const std::string& hostPath) {
  auto cannotOpen = [&](uint32_t code, std::string_view reason) {
    sh.report(code, {"%DCL-E-OPENIN, error opening " + hostPath + " as input", reason});
  };
  // A file that is there and cannot be read is told as what it is, not as missing.
  auto failed = [&](const Error& err) {
    if (err.Is(hollin::ErrNotExist)) return cannotOpen(status::kFileNotFound, "-RMS-E-FNF, file not found");
    cannotOpen(err.Is(hollin::ErrLocked) ? status::kLocked : status::kPrivilege, openCause(err));
  };
  auto file = sh.fs.OpenFile(hostPath, hollin::OpenFlag::ReadOnly, 0);
  if (!file) {
    failed(file.error());
    return std::nullopt;
  }
  hollin::FileReader source(std::move(*file));
  duzevavad::BufferedReader r(source, 64 * 1024);
  std::string text;
  for (;;) {
    auto more = r.ReadLine(text, kMaxLine);
    if (!more && more.error().Is(duzevavad::ErrLineTooLong)) {
      cannotOpen(kRecordTooLarge, tooLargeLine("-RMS-E-"));
      return std::nullopt;
    }
    if (!more) {
      failed(more.error());
      return std::nullopt;
    }
    if (!*more) return text;
  }
}

std::unique_ptr<duzevavad::Writer> channelWriter(Shell& sh, std::string_view name) {
  // Adds what is written to the channel's lines; they reach the file as the channel's
  // own do.
  class ToChannel final : public duzevavad::Writer {
   public:
    ToChannel(Shell& sh, std::string name) : sh_(sh), name_(std::move(name)) {}
    Result<void> Write(std::string_view text) override {
      Channel* ch = channel();
      if (ch == nullptr) return Error(hollin::ErrFile, "write " + name_ + ": the channel was closed");
      ch->w.append(text);
      if (ch->w.size() >= Channel::kBuffer) return ch->flush();
      return {};
    }

   private:
    // Looked up at each write: the command may close the channel meanwhile.
    Channel* channel() {
      auto it = sh_.files.find(name_);
      return it == sh_.files.end() ? nullptr : it->second.get();
    }
    Shell& sh_;
    std::string name_;
  };
  // Passes text to a stream of the shell as it was when the output began (a channel on
  // SYS$OUTPUT names the output the command would have had).
  class ToStream final : public duzevavad::Writer {
   public:
    explicit ToStream(Writer& to) : to_(to) {}
    Result<void> Write(std::string_view text) override { return to_.Write(text); }
    Result<void> Flush() override { return to_.Flush(); }

   private:
    Writer& to_;
  };
  std::string key = channelName(name);
  auto it = sh.files.find(key);
  if (it == sh.files.end() || !it->second->writer) return nullptr;
  if (it->second->shell != nullptr) {
    if (auto flushed = it->second->flush(); !flushed) return nullptr;
    return std::make_unique<ToStream>(it->second->toError ? *sh.Err : *sh.Out);
  }
  return std::make_unique<ToChannel>(sh, std::move(key));
}

void Shell::CloseAll() {
  // The map is ordered by the bytes of the names.
  while (!files.empty()) closeChannel(*this, files.begin()->first);
}

namespace {

// True for SYS$OUTPUT and SYS$ERROR, in any case, with or without one trailing ":".
bool outputName(std::string_view text) { return channelName(text) == "SYS$OUTPUT"; }
bool errorName(std::string_view text) { return channelName(text) == "SYS$ERROR"; }

// True when the file at path has bytes and its last one is not a line feed.
bool endsUnterminated(Shell& sh, const std::string& path) {
  auto file = sh.fs.Open(path);
  if (!file) return false;
  char last = '\n';
  if (auto end = (*file)->Seek(-1, true); end) {
    if (auto n = (*file)->Read(&last, 1); !n || *n == 0) last = '\n';
  }
  (void)(*file)->Close();
  return last != '\n';
}

// OPEN [/READ] [/WRITE] [/APPEND] name file
void runOpen(Shell& sh, const cli::Line* line) {
  const auto& p = line->params;
  if (p.size() < 2) return insufficient(sh);
  std::string name = channelName(p[0]);
  bool read = line->Has("READ");
  bool write = line->Has("WRITE");
  bool append = line->Has("APPEND");
  const bool writes = write || append;
  const std::string as = writes ? " as output" : " as input";
  const std::string facility = writes ? "%DCL-E-OPENOUT, error opening " : "%DCL-E-OPENIN, error opening ";
  // SYS$OUTPUT and SYS$ERROR written alone are the shell's own streams.
  if (writes && !read && (outputName(p[1]) || errorName(p[1]))) {
    closeChannel(sh, name);
    auto ch = std::unique_ptr<Channel, ChannelDeleter>(new Channel(nullptr, false, true, cli::Upper(trim(p[1]))));
    ch->shell = &sh;
    ch->stream = true;
    ch->toError = errorName(p[1]);
    sh.files[name] = std::move(ch);
    sh.status = status::kNormal;
    return;
  }
  // The other names of the terminal open the terminal itself.
  auto parsed = spec::Parse(terminal(p[1]) ? std::string_view("_TTA0:") : std::string_view(p[1]));
  if (!parsed) {
    sh.report(status::kSyntax, {facility + p[1] + as, "-RMS-F-SYN, file specification syntax error"});
    return;
  }
  std::optional<std::string> device = deviceFile(*parsed, !writes || read);
  auto path = device ? duzevavad::Result<std::string>(*device) : sh.mapper.File(*parsed);
  if (!path) {
    sh.report(status::kBadDevice, {facility + sh.fullSpec(*parsed) + as,
                                   "-RMS-F-DEV, error in device name or inappropriate device type for operation"});
    return;
  }
  closeChannel(sh, name);

  hollin::OpenFlag flags = hollin::OpenFlag::ReadOnly;
  hollin::FileMode perm = 0;
  bool mustExist = true;
  bool reader = true;
  if (append) {
    // A reader on a file opened for writing alone could read nothing: with /READ the file
    // is opened for both, and the channel adds its lines at the end itself.
    flags = read ? hollin::OpenFlag::ReadWrite : hollin::OpenFlag::WriteOnly | hollin::OpenFlag::Append;
    reader = read;
  } else if (write) {
    // Written alone, the file is opened for writing alone: a pipe then waits for its
    // reader instead of swallowing the lines.
    flags = (read ? hollin::OpenFlag::ReadWrite : hollin::OpenFlag::WriteOnly | hollin::OpenFlag::Truncate) |
            hollin::OpenFlag::Create;
    perm = read ? 0644 : 0666;
    mustExist = false;
    reader = read;
  }
  if (device) {
    flags = read && writes ? hollin::OpenFlag::ReadWrite : writes ? hollin::OpenFlag::WriteOnly : flags;
    mustExist = true;
  }
  auto file = sh.fs.OpenFile(*path, flags, perm);
  if (!file) {
    std::string what = facility + sh.fullSpec(*parsed) + parsed->version + as;
    if (file.error().Is(hollin::ErrInterrupted)) {
      sh.status = status::kAbort;
    } else if (mustExist && file.error().Is(hollin::ErrNotExist)) {
      sh.report(status::kFileNotFound, {what, "-RMS-E-FNF, file not found"});
    } else if (file.error().Is(hollin::ErrNotExist)) {
      // A file that may be made is missing only when its directory is.
      sh.report(status::kDirNotFound, {what, "-RMS-E-DNF, directory not found"});
    } else if (file.error().Is(hollin::ErrLocked)) {
      sh.report(status::kLocked, {what, "-RMS-E-FLK, file is both input and output of this command"});
    } else {
      sh.report(status::kPrivilege, {what, "-RMS-E-PRV, " + file.error().Text()});
    }
    return;
  }
  auto ch = std::unique_ptr<Channel, ChannelDeleter>(new Channel(std::move(*file), reader, writes, *path));
  if (!device && (append || (write && read))) ch->unterminated = endsUnterminated(sh, *path);
  sh.files[name] = std::move(ch);
  sh.status = status::kNormal;
}

// READ [/END_OF_FILE=label] [/PROMPT=text] name symbol
void runRead(Shell& sh, const cli::Line* line) {
  const auto& p = line->params;
  if (p.size() < 2) return insufficient(sh);
  std::string name = channelName(p[0]);
  Result<std::optional<std::string>> text{std::nullopt};
  if (sh.pipeIn != nullptr && isInput(name)) {
    text = nextLine(*sh.pipeIn);
  } else if (terminal(name)) {
    const cli::Qual* prompt = line->Find("PROMPT");
    std::string shown = prompt == nullptr ? "Data: " : prompt->neg ? "" : prompt->value;
    // Ctrl-Z, the end of input and an interrupt all end the reading.
    if (auto typed = sh.readLine(shown)) text = std::optional<std::string>(std::move(*typed));
  } else {
    auto it = sh.files.find(name);
    if (it == sh.files.end() || !it->second->r) return undefinedFile(sh);
    text = it->second->read();
  }
  if (!text) {
    sh.report(kRecordTooLarge, {tooLargeLine("%RMS-E-")});
    return;
  }
  if (!*text) {
    const cli::Qual* eof = line->Find("END_OF_FILE");
    if (eof != nullptr && !eof->neg && !eof->value.empty()) return cmdGoto(sh, nullptr, eof->value);
    sh.report(kEof, {"%RMS-E-EOF, end of file detected"});
    return;
  }
  sh.SetSymbol(p[1], expr::Value::Str(std::move(**text)), false);
  sh.status = status::kNormal;
}

// WRITE [/qualifiers] name expression[,...]
void runWrite(Shell& sh, std::string_view rest, bool update) {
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
  Channel& ch = *it->second;
  if (update) {
    if (!ch.r || ch.recordAt < 0) {
      sh.report(kNoRecord, {"%RMS-E-CUR, no current record: WRITE/UPDATE replaces the record just read from a file "
                            "opened /READ/WRITE"});
      return;
    }
    if (text.size() != ch.recordLength) {
      sh.report(kRecordSize, {duzevavad::Format("%%RMS-E-RSZ, invalid record size: the record read holds %zu "
                                                "bytes, the new one %zu; WRITE/UPDATE keeps the length",
                                                ch.recordLength, text.size())});
      return;
    }
    if (auto r = ch.update(text); !r) return writeFailed(sh, ch, r.error());
    sh.status = kWritten;
    return;
  }
  if (auto r = ch.write(text); !r) return writeFailed(sh, ch, r.error());
  sh.status = kWritten;
}

// CLOSE name
void runClose(Shell& sh, const cli::Line* line) {
  std::string name = channelName(line->params.empty() ? std::string_view() : std::string_view(line->params[0]));
  if (sh.files.find(name) == sh.files.end()) {
    // /NOLOG: a procedure closing whatever may still be open wants no message.
    if (const cli::Qual* log = line->Find("LOG"); log != nullptr && log->neg) {
      sh.status = status::kNormal;
      return;
    }
    return undefinedFile(sh);
  }
  if (closeChannel(sh, name)) sh.status = status::kNormal;
}

}  // namespace

void cmdOpen(Shell& sh, const cli::Line* line, std::string_view) {
  withErrorLabel(sh, errorLabel(line), [&] { runOpen(sh, line); });
}

void cmdRead(Shell& sh, const cli::Line* line, std::string_view) {
  withErrorLabel(sh, errorLabel(line), [&] { runRead(sh, line); });
}

void cmdWrite(Shell& sh, const cli::Line*, std::string_view rest) {
  WriteQualifiers q = writeQualifiers(rest);
  withErrorLabel(sh, q.label, [&] { runWrite(sh, rest, q.update); });
}

void cmdClose(Shell& sh, const cli::Line* line, std::string_view) {
  withErrorLabel(sh, errorLabel(line), [&] { runClose(sh, line); });
}

}  // namespace korvane::shell

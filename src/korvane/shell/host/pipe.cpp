// PIPE: command sequences joined by ";", "&&" and "||", pipelines joined by "|" whose
// segments run one after the other with the whole output of one kept in memory as the
// input of the next, parenthesised subshells, and the redirections "<", ">" and "2>".
#include "korvane/shell/host/pipe.h"

#include "duzevavad/hollin/host.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"
#include "korvane/shell/shell.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <span>

namespace korvane::shell {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

constexpr uint32_t kNotSupported = 0x00038090;
constexpr uint32_t kParmdel = 0x00038260;

// One piece of a pipeline buffer's memory.
struct Chunk {
  duzevavad::hollin::Block data;
  size_t cap = 0;   // bytes it holds
  size_t size = 0;  // bytes written into it
};

// Free chunks of pipeline buffers, shared by the buffers of one pipeline so that the
// chunks a segment's input gives back carry the next segment's output. The first chunk
// is small, so that a short output costs little; the others are large blocks that the
// host may back by huge pages, since a long output is mostly the cost of its fresh memory.
class ChunkPool {
 public:
  static constexpr size_t kFirst = 256 * 1024;
  static constexpr size_t kLarge = duzevavad::hollin::kHugePage;
  Chunk take() {
    if (free_.empty()) {
      size_t cap = made_++ == 0 ? kFirst : kLarge;
      return {duzevavad::hollin::NewBlock(cap), cap, 0};
    }
    Chunk c = std::move(free_.back());
    free_.pop_back();
    c.size = 0;
    return c;
  }
  void give(Chunk c) { free_.push_back(std::move(c)); }

 private:
  std::vector<Chunk> free_;
  size_t made_ = 0;
};

// The whole output of one segment, written once and read once, as a queue of chunks;
// a chunk read to its end goes back to the pool. Writers that can read or format into
// the chunks themselves do so through Room, and readers that can work on the chunks
// where they lie take them through Lend, so that the bytes are not copied on the way.
class PipeBuffer final : public duzevavad::Writer,
                         public duzevavad::Reader,
                         public duzevavad::RoomWriter,
                         public duzevavad::LendingReader {
 public:
  explicit PipeBuffer(ChunkPool& pool) : pool_(pool) {}
  ~PipeBuffer() override { Clear(); }

  duzevavad::Result<void> Write(std::string_view text) override {
    while (!text.empty()) {
      std::span<char> room = Room();
      size_t n = std::min(text.size(), room.size());
      std::memcpy(room.data(), text.data(), n);
      Commit(n);
      text.remove_prefix(n);
    }
    return {};
  }

  std::span<char> Room() override {
    if (chunks_.empty() || chunks_.back().size == chunks_.back().cap) chunks_.push_back(pool_.take());
    Chunk& c = chunks_.back();
    return {c.data.get() + c.size, c.cap - c.size};
  }

  void Commit(size_t n) override { chunks_.back().size += n; }

  duzevavad::Result<size_t> Read(char* buf, size_t size) override {
    std::string_view bytes = unread();
    size_t n = std::min(size, bytes.size());
    if (n > 0) std::memcpy(buf, bytes.data(), n);
    readAt_ += n;
    return n;
  }

  duzevavad::Result<std::string_view> Lend() override {
    std::string_view bytes = unread();
    readAt_ += bytes.size();
    return bytes;
  }

  // Drops what is left unread.
  void Clear() {
    for (auto& c : chunks_) pool_.give(std::move(c));
    chunks_.clear();
    readAt_ = 0;
  }

 private:
  // The unread bytes of the first chunk that has any; chunks read to their end go back
  // to the pool. Empty when everything has been read.
  std::string_view unread() {
    while (!chunks_.empty()) {
      Chunk& c = chunks_.front();
      if (readAt_ < c.size) return {c.data.get() + readAt_, c.size - readAt_};
      pool_.give(std::move(c));
      chunks_.pop_front();
      readAt_ = 0;
    }
    return {};
  }

  ChunkPool& pool_;
  std::deque<Chunk> chunks_;
  size_t readAt_ = 0;
};

// Opens a segment's input file. Reports OPENIN (syntax or file not found) on failure.
duzevavad::Result<std::unique_ptr<duzevavad::hollin::File>> openInput(Shell& sh, const std::string& text) {
  auto parsed = spec::Parse(text);
  if (!parsed) {
    sh.report(status::kSyntax,
              {"%DCL-E-OPENIN, error opening " + text + " as input", "-RMS-F-SYN, file specification syntax error"});
    return parsed.error();
  }
  auto path = sh.mapper.File(*parsed);
  auto file = path ? sh.fs.Open(*path) : duzevavad::Result<std::unique_ptr<duzevavad::hollin::File>>(path.error());
  if (!file) {
    sh.report(status::kFileNotFound, {"%DCL-E-OPENIN, error opening " + sh.fullSpec(*parsed) + parsed->version +
                                          " as input",
                                      "-RMS-E-FNF, file not found"});
  }
  return file;
}

// What one segment changes in the shell it runs in, and the files it opened: the files
// are closed and the shell's input, output and error streams put back when it ends,
// however it ends.
class Segment {
 public:
  explicit Segment(Shell& sh) : sh_(sh), pipeIn_(sh.pipeIn), out_(sh.Out), err_(sh.Err), stdin_(sh.Stdin) {}
  Segment(const Segment&) = delete;
  Segment& operator=(const Segment&) = delete;
  ~Segment() {
    inFile_.reset();
    // A segment left early keeps the old file.
    if (outFile_) (void)outFile_->Finish(true, true);
    if (errFile_) (void)errFile_->Close();
    restore();
  }

  void input(duzevavad::Reader& in) {
    auto* buffered = dynamic_cast<duzevavad::BufferedReader*>(&in);
    if (buffered == nullptr) {
      inBuf_.emplace(in, kBuffer);
      buffered = &*inBuf_;
    }
    sh_.pipeIn = buffered;
    sh_.Stdin = buffered;
  }

  bool inputFile(const std::string& name) {
    auto file = openInput(sh_, name);
    if (!file) return false;
    inFile_ = std::make_unique<duzevavad::hollin::FileReader>(std::move(*file));
    fileBuf_.emplace(*inFile_, kBuffer);
    sh_.pipeIn = &*fileBuf_;
    sh_.Stdin = &*fileBuf_;
    return true;
  }

  bool outputFile(const std::string& name) {
    auto file = openOutput(sh_, name, "");
    if (!file) return false;
    outFile_ = std::move(*file);
    outName_ = name;
    if (outFile_) sh_.Out = outFile_.get();
    return true;
  }

  void errorFile(const std::string& name) {
    errFile_ = std::make_unique<LazyFile>(sh_, name, *err_);
    errName_ = name;
    sh_.Err = errFile_.get();
  }

  // Closes the files in the order they were opened and puts the streams back; a file
  // written through a redirection that could not be completed is reported.
  void finish() {
    inFile_.reset();
    fileBuf_.reset();
    std::optional<duzevavad::Error> outFailed, errFailed;
    if (outFile_) {
      // The file takes its target's place now that the command has ended; a command
      // that failed before writing anything, or was interrupted, leaves the old file.
      if (auto closed = outFile_->Finish((sh_.status & 1) == 0, sh_.interrupted.load()); !closed) {
        outFailed = closed.error();
      }
      outFile_.reset();
    }
    if (errFile_) {
      if (auto closed = errFile_->Close(); !closed) errFailed = closed.error();
      errFile_.reset();
    }
    restore();
    if (outFailed) sh_.writeFailed(outName_, *outFailed);
    if (errFailed) sh_.writeFailed(errName_, *errFailed);
  }

 private:
  // As large as the blocks the line commands take, so that a file read through the
  // buffer is lent to them in pieces as large as they would read themselves.
  static constexpr size_t kBuffer = 256 * 1024;

  void restore() {
    sh_.pipeIn = pipeIn_;
    sh_.Out = out_;
    sh_.Err = err_;
    sh_.Stdin = stdin_;
  }

  Shell& sh_;
  duzevavad::BufferedReader* pipeIn_;
  duzevavad::Writer* out_;
  duzevavad::Writer* err_;
  duzevavad::Reader* stdin_;
  std::optional<duzevavad::BufferedReader> inBuf_;
  std::unique_ptr<duzevavad::hollin::FileReader> inFile_;
  std::optional<duzevavad::BufferedReader> fileBuf_;
  std::unique_ptr<OutputFile> outFile_;
  std::string outName_;
  std::unique_ptr<LazyFile> errFile_;
  std::string errName_;
};

}  // namespace

void runSegment(Shell& caller, Shell& run, std::string_view text, duzevavad::Reader* input, duzevavad::Writer* out) {
  auto redir = redirections(text);
  if (!redir) {
    caller.report(kParmdel,
                  {"%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters"});
    return;
  }
  Segment seg(run);
  run.Out = out;
  if (input != nullptr) seg.input(*input);
  if (!redir->input.empty() && !seg.inputFile(redir->input)) return;
  if (!redir->output.empty() && !seg.outputFile(redir->output)) return;
  if (!redir->error.empty()) seg.errorFile(redir->error);

  std::string_view command = trim(redir->command);
  if (command.size() >= 2 && command.front() == '(' && command.back() == ')') {
    auto sub = run.clone();
    // Subshells nest on the stack: their depth counts with the commands'.
    NestedCommand nested(*sub);
    if (nested) runSequences(*sub, command.substr(1, command.size() - 2));
    run.status = sub->status;
  } else {
    size_t levels = run.frames.size();
    run.execute(command, false);
    while (run.frames.size() > levels && !run.done) run.step();
  }
  if (&caller != &run) caller.status = run.status;
  seg.finish();
}

namespace {

void runPipeline(Shell& sh, const std::vector<std::string_view>& segments) {
  for (auto s : segments) {
    if (trim(s).empty()) {
      sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
      return;
    }
  }
  if (segments.size() == 1) return runSegment(sh, sh, segments[0], sh.pipeIn, sh.Out);

  ChunkPool pool;
  PipeBuffer first(pool), second(pool);
  PipeBuffer* buffers[2] = {&first, &second};
  duzevavad::Reader* input = sh.pipeIn;
  for (size_t i = 0; i < segments.size(); ++i) {
    bool last = i + 1 == segments.size();
    PipeBuffer& output = *buffers[i % 2];
    output.Clear();
    auto copy = sh.clone();
    runSegment(sh, *copy, segments[i], input, last ? sh.Out : &output);
    sh.status = copy->status | status::kShown;
    // A Ctrl-C stops the whole pipeline.
    if (sh.interrupted.load()) return;
    // The input is used up: its chunks carry the next output.
    if (i > 0) buffers[(i + 1) % 2]->Clear();
    input = &output;
  }
}

}  // namespace

std::vector<PipeToken> splitPipe(std::string_view text) {
  std::vector<PipeToken> tokens;
  std::string current;
  auto separator = [&](std::string sep) {
    tokens.push_back({{}, std::move(current)});
    current.clear();
    tokens.push_back({std::move(sep), {}});
  };
  bool quoted = false;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '(') ++depth;
    if (!quoted && c == ')' && depth > 0) --depth;
    if (quoted || depth > 0) {
      current += c;
      continue;
    }
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == ';' && i > 0 && blank(text[i - 1])) {
      separator(";");
    } else if ((c == '&' || c == '|') && next == c) {
      separator(std::string(2, c));
      ++i;
    } else if (c == '|') {
      separator("|");
    } else if (c == '&' && (next == '\0' || blank(next))) {
      separator("&");
    } else {
      current += c;
    }
  }
  tokens.push_back({{}, std::move(current)});
  return tokens;
}

duzevavad::Result<Redirections> redirections(std::string_view text) {
  Redirections r;
  bool quoted = false;
  // Redirections inside a subshell's parentheses belong to the commands in there.
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '(') ++depth;
    if (!quoted && c == ')' && depth > 0) --depth;
    const bool outside = !quoted && depth == 0;
    std::string* target = nullptr;
    char op = c;
    if (outside && c == '<') {
      target = &r.input;
    } else if (outside && c == '>') {
      target = &r.output;
    } else if (outside && c == '2' && i + 1 < text.size() && text[i + 1] == '>' && (i == 0 || blank(text[i - 1]))) {
      target = &r.error;
      op = '>';
      ++i;
    }
    if (target == nullptr) {
      r.command += c;
      continue;
    }
    size_t start = i + 1;
    while (start < text.size() && blank(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && !blank(text[end])) ++end;
    if (end == start) return duzevavad::Error(ErrNoRedirectFile, std::string(1, op));
    *target = std::string(text.substr(start, end - start));
    i = end - 1;
  }
  return r;
}

void runSequences(Shell& sh, std::string_view text) {
  auto tokens = splitPipe(text);
  for (const auto& t : tokens) {
    if (t.sep == "&") {
      sh.report(kNotSupported, {"%DCL-W-NOTSUPP, PIPE in the background (&) is not available in korvane: use "
                                  "SPAWN/NOWAIT"});
      return;
    }
  }
  std::string_view before = ";";
  size_t i = 0;
  while (i < tokens.size()) {
    std::vector<std::string_view> segments{tokens[i].text};
    i += 1;
    while (i < tokens.size() && tokens[i].sep == "|") {
      segments.push_back(tokens[i + 1].text);
      i += 2;
    }
    bool ok = (sh.status & 1) != 0;
    if (before == ";" || (before == "&&" && ok) || (before == "||" && !ok)) {
      runPipeline(sh, segments);
    } else if (before == "&&") {
      sh.status &= 7;
    }
    if (sh.done || sh.interrupted.load()) return;
    if (i < tokens.size()) {
      before = tokens[i].sep;
      i += 1;
    }
  }
}

duzevavad::Result<void> LazyFile::Write(std::string_view text) {
  if (!file_) {
    if (failed_) return *failed_;
    // The creation's own message goes where the segment's errors would have gone.
    Redirect toFallback(sh_.Err, &fallback_);
    auto made = sh_.createOutput(spec_, "");
    if (!made) {
      failed_ = made.error();
      return made.error();
    }
    file_ = std::move(*made);
  }
  return file_->Write(text);
}

duzevavad::Result<void> LazyFile::Flush() {
  if (!file_) return {};
  return file_->Flush();
}

duzevavad::Result<void> LazyFile::Close() {
  if (!file_) return {};
  auto closed = file_->Close();
  file_.reset();
  return closed;
}

void cmdPipe(Shell& sh, const cli::Line*, std::string_view rest) {
  std::string_view text = trim(rest);
  while (!text.empty() && text.front() == '/') {
    size_t end = 1;
    while (end < text.size() && !blank(text[end]) && text[end] != '/') ++end;
    text = trim(text.substr(end));
  }
  if (text.empty()) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  runSequences(sh, text);
}

}  // namespace korvane::shell

// Command procedures: reading a file into lines and a structure of labels and
// subroutines, stepping its lines, the ON reaction, and the control commands IF, GOTO,
// GOSUB, RETURN, EXIT, STOP, ON, CALL, SUBROUTINE and ENDSUBROUTINE.
#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {

using duzevavad::Error;
using duzevavad::Result;

namespace {

// True when word, upper-cased, is an abbreviation of full of at least least letters.
bool abbreviates(std::string_view word, std::string_view full, size_t least) {
  if (word.size() < least || word.size() > full.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != full[i]) return false;
  }
  return true;
}

std::string_view firstWord(std::string_view text) { return splitWord(text).word; }

void insufficient(Shell& sh) {
  sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
}

void tooMany(Shell& sh) {
  sh.report(status::kMaxparm, {"%DCL-W-MAXPARM, too many parameters - reenter command with fewer parameters"});
}

void invalidCall(Shell& sh) {
  sh.report(status::kInvcall, {"%DCL-E-INVCALL, invalid CALL nesting structure or data inconsistency detected"});
}

// The most parameters @ and CALL pass: P1 to P16.
constexpr size_t kMaxParams = 16;

// P1 to P16 of a new level: the parameters, empty strings for the missing ones.
void setParams(Frame& f, const std::vector<std::string>& params, size_t first) {
  for (size_t i = 0; i < kMaxParams; ++i) {
    size_t at = first + i;
    f.locals.insert_or_assign("P" + std::to_string(i + 1),
                              expr::Value::Str(at < params.size() ? params[at] : std::string()));
  }
}

// Evaluates an optional status expression; false (with the message shown) on failure.
bool evalStatus(Shell& sh, std::string_view text) {
  text = trim(text);
  if (text.empty()) return true;
  auto v = expr::Eval(text, sh);
  if (!v) {
    sh.exprError(v.error(), text);
    return false;
  }
  sh.status = static_cast<uint32_t>(v->Integer());
  return true;
}

// True when text (a line trimmed of blanks and tabs) is a command line: it begins with
// "$".
bool isCommandLine(std::string_view text) { return !text.empty() && text.front() == '$'; }

// The command of a "$" line: without the "$", a comment and a label.
std::string_view commandOf(std::string_view line) {
  std::string_view text = trim(stripComment(trim(line)));
  if (!isCommandLine(text)) return {};
  return splitLabel(trim(text.substr(1))).rest;
}

// True when a line ends the data of a deck: the line begins with the /DOLLARS marker
// (letters in any case), or, without a marker, it is an EOD command.
bool endsDeck(std::string_view line, std::string_view marker) {
  if (marker.empty()) return cli::Upper(firstWord(commandOf(line))) == "EOD";
  if (line.size() < marker.size()) return false;
  return cli::Upper(line.substr(0, marker.size())) == cli::Upper(marker);
}

// The decks of a procedure's lines: every DECK command line and the line that ends its
// data.
std::map<size_t, size_t> findDecks(const std::vector<std::string>& lines) {
  std::map<size_t, size_t> decks;
  for (size_t i = 0; i < lines.size(); ++i) {
    SplitWord sw = splitWord(commandOf(lines[i]));
    // Only a word beginning with D can name DECK: the verb table is asked for no other.
    if (sw.word.empty() || (sw.word.front() != 'D' && sw.word.front() != 'd')) continue;
    VerbLookup verb = lookupVerb(sw.word);
    if (verb.verb == nullptr || verb.verb->name != "DECK") continue;
    std::string marker;
    if (auto line = cli::Parse(sw.rest); line && cli::Resolve(*line, {"DOLLARS"}).name.empty()) {
      if (const cli::Qual* q = line->Find("DOLLARS"); q != nullptr && !q->neg) marker = q->value;
    }
    size_t end = i + 1;
    while (end < lines.size() && !endsDeck(lines[end], marker)) ++end;
    decks[i] = end;
    i = end;
  }
  return decks;
}

}  // namespace

std::vector<long> Procedure::ifsAround(size_t line) const {
  std::vector<long> chain;
  for (long at = line < ifOf.size() ? ifOf[line] : -1; at >= 0; at = ifOf[static_cast<size_t>(at)]) {
    chain.push_back(at);
  }
  return {chain.rbegin(), chain.rend()};
}

std::optional<std::pair<size_t, size_t>> Procedure::deckAround(size_t line) const {
  auto it = decks.upper_bound(line);
  if (it == decks.begin()) return std::nullopt;
  --it;
  if (line <= it->first || line > it->second) return std::nullopt;
  return *it;
}

const Labels* Frame::labels() const {
  if (!proc) return nullptr;
  auto it = proc->labels.find(block);
  return it == proc->labels.end() ? nullptr : &it->second;
}

std::vector<std::string> procParams(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size()) break;
    size_t start = i;
    bool quoted = false;
    while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
      if (text[i] == '"') quoted = !quoted;
      ++i;
    }
    words.push_back(literal(text.substr(start, i - start)));
  }
  return words;
}

void joinContinuations(std::vector<std::string>& lines) {
  // Only a command line continues: a data line that ends in "-" (a linker options line)
  // is data as it stands, and so is every line of a deck.
  std::map<size_t, size_t> decks = findDecks(lines);
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (auto deck = decks.find(i); deck != decks.end()) {
      i = deck->second;
      continue;
    }
    if (!isCommandLine(trim(lines[i]))) continue;
    std::string& joined = lines[i];
    // The comment search goes on where it stopped, with the quote state it had there, so
    // that each byte is looked at once however many lines are joined.
    size_t scanned = 0;
    bool quoted = false;
    size_t next = i + 1;
    for (; next < lines.size(); ++next) {
      while (scanned < joined.size() && (quoted || joined[scanned] != '!')) {
        if (joined[scanned] == '"') quoted = !quoted;
        ++scanned;
      }
      size_t kept = scanned;
      while (kept > 0 && (joined[kept - 1] == ' ' || joined[kept - 1] == '\t')) --kept;
      if (kept == 0 || joined[kept - 1] != '-') break;
      joined.resize(kept - 1);
      scanned = joined.size();
      std::string_view more = trim(lines[next]);
      if (!more.empty() && more.front() == '$') more = trim(more.substr(1));
      joined.append(more);
      lines[next].clear();
    }
    i = next - 1;
  }
}

Procedure readStructure(const std::vector<std::string>& lines) {
  Procedure proc;
  proc.labels[-1];
  proc.subs[-1];
  proc.ifOf.assign(lines.size(), -1);
  // The blocks that are open: a subroutine's SUBROUTINE line (-1 for the top level) and
  // the IF lines of its open IF blocks.
  struct Open {
    long block;
    std::vector<long> ifs;
  };
  std::vector<Open> open = {{-1, {}}};
  std::string_view pendingName;  // a "$" line that held only a label
  proc.decks = findDecks(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<long>& ifs = open.back().ifs;
    proc.ifOf[i] = ifs.empty() ? -1 : ifs.back();
    std::string_view text = trim(stripComment(lines[i]));
    if (!isCommandLine(text) || (!proc.decks.empty() && proc.deckAround(i))) continue;
    LabelSplit ls = splitLabel(trim(text.substr(1)));
    std::string_view word = firstWord(ls.rest);
    long block = open.back().block;
    if (abbreviates(word, "SUBROUTINE", 4)) {
      std::string_view name = !ls.label.empty() ? ls.label : pendingName;
      if (!name.empty()) proc.subs[block][cli::Upper(name)] = i;
      long sub = static_cast<long>(i);
      open.push_back({sub, {}});
      proc.labels[sub];
      proc.subs[sub];
      proc.outer[sub] = block;
      pendingName = {};
      continue;
    }
    if (!ls.label.empty()) proc.labels[block][cli::Upper(ls.label)] = i;
    pendingName = ls.rest.empty() ? ls.label : std::string_view();
    if (abbreviates(word, "ENDSUBROUTINE", 4) && open.size() > 1) {
      proc.ends[block] = i;
      open.pop_back();
      continue;
    }
    std::string upper = cli::Upper(word);
    if (upper == "ENDIF") {
      if (!ifs.empty()) ifs.pop_back();
      continue;
    }
    std::string_view command = upper == "THEN" || upper == "ELSE" ? branchCommand(ls.rest) : ls.rest;
    if (opensIfBlock(command)) ifs.push_back(static_cast<long>(i));
  }
  for (size_t k = 1; k < open.size(); ++k) proc.ends[open[k].block] = lines.size();
  return proc;
}

void Shell::pushProcedure(std::string_view name, std::string_view text, const std::vector<std::string>& params) {
  auto lines = std::make_shared<std::vector<std::string>>();
  size_t start = 0;
  while (start <= text.size()) {
    size_t lf = text.find('\n', start);
    std::string_view line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lf == std::string_view::npos && line.empty()) break;  // no empty line after a final LF
    lines->emplace_back(line);
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  if (!lines->empty() && (*lines)[0].starts_with("#!")) (*lines)[0] = "!";
  joinContinuations(*lines);

  Frame f;
  f.proc = std::make_shared<const Procedure>(readStructure(*lines));
  f.parses = std::make_shared<KeptParses>();
  f.parses->kept.resize(lines->size());
  f.parses->ran.resize(lines->size());
  f.lines = std::move(lines);
  f.name = std::string(name);
  setParams(f, params, 0);
  frames.push_back(std::move(f));
  status = status::kNormal;
}

void Shell::step() {
  if (interrupted.exchange(false)) return controlY();
  Frame& f = frames.back();
  if (!f.exiting && f.lines && f.pc < f.lines->size()) {
    // The lines and their parses stay alive while the line runs, even when the level
    // ends meanwhile.
    std::shared_ptr<const std::vector<std::string>> lines = f.lines;
    auto parses = f.parses;
    size_t at = f.pc++;
    std::string_view text = trim((*lines)[at]);
    if (text.empty() || text.front() != '$') return;
    if (!f.proc->decks.empty()) {
      // A deck that no command read is skipped whole, and so is what is left of one
      // whose command stopped reading early.
      if (auto deck = f.proc->decks.find(at); deck != f.proc->decks.end()) {
        f.pc = deck->second + 1;
        return;
      }
      if (f.proc->deckAround(at)) return;
    }
    std::unique_ptr<const LineParse>& kept = parses->kept[at];
    LineParse once;
    const LineParse* parse = kept.get();
    if (parse == nullptr && parses->ran[at]) {
      kept = std::make_unique<const LineParse>(parseLine(text));
      parse = kept.get();
    } else if (parse == nullptr) {
      parses->ran[at] = true;
      once = parseLine(text);
      parse = &once;
    }
    size_t levels = frames.size();
    // Only a line that ran a command has a status of its own to react to: a label or a
    // comment after an ON action's GOTO must not set the action off again.
    failureHandled = false;
    bool ran = runParsed(*parse);
    bool handled = std::exchange(failureHandled, false);
    if (ran && !handled && frames.size() == levels && !done && !interrupted.load()) afterCommand(levels - 1);
    return;
  }
  popFrame();
  if (frames.size() > 1 && !done) afterCommand(frames.size() - 1);
}

void Shell::popFrame() {
  if (frames.size() <= 1) return;
  Frame& f = frames.back();
  if (f.output) {
    auto closed = f.output->Close();
    Out = f.savedOut;
    if (!closed) writeFailed(f.outputName, closed.error());
  }
  frames.pop_back();
}

void Shell::afterCommand(size_t level) {
  Frame& f = frames[level];
  if (f.noOn || f.exiting) return;
  int rank;
  switch (status & 7) {
    case 1:
    case 3: return;
    case 2: rank = 2; break;
    case 4: rank = 4; break;
    default: rank = 0; break;
  }
  if (rank < f.onSev) return;
  std::string action = cli::Upper(trim(f.onDo));
  if (action == "EXIT") {
    f.exiting = true;
    return;
  }
  if (action == "STOP") {
    while (frames.size() > 1) popFrame();
    return;
  }
  if (action == "CONTINUE") return;
  uint32_t failing = status;
  std::string command = f.onDo;  // the level may go away while the command runs
  execute(command, false);
  if (status & 1) status = failing;
}

void Shell::controlY() {
  if (frames.size() <= 1) return;
  if (!frames.back().onCtrlY.empty()) {
    std::string command = frames.back().onCtrlY;
    execute(command, false);
    return;
  }
  for (size_t i = 1; i + 1 < frames.size(); ++i) {
    if (!frames[i].onCtrlY.empty()) return popFrame();
  }
  while (frames.size() > 1) popFrame();
  // Nothing in the procedures took the Ctrl-C: it stays told, so that the PIPE that ran
  // them stops too, and the session starts its prompt on a new line.
  interrupted.store(true);
}

Result<std::string> Shell::readLine(std::string_view prompt) {
  (void)Out->Flush();
  auto line = In->ReadLine(prompt);
  // The command that reads stops as at any Ctrl-C (at the terminal too: a SORT of typed
  // lines writes nothing).
  if (!line && line.error().Is(ErrInterrupt)) interrupted.store(true);
  return line;
}

Result<std::string> Shell::readData(std::string_view prompt) {
  if (pipeIn != nullptr) {
    // Inside a PIPE segment with input, the data lines are the lines of that input.
    std::string line;
    auto got = pipeIn->ReadLine(line);
    if (!got) return got.error();
    if (!*got) return Error(duzevavad::ErrEndOfInput);
    if (line.ends_with('\n')) line.pop_back();
    return line;
  }
  Frame& f = frames.back();
  if (!f.lines) {
    // A Ctrl-C that came while the read went on (input that is no terminal) ends the data.
    auto line = readLine(prompt);
    if (line && interrupted.load()) return Error(ErrInterrupt);
    return line;
  }
  if (f.pc >= f.lines->size()) return Error(duzevavad::ErrEndOfInput);
  if (!f.proc->decks.empty()) {
    // After DECK every line is data up to the end of the deck, "$" lines too; the end
    // marker line is used up with the data.
    if (f.proc->decks.contains(f.pc)) ++f.pc;
    if (auto deck = f.proc->deckAround(f.pc)) {
      if (f.pc < deck->second) return (*f.lines)[f.pc++];
      f.pc = deck->second + 1;
      return Error(duzevavad::ErrEndOfInput);
    }
  }
  // Data ends at a line whose first character is "$"; one with blanks before its "$" is
  // data (a makefile's "        $(CC) $(CFLAGS)").
  const std::string& line = (*f.lines)[f.pc];
  if (!line.empty() && line.front() == '$') return Error(duzevavad::ErrEndOfInput);
  ++f.pc;
  return line;
}

void cmdIf(Shell& sh, const cli::Line*, std::string_view rest) { ifCommand(sh, splitIf(rest), nullptr); }

void ifCommand(Shell& sh, const IfParts& parts, const CommandParse* then) {
  Frame& f = sh.frames.back();
  long at = f.lines ? static_cast<long>(f.pc) - 1 : -1;
  auto v = expr::Eval(parts.condition, sh);
  if (!v) {
    // A block whose condition cannot be decided runs neither branch; it stays open so
    // that its ELSE and ENDIF act on it and not on the block around it.
    if (parts.command.empty()) f.ifs.push_back({false, true, true, at});
    return sh.exprError(v.error(), parts.condition);
  }
  bool truth = v->True();
  if (parts.command.empty()) {
    f.ifs.push_back({truth, truth, true, at});
    sh.status = status::kNormal;
    return;
  }
  if (!truth) {
    sh.status = status::kNormal;
    return;
  }
  if (then != nullptr) return sh.executeParsed(*then, false, nullptr);
  sh.execute(parts.command, false);
}

namespace {

// Jumps to a label of the innermost level's block; false when there is none. The open
// IF blocks become those that hold the label: the blocks around both the jump and the
// label stay as they are, the blocks left are closed, and a block entered in the middle
// counts as running the branch that holds the label.
bool jump(Shell& sh, const std::string& label) {
  Frame& f = sh.frames.back();
  const Labels* labels = f.labels();
  if (labels == nullptr) return false;
  auto it = labels->find(label);
  if (it == labels->end()) return false;
  std::vector<long> around = f.proc->ifsAround(it->second);
  size_t kept = 0;
  while (kept < f.ifs.size() && kept < around.size() && f.ifs[kept].line == around[kept]) ++kept;
  f.ifs.resize(kept);
  for (size_t k = kept; k < around.size(); ++k) f.ifs.push_back({true, true, true, around[k]});
  // The labelled line itself runs next, so that "$ LOOP: I = I + 1" counts.
  f.pc = it->second;
  return true;
}

// The SUBROUTINE line of a subroutine that a CALL in block can reach: one of its own
// block, else of the blocks around it out to the top level.
std::optional<size_t> findSubroutine(const Procedure& proc, long block, const std::string& name) {
  for (;;) {
    if (auto subs = proc.subs.find(block); subs != proc.subs.end()) {
      if (auto it = subs->second.find(name); it != subs->second.end()) return it->second;
    }
    auto outer = proc.outer.find(block);
    if (outer == proc.outer.end()) return std::nullopt;
    block = outer->second;
  }
}

// The end of CALL's qualifiers: the first blank or tab outside quotes that does not stand
// beside an "=", so that "/OUTPUT = X.LIS" is one qualifier with its value.
size_t qualifiersEnd(std::string_view text) {
  auto blankAt = [&](size_t i) { return i < text.size() && (text[i] == ' ' || text[i] == '\t'); };
  bool quoted = false;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i++];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '=') {
      while (blankAt(i)) ++i;
    } else if (c == ' ' || c == '\t') {
      size_t after = i;
      while (blankAt(after)) ++after;
      if (after == text.size() || text[after] != '=') return i - 1;
      i = after;
    }
  }
  return text.size();
}

}  // namespace

void cmdGoto(Shell& sh, const cli::Line*, std::string_view rest) {
  std::string label = cli::Upper(trim(rest));
  if (sh.frames.size() == 1) {
    sh.status = status::kNormal;
    return;
  }
  if (!jump(sh, label)) {
    sh.report(status::kUsgoto, {"%DCL-W-USGOTO, target of GOTO not found - check spelling and presence of label",
                                tokenLine(label)});
    return;
  }
  sh.status = status::kNormal;
}

void cmdGosub(Shell& sh, const cli::Line*, std::string_view rest) {
  std::string label = cli::Upper(trim(rest));
  Frame& f = sh.frames.back();
  if (f.gosub.size() >= kMaxGosubs) {
    sh.report(status::kStkovf, {"%DCL-F-STKOVF, command procedures nested too deeply"});
    return;
  }
  GosubReturn back{f.pc, f.ifs};
  if (sh.frames.size() == 1 || !jump(sh, label)) {
    sh.report(status::kUsgoto, {"%DCL-W-USGOSUB, target of GOSUB not found - check spelling and presence of label",
                                tokenLine(label)});
    return;
  }
  f.gosub.push_back(std::move(back));
  sh.status = status::kNormal;
}

void cmdReturn(Shell& sh, const cli::Line*, std::string_view rest) {
  Frame& f = sh.frames.back();
  if (f.gosub.empty()) {
    sh.report(status::kNotgosub, {"%DCL-W-NOTGOSUB, RETURN without a GOSUB"});
    return;
  }
  f.pc = f.gosub.back().pc;
  f.ifs = std::move(f.gosub.back().ifs);
  f.gosub.pop_back();
  evalStatus(sh, rest);
}

void cmdExit(Shell& sh, const cli::Line*, std::string_view rest) {
  bool given = !trim(rest).empty();
  if (!evalStatus(sh, rest)) return;
  if (sh.frames.size() > 1) {
    Frame& f = sh.frames.back();
    if (!given && !f.sub) sh.status |= status::kShown;
    f.exiting = true;
    return;
  }
  if (given && !(sh.status & 1)) {
    (void)sh.Out->Flush();
    (void)sh.Err->Write(message(sh.status) + "\n");
    (void)sh.Err->Flush();
  }
}

void cmdStop(Shell& sh, const cli::Line*, std::string_view) {
  while (sh.frames.size() > 1) sh.popFrame();
  sh.status = status::kNormal;
}

void cmdOn(Shell& sh, const cli::Line*, std::string_view rest) {
  IfParts parts = splitIf(rest);
  // THEN followed by a lone "$" sets an empty action: the procedure goes on.
  bool emptyAction = parts.hasThen && parts.command.empty() && trim(rest).ends_with('$');
  if (!parts.hasThen || (parts.command.empty() && !emptyAction)) {
    sh.report(status::kSyntax, {"%DCL-W-SYNTAX, ON condition THEN command"});
    return;
  }
  static const std::vector<std::string_view> conditions = {"WARNING", "ERROR", "SEVERE_ERROR", "CONTROL_Y"};
  cli::MatchResult m = cli::Match(parts.condition, conditions);
  if (!m.found) {
    sh.report(status::kIvqual, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling",
                                tokenLine(cli::Upper(parts.condition))});
    return;
  }
  Frame& f = sh.frames.back();
  if (m.name == "CONTROL_Y") {
    f.onCtrlY = std::string(parts.command);
  } else {
    f.onSev = m.name == "WARNING" ? 0 : m.name == "ERROR" ? 2 : 4;
    f.onDo = std::string(parts.command);
  }
  sh.status = status::kNormal;
}

void cmdCall(Shell& sh, const cli::Line*, std::string_view rest) {
  if (!sh.frames.back().lines) return invalidCall(sh);
  rest = trim(rest);
  std::unique_ptr<duzevavad::hollin::FileWriter> output;
  std::string outputName;
  if (!rest.empty() && rest.front() == '/') {
    size_t end = qualifiersEnd(rest);
    std::string_view quals = rest.substr(0, end);
    rest = trim(rest.substr(end));
    auto line = cli::Parse(quals);
    if (!line) {
      sh.report(status::kSyntax, {"%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters"});
      return;
    }
    cli::Unresolved bad = cli::Resolve(*line, {"OUTPUT"});
    if (!bad.name.empty()) {
      sh.report(status::kIvqual, {"%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement",
                                  tokenLine(bad.name)});
      return;
    }
    if (const cli::Qual* out = line->Find("OUTPUT"); out != nullptr && !out->neg && out->hasValue) {
      auto file = sh.createOutput(out->value, ".LIS");
      if (!file) return;
      output = std::move(*file);
      outputName = cli::Upper(out->value);
    }
  }
  std::vector<std::string> words = procParams(rest);
  if (words.empty()) return insufficient(sh);
  if (words.size() > kMaxParams + 1) return tooMany(sh);

  Frame& caller = sh.frames.back();
  std::string name = cli::Upper(words[0]);
  std::optional<size_t> target = findSubroutine(*caller.proc, caller.block, name);
  if (!target) {
    sh.report(status::kUscall | status::kShown,
              {"%DCL-W-USCALL, CALL target " + name + " either missing, misspelled, or inaccessible"});
    caller.exiting = true;
    return;
  }
  if (sh.frames.size() >= kMaxLevels) {
    sh.report(status::kStkovf, {"%DCL-F-STKOVF, command procedures nested too deeply"});
    return;
  }
  Frame f;
  f.lines = caller.lines;
  f.parses = caller.parses;
  f.proc = caller.proc;
  f.name = caller.name;
  f.block = static_cast<long>(*target);
  f.pc = *target + 1;
  f.sub = true;
  setParams(f, words, 1);
  if (output) {
    f.savedOut = sh.Out;
    sh.Out = output.get();
    f.output = std::move(output);
    f.outputName = std::move(outputName);
  }
  sh.frames.push_back(std::move(f));
  sh.status = status::kNormal;
}

void cmdSubroutine(Shell& sh, const cli::Line*, std::string_view) {
  Frame& f = sh.frames.back();
  if (!f.lines) return invalidCall(sh);
  // Reached by stepping: jump over the subroutine's body.
  auto end = f.proc->ends.find(static_cast<long>(f.pc - 1));
  f.pc = end == f.proc->ends.end() ? f.lines->size() : end->second + 1;
  sh.status = status::kNormal;
}

void cmdEndSubroutine(Shell& sh, const cli::Line*, std::string_view) {
  Frame& f = sh.frames.back();
  if (!f.sub) return invalidCall(sh);
  sh.status = status::kSymbolSet;
  f.exiting = true;
}

bool Shell::StartProcedure(const std::string& hostPath, const std::vector<std::string>& params) {
  if (frames.size() >= kMaxLevels) {
    report(status::kStkovf, {"%DCL-F-STKOVF, command procedures nested too deeply"});
    return false;
  }
  auto text = readProcedureText(*this, hostPath);
  if (!text) return false;
  pushProcedure(hostPath, *text, params);
  return true;
}

void Shell::RunProcedureSpec(std::string_view word, const std::vector<std::string>& params) {
  auto parsed = spec::Parse(word);
  if (!parsed) {
    report(status::kSyntax,
           {"%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters", tokenLine(word)});
    return;
  }
  spec::Spec s = parsed->hasType ? *parsed : parsed->WithDefaults("", ".COM");
  auto path = mapper.File(s);
  if (!path || !fs.Stat(*path)) {
    report(status::kFileNotFound, {"%DCL-E-OPENIN, error opening " + fullSpec(s) + s.version + " as input",
                                   "-RMS-E-FNF, file not found"});
    return;
  }
  StartProcedure(*path, params);
}

uint32_t Shell::RunProcedure(const std::string& hostPath, const std::vector<std::string>& params) {
  interrupted.store(false);
  size_t levels = frames.size();
  if (StartProcedure(hostPath, params)) {
    while (frames.size() > levels && !done) step();
  }
  return status;
}

void Shell::Login() {
  auto entries = fs.ReadDir(home);
  if (!entries) return;
  for (const auto& e : *entries) {
    if (e.IsDir() || spec::Upper(e.Name()) != "LOGIN.COM") continue;
    RunProcedure(spec::JoinPath(home, e.Name(), mapper.Style()), {});
    return;
  }
}

void atFile(Shell& sh, std::string_view text) {
  std::vector<std::string> words = procParams(trim(text));
  if (words.empty()) return insufficient(sh);
  if (words.size() > kMaxParams + 1) return tooMany(sh);
  sh.RunProcedureSpec(words[0], std::vector<std::string>(words.begin() + 1, words.end()));
}

}  // namespace korvane::shell

// The interpreter record: creation, the way of a command line (Command, runLine,
// execute) and the helpers every command shares.
#include "korvane/shell/shell.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <stdexcept>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/paths.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {

using duzevavad::Format;

namespace {

// The word ends at a blank, tab or "/", so "ELSE/X" yields "ELSE". Leading blanks are not skipped,
// so callers pass trimmed text; otherwise the word comes out empty.
std::string firstWordUpper(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '/') ++end;
  return cli::Upper(text.substr(0, end));
}

// Each byte goes through toupper as an unsigned char, so bytes above 127 are never passed as
// negative values.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// name with or without one trailing ":" equals one of the names, ignoring case.
bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  // Only one colon is dropped: "TT:" matches TT, but "TT::" is compared as "TT:" and fails.
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  for (auto n : names) {
    if (equalsNoCase(name, n)) return true;
  }
  return false;
}

}  // namespace

// label -> name [blanks] ":" (not ":=")
LabelSplit splitLabel(std::string_view text) {
  // Worked cases: "LOOP: WRITE X" gives i=4 and colon=4, so the label is LOOP and the rest is
  // "WRITE X". "A := 1" is refused at the "=" check. "WAIT ::7" has a blank before a colon that
  // does not stand alone, so it stays a command.
  size_t i = 0;
  while (i < text.size() && cli::IsNameChar(text[i])) ++i;
  size_t colon = i;
  while (colon < text.size() && (text[colon] == ' ' || text[colon] == '\t')) ++colon;
  if (i == 0 || colon >= text.size() || text[colon] != ':') return {{}, text};
  if (colon + 1 < text.size() && text[colon + 1] == '=') return {{}, text};
  // With blanks before it the colon must stand alone ("COMPILEIT : SUBROUTINE"), so
  // that "WAIT ::7" stays a command.
  bool alone = colon + 1 == text.size() || text[colon + 1] == ' ' || text[colon + 1] == '\t';
  if (colon > i && !alone) return {{}, text};
  // "ENDSUBROUTINE : NAME" ends a subroutine and names it for the reader; it is no label.
  if (colon > i && i >= 4 && std::string_view("ENDSUBROUTINE").starts_with(cli::Upper(text.substr(0, i)))) {
    return {{}, text};
  }
  // The label is the name characters alone, without the blanks before the colon. The rest is
  // trimmed, so "L:   X" gives "X".
  return {text.substr(0, i), trim(text.substr(colon + 1))};
}

// The quote test comes first, so a "^" inside quotes is ordinary text. Outside quotes "^" skips
// one character, so in `^"` the quote does not toggle the quoted state. Example: `WRITE "a!b" ! c`
// is cut before the last "!".
std::string_view stripComment(std::string_view text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (quoted) continue;
    if (text[i] == '^') {
      ++i;  // ^! and ^" are characters of a file name
    } else if (text[i] == '!') {
      return text.substr(0, i);
    }
  }
  return text;
}

Shell::Shell(Writer& out, Writer& err, LineReader& in, const Platform& platform)
    : Out(&out),
      Err(&err),
      In(&in),
      fs(platform.files, [](std::string_view p) { return duzevavad::hollin::ShellPath(p); }),
      host_(platform.host),
      system_(platform.system),
      procs_(platform.procs) {
  // The dynamic_cast gives null for a writer that does not keep failures; checkOutput then skips
  // that stream.
  checkedOut_ = dynamic_cast<duzevavad::CheckedWriter*>(&out);
  checkedErr_ = dynamic_cast<duzevavad::CheckedWriter*>(&err);
  auto& host = platform.host;
  started = host.Now();
  // Level 0, the interactive level. Command relies on frames.size() > 1 meaning a procedure is
  // running.
  frames.emplace_back();

  std::string node = host.HostName();
  if (node.empty()) node = "localhost";
  // Only the part before the first dot is kept: "alpha.lan" becomes "ALPHA". An empty host name
  // becomes "LOCALHOST".
  Node = cli::Upper(node.substr(0, node.find('.')));

  // The account database is asked only when a command shows the user.
  User.Defer([&host] {
    std::string user;
    if (auto account = host.UserName(); account && !account->empty()) {
      // The part after the last backslash is taken: "CORP\builder" becomes "builder" and then
      // "BUILDER". A name without a backslash is kept whole.
      user = account->substr(account->rfind('\\') == std::string::npos ? 0 : account->rfind('\\') + 1);
    } else {
      for (const char* name : {"USER", "USERNAME", "user", "LOGNAME"}) {
        if (auto v = host.Getenv(name); v && !v->empty()) {
          user = *v;
          break;
        }
      }
    }
    return user.empty() ? std::string("USER") : cli::Upper(user);
  });

  auto workingDir = host.WorkingDirectory();
  mapper.windows = platform.windows;
  // When the working directory cannot be read, the default is the root: "\" on Windows, "/"
  // elsewhere.
  mapper.defaultDir = workingDir ? *workingDir : std::string(platform.windows ? "\\" : "/");
  // bindMapper runs before setHome below, because SpecDir may translate names and read directories
  // through these hooks.
  bindMapper();

  std::string homeDir = host.HomeDirectory();
  if (homeDir.empty()) homeDir = mapper.defaultDir;

  logicals["SYS$NODE"] = Node + "::";
  std::string sysDevice = "ROOT:";
  // SystemDrive is used only in drive form: "c:" becomes "C:". Any other value leaves "ROOT:".
  if (auto drive = host.Getenv("SystemDrive"); drive && drive->size() == 2 && (*drive)[1] == ':') {
    sysDevice = cli::Upper(*drive);
  }
  logicals["SYS$SYSDEVICE"] = sysDevice;
  for (const char* name : {"SYS$INPUT", "SYS$OUTPUT", "SYS$ERROR", "SYS$COMMAND", "TT"}) logicals[name] = "_TTA0:";
  // The offset is stored as decimal seconds; an offset of one hour becomes "3600".
  logicals["SYS$TIMEZONE_DIFFERENTIAL"] = std::to_string(host.LocalTime(started).offsetSeconds);
  setHome(homeDir, host.TempDirectory());
}

Shell::Shell(Shell& src, CloneTag)
    : Out(src.Out),
      Err(src.Err),
      In(src.In),
      Node(src.Node),
      User(src.User),
      globals(src.globals),
      logicals(src.logicals),
      deviceValued(src.deviceValued),
      userLogicals(src.userLogicals),
      inUserCommand(src.inUserCommand),
      mapper(src.mapper),
      fs(src.fs),
      prompt(src.prompt),
      verify(src.verify),
      home(src.home),
      done(src.done),
      started(src.started),
      Recall(src.Recall),
      width(src.width),
      Terminal(src.Terminal),
      Rows(src.Rows),
      extended(src.extended),
      Stdin(src.Stdin),
      Highlight(src.Highlight),
      Interactive(src.Interactive),
      unitsBlocks(src.unitsBlocks),
      interrupted(src.interrupted),
      nesting(src.nesting),
      pipeIn(src.pipeIn),
      osHost(src.osHost),
      hostEnv(src.hostEnv),
      hostOut(src.hostOut),
      hostErr(src.hostErr),
      checkedOut_(src.checkedOut_),
      checkedErr_(src.checkedErr_),
      host_(src.host_),
      system_(src.system_),
      procs_(src.procs_) {
  // The copy has a single level. The locals are merged from the outermost level inward, so an
  // inner level's value wins: X=1 at level 0 and X=2 at level 1 give X=2. Open IF blocks and GOSUB
  // returns are not carried over, and status keeps its default of kNormal.
  Frame& top = frames.emplace_back();
  for (const Frame& f : src.frames) {
    for (const auto& [name, value] : f.locals) top.locals.insert_or_assign(name, value);
  }
  // The index of abbreviated names points into the table that holds them: built anew.
  for (const auto& [full, least] : src.abbrevs) setAbbreviation(full, least);
  // The copied mapper's lambdas still capture src, so they are pointed at this copy.
  bindMapper();
}

// The CloneTag constructor is private, so make_unique cannot reach it and new is called here.
std::unique_ptr<Shell> Shell::clone() { return std::unique_ptr<Shell>(new Shell(*this, CloneTag{})); }

void Shell::bindMapper() {
  mapper.translate = [this](std::string_view name) { return deviceTranslation(name); };
  mapper.readDir = [this](const std::string& hostPath) -> duzevavad::Result<std::vector<spec::DirEntry>> {
    // A failed directory read is passed on as the error. Otherwise each entry becomes a name, a
    // directory flag and a symlink flag taken from the type bits.
    auto entries = fs.ReadDir(hostPath);
    if (!entries) return entries.error();
    std::vector<spec::DirEntry> out;
    out.reserve(entries->size());
    for (const auto& e : *entries) {
      out.push_back({e.Name(), e.IsDir(), (e.Type() & duzevavad::hollin::kModeSymlink) != 0});
    }
    return out;
  };
}

void Shell::setHome(std::string_view homePath, std::string_view tempPath) {
  home = std::string(homePath);
  std::string login = mapper.SpecDir(home);
  logicals["SYS$LOGIN"] = login;
  // The device is the login spec up to "[": "ROOT:[HOME]" gives "ROOT:". A spec without "[" is
  // kept whole, because substr at npos takes everything.
  logicals["SYS$LOGIN_DEVICE"] = login.substr(0, login.find('['));
  logicals["SYS$SCRATCH"] = mapper.SpecDir(tempPath);
}

std::string Shell::fullSpec(const spec::Spec& s) const {
  // The directory up to its first wildcard is mapped; the rest is shown as typed.
  spec::Spec base = s;
  // Example: dirPatterns A, *, B give firstWild=1. Only [A] is mapped, say to "ROOT:[A]". The "]"
  // is removed, ".*" and ".B" are appended, then "]", giving "ROOT:[A.*.B]".
  size_t firstWild = 0;
  while (firstWild < s.dirPatterns.size() && !spec::PatternHasWild(s.dirPatterns[firstWild])) ++firstWild;
  // The dir list may be shorter than dirPatterns, hence the min.
  base.dir.resize(std::min(firstWild, s.dir.size()));
  base.dirPatterns.resize(firstWild);
  std::string out;
  if (auto dir = mapper.Dir(base)) {
    out = mapper.SpecDir(*dir);
    if (firstWild < s.dirPatterns.size()) {
      out.pop_back();
      // A root mapped as "[000000" drops its six zeros, so the first pattern follows "[" with no
      // dot.
      if (out.ends_with("[000000")) out.resize(out.size() - 6);
      for (size_t i = firstWild; i < s.dirPatterns.size(); ++i) {
        if (!out.ends_with('[')) out += '.';
        out += spec::EscapePattern(s.dirPatterns[i]);
      }
      out += ']';
    }
  } else if (!s.device.empty()) {
    out = s.device + ":";
  }
  out += spec::EscapePattern(s.namePattern);
  out += '.';
  std::string_view type = s.typePattern;
  // A type given with its dot is not doubled: ".TXT" still yields "NAME.TXT;".
  if (type.starts_with('.')) type.remove_prefix(1);
  out += spec::EscapePattern(type);
  out += ';';
  return out;
}

void Shell::Command(std::string_view line) {
  // The flag is cleared first so that a Ctrl-C from an earlier command does not stop this one.
  interrupted.store(false);
  runLine(line);
  while (frames.size() > 1 && !done) step();
  flushOutput();
}

LineParse parseLine(std::string_view line) {
  LineParse lp;
  // The comment is cut before "$" is removed, so "$ ! note" becomes empty.
  std::string_view text = trim(stripComment(line));
  if (!text.empty() && text.front() == '$') text = trim(text.substr(1));
  lp.text = splitLabel(text).rest;
  if (lp.text.empty()) return lp;
  std::string word = firstWordUpper(lp.text);
  lp.word = word == "IF"      ? BlockWord::If
            : word == "THEN"  ? BlockWord::Then
            : word == "ELSE"  ? BlockWord::Else
            : word == "ENDIF" ? BlockWord::Endif
                              : BlockWord::None;
  // THEN and ELSE lines run the text after their first word: "THEN $ WRITE X" runs "WRITE X".
  lp.command = lp.word == BlockWord::Then || lp.word == BlockWord::Else ? branchCommand(lp.text) : lp.text;
  lp.opensBlock = opensIfBlock(lp.command);
  // An apostrophe or ampersand can change the words at run time, so such a line is broken up only
  // when it runs.
  lp.plain = lp.command.find_first_of("'&") == std::string_view::npos;
  // An ENDIF line never reaches execution in runParsed, so it is not parsed.
  if (!lp.plain || lp.word == BlockWord::Endif) return lp;
  lp.parsed = parseCommand(lp.command);
  if (lp.parsed.verb.verb != nullptr && lp.parsed.verb.verb->fn == cmdIf) {
    // A plain one-line IF also keeps its split and its THEN command, so that ifCommand does not
    // parse them again.
    lp.ifParts = splitIf(lp.parsed.split.rest);
    lp.then = parseCommand(lp.ifParts.command);
  }
  return lp;
}

bool Shell::runLine(std::string_view line) { return runParsed(parseLine(line)); }

bool Shell::runParsed(const LineParse& lp) {
  if (lp.text.empty()) return false;
  Frame& f = frames.back();
  auto& ifs = f.ifs;
  // At the terminal LOGOUT ends the session even inside a block that does not run.
  if (frames.size() == 1 && !ifs.empty() && !ifs.back().active && lp.word == BlockWord::None) {
    VerbLookup verb = lookupVerb(splitWord(lp.command).word);
    // Clearing the blocks puts LOGOUT on the running path below.
    if (verb.verb != nullptr && verb.verb->fn == cmdLogout) ifs.clear();
  }
  // The line being run, for the IF blocks it opens.
  long at = f.lines ? static_cast<long>(f.pc) - 1 : -1;
  if (ifs.empty() || ifs.back().active) {
    if (lp.word == BlockWord::Else) {
      if (ifs.empty()) return false;
      ifs.back().active = false;
      // A block IF written on the ELSE line opens inside the branch that now is skipped.
      if (lp.opensBlock) ifs.push_back({false, false, false, at});
      return false;
    }
    if (lp.word == BlockWord::Endif) {
      if (!ifs.empty()) ifs.pop_back();
      return false;
    }
  } else {
    // Inside a branch that does not run: only the words that shape IF blocks count, and
    // an ELSE that starts the branch to run runs the command written on its line.
    bool starts = false;
    if (lp.word == BlockWord::Else) {
      IfState& top = ifs.back();
      // ELSE starts its branch only when the code around the IF ran and no branch has been chosen
      // yet.
      starts = top.outer && !top.taken;
      if (starts) top.active = top.taken = true;
    } else if (lp.word == BlockWord::Endif) {
      ifs.pop_back();
      return false;
    }
    if (!starts) {
      // Blocks opened inside skipped code are still pushed, so that their ENDIF pops their own
      // entry and not the enclosing one.
      if (lp.opensBlock) ifs.push_back({false, false, false, at});
      return false;
    }
  }
  if (lp.command.empty()) return false;
  // Only procedure lines are echoed; a line typed at the terminal is not.
  if (verify && frames.size() > 1) write(Format("$ %.*s\n", static_cast<int>(lp.text.size()), lp.text.data()));
  // Memory that runs out ends the command with a status instead of ending the process.
  try {
    if (lp.plain) {
      executeParsed(lp.parsed, false, &lp);
    } else if (!appendToOwnValue(lp.command)) {
      std::string substituted, expanded;
      auto command = substituteAll(lp.command, substituted);
      // The SYMLOOP report has already set the status. The line counts as run, so true is
      // returned.
      if (!command) return true;
      // The ampersand pass runs once, after all apostrophe passes.
      if (ampersand(*command, expanded)) command = expanded;
      // A "!" that substitution put first makes the line a comment ('VO' WRITE ...).
      if (trim(*command).starts_with('!')) return false;
      execute(*command, false);
    }
  } catch (const std::bad_alloc&) {
    report(status::kNoMemory, {"%SYSTEM-F-INSFMEM, insufficient dynamic memory"});
  } catch (const std::length_error&) {
    report(status::kNoMemory, {"%SYSTEM-F-INSFMEM, insufficient dynamic memory"});
  }
  // A write failure is checked after every line, so a message appears near the command that caused
  // it.
  checkOutput();
  return true;
}

std::optional<std::string_view> Shell::substituteAll(std::string_view text, std::string& out) {
  // A value put in may hold references of its own (P2 = "'CC' 'CCOPT'"): the pass is
  // made again while it does, up to a bound, so that a value that puts itself back
  // cannot hold the command for ever.
  constexpr int kMaxPasses = 16;
  bool again = false;
  if (!substitute(text, out, &again)) return text;
  std::string next;
  // Example of the bound: the first pass plus 15 repeats may run. If a 16th would still be needed,
  // SYMLOOP is reported.
  for (int pass = 1; again; ++pass) {
    if (pass == kMaxPasses) {
      report(status::kSubstLoop, {"%DCL-W-SYMLOOP, too many levels of symbol substitution", tokenLine(text)});
      return std::nullopt;
    }
    // When a pass finds nothing to replace, out keeps the previous pass's result.
    if (!substitute(out, next, &again)) break;
    out.swap(next);
  }
  return out;
}

bool opensIfBlock(std::string_view text) {
  SplitWord sw = splitWord(text);
  // The word must be exactly IF, so IFX is refused. Both "IF A THEN" and "IF A" with no THEN give
  // an empty command.
  return sw.word.size() == 2 && firstWordUpper(sw.word) == "IF" && splitIf(sw.rest).command.empty();
}

std::string_view branchCommand(std::string_view text) {
  std::string_view rest = splitWord(text).rest;
  // "ELSE $ WRITE X" gives "WRITE X"; a bare "THEN" gives "".
  if (!rest.empty() && rest.front() == '$') rest = trim(rest.substr(1));
  return rest;
}

CommandParse parseCommand(std::string_view text) {
  CommandParse c;
  c.text = trim(text);
  // A "@" command is left for atFile and is not split into words.
  if (c.text.empty() || c.text.front() == '@') return c;
  c.assignment = splitAssign(c.text);
  // The assignment test comes before the verb lookup, so "WRITE = 1" assigns a symbol.
  if (c.assignment) return c;
  c.split = splitWord(c.text);
  c.verb = lookupVerb(c.split.word);
  return c;
}

void Shell::execute(std::string_view text, bool noSymbol) { executeParsed(parseCommand(text), noSymbol, nullptr); }

NestedCommand::NestedCommand(Shell& sh) : sh_(sh) {
  // The count rises even past the limit. The destructor lowers it again, so it stays balanced when
  // the command is refused.
  if (++sh_.nesting > kMaxCommandNesting) {
    sh_.report(status::kStkovf, {"%DCL-F-STKOVF, commands nested too deeply"});
  }
}

void Shell::executeParsed(const CommandParse& c, bool noSymbol, const LineParse* line) {
  std::string_view text = c.text;
  if (text.empty()) return;
  NestedCommand nested(*this);
  if (!nested) return;
  // User-mode names apply to one command. inUserCommand stops runWithUserNames from being entered
  // again when it runs the command itself.
  if (!userLogicals.empty() && !inUserCommand && usesUserNames(text)) return runWithUserNames(text, noSymbol);
  if (text.front() == '@') return atFile(*this, text.substr(1));
  if (c.assignment) {
    if (!c.assignment->range.empty()) return assignRange(*this, *c.assignment);
    return assign(c.assignment->name, c.assignment->op, c.assignment->value);
  }
  const SplitWord& sw = c.split;
  if (!noSymbol) {
    const expr::Value* v = Symbol(sw.word);
    // Integer symbols and empty strings are not verbs; such words go on to the verb table.
    if (v != nullptr && !v->IsInt && !v->S.empty()) {
      // The symbol's whole value takes the place of the verb word; qualifiers written
      // right after the word follow the value's own (CC/OBJECT=A.OBJ with CC = "CC /OPT").
      std::string value(trim(v->S));
      if (!value.empty() && value.front() == '$') return foreign(*this, trim(std::string_view(value).substr(1)), sw.rest);
      std::string joined = value;
      // Example with CC = "CC /OPT": "CC/OBJECT=A.OBJ" becomes "CC /OPT/OBJECT=A.OBJ", and "CC
      // X.C" becomes "CC /OPT X.C". noSymbol stops CC from being expanded again.
      if (!sw.rest.empty() && sw.rest.front() != '/') joined += ' ';
      joined += sw.rest;
      // A value that starts with "!" turns the joined text into a comment; it is cut to nothing
      // and nothing runs.
      if (value.empty() || value.front() == '!') return execute(stripComment(joined), true);
      return execute(joined, true);
    }
  }
  if (c.verb.verb != nullptr) {
    // A word that only runs past a verb's name (OPENSSL, CREATEDB) is a host program
    // when there is one of that name.
    if (c.verb.pastName && hostCommand(*this, sw.word, sw.rest)) return;
    // The kept parse of a plain IF line spares ifCommand a second split.
    if (line != nullptr && c.verb.verb->fn == cmdIf) return ifCommand(*this, line->ifParts, &line->then);
    run(*c.verb.verb, *this, sw.rest);
    return;
  }
  std::string token = cli::Upper(sw.word);
  // An ambiguous abbreviation is reported before any host program is tried.
  if (c.verb.ambiguous) {
    report(status::kAbverb, {"%DCL-W-ABVERB, ambiguous command verb - supply more characters", tokenLine(token)});
    return;
  }
  // A word that is in no verb table is tried as a host program before IVVERB is reported.
  if (hostCommand(*this, sw.word, sw.rest)) return;
  report(status::kIvverb,
         {"%DCL-W-IVVERB, unrecognized command verb - check validity and spelling", tokenLine(token)});
}

void Shell::report(uint32_t code, std::initializer_list<std::string_view> lines) {
  // The status is stored before any output, so it is set even when the writes fail.
  status = code;
  (void)Out->Flush();
  std::string text;
  // A name or a host's text in a message may hold anything a file name can: nothing of
  // it may reach the terminal as a control sequence.
  for (auto l : lines) {
    // Each line is made printable and ends with a newline; the whole message goes to Err in one
    // write.
    text += duzevavad::hollin::PrintableText(l);
    text += '\n';
  }
  (void)Err->Write(text);
  (void)Err->Flush();
}

void Shell::write(std::string_view text) { (void)Out->Write(text); }

void Shell::checkOutput() {
  // A failed standard error only changes the status, because there is nowhere to show a message.
  if (checkedErr_ != nullptr && checkedErr_->TakeFailure()) status = status::kWriteError;
  if (checkedOut_ == nullptr) return;
  if (auto failure = checkedOut_->TakeFailure()) writeFailed("SYS$OUTPUT", *failure);
}

void Shell::flushOutput() {
  (void)hostOut->Flush();
  (void)hostErr->Flush();
  checkOutput();
}

void Shell::writeFailed(std::string_view what, const duzevavad::Error& err) {
  report(status::kWriteError, {"%DCL-E-WRITEERR, error writing " + std::string(what), "-RMS-F-WER, " + err.Text()});
}

int Shell::ExitCode() const {
  // Odd statuses are successes and give 0. Otherwise the severity decides: kIvverb (0x00038090)
  // has bits 0 and gives 1, and kNoMemory (0x124) has bits 4 and gives 4.
  if (status & 1) return 0;
  switch (status & 7) {
    case 0: return 1;
    case 2: return 2;
    default: return 4;
  }
}

std::string tokenLine(std::string_view text) {
  // "FOO" gives " \FOO\".
  std::string line = " \\";
  line.append(text);
  line += '\\';
  return line;
}

IfParts splitIf(std::string_view text) {
  auto upperAt = [&](size_t i) { return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))); };
  bool quoted = false;
  // Example: "A .EQS. B THEN WRITE X" splits into the condition "A .EQS. B" and the command "WRITE
  // X". "X)THEN$EXIT" splits too. "ATHENS" does not, and neither does a THEN between quotes.
  for (size_t i = 0; i + 4 <= text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (quoted || upperAt(i) != 'T' || upperAt(i + 1) != 'H' || upperAt(i + 2) != 'E' || upperAt(i + 3) != 'N') continue;
    bool startOk = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == ')';
    bool endOk = i + 4 == text.size() || text[i + 4] == ' ' || text[i + 4] == '\t' || text[i + 4] == '$';
    if (!startOk || !endOk) continue;
    std::string_view command = trim(text.substr(i + 4));
    if (!command.empty() && command.front() == '$') command = trim(command.substr(1));
    return {trim(text.substr(0, i)), command, true};
  }
  // With no THEN, the whole trimmed text is the condition.
  return {trim(text), {}, false};
}

SplitWord splitWord(std::string_view text) {
  text = trim(text);
  size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '/') ++end;
  std::string_view rest = text.substr(end);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  return {text.substr(0, end), rest};
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool terminal(std::string_view name) {
  return isOneOf(name, {"TT", "SYS$INPUT", "SYS$OUTPUT", "SYS$ERROR", "SYS$COMMAND", "SYS$OUTPUT_TERMINAL"});
}

// isInput trims the name first; terminal does not, so callers of terminal pass trimmed text.
bool isInput(std::string_view name) { return isOneOf(trim(name), {"SYS$INPUT", "SYS$PIPE"}); }

char confirm(Shell& sh, std::string_view question) {
  std::string prompt(question);
  prompt += ' ';
  for (;;) {
    (void)sh.Out->Flush();
    auto answer = sh.In->ReadLine(prompt);
    // Any read failure, such as the end of input or Ctrl-Z, answers Q.
    if (!answer) return 'Q';
    std::string a = cli::Upper(trim(*answer));
    // Examples: "yes", "TRUE", "ALL" and "1" give Y. An empty answer, "0" and "no" give N. An
    // unrecognized answer such as "maybe" asks again.
    if (a == "1" || (!a.empty() && (a[0] == 'Y' || a[0] == 'T' || a[0] == 'A'))) return 'Y';
    if (a.empty() || a == "0" || a[0] == 'N' || a[0] == 'F') return 'N';
    if (a[0] == 'Q') return 'Q';
  }
}

}  // namespace korvane::shell

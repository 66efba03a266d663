// The verb table and running a verb: qualifier checks, then the handler.
#include "korvane/shell/commands.h"
#include "korvane/shell/shell.h"

#include "duzevavad/base/format.h"

namespace korvane::shell {
namespace {

// CONTINUE, and DECK and EOD where no command reads the data between them (a
// procedure's stepper skips such a deck before it gets here).
void cmdContinue(Shell& sh, const cli::Line*, std::string_view) { sh.status = status::kNormal; }

// ELSE, ENDIF and THEN: the IF filter of runLine acts on them before they get here.
void cmdNothing(Shell&, const cli::Line*, std::string_view) {}

}  // namespace

// The verb table: each entry gives a name, the qualifiers it accepts, whether it is raw, and its
// handler. A raw verb gets the rest of its line unparsed and checks its own qualifiers, so its
// qualifier list is left empty. lookupVerb indexes this table by match position, so entries can be
// added anywhere, but each name must stay unique.
const std::vector<Verb>& verbs() {
  // A function-local static is built once, on first call, and lives until the program ends. This
  // is why lookupVerb can return pointers into it and keep views of its names.
  static const std::vector<Verb> table = {
      {"APPEND", {"LOG", "NEW_VERSION", "!CONFIRM"}, false, cmdAppend},
      {"ASSIGN",
       {"PROCESS", "JOB", "GROUP", "SYSTEM", "TABLE", "USER_MODE", "SUPERVISOR_MODE", "EXECUTIVE_MODE",
        "TRANSLATION_ATTRIBUTES"},
       false, cmdAssign},
      {"CALL", {}, true, cmdCall},
      {"CHECKSUM", {"ALGORITHM", "OUTPUT", "FILE", "IMAGE", "SHOW"}, false, cmdChecksum},
      {"CLOSE", {"DISPOSITION", "ERROR", "LOG"}, false, cmdClose},
      {"CONTINUE", {}, true, cmdContinue},
      {"COPY", {"LOG", "!CONFIRM", "OVERLAY", "REPLACE", "CONCATENATE", "PROTECTION"}, false, cmdCopy},
      {"CREATE", {"DIRECTORY", "LOG", "SYMLINK", "OWNER_UIC", "PROTECTION", "FDL", "VERSION_LIMIT"}, false, cmdCreate},
      {"DECK", {}, true, cmdContinue},
      {"DEASSIGN", {"ALL", "PROCESS", "JOB", "GROUP", "SYSTEM", "TABLE", "USER_MODE"}, false, cmdDeassign},
      {"DEFINE",
       {"PROCESS", "JOB", "GROUP", "SYSTEM", "TABLE", "USER_MODE", "SUPERVISOR_MODE", "EXECUTIVE_MODE",
        "TRANSLATION_ATTRIBUTES", "LOG"},
       false, cmdDefine},
      {"DELETE", {"LOG", "CONFIRM", "SYMBOL", "GLOBAL", "LOCAL", "ALL", "KEY"}, false, cmdDelete},
      {"DIFFERENCES",
       {"IGNORE", "MATCH", "MERGED", "MAXIMUM_DIFFERENCES", "OUTPUT", "NUMBER", "PARALLEL", "SLP", "SEPARATED",
        "CHANGE_BAR", "MODE", "COMMENT_DELIMITER", "WIDTH", "WINDOW", "EXACT", "HIGHLIGHT", "PAGE", "SEARCH", "WRAP"},
       false, cmdDifferences},
      {"DIRECTORY",
       {"SIZE", "DATE", "FULL", "BRIEF", "COLUMNS", "HEADING", "TRAILING", "TOTAL", "OWNER", "PROTECTION", "OUTPUT",
        "WIDTH", "VERSIONS", "GRAND_TOTAL"},
       false, cmdDirectory},
      {"DUMP",
       {"BLOCKS", "RECORDS", "HEXADECIMAL", "OCTAL", "DECIMAL", "BYTE", "WORD", "LONGWORD", "FILE_HEADER", "HEADER",
        "OUTPUT", "NUMBER"},
       false, cmdDump},
      {"EDIT", {"TPU", "EDT", "VI", "QUENDRIX", "READ_ONLY", "CREATE"}, false, cmdEdit},
      {"ELSE", {}, true, cmdNothing},
      {"ENDSUBROUTINE", {}, true, cmdEndSubroutine},
      {"ENDIF", {}, true, cmdNothing},
      {"EOD", {}, true, cmdContinue},
      {"EOJ", {}, true, cmdLogout},
      {"EXIT", {}, true, cmdExit},
      {"GOSUB", {}, true, cmdGosub},
      {"GOTO", {}, true, cmdGoto},
      {"HELP", {}, true, cmdHelp},
      {"IF", {}, true, cmdIf},
      {"INQUIRE", {"LOCAL", "GLOBAL", "PUNCTUATION"}, false, cmdInquire},
      {"LOGOUT", {}, true, cmdLogout},
      {"MCR", {}, true, cmdMcr},
      {"ON", {}, true, cmdOn},
      {"OPEN", {"READ", "WRITE", "APPEND", "SHARE", "ERROR"}, false, cmdOpen},
      {"PIPE", {}, true, cmdPipe},
      {"PURGE", {"LOG", "KEEP", "CONFIRM"}, false, cmdPurge},
      {"READ", {"END_OF_FILE", "ERROR", "PROMPT", "TIME_OUT", "DELETE", "KEY", "INDEX", "NOLOCK"}, false, cmdRead},
      {"RECALL", {"ALL", "ERASE"}, false, cmdRecall},
      {"RENAME", {"LOG", "!CONFIRM", "NEW_VERSION"}, false, cmdRename},
      {"RETURN", {}, true, cmdReturn},
      {"RUN", {"DEBUG", "NODEBUG"}, false, cmdRun},
      {"SEARCH",
       {"EXACT", "MATCH", "NUMBERS", "WINDOW", "HEADING", "OUTPUT", "LOG", "STATISTICS", "FORMAT"},
       false, cmdSearch},
      {"SET", {}, true, cmdSet},
      {"SHOW", {}, true, cmdShow},
      {"SORT", {"KEY", "DUPLICATES", "STABLE", "STATISTICS", "PROCESS"}, false, cmdSort},
      {"SPAWN", {}, true, cmdSpawn},
      {"STOP", {}, true, cmdStop},
      {"THEN", {}, true, cmdNothing},
      {"SUBROUTINE", {}, true, cmdSubroutine},
      {"QUENDRIX", {}, false, cmdQuendrix},
      {"TYPE", {"PAGE", "OUTPUT", "TAIL", "HEAD", "CONFIRM", "HEADER"}, false, cmdType},
      {"VI", {}, false, cmdVi},
      {"WAIT", {}, true, cmdWait},
      {"WRITE", {}, true, cmdWrite},
  };
  return table;
}

VerbLookup lookupVerb(std::string_view word) {
  // Built once, in table order, so the index cli::Match returns is also the index of the verb in
  // verbs().
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const Verb& v : verbs()) n.push_back(v.name);
    return n;
  }();
  cli::MatchResult m = cli::Match(word, names);
  // The ambiguous flag is passed back with the null verb, so the caller can tell an abbreviation
  // that fits several verbs from a word that fits none.
  if (!m.found) return {nullptr, m.ambiguous};
  return {&verbs()[m.index], false, m.pastName};
}

// Format works like printf here. "%%" writes the single "%" of the message, and "%.*s" takes the
// length as well because a string_view need not end in a null.
void notAvailable(Shell& sh, std::string_view what) {
  sh.report(status::kNotYet, {duzevavad::Format("%%DCL-E-NOTYET, %.*s is not available yet in this version",
                                                static_cast<int>(what.size()), what.data())});
}

// A raw verb's handler gets a null Line and the unparsed rest. Any other verb runs in this order:
// parse, resolve qualifiers, call the handler. So a bad qualifier is reported before the
// missing-handler message, even when that verb has no handler.
void run(const Verb& v, Shell& sh, std::string_view rest) {
  if (v.raw) {
    if (v.fn == nullptr) return notAvailable(sh, v.name);
    v.fn(sh, nullptr, rest);
    return;
  }
  auto line = cli::Parse(rest);
  if (!line) {
    // Only an unterminated quote gets its own message. Every other parse failure is reported as an
    // unrecognized qualifier, with the whole rest of the line as the token.
    if (line.error().Is(cli::ErrUnterminated)) {
      sh.report(status::kUndquote, {"%DCL-W-UNDQUOTE, unterminated quoted string - check quotation marks"});
      return;
    }
    sh.report(status::kIvqual,
              {"%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement", tokenLine(rest)});
    return;
  }
  // resolveQualifiers reports its own error and sets the status, so run only has to stop.
  if (!resolveQualifiers(sh, *line, v.quals)) return;
  if (v.fn == nullptr) return notAvailable(sh, v.name);
  // The handler gets both the parsed line and the raw text, for verbs that look at what was typed
  // as well as at the parsed form.
  v.fn(sh, &*line, rest);
}

// Checks the line's qualifiers against the verb's list. Returns true when every one is accepted.
// Otherwise it reports the first one cli::Resolve could not settle, with status kIvqual, and
// returns false so that the handler is skipped.
bool resolveQualifiers(Shell& sh, cli::Line& line, const std::vector<std::string_view>& quals) {
  cli::Unresolved bad = cli::Resolve(line, quals);
  // An empty name in the result means nothing was left unresolved.
  if (bad.name.empty()) return true;
  // An abbreviation that fits more than one allowed qualifier gets ABKEYW. A name that fits none
  // gets IVQUAL. Both use the same status code.
  if (bad.ambiguous) {
    sh.report(status::kIvqual,
              {"%DCL-W-ABKEYW, ambiguous qualifier or keyword - supply more characters", tokenLine(bad.name)});
  } else {
    sh.report(status::kIvqual, {"%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement",
                                tokenLine(bad.name)});
  }
  return false;
}

}  // namespace korvane::shell

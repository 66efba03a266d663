// Logical names: translation with the host environment as fall-back, DEFINE, ASSIGN,
// DEASSIGN, SHOW LOGICAL and SHOW TRANSLATION, and the user-mode names that last for one
// command.
#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/spec/spec.h"

namespace korvane::shell {

using duzevavad::Quote;

namespace {

std::string_view withoutColon(std::string_view s) {
  if (!s.empty() && s.back() == ':') s.remove_suffix(1);
  return s;
}

std::string join(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (i > from) out += ',';
    out += parts[i];
  }
  return out;
}

void missingParameters(Shell& sh) {
  sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
}

bool hasColon(std::string_view s) { return !s.empty() && s.back() == ':'; }

// SHOW LOGICAL of a name that has no translation (NOTRAN): a warning.
constexpr uint32_t kNoTranslation = 0x00000580;

// The logical name of the default directory's device. Unless it is defined, it translates
// to that device (ROOT:, C:), so that SYS$DISK and F$DIRECTORY() together name the
// default directory, and SET DEFAULT to another drive moves it along.
constexpr std::string_view kOwnDisk = "SYS$DISK";

std::string ownDisk(const Shell& sh) {
  std::string dir = sh.mapper.SpecDir(sh.mapper.defaultDir);
  return dir.substr(0, dir.find('['));
}

// Drops everything written to it: the null device NL:.
class NullWriter final : public Writer {
 public:
  duzevavad::Result<void> Write(std::string_view) override { return {}; }
};

// Where a user-mode SYS$OUTPUT or SYS$ERROR sends one command's text.
struct UserStream {
  explicit UserStream(std::string name) : logical(std::move(name)) {}
  std::string logical;  // SYS$OUTPUT or SYS$ERROR
  std::unique_ptr<duzevavad::hollin::FileWriter> file;
  NullWriter null;
  Writer* to = nullptr;  // null: the stream stays as it is
};

// Opens the stream a user-mode name asks for: nothing for a terminal name, the null
// device for NL:, else a new file (type .LIS when none is given). False when the file
// cannot be made (OPENOUT has been reported).
bool openUserStream(Shell& sh, UserStream& stream) {
  auto it = sh.userLogicals.find(stream.logical);
  if (it == sh.userLogicals.end()) return true;
  const std::string& value = it->second;
  if (terminal(value) || spec::Upper(value).starts_with("_TT")) return true;
  auto parsed = spec::Parse(value);
  if (parsed && (parsed->device == "NL" || parsed->device == "_NL") && parsed->name.empty()) {
    stream.to = &stream.null;
    return true;
  }
  auto file = sh.createOutput(value, ".LIS");
  if (!file) return false;
  stream.file = std::move(*file);
  stream.to = stream.file.get();
  return true;
}

}  // namespace

bool usesUserNames(std::string_view text) {
  if (text.starts_with('@') || splitAssign(text)) return false;
  VerbLookup found = lookupVerb(splitWord(text).word);
  if (found.verb == nullptr) return true;
  for (std::string_view steering :
       {"DEFINE", "ASSIGN", "DEASSIGN", "IF", "GOTO", "GOSUB", "RETURN", "CALL", "ON", "EXIT", "STOP"}) {
    if (found.verb->name == steering) return false;
  }
  return true;
}

void Shell::runWithUserNames(std::string_view text, bool noSymbol) {
  // The names go when the command is over, however it ends.
  struct Over {
    Shell& sh;
    ~Over() {
      sh.userLogicals.clear();
      sh.inUserCommand = false;
    }
  } over{*this};
  inUserCommand = true;
  UserStream out("SYS$OUTPUT"), err("SYS$ERROR");
  if (!openUserStream(*this, out)) return;
  // Output and messages sent to one file share it, in the order they are written.
  auto outName = userLogicals.find("SYS$OUTPUT"), errName = userLogicals.find("SYS$ERROR");
  if (out.to != nullptr && outName != userLogicals.end() && errName != userLogicals.end() &&
      spec::Upper(outName->second) == spec::Upper(errName->second)) {
    err.to = out.to;
  } else if (!openUserStream(*this, err)) {
    return;
  }
  {
    Redirect toOut(Out, out.to != nullptr ? out.to : Out);
    Redirect toErr(Err, err.to != nullptr ? err.to : Err);
    execute(text, noSymbol);
  }
  for (UserStream* stream : {&out, &err}) {
    if (!stream->file) continue;
    if (auto closed = stream->file->Close(); !closed) writeFailed(userLogicals[stream->logical], closed.error());
  }
}

std::optional<std::string> Shell::translate(std::string_view name) const {
  std::string upper = spec::Upper(name);
  if (auto it = userLogicals.find(upper); it != userLogicals.end()) return std::string(withoutColon(it->second));
  if (auto it = logicals.find(upper); it != logicals.end()) return it->second;
  if (name.empty()) return std::nullopt;
  if (auto v = host_.Getenv(std::string(name))) return v;
  if (auto v = host_.Getenv(upper)) return v;
  if (upper == kOwnDisk) return ownDisk(*this);
  return std::nullopt;
}

std::optional<std::string> Shell::deviceTranslation(std::string_view name) const {
  std::string upper = spec::Upper(name);
  if (auto it = userLogicals.find(upper); it != userLogicals.end()) return it->second;
  // Undefined, SYS$DISK is the default directory itself to the mapper, which keeps [.A]
  // and [A] relative to the default directory and its volume.
  if (upper == kOwnDisk && !logicals.contains(upper)) return std::nullopt;
  auto value = translate(name);
  if (value && deviceValued.contains(upper) && logicals.contains(upper)) *value += ':';
  return value;
}

void Shell::defineLogical(std::string_view name, std::string_view equivalence, bool log, bool userMode) {
  std::string key = spec::Upper(withoutColon(name));
  bool existed;
  if (userMode) {
    existed = userLogicals.contains(key);
    userLogicals.insert_or_assign(key, std::string(equivalence));
  } else {
    existed = logicals.contains(key);
    logicals.insert_or_assign(key, std::string(withoutColon(equivalence)));
    if (hasColon(equivalence)) {
      deviceValued.insert(key);
    } else {
      deviceValued.erase(key);
    }
  }
  if (existed) {
    report(status::kSupersede, {"%DCL-I-SUPERSEDE, previous value of " + key + " has been superseded"});
    return;
  }
  if (log) write("%DCL-I-DEFINED, " + key + " defined\n");
  status = status::kNormal;
}

void cmdDefine(Shell& sh, const cli::Line* line, std::string_view) {
  const auto& p = line->params;
  if (p.size() < 2) return missingParameters(sh);
  sh.defineLogical(p[0], join(p, 1, p.size()), line->Has("LOG"), line->Has("USER_MODE"));
}

void cmdAssign(Shell& sh, const cli::Line* line, std::string_view) {
  const auto& p = line->params;
  if (p.size() < 2) return missingParameters(sh);
  sh.defineLogical(p.back(), join(p, 0, p.size() - 1), false, line->Has("USER_MODE"));
}

void cmdDeassign(Shell& sh, const cli::Line* line, std::string_view) {
  if (line->Has("ALL")) {
    std::erase_if(sh.logicals, [](const auto& entry) { return !entry.first.starts_with("SYS$"); });
    std::erase_if(sh.deviceValued, [](const auto& name) { return !name.starts_with("SYS$"); });
    sh.userLogicals.clear();
    sh.status = status::kNormal;
    return;
  }
  std::string name = spec::Upper(withoutColon(line->params.empty() ? "" : line->params[0]));
  // A user-mode name goes first: it hides the other.
  bool removed = sh.userLogicals.erase(name) > 0;
  if (!removed && !line->Has("USER_MODE")) {
    removed = sh.logicals.erase(name) > 0;
    sh.deviceValued.erase(name);
  }
  if (!removed) {
    sh.report(status::kNoLogicalName, {"%SYSTEM-F-NOLOGNAM, no logical name match"});
    return;
  }
  sh.status = status::kNormal;
}

void showLogical(Shell& sh, std::string_view rest) {
  std::string name = spec::Upper(withoutColon(trim(rest)));
  if (name.empty() || name.find_first_of("*%") != std::string::npos) {
    std::string pattern = name.empty() ? "*" : name;
    std::string out = "\n(LNM$PROCESS_TABLE)\n\n";
    std::map<std::string, std::string> shown = sh.logicals;
    shown.try_emplace(std::string(kOwnDisk), ownDisk(sh));
    for (const auto& [n, v] : sh.userLogicals) shown.insert_or_assign(n, std::string(withoutColon(v)));
    for (const auto& [n, v] : shown) {
      if (spec::Wild(pattern, n)) out += "  " + Quote(n) + " = " + Quote(v) + "\n";
    }
    sh.write(out);
    sh.status = status::kNormal;
    return;
  }
  if (sh.logicals.contains(name) || sh.userLogicals.contains(name) || name == kOwnDisk) {
    sh.write("   " + Quote(name) + " = " + Quote(*sh.translate(name)) + " (LNM$PROCESS_TABLE)\n");
    sh.status = status::kNormal;
    return;
  }
  if (auto v = sh.translate(name)) {
    sh.write("   " + Quote(name) + " = " + Quote(*v) + " (the host's environment)\n");
    sh.status = status::kNormal;
    return;
  }
  // A warning, as its message says: the name is missing, which a procedure may test in
  // $STATUS, but the default ON ERROR does not end the procedure for it.
  sh.report(kNoTranslation, {"%SHOW-W-NOTRAN, no translation for logical name " + name});
}

void setDefault(Shell& sh, std::string_view text) {
  text = trim(text);
  // SET DEFAULT takes no qualifiers; a host path such as /tmp typed here would otherwise
  // leave the default where it was and still succeed.
  if (!text.empty() && text.front() == '/') {
    std::string_view word = text.substr(1, text.find_first_of(" \t/", 1) - 1);
    sh.report(status::kIvqual, {"%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement",
                                tokenLine(cli::Upper(word))});
    return;
  }
  // A logical name that names itself again would translate forever: follow as many
  // translations as a device may have.
  std::string translated;
  for (int depth = 0;; ++depth) {
    if (text.empty()) return missingParameters(sh);
    auto parsed = spec::Parse(text);
    if (!parsed) {
      sh.report(status::kSyntax,
                {"%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters", tokenLine(text)});
      return;
    }
    const spec::Spec& s = *parsed;
    if (s.hasName && s.device.empty() && !s.hasDir && spec::Upper(s.name) != kOwnDisk) {
      if (auto value = sh.translate(s.name)) {
        if (depth == 10) break;
        translated = *value;
        text = trim(translated);
        continue;
      }
    }
    auto dir = sh.mapper.Dir(s);
    if (!dir) break;
    // A directory that does not exist yet is accepted: procedures set it and then make
    // it (IF F$PARSE("[]") .EQS. "" THEN CREATE/DIRECTORY []), and the commands that use
    // it report it missing. Only a file standing in its place is refused now.
    auto info = sh.fs.Stat(*dir);
    if (info && !info->isDir) {
      sh.report(status::kDirNotFound, {"%RMS-E-DNF, directory not found"});
      return;
    }
    sh.mapper.defaultDir = *dir;
    sh.status = status::kNormal;
    return;
  }
  sh.report(status::kBadDevice, {"%RMS-F-DEV, error in device name or inappropriate device type for operation"});
}

void showDefault(Shell& sh) {
  sh.write("  " + sh.mapper.SpecDir(sh.mapper.defaultDir) + "\n");
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

// Symbols: lookup with abbreviations, assignment, the string literal form, apostrophe and
// ampersand substitution, the messages of failed expressions, DELETE/SYMBOL and SHOW SYMBOL.
#include <algorithm>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {

using duzevavad::Format;
using expr::Value;

namespace {

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '_'; }

bool hasLower(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The name upper-cased, in buf only when it had lower-case letters.
std::string_view upperView(std::string_view name, std::string& buf) {
  if (!hasLower(name)) return name;
  buf = cli::Upper(name);
  return buf;
}

// True when text at i begins with one of the dotted operators.
bool dottedOperatorAt(std::string_view text, size_t i) {
  static constexpr std::string_view kOps[] = {".EQ.",  ".EQS.", ".NE.", ".NES.", ".LT.", ".LTS.", ".LE.", ".LES.",
                                              ".GT.",  ".GTS.", ".GE.", ".GES.", ".AND.", ".OR.", ".NOT."};
  for (auto op : kOps) {
    if (text.substr(i, op.size()) == op) return true;
  }
  return false;
}

void appendValue(std::string& out, const Value& v) {
  if (v.IsInt) {
    out += std::to_string(v.I);
  } else {
    out += v.S;
  }
}

}  // namespace

duzevavad::Error lexError(uint32_t status, std::vector<std::string> lines) {
  std::string text;
  for (const auto& l : lines) text += (text.empty() ? "" : "\n") + l;
  auto payload = std::make_shared<LexError>();
  payload->status = status;
  payload->lines = std::move(lines);
  return duzevavad::Error(ErrLexical, std::move(text), std::move(payload));
}

std::string_view Shell::resolveName(std::string_view name) const {
  if (abbrevIndex_.empty()) return name;
  auto it = abbrevIndex_.find(name);
  if (it == abbrevIndex_.end() || globals.contains(name)) return name;
  for (const Frame& f : frames) {
    if (f.locals.contains(name)) return name;
  }
  return *it->second;
}

void Shell::setAbbreviation(const std::string& full, size_t least) {
  if (auto old = abbrevs.find(full); old != abbrevs.end()) {
    if (old->second == least) return;
    forgetAbbreviation(full);
  }
  auto entry = abbrevs.emplace(full, least).first;
  const std::string* name = &entry->first;
  for (size_t k = least; k <= full.size(); ++k) {
    auto [it, added] = abbrevIndex_.try_emplace(full.substr(0, k), name);
    if (!added && *name < *it->second) it->second = name;
  }
}

void Shell::forgetAbbreviation(const std::string& full) {
  auto entry = abbrevs.find(full);
  if (entry == abbrevs.end()) return;
  const std::string* name = &entry->first;
  for (size_t k = entry->second; k <= full.size(); ++k) {
    auto it = abbrevIndex_.find(std::string_view(full).substr(0, k));
    if (it == abbrevIndex_.end() || it->second != name) continue;
    // Another name may answer to this beginning: the first in byte order that begins
    // with it and needs no more characters.
    std::string_view prefix = it->first;
    const std::string* next = nullptr;
    for (auto a = abbrevs.lower_bound(prefix); a != abbrevs.end() && a->first.starts_with(prefix); ++a) {
      if (a != entry && a->second <= prefix.size()) {
        next = &a->first;
        break;
      }
    }
    if (next != nullptr) {
      it->second = next;
    } else {
      abbrevIndex_.erase(it);
    }
  }
  abbrevs.erase(entry);
}

std::string Shell::symbolName(std::string_view name) const { return std::string(resolveName(name)); }

const Value* Shell::Symbol(std::string_view name) {
  std::string upperBuf;
  std::string_view key = resolveName(upperView(name, upperBuf));
  if (!key.empty() && key[0] == '$') {
    // Each name has its own slot, rewritten only when its text changes, so that a value
    // read earlier in the same expression stays in place.
    auto special = [](Value& slot, std::string_view text) {
      if (slot.S != text) slot = Value::Str(std::string(text));
      return &slot;
    };
    if (key == "$STATUS") return special(specialStatus_, Format("%%X%08X", status));
    if (key == "$SEVERITY") return special(specialSeverity_, std::to_string(status & 7));
    if (key == "$RESTART") return special(specialRestart_, "FALSE");
  }
  for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
    if (auto it = f->locals.find(key); it != f->locals.end()) return &it->second;
  }
  if (auto it = globals.find(key); it != globals.end()) return &it->second;
  return nullptr;
}

duzevavad::Result<Value> Shell::Call(std::string_view name, std::vector<Value>& args) {
  std::vector<expr::Arg> views(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    views[i].S = args[i].S;
    views[i].I = args[i].I;
    views[i].IsInt = args[i].IsInt;
  }
  return callLexical(*this, name, views);
}

duzevavad::Result<Value> Shell::CallArgs(std::string_view name, std::span<const expr::Arg> args) {
  return callLexical(*this, name, args);
}

void Shell::SetSymbol(std::string_view name, Value value, bool global) {
  std::string full = cli::Upper(name);
  if (size_t star = full.find('*', 1); star != std::string::npos) {
    full.erase(star, 1);
    setAbbreviation(full, star);
  } else {
    full = std::string(resolveName(full));
  }
  SymbolTable& table = global ? globals : frames.back().locals;
  table.insert_or_assign(std::move(full), std::move(value));
}

std::optional<Assignment> splitAssign(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && (cli::IsNameChar(text[n]) || (n > 0 && text[n] == '*'))) ++n;
  if (n == 0 || (text[0] >= '0' && text[0] <= '9')) return std::nullopt;
  size_t i = n;
  // NAME[offset,size] right after the name: a substring or bit-field assignment.
  std::string_view range;
  if (i < text.size() && text[i] == '[') {
    size_t close = text.find(']', i);
    if (close == std::string_view::npos) return std::nullopt;
    range = text.substr(i + 1, close - i - 1);
    i = close + 1;
  }
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string_view rest = text.substr(i);
  for (std::string_view op : {":==", ":=", "==", "="}) {
    if (rest.starts_with(op)) return Assignment{text.substr(0, n), op, trim(rest.substr(op.size())), range};
  }
  return std::nullopt;
}

namespace {

// The literal form of text written into out, whose storage is reused.
void literalInto(std::string_view text, std::string& out) {
  out.clear();
  bool pending = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ' || c == '\t') {
      pending = true;
      continue;
    }
    if (pending && !out.empty()) out += ' ';
    pending = false;
    if (c != '"') {
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      continue;
    }
    // Inside quotes everything is kept, a run at a time; "" stands for one quote.
    ++i;
    while (i < text.size()) {
      size_t quote = std::min(text.find('"', i), text.size());
      out.append(text.substr(i, quote - i));
      i = quote;
      if (i + 1 >= text.size() || text[i + 1] != '"') break;
      out += '"';
      i += 2;
    }
  }
}

}  // namespace

std::string literal(std::string_view text) {
  std::string out;
  literalInto(text, out);
  return out;
}

Value* Shell::assignedValue(std::string_view name, bool global) {
  if (name.find('*') != std::string_view::npos) return nullptr;
  std::string upperBuf;
  std::string_view key = resolveName(upperView(name, upperBuf));
  SymbolTable& table = global ? globals : frames.back().locals;
  auto it = table.find(key);
  return it == table.end() ? nullptr : &it->second;
}

void Shell::assign(std::string_view name, std::string_view op, std::string_view valueText) {
  bool global = op.ends_with("==");
  if (op.front() == ':') {
    if (Value* target = assignedValue(name, global)) {
      literalInto(valueText, target->S.edit());
      target->I = 0;
      target->IsInt = false;
    } else {
      SetSymbol(name, Value::Str(literal(valueText)), global);
    }
    status = status::kSymbolSet;
    return;
  }
  // An existing symbol takes the result in place: S = S + X then appends X to S.
  if (Value* target = assignedValue(name, global)) {
    if (auto r = expr::EvalInto(valueText, *this, *target); !r) {
      exprError(r.error(), valueText);
      return;
    }
    status = status::kSymbolSet;
    return;
  }
  auto v = expr::Eval(valueText, *this);
  if (!v) {
    exprError(v.error(), valueText);
    return;
  }
  SetSymbol(name, std::move(*v), global);
  status = status::kSymbolSet;
}

namespace {

// The largest string a substring or bit-field assignment may make: far beyond any
// field a procedure builds, small enough that a mistyped offset cannot use up memory.
constexpr int64_t kMaxFieldEnd = int64_t{1} << 24;

void invalidRange(Shell& sh) {
  sh.report(status::kInvrange, {"%DCL-W-INVRANGE, field specification is out of bounds - check sign and size"});
}

}  // namespace

// NAME[offset,size] := text puts text, cut or padded with blanks to size characters, at
// offset of the string (blanks before it when the string is shorter).
// NAME[position,size] = value puts the low size bits of the value at that bit position
// of the string's bytes (zero bytes added where needed), or of the integer.
void assignRange(Shell& sh, const Assignment& a) {
  std::string_view range = a.range;
  size_t comma = range.find(',');
  if (comma == std::string_view::npos) return invalidRange(sh);
  int64_t bounds[2];
  std::string_view parts[2] = {trim(range.substr(0, comma)), trim(range.substr(comma + 1))};
  for (int k = 0; k < 2; ++k) {
    auto v = expr::Eval(parts[k], sh);
    if (!v) return sh.exprError(v.error(), parts[k]);
    bounds[k] = v->Integer();
  }
  auto [offset, size] = bounds;
  bool global = a.op.ends_with("==");
  // The field goes into the symbol of the table the operator names, made when missing.
  SymbolTable& table = global ? sh.globals : sh.frames.back().locals;
  auto found = table.find(sh.symbolName(cli::Upper(a.name)));
  const expr::Value* old = found == table.end() ? nullptr : &found->second;
  bool oldInTable = old != nullptr;
  if (a.op.front() == ':') {
    if (offset < 0 || size < 0 || offset + size > kMaxFieldEnd) return invalidRange(sh);
    std::string text = oldInTable ? old->String() : std::string();
    std::string field = literal(a.value);
    field.resize(static_cast<size_t>(size), ' ');
    if (text.size() < static_cast<size_t>(offset + size)) text.resize(static_cast<size_t>(offset + size), ' ');
    text.replace(static_cast<size_t>(offset), static_cast<size_t>(size), field);
    sh.SetSymbol(a.name, expr::Value::Str(std::move(text)), global);
    sh.status = status::kSymbolSet;
    return;
  }
  if (offset < 0 || size <= 0 || size > 32 || offset + size > kMaxFieldEnd * 8) return invalidRange(sh);
  auto value = expr::Eval(a.value, sh);
  if (!value) return sh.exprError(value.error(), a.value);
  uint64_t bits = static_cast<uint64_t>(value->Integer()) & ((uint64_t{1} << size) - 1);
  if (oldInTable && old->IsInt) {
    if (offset + size > 64) return invalidRange(sh);
    uint64_t mask = ((uint64_t{1} << size) - 1) << offset;
    uint64_t n = (static_cast<uint64_t>(old->I) & ~mask) | (bits << offset);
    sh.SetSymbol(a.name, expr::Value::Int(static_cast<int64_t>(n)), global);
    sh.status = status::kSymbolSet;
    return;
  }
  std::string bytes = oldInTable ? old->String() : std::string();
  size_t need = static_cast<size_t>((offset + size + 7) / 8);
  if (bytes.size() < need) bytes.resize(need, '\0');
  for (int64_t k = 0; k < size; ++k) {
    size_t bit = static_cast<size_t>(offset + k);
    auto& byte = reinterpret_cast<unsigned char&>(bytes[bit / 8]);
    unsigned char flag = static_cast<unsigned char>(1u << (bit % 8));
    byte = static_cast<unsigned char>(((bits >> k) & 1) ? (byte | flag) : (byte & ~flag));
  }
  sh.SetSymbol(a.name, expr::Value::Str(std::move(bytes)), global);
  sh.status = status::kSymbolSet;
}

bool Shell::appendToOwnValue(std::string_view command) {
  // The line is NAME op "''NAME'rest" with no apostrophe or quote in rest. When NAME's
  // value is a string without a quote, the substituted line is NAME op "value rest",
  // whose one string literal is value followed by rest, whatever the operator.
  auto a = splitAssign(trim(command));
  if (!a || !userLogicals.empty()) return false;
  std::string_view v = a->value;
  if (v.size() < 5 || !v.starts_with("\"''") || !v.ends_with('"')) return false;
  size_t close = v.find('\'', 3);
  if (close == std::string_view::npos || close == 3) return false;
  std::string_view inner = v.substr(3, close - 3);
  std::string_view rest = v.substr(close + 1, v.size() - close - 2);
  if (!std::all_of(inner.begin(), inner.end(), cli::IsNameChar)) return false;
  if (rest.find_first_of("'\"") != std::string_view::npos) return false;
  Value* target = assignedValue(a->name, a->op.ends_with("=="));
  if (target == nullptr || target != Symbol(inner) || target->IsInt || target->S.hasQuote()) return false;
  target->S.append(rest);
  status = status::kSymbolSet;
  return true;
}

void Shell::exprError(const duzevavad::Error& err, std::string_view text) {
  if (err.Is(expr::ErrUndefinedSymbol)) {
    std::string_view name = err.Text();
    size_t colon = name.find(": ");
    name = colon == std::string_view::npos ? std::string_view() : name.substr(colon + 2);
    std::string upper = cli::Upper(text);
    std::string token(name);
    if (size_t at = name.empty() ? std::string::npos : upper.find(name); at != std::string::npos) {
      size_t end = at + name.size();
      while (end < upper.size() && upper[end] == '.' && !dottedOperatorAt(upper, end)) {
        ++end;
        while (end < upper.size() && cli::IsNameChar(upper[end])) ++end;
      }
      token = upper.substr(at, end - at);
    }
    report(status::kUndsym, {"%DCL-W-UNDSYM, undefined symbol - check validity and spelling", tokenLine(token)});
    return;
  }
  if (const auto* lex = dynamic_cast<const LexError*>(err.Payload())) {
    status = lex->status;
    (void)Out->Flush();
    std::string lines;
    for (const auto& l : lex->lines) lines += l + "\n";
    (void)Err->Write(lines);
    (void)Err->Flush();
    return;
  }
  if (err.Is(ErrInvalidArgument)) {
    report(status::kExpsyn, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling"});
    return;
  }
  if (err.Is(expr::ErrDivisionByZero)) {
    constexpr uint32_t kDivisionByZero = 0x000381C0;
    report(kDivisionByZero, {"%DCL-W-DIVBY0, division by zero - check the divisor", tokenLine(cli::Upper(text))});
    return;
  }
  report(status::kExpsyn,
         {"%DCL-W-EXPSYN, invalid expression syntax - check operators and operands", tokenLine(cli::Upper(text))});
}

void Shell::substValue(std::string_view text, std::string& out, size_t room) {
  text = trim(text);
  if (const Value* v = Symbol(text)) {
    if (!v->IsInt) out.reserve(out.size() + v->S.size() + room);
    appendValue(out, *v);
    return;
  }
  (void)expr::EvalAppend(text, *this, out);
}

namespace {

// Where an apostrophe substitution whose text begins at start ends: the text runs to
// textEnd, and scanning goes on at resume (past the closing apostrophe when there is
// one). A name with no apostrophe right after it (and after the argument list of a
// lexical function) ends the substitution itself, unless a later apostrophe closes text
// that holds no blank, tab or quote ('I+1'). None when nothing is to be substituted.
struct SubstSpan {
  size_t textEnd;
  size_t resume;
};
std::optional<SubstSpan> substitutionAt(std::string_view text, size_t start) {
  size_t close = text.find('\'', start);
  if (start < text.size() && isNameStart(text[start])) {
    size_t end = start;
    while (end < text.size() && cli::IsNameChar(text[end])) ++end;
    if (end < text.size() && text[end] == '(') {
      if (long paren = cli::Closing(text.substr(end)); paren >= 0) {
        end += static_cast<size_t>(paren) + 1;
        return SubstSpan{end, end < text.size() && text[end] == '\'' ? end + 1 : end};
      }
    }
    if (end < text.size() && text[end] == '\'') return SubstSpan{end, end + 1};
    if (close != std::string_view::npos &&
        text.substr(start, close - start).find_first_of(" \t\"") == std::string_view::npos) {
      return SubstSpan{close, close + 1};
    }
    return SubstSpan{end, end};
  }
  if (close == std::string_view::npos || close == start) return std::nullopt;
  return SubstSpan{close, close + 1};
}

}  // namespace

bool Shell::substitute(std::string_view text, std::string& out, bool* again) {
  if (again != nullptr) *again = false;
  if (text.find('\'') == std::string_view::npos) return false;
  out.clear();
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    // Outside quotes 'name'; inside quotes ''name'.
    if (c == '\'' && (!quoted || (i + 1 < text.size() && text[i + 1] == '\''))) {
      size_t start = i + (quoted ? 2 : 1);
      if (auto span = substitutionAt(text, start)) {
        size_t from = out.size();
        substValue(text.substr(start, span->textEnd - start), out, text.size() - span->resume);
        std::string_view put = std::string_view(out).substr(from);
        if (again != nullptr && put.find('\'') != std::string_view::npos) *again = true;
        // A value put into a quoted string stays inside it, its own quotes included.
        if (quoted && put.find('"') != std::string_view::npos) {
          std::string doubled;
          for (char v : put) doubled.append(v == '"' ? 2 : 1, v);
          out.replace(from, std::string::npos, doubled);
        }
        i = span->resume - 1;
        continue;
      }
    }
    out += c;
  }
  return true;
}

bool Shell::ampersand(std::string_view text, std::string& out) {
  if (text.find('&') == std::string_view::npos) return false;
  out.clear();
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    if (c == '&' && !quoted && i + 1 < text.size() && isNameStart(text[i + 1]) &&
        (i == 0 || !cli::IsNameChar(text[i - 1]))) {
      size_t end = i + 1;
      while (end < text.size() && cli::IsNameChar(text[end])) ++end;
      if (const Value* v = Symbol(text.substr(i + 1, end - i - 1))) appendValue(out, *v);
      i = end - 1;
      continue;
    }
    out += c;
  }
  return true;
}

void cmdDelete(Shell& sh, const cli::Line* line, std::string_view) {
  if (!line->Has("SYMBOL")) return deleteFiles(sh, *line);
  SymbolTable& table = line->Has("GLOBAL") ? sh.globals : sh.frames.back().locals;
  if (line->Has("ALL")) {
    table.clear();
    sh.status = status::kNormal;
    return;
  }
  std::string name = sh.symbolName(cli::Upper(line->params.empty() ? "" : line->params[0]));
  auto it = table.find(name);
  if (it == table.end()) {
    sh.report(status::kUndsym, {"%DCL-W-UNDSYM, undefined symbol - check validity and spelling"});
    return;
  }
  table.erase(it);
  sh.forgetAbbreviation(name);
  sh.status = status::kNormal;
}

namespace {

void showOne(Shell& sh, const std::string& name, const Value& v, bool global) {
  std::string shown = name;
  if (auto a = sh.abbrevs.find(name); a != sh.abbrevs.end() && a->second < name.size()) shown.insert(a->second, "*");
  const char* sign = global ? "==" : "=";
  if (v.IsInt) {
    uint32_t low = static_cast<uint32_t>(v.I);
    sh.write(Format("  %s %s %lld   Hex = %08X  Octal = %011o\n", shown.c_str(), sign, static_cast<long long>(v.I),
                    low, low));
    return;
  }
  std::string quoted;
  for (char c : v.S) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  sh.write("  " + shown + " " + sign + " \"" + quoted + "\"\n");
}

}  // namespace

void showSymbol(Shell& sh, std::string_view rest) {
  auto line = cli::Parse(rest);
  if (!line) {
    sh.report(status::kUndquote, {"%DCL-W-IVQUAL, unrecognized qualifier"});
    return;
  }
  static const std::vector<std::string_view> quals = {"ALL", "GLOBAL", "LOCAL", "LOG"};
  for (cli::Qual& q : line->quals) {
    cli::MatchResult m = cli::Match(q.name, quals);
    if (m.found) q.name = m.name;
  }
  if (line->Has("ALL")) {
    if (!line->Has("GLOBAL")) {
      for (const auto& [name, v] : sh.frames.back().locals) showOne(sh, name, v, false);
    }
    if (!line->Has("LOCAL")) {
      for (const auto& [name, v] : sh.globals) showOne(sh, name, v, true);
    }
    return;
  }
  std::string name = sh.symbolName(cli::Upper(line->params.empty() ? "" : line->params[0]));
  for (auto f = sh.frames.rbegin(); f != sh.frames.rend(); ++f) {
    if (auto it = f->locals.find(name); it != f->locals.end()) return showOne(sh, name, it->second, false);
  }
  if (auto it = sh.globals.find(name); it != sh.globals.end()) return showOne(sh, name, it->second, true);
  if (name == "$STATUS" || name == "$SEVERITY" || name == "$RESTART") {
    Value v = *sh.Symbol(name);
    return showOne(sh, name, v, true);
  }
  sh.report(status::kUndsym, {"%DCL-W-UNDSYM, undefined symbol - check validity and spelling"});
}

}  // namespace korvane::shell

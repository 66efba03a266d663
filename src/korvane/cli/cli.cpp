// The command-line parser.
#include "korvane/cli/cli.h"

#include <algorithm>

namespace korvane::cli {

using duzevavad::Error;
using duzevavad::Result;
using duzevavad::Wrap;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// qualifier -> name [ ( [blanks] "=" [blanks] | ":" ) ( "(" list ")" | value ) ]
// text starts after the "/"; on success `consumed` is the number of bytes used.
Result<Qual> qualifier(std::string_view text, size_t& consumed) {
  size_t i = 0;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  // No name character follows the slash; the error reports the slash with the bytes up to the next
  // blank or slash, so "/=X Y" reports "/=X".
  if (i == 0) {
    size_t end = 0;
    while (end < text.size() && !isBlank(text[end]) && text[end] != '/') ++end;
    return Wrap(ErrInvalidQualifier, "/" + std::string(text.substr(0, end)));
  }
  Qual q;
  q.name = Upper(text.substr(0, i));
  // The size test keeps a bare /NO as the name NO; /NOLOG becomes LOG with neg set.
  if (q.name.size() > 2 && q.name.compare(0, 2, "NO") == 0) {
    q.neg = true;
    q.name.erase(0, 2);
  }
  // Blanks may stand on either side of "=": "/OUTPUT = X" gives OUTPUT the value X.
  size_t equals = i;
  while (equals < text.size() && isBlank(text[equals])) ++equals;
  // The blanks are used only when "=" follows them; otherwise i stays at the name's end, so in
  // "/LOG X" the X is left to be a parameter.
  if (equals < text.size() && text[equals] == '=') i = equals;
  if (i < text.size() && (text[i] == '=' || text[i] == ':')) {
    q.hasValue = true;
    // Only "=" lets blanks follow it; after ":" the value starts at once, so "/OUT: X" gets an
    // empty value and X becomes a parameter.
    if (text[i++] == '=') {
      while (i < text.size() && isBlank(text[i])) ++i;
    }
    if (i < text.size() && text[i] == '(') {
      // Closing counts from the "(", so for "(A,B)" close is 4, the list text is "A,B" and i moves
      // 5 bytes on.
      long close = Closing(text.substr(i));
      if (close < 0) return Wrap(ErrInvalidQualifier, "unmatched (");
      q.values = SplitList(text.substr(i + 1, static_cast<size_t>(close) - 1));
      for (size_t k = 0; k < q.values.size(); ++k) {
        if (k > 0) q.value += ',';
        q.value += q.values[k];
      }
      i += static_cast<size_t>(close) + 1;
    } else {
      // A plain value runs to a blank or slash, but a quoted piece inside it may hold both: /T=a"b
      // c"d gives the value ab cd.
      while (i < text.size() && !isBlank(text[i]) && text[i] != '/') {
        if (text[i] == '"') {
          auto qs = QuotedString(text.substr(i));
          if (!qs) return qs.error();
          q.value += qs->content;
          i += qs->consumed;
          continue;
        }
        q.value += text[i++];
      }
      q.values.push_back(q.value);
    }
  }
  consumed = i;
  return q;
}

}  // namespace

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Searching from the back makes the last of repeated qualifiers win, so for "/LOG /NOLOG"
// Has("LOG") is false.
const Qual* Line::Find(std::string_view name) const {
  for (auto it = quals.rbegin(); it != quals.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

bool Line::Has(std::string_view name) const {
  const Qual* q = Find(name);
  return q != nullptr && !q->neg;
}

Result<Quoted> QuotedString(std::string_view text) {
  Quoted q{{}, 0};
  size_t i = 1;
  for (;;) {
    size_t next = text.find('"', i);
    if (next == std::string_view::npos) return Error(ErrUnterminated);
    q.content.append(text.substr(i, next - i));
    // A doubled quote adds one quote and the search goes on past both, so "a""b" gives a"b with 6
    // bytes consumed.
    if (next + 1 < text.size() && text[next + 1] == '"') {
      q.content += '"';
      i = next + 2;
      continue;
    }
    q.consumed = next + 1;
    return q;
  }
}

long Closing(std::string_view text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      auto q = QuotedString(text.substr(i));
      if (!q) return -1;
      // This lands on the closing quote, and the loop's ++i steps past it, so parentheses inside
      // quotes are not counted.
      i += q->consumed - 1;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) return static_cast<long>(i);
    }
  }
  return -1;
}

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      auto q = QuotedString(text.substr(i));
      // An unterminated quote is no error here: the rest of the text, quote included, goes into
      // the current element as it stands.
      if (!q) {
        cur.append(text.substr(i));
        break;
      }
      cur += q->content;
      i += q->consumed - 1;
    } else if (c == ',') {
      // Trimming happens after quotes are removed, so blanks written inside quotes at an element's
      // ends are trimmed too.
      out.emplace_back(trimBlanks(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last element is pushed even when empty, so "A," gives "A" and "".
  out.emplace_back(trimBlanks(cur));
  return out;
}

Result<Line> Parse(std::string_view text) {
  Line line;
  bool building = false;
  std::string param;
  // Pushing only a started parameter keeps runs of blanks from adding empty ones, while "" still
  // gives an empty parameter.
  auto complete = [&] {
    if (building) line.params.push_back(std::move(param));
    param.clear();
    building = false;
  };
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (isBlank(c)) {
      complete();
      ++i;
    } else if (c == '"') {
      auto q = QuotedString(text.substr(i));
      if (!q) return q.error();
      param += q->content;
      building = true;
      i += q->consumed;
    } else if (c == '/') {
      complete();
      size_t used = 0;
      auto q = qualifier(text.substr(i + 1), used);
      if (!q) return q.error();
      // The parameter just before the slash has already been completed, so in "A/X B" the
      // qualifier's after is 1.
      q->after = static_cast<int>(line.params.size());
      line.quals.push_back(std::move(*q));
      i += 1 + used;
    } else {
      // A caret keeps the character after it in the parameter: file names show a quote
      // or a slash as ^" and ^/.
      size_t n = c == '^' && i + 1 < text.size() ? 2 : 1;
      param.append(text.substr(i, n));
      building = true;
      i += n;
    }
  }
  complete();
  return line;
}

MatchResult Match(std::string_view word, const std::vector<std::string_view>& names) {
  std::string w = Upper(word);
  if (w.empty()) return {};
  size_t first = 0;
  int candidates = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string_view n = names[i];
    if (n == w) return {std::string(n), true, false, i};
    if (n.size() > w.size() && n.compare(0, w.size(), w) == 0) {
      if (candidates == 0) first = i;
      ++candidates;
    }
  }
  // With entries CREATE and CREATION, "CREA" has two candidates but four characters and gives
  // CREATE; "CRE" is ambiguous.
  if (candidates == 1 || (candidates > 1 && w.size() >= 4)) return {std::string(names[first]), true, false, first};
  if (candidates > 1) return {{}, false, true};
  // A word that runs past a whole name with more name characters is that name (WRITE_,
  // READONLY, SYMBOLS); the longest such name wins.
  if (!std::all_of(w.begin(), w.end(), IsNameChar)) return {};
  size_t longest = names.size();
  for (size_t i = 0; i < names.size(); ++i) {
    std::string_view n = names[i];
    // Only entries shorter than the word and forming its beginning count: with READ and RE,
    // "READX" gives READ.
    if (n.empty() || n.size() >= w.size() || w.compare(0, n.size(), n) != 0) continue;
    if (longest == names.size() || n.size() > names[longest].size()) longest = i;
  }
  if (longest < names.size()) return {std::string(names[longest]), true, false, longest, true};
  return {};
}

Unresolved Resolve(Line& line, const std::vector<std::string_view>& verbQuals) {
  std::vector<std::string_view> names;
  names.reserve(verbQuals.size());
  for (auto n : verbQuals) names.push_back(n.starts_with('!') ? n.substr(1) : n);
  auto mayNegate = [&](const std::string& name) {
    for (auto n : verbQuals) {
      if (n.starts_with('!') && n.substr(1) == name) return false;
    }
    return true;
  };
  for (Qual& q : line.quals) {
    MatchResult m = Match(q.name, names);
    // A negated name that matches nothing is tried again with NO in front, so /NOECHO matches a
    // NOECHO entry as a positive qualifier when no entry begins with ECHO.
    if (!m.found && q.neg) {
      MatchResult withNo = Match("NO" + q.name, names);
      if (withNo.found) {
        q.name = withNo.name;
        q.neg = false;
        continue;
      }
    }
    if (!m.found) return {(q.neg ? "NO" : "") + q.name, m.ambiguous};
    // The "!" check is made on the full matched name, but the reported name keeps the abbreviation
    // as written.
    if (q.neg && !mayNegate(m.name)) return {"NO" + q.name, false};
    q.name = m.name;
  }
  return {};
}

}  // namespace korvane::cli

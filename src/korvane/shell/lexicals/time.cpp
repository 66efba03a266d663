// Times of the lexical functions: reading the time texts F$CVTIME accepts, the absolute
// and comparison formats, the fields of F$CVTIME, and F$TIME.
#include "duzevavad/base/format.h"
#include "korvane/shell/lexicals/lexicals.h"

namespace korvane::shell::lexical {

using duzevavad::hollin::CivilTime;
using expr::Value;

namespace {

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The civil moment at a time of day on the day that is `days` after 1970-01-01; the
// weekday and the day of the year come with it. Counted in days, not in a clock's
// nanoseconds, so that every four-digit year fits.
CivilTime civilAt(int64_t days, int hour, int minute, int second, int nanosecond) {
  CivilTime t = duzevavad::hollin::CivilFromDays(days);
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.nanosecond = nanosecond;
  return t;
}

// Reads the absolute forms from an upper-cased text, left to right.
class TimeScanner {
 public:
  explicit TimeScanner(std::string_view text) : s_(text) {}

  bool atEnd() const { return i_ == s_.size(); }

  bool literal(char c) {
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }

  // One or more blanks.
  bool blanks() {
    size_t start = i_;
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    return i_ > start;
  }

  // Between least and most digits, as many as there are.
  bool number(int least, int most, int& out) {
    int n = 0;
    out = 0;
    while (n < most && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      out = out * 10 + (s_[i_] - '0');
      ++i_;
      ++n;
    }
    return n >= least;
  }

  // A three-letter month abbreviation: 1-12.
  bool month(int& out) {
    std::string_view word = s_.substr(i_, 3);
    for (int m = 0; m < 12; ++m) {
      if (word == kMonths[m]) {
        out = m + 1;
        i_ += 3;
        return true;
      }
    }
    return false;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, hundredths = 0;
};

// clock -> hours ":" minutes [":" seconds ["." hundredths]]; withMinutesOnly allows the
// form that stops after the minutes.
bool readClock(TimeScanner& sc, Fields& f, bool withMinutesOnly) {
  if (!sc.number(1, 2, f.hour) || !sc.literal(':') || !sc.number(2, 2, f.minute)) return false;
  if (sc.atEnd()) return withMinutesOnly;
  if (!sc.literal(':') || !sc.number(2, 2, f.second)) return false;
  if (sc.atEnd()) return true;
  return sc.literal('.') && sc.number(2, 2, f.hundredths) && sc.atEnd();
}

// absolute -> day "-" MON "-" year [blanks clock] | year "-" mm "-" dd [blanks clock-with-seconds]
bool readAbsolute(std::string_view text, Fields& f) {
  TimeScanner sc(text);
  bool dayFirst = sc.number(1, 2, f.day) && sc.literal('-') && sc.month(f.month) && sc.literal('-') &&
                  sc.number(4, 4, f.year);
  if (dayFirst) return sc.atEnd() || (sc.blanks() && readClock(sc, f, true));
  sc = TimeScanner(text);
  f = Fields{};
  if (!sc.number(4, 4, f.year) || !sc.literal('-') || !sc.number(2, 2, f.month) || !sc.literal('-') ||
      !sc.number(2, 2, f.day)) {
    return false;
  }
  return sc.atEnd() || (sc.blanks() && readClock(sc, f, false));
}

duzevavad::Error invalidTime() { return lexError(status::kIvatime, {"%SYSTEM-F-IVTIME, invalid time"}); }

// The texts of F$CVTIME's fields.
std::string field(std::string_view name, const CivilTime& t, const std::string& formatted, bool absolute) {
  auto two = [](int n) { return duzevavad::Format("%02d", n); };
  if (name == "DATE") return formatted.substr(0, formatted.find(' '));
  if (name == "TIME") return formatted.substr(formatted.find(' ') + 1);
  if (name == "DAY") return two(t.day);
  if (name == "HOUR") return two(t.hour);
  if (name == "MINUTE") return two(t.minute);
  if (name == "SECOND") return two(t.second);
  if (name == "HUNDREDTH") return two(t.nanosecond / 10000000);
  if (name == "MONTH") return absolute ? kMonths[t.month - 1] : two(t.month);
  if (name == "YEAR") return std::to_string(t.year);
  if (name == "DAYOFYEAR") return std::to_string(t.yearDay + 1);
  if (name == "WEEKDAY") return kWeekdays[t.weekday];
  return formatted;  // DATETIME
}

}  // namespace

duzevavad::Result<CivilTime> parseTime(std::string_view text, const duzevavad::hollin::Host& host) {
  std::string upper = cli::Upper(trim(text));
  if (upper.empty() || upper == "NOW") return host.LocalTime(host.Now());
  for (auto [word, shift] : {std::pair{"TODAY", 0}, {"TOMORROW", 1}, {"YESTERDAY", -1}}) {
    if (upper != word) continue;
    CivilTime now = host.LocalTime(host.Now());
    return civilAt(duzevavad::hollin::DaysFromCivil(now.year, now.month, now.day) + shift, 0, 0, 0, 0);
  }
  if (upper.find(' ') == std::string::npos) {
    if (size_t colon = upper.find(':'); colon != std::string::npos) upper[colon] = ' ';
  }
  Fields f;
  if (!readAbsolute(upper, f)) return invalidTime();
  if (f.month < 1 || f.month > 12 || f.hour > 23 || f.minute > 59 || f.second > 59) return invalidTime();
  CivilTime t = civilAt(duzevavad::hollin::DaysFromCivil(f.year, f.month, f.day), f.hour, f.minute, f.second,
                        f.hundredths * 10000000);
  // A day past the end of its month comes back as a day of the next month.
  if (f.day < 1 || t.day != f.day || t.month != f.month) return invalidTime();
  return t;
}

std::string absoluteTime(const CivilTime& t) { return std::string(trim(dclTime(t))); }

// F$CVTIME(time, format, field)
Result cvtime(Shell& sh, Args& args) {
  auto t = parseTime(takeArg(args, 0), sh.host());
  if (!t) return t.error();
  bool absolute = cli::Upper(takeArg(args, 1)).starts_with("ABS");
  std::string formatted =
      absolute ? absoluteTime(*t)
               : duzevavad::Format("%04d-%02d-%02d %02d:%02d:%02d.%02d", t->year, t->month, t->day, t->hour,
                                   t->minute, t->second, t->nanosecond / 10000000);
  static const std::vector<std::string_view> kFields = {"DATE",   "DATETIME", "DAY",  "HOUR",    "HUNDREDTH", "MINUTE",
                                                        "MONTH",  "SECOND",   "TIME", "WEEKDAY", "YEAR",      "DAYOFYEAR"};
  cli::MatchResult m = cli::Match(takeArg(args, 2), kFields);
  if (!m.found) return Value::Str(std::move(formatted));
  return Value::Str(field(m.name, *t, formatted, absolute));
}

// F$TIME()
Result timeNow(Shell& sh, Args&) { return Value::Str(dclTime(sh.host().LocalTime(sh.host().Now()))); }

}  // namespace korvane::shell::lexical

// Platform-independent time arithmetic of the host interface.
#include "duzevavad/hollin/host.h"

namespace duzevavad::hollin {

int64_t DaysFromCivil(int year, int month, int day) {
  // Howard Hinnant's days_from_civil.
  int64_t y = static_cast<int64_t>(year) - (month <= 2);
  // Floor division, so that a negative year falls into the era before it rather than rounding
  // toward zero.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilTime CivilFromDays(int64_t days) {
  CivilTime c;
  // C++ remainder keeps the sign of days, so 11 is added before the second modulo: day 0 gives 4
  // (Thursday) and day -1 gives 3 (Wednesday).
  c.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // Howard Hinnant's civil_from_days.
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // mp counts months from March, so January and February belong to the following calendar year.
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2));
  // Taken as the distance from January 1 of the year just found.
  c.yearDay = static_cast<int>(days - DaysFromCivil(c.year, 1, 1));
  return c;
}

CivilTime UtcTime(Time t) {
  using namespace std::chrono;
  auto ns = duration_cast<nanoseconds>(t.time_since_epoch()).count();
  int64_t secs = ns / 1000000000;
  int64_t frac = ns % 1000000000;
  // Floors the seconds so that frac stays in 0 to 999999999; ns = -1 gives secs -1 and frac
  // 999999999.
  if (frac < 0) {
    frac += 1000000000;
    --secs;
  }
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  // The same floor for days: secs -1 gives day -1 with rem 86399, that is 1969-12-31 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  CivilTime c = CivilFromDays(days);
  c.hour = static_cast<int>(rem / 3600);
  c.minute = static_cast<int>(rem % 3600 / 60);
  c.second = static_cast<int>(rem % 60);
  c.nanosecond = static_cast<int>(frac);
  return c;
}

}  // namespace duzevavad::hollin

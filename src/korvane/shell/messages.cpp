// Message texts of statuses and the absolute time format.
#include "duzevavad/base/format.h"
#include "korvane/shell/shell.h"

namespace korvane::shell {

std::string message(uint32_t code) {
  switch (code) {
    case 1: return "%SYSTEM-S-NORMAL, normal successful completion";
    case 44: return "%SYSTEM-F-ABORT, abort";
    case 0x00038090: return "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling";
    case 0x00038140: return "%DCL-W-UNDSYM, undefined symbol - check validity and spelling";
    case 0x10018290: return "%DIRECT-W-NOFILES, no files found";
    case 0x00018292: return "%RMS-E-FNF, file not found";
    case 0x0001827A: return "%RMS-E-EOF, end of file detected";
    case 0x00000910: return "%SYSTEM-W-NOSUCHFILE, no such file";
    default: break;
  }
  // The severity letter is picked by the code's low three bits, so the index is always 0 to 7
  // within the eight letters; for example 0x00038092 & 7 = 2 gives "E" and the text
  // "%NONAME-E-NOMSG, Message number 00038092".
  static constexpr char kLetters[] = "WSEIF???";
  return duzevavad::Format("%%NONAME-%c-NOMSG, Message number %08X", kLetters[code & 7], code);
}

std::string dclTime(const duzevavad::hollin::CivilTime& t) {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const char* month = t.month >= 1 && t.month <= 12 ? kMonths[t.month - 1] : "???";
  // Hundredths come from nanoseconds: 123456789 / 10000000 = 12, shown as ".12"; a day below 10 is
  // padded with a blank.
  return duzevavad::Format("%2d-%s-%04d %02d:%02d:%02d.%02d", t.day, month, t.year, t.hour, t.minute, t.second,
                           t.nanosecond / 10000000);
}

}  // namespace korvane::shell

// The device lexical functions: F$DEVICE, which lists the host's disks one call at a
// time, and F$GETDVI, which answers questions about one of them or about the terminal.
#include "korvane/shell/commands.h"
#include "korvane/shell/lexicals/lexicals.h"
#include "korvane/spec/spec.h"

namespace korvane::shell::lexical {

using expr::Value;

namespace {

constexpr uint32_t kInvalidLogicalName = 0x154;
constexpr uint32_t kNoSuchDevice = 0x908;
constexpr uint32_t kUnknownItem = 0x38080;

std::string_view trimDevice(std::string_view s) {
  while (!s.empty() && (s.front() == '_' || s.front() == ':')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == '_' || s.back() == ':')) s.remove_suffix(1);
  return s;
}

Value truth(bool b) { return Value::Str(b ? "TRUE" : "FALSE"); }

duzevavad::Error unknownItem(const std::string& item) {
  return lexError(kUnknownItem, {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(item)});
}

// Whether a device name is the terminal: its own name TTA0 (or TT), or a logical name
// that leads there, as SYS$COMMAND, SYS$OUTPUT and TT do unless redirected.
bool isTerminal(Shell& sh, std::string_view dev) {
  std::string name(trimDevice(cli::Upper(trim(dev))));
  // As many translations as a device may have; a name that leads back to itself stops.
  for (int depth = 0; depth <= 10; ++depth) {
    auto value = sh.translate(name);
    if (!value) return name == "TT" || name == "TTA0";
    name = trimDevice(cli::Upper(trim(*value)));
    if (name == "TTA0") return true;
  }
  return false;
}

// The items of the terminal. It is a video terminal that understands the ANSI and DEC
// sequences, with the interpreter's page size and width.
Result terminalItem(Shell& sh, const std::string& item) {
  constexpr int64_t kTerminalClass = 66;
  constexpr int64_t kVt100 = 96;
  if (item == "DEVCLASS") return Value::Int(kTerminalClass);
  if (item == "DEVTYPE") return Value::Int(kVt100);
  if (item == "DEVBUFSIZ") return Value::Int(sh.width);
  if (item == "TT_PAGE") return Value::Int(sh.Rows > 0 ? sh.Rows : 24);
  if (item == "DEVNAM" || item == "FULLDEVNAM" || item == "TT_PHYDEVNAM") return Value::Str("_TTA0:");
  if (item == "TT_ACCPORNAM" || item == "LOGVOLNAM" || item == "VOLNAM") return Value::Str("");
  for (std::string_view yes : {"EXISTS", "AVL", "TRM", "IDV", "ODV", "REC", "TT_ANSICRT", "TT_DECCRT", "TT_DECCRT2",
                               "TT_DECCRT3", "TT_DECCRT4", "TT_AVO", "TT_EDIT", "TT_EDITING", "TT_SCOPE",
                               "TT_EIGHTBIT", "TT_LOWER", "TT_WRAP", "TT_TTSYNC"}) {
    if (item == yes) return truth(true);
  }
  // The other modes of a terminal (TT_NOECHO, TT_PASTHRU, TT_ESCAPE, ...) are off, and
  // it is none of the other kinds of device.
  if (item.starts_with("TT_") || item.starts_with("TT2_")) return truth(false);
  for (std::string_view no : {"MNT", "DIR", "RND", "SQD", "SPL", "NET", "MBX", "SHR", "FOD", "FOREIGN",
                              "REMOTE_DEVICE", "SHDW_MASTER", "SHDW_MEMBER"}) {
    if (item == no) return truth(false);
  }
  return unknownItem(item);
}

}  // namespace

// F$DEVICE([search name], [device class], [device type], [stream])
Result device(Shell& sh, Args& args) {
  std::string search = cli::Upper(takeArg(args, 0));
  if (search.empty()) search = "*";
  std::string devClass = cli::Upper(takeArg(args, 1));
  std::string devType = takeArg(args, 2);
  std::string stream = takeArg(args, 3);
  std::vector<std::string> candidates;
  if (devClass.empty() || devClass == "DISK") {
    for (std::string& name : diskNames(sh)) {
      if (spec::Wild(trimDevice(search), trimDevice(name))) candidates.push_back(std::move(name));
    }
  }
  std::string key = search + "|" + devClass + "|" + devType + "|" + stream;
  auto it = sh.devStreams.try_emplace(key, 0).first;
  if (it->second < candidates.size()) return Value::Str(candidates[it->second++]);
  sh.devStreams.erase(it);
  return Value::Str("");
}

// F$GETDVI(device, item)
Result getdvi(Shell& sh, Args& args) {
  std::string dev = takeArg(args, 0);
  std::string item = cli::Upper(takeArg(args, 1));
  if (trim(dev).empty()) return lexError(kInvalidLogicalName, {"%SYSTEM-F-IVLOGNAM, invalid logical name"});
  if (isTerminal(sh, dev)) return terminalItem(sh, item);
  auto path = devicePath(sh, dev);
  if (!path) return lexError(kNoSuchDevice, {"%SYSTEM-W-NOSUCHDEV, no such device available"});
  bool exists = sh.fs.Stat(*path).has_value();
  if (item == "AVL" || item == "EXISTS" || item == "MNT") return truth(exists);
  if (item == "CLUSTER") return Value::Int(8);
  if (item == "DEVCLASS") return Value::Int(1);
  if (item == "DEVNAM" || item == "FULLDEVNAM" || item == "ROOTDEVNAM") {
    // The disk that holds the device's directory, so that a logical name such as
    // SYS$DISK or SYS$LOGIN answers with its disk's name.
    return Value::Str("_" + diskOf(sh, *path) + ":");
  }
  // What a disk is and is not among the kinds of device.
  for (std::string_view yes : {"DIR", "RND", "FOD", "SHR", "IDV", "ODV"}) {
    if (item == yes) return truth(true);
  }
  for (std::string_view no : {"FOREIGN", "REMOTE_DEVICE", "SHDW_MASTER", "SHDW_MEMBER", "TRM", "SQD", "SPL", "NET",
                              "MBX", "REC"}) {
    if (item == no) return truth(false);
  }
  if (item == "FREEBLOCKS" || item == "MAXBLOCK") {
    auto space = sh.disks->Space(*path);
    if (!space) return Value::Int(0);
    uint64_t bytes = item == "FREEBLOCKS" ? space->available : space->total;
    return Value::Int(static_cast<int64_t>(bytes / 512));
  }
  if (item == "LOGVOLNAM" || item == "VOLNAM") return Value::Str("");
  return unknownItem(item);
}

}  // namespace korvane::shell::lexical

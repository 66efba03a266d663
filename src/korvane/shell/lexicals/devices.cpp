// The device lexical functions: F$DEVICE, which lists the host's disks one call at a
// time, and F$GETDVI, which answers questions about one of them.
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
  auto path = devicePath(sh, dev);
  if (!path) return lexError(kNoSuchDevice, {"%SYSTEM-W-NOSUCHDEV, no such device available"});
  bool exists = sh.fs.Stat(*path).has_value();
  std::string name(trimDevice(cli::Upper(trim(dev))));
  auto truth = [](bool b) { return Value::Str(b ? "TRUE" : "FALSE"); };
  if (item == "AVL" || item == "EXISTS" || item == "MNT") return truth(exists);
  if (item == "CLUSTER") return Value::Int(8);
  if (item == "DEVCLASS") return Value::Int(1);
  if (item == "DEVNAM" || item == "FULLDEVNAM" || item == "ROOTDEVNAM") return Value::Str("_" + name + ":");
  if (item == "FOREIGN" || item == "REMOTE_DEVICE" || item == "SHDW_MASTER" || item == "SHDW_MEMBER") {
    return truth(false);
  }
  if (item == "FREEBLOCKS" || item == "MAXBLOCK") {
    auto space = sh.disks->Space(*path);
    if (!space) return Value::Int(0);
    uint64_t bytes = item == "FREEBLOCKS" ? space->available : space->total;
    return Value::Int(static_cast<int64_t>(bytes / 512));
  }
  if (item == "LOGVOLNAM" || item == "VOLNAM") return Value::Str("");
  return lexError(kUnknownItem,
                  {"%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling", tokenLine(item)});
}

}  // namespace korvane::shell::lexical

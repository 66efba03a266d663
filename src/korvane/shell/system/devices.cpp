// The host's disks as devices: finding them by name, SHOW DEVICES and SHOW QUOTA.
#include <optional>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/spec/host_path.h"
#include "korvane/spec/spec.h"

namespace korvane::shell {

using duzevavad::Format;

namespace {

// Status codes that sh.report and SHOW QUOTA set for the outcomes below.
constexpr uint32_t kNoSuchDevice = 0x908;
constexpr uint32_t kNoPrivilege = 0x24;
constexpr uint32_t kQuotasOff = 0x3D4;
constexpr uint32_t kQuotaShown = 0x30001;

// The line of a device name that has no device behind it.
constexpr std::string_view kNoSuchDeviceLine = "%SYSTEM-W-NOSUCHDEV, no such device available";

// A device name without blanks around it, one leading "_" and one trailing ":",
// upper-cased.
std::string bareDevice(std::string_view name) {
  // " _dka0: " gives "DKA0". Only one underscore and one colon are removed.
  name = trim(name);
  if (!name.empty() && name.front() == '_') name.remove_prefix(1);
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  return cli::Upper(name);
}

// Parses the qualifiers of a SHOW keyword against its list; reports and gives none when
// one is not in it.
std::optional<cli::Line> showLine(Shell& sh, std::string_view rest, const std::vector<std::string_view>& quals) {
  // Every parse failure, an unterminated quote included, is reported as an unrecognized qualifier,
  // echoing the whole rest.
  auto line = cli::Parse(rest);
  if (!line) {
    sh.report(status::kIvqual,
              {"%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement", tokenLine(rest)});
    return std::nullopt;
  }
  // resolveQualifiers reports the failure itself, so this only stops.
  if (!resolveQualifiers(sh, *line, quals)) return std::nullopt;
  return std::move(*line);
}

}  // namespace

std::string diskOf(Shell& sh, const std::string& path) {
  std::string best;
  size_t bestLength = 0;
  spec::PathStyle style = sh.mapper.Style();
  for (const auto& disk : sh.disks->List()) {
    const std::string& root = disk.path;
    // A root claims the path only when the path equals it, or the root ends in a separator, or a
    // separator follows the root in the path. So "/data" does not claim "/database". Among the
    // roots that claim the path, the longest wins.
    bool inside = path == root || (path.starts_with(root) && (spec::IsSeparator(root.back(), style) ||
                                                              spec::IsSeparator(path[root.size()], style)));
    if (inside && (best.empty() || root.size() > bestLength)) {
      best = disk.name;
      bestLength = root.size();
    }
  }
  // When no disk holds the path, the device is the mapper's spec up to its first colon, or the
  // whole spec when it has no colon.
  if (!best.empty()) return best;
  std::string form = sh.mapper.SpecDir(path);
  return form.substr(0, form.find(':'));
}

duzevavad::Result<std::string> devicePath(Shell& sh, std::string_view name) {
  std::string bare = bareDevice(name);
  for (const auto& disk : sh.disks->List()) {
    // A listed disk is matched by its bare, upper-cased name. Any other name goes to the mapper
    // unchanged.
    if (disk.name == bare) return disk.path;
  }
  return sh.mapper.Device(name);
}

std::vector<std::string> diskNames(Shell& sh) {
  std::vector<std::string> names;
  for (const auto& disk : sh.disks->List()) names.push_back(disk.name + ":");
  return names;
}

// SHOW DEVICES [name] [/FULL /MOUNTED /ALLOCATED /BRIEF /FILES]
void showDevices(Shell& sh, std::string_view rest) {
  auto line = showLine(sh, rest, {"FULL", "MOUNTED", "ALLOCATED", "BRIEF", "FILES"});
  if (!line) return;
  std::string filter = line->params.empty() ? "" : cli::Upper(line->params[0]);
  // The filter is normalized like bareDevice, but without trimming. It is a prefix of the name, so
  // "DK" lists "DKA0:". A filter of exactly "D" lists every disk.
  if (!filter.empty() && filter.back() == ':') filter.pop_back();
  if (!filter.empty() && filter.front() == '_') filter.erase(0, 1);
  std::string out =
      "\nDevice                  Device           Error   Volume          Free  Trans Mnt\n"
      " Name                   Status           Count    Label          Space Count Cnt\n";
  for (const auto& disk : sh.disks->List()) {
    std::string name = disk.name + ":";
    if (!filter.empty() && filter != "D" && !name.starts_with(filter)) continue;
    auto space = sh.disks->Space(disk.path);
    // Free space is shown in 512-byte blocks. It is blank when the space query fails. Status,
    // error count, transaction count and mount count are fixed values.
    std::string free = space ? sh.units(static_cast<int64_t>(space->available / 512)) : "";
    out += Format("%-24s%-16s%6d %-12s%11s%6d%4d\n", name.c_str(), "Mounted", 0, "", free.c_str(), 0, 1);
  }
  sh.write(out);
  sh.status = status::kNormal;
}

// SHOW QUOTA [/USER=name] [/DISK=device]
void showQuota(Shell& sh, std::string_view rest) {
  auto line = showLine(sh, rest, {"USER", "DISK"});
  if (!line) return;
  // Only the caller's own quota is shown. The name is compared case-insensitively, an empty /USER
  // value counts as the caller, and any other user gets NOPRIV.
  if (const cli::Qual* user = line->Find("USER"); user != nullptr && !user->value.empty() &&
                                                    cli::Upper(user->value) != cli::Upper(sh.User.get())) {
    sh.report(kNoPrivilege, {"%SYSTEM-F-NOPRIV, insufficient privilege or object protection violation"});
    return;
  }
  // Without /DISK, the quota is for the disk that holds the home directory.
  std::string path = sh.home;
  std::string device = diskOf(sh, sh.home);
  if (const cli::Qual* disk = line->Find("DISK"); disk != nullptr && !disk->value.empty()) {
    auto found = devicePath(sh, disk->value);
    if (!found) {
      sh.report(kNoSuchDevice, {kNoSuchDeviceLine});
      return;
    }
    path = *found;
    // The label is the /DISK value upper-cased, with its trailing colon dropped; a leading
    // underscore stays.
    device = cli::Upper(disk->value);
    if (!device.empty() && device.back() == ':') device.pop_back();
  }
  auto space = sh.disks->Space(path);
  // Any failing space query is reported as quotas not enabled.
  if (!space) {
    sh.report(kQuotasOff, {"%SYSTEM-F-QFNOTACT, disk quotas not enabled on this volume"});
    return;
  }
  // Used is total minus available, in 512-byte blocks, and the overdraft is always 0. Total
  // 1048576 bytes with 524288 available gives 1024 used, 1024 available and 2048 authorized,
  // before sh.units formats them.
  auto blocks = [](uint64_t bytes) { return static_cast<int64_t>(bytes / 512); };
  sh.write(Format("  User %s has %s used, %s available,\n  of %s authorized and permitted overdraft of %s on %s\n",
                  sh.owner().c_str(), sh.units(blocks(space->total - space->available)).c_str(),
                  sh.units(blocks(space->available)).c_str(), sh.units(blocks(space->total)).c_str(),
                  sh.units(0).c_str(), device.c_str()));
  sh.status = kQuotaShown;
}

}  // namespace korvane::shell

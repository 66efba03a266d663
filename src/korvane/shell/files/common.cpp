// What the file commands share: sizes in blocks or bytes, the owner text, and opening
// /OUTPUT files.
#include <cmath>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"

namespace korvane::shell {

using duzevavad::Format;

std::string Shell::units(int64_t blocks) const {
  if (unitsBlocks) return std::to_string(blocks);
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(blocks) * 0.5;
  size_t unit = 0;
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  if (value == std::floor(value)) return Format("%.0f%s", value, kUnits[unit]);
  if (unit == 0 && value >= 1) return Format("%.0f%s", std::floor(value), kUnits[unit]);
  return Format("%.2f%s", value, kUnits[unit]);
}

std::string Shell::blocksNote(int64_t blocks) const {
  if (!unitsBlocks) return "(" + units(blocks) + ")";
  if (blocks == 1) return "(1 block)";
  return Format("(%lld blocks)", static_cast<long long>(blocks));
}

std::string Shell::owner() const { return "[" + User + "]"; }

duzevavad::Result<std::unique_ptr<duzevavad::hollin::FileWriter>> Shell::createOutput(std::string_view text,
                                                                                        std::string_view defaultType) {
  auto parsed = spec::Parse(text);
  if (!parsed) {
    report(status::kSyntax, {"%DCL-E-OPENOUT, error opening " + std::string(text) + " as output",
                             "-RMS-F-SYN, file specification syntax error"});
    return parsed.error();
  }
  auto path = mapper.File(parsed->WithDefaults("", defaultType));
  duzevavad::Result<std::unique_ptr<duzevavad::hollin::File>> file =
      path ? fs.Create(*path) : duzevavad::Result<std::unique_ptr<duzevavad::hollin::File>>(path.error());
  if (!file) {
    report(status::kPrivilege, {"%DCL-E-OPENOUT, error opening " + fullSpec(*parsed) + parsed->version + " as output",
                                "-RMS-E-PRV, " + file.error().Text()});
    return file.error();
  }
  return std::make_unique<duzevavad::hollin::FileWriter>(std::move(*file));
}

}  // namespace korvane::shell

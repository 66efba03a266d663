// What the file commands share: sizes in blocks or bytes, the owner text, and opening
// the files a command's output goes to.
#include <cmath>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/paths.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {

using duzevavad::Format;
namespace hollin = duzevavad::hollin;

// Formats sizes, builds the owner text, recognises the null and terminal devices, and opens the
// file a command's output goes to. openOutput tries, in order, a channel writer, the terminal (an
// empty result, so output stays where it is), and openFile. openFile writes NL: and TT: in place
// and any disk file through a staged file beside its target. CommandOutput::open points sh_.Out at
// the opened file, and its destructor puts the old stream back before finishing the file, so the
// command's status decides how the file ends.
std::string Shell::units(int64_t blocks) const {
  if (unitsBlocks) return std::to_string(blocks);
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  // Two blocks make a kilobyte: 3 blocks give 1.5, and 3072 blocks give 1536, then 1.5 after one
  // step up to MB.
  double value = static_cast<double>(blocks) * 0.5;
  size_t unit = 0;
  // The unit < 3 bound stops the scaling at TB however large the value grows.
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  // A whole value prints with no decimals, so 2 blocks give "1KB".
  if (value == std::floor(value)) return Format("%.0f%s", value, kUnits[unit]);
  // Kilobytes of at least 1 are rounded down, so 3 blocks give "1KB". MB and up keep two decimals
  // ("1.50MB"), as does half a kilobyte ("0.50KB").
  if (unit == 0 && value >= 1) return Format("%.0f%s", std::floor(value), kUnits[unit]);
  return Format("%.2f%s", value, kUnits[unit]);
}

// In blocks mode the count is spelled out with a singular for 1. Otherwise the note is the units()
// text in parentheses.
std::string Shell::blocksNote(int64_t blocks) const {
  if (!unitsBlocks) return "(" + units(blocks) + ")";
  if (blocks == 1) return "(1 block)";
  return Format("(%lld blocks)", static_cast<long long>(blocks));
}

std::string Shell::owner() const { return "[" + User + "]"; }

// ErrLocked is told as the file being both input and output, which is how openFile refuses a
// target that is also one of the inputs.
std::string openCause(const duzevavad::Error& err) {
  if (err.Is(hollin::ErrLocked)) return "-RMS-E-FLK, file is both input and output of this command";
  return "-RMS-E-PRV, " + err.Text();
}

namespace {

enum class Device { None, Null, Terminal };

// The device a specification names alone (no directory, name or type).
Device deviceOf(const spec::Spec& s) {
  if (s.hasName || s.hasType || s.hasDir) return Device::None;
  std::string_view device = s.device;
  // A leading underscore is dropped, so _NL: and NL: name the same device.
  if (device.starts_with('_')) device.remove_prefix(1);
  if (device == "NL" || device == "NLA0") return Device::Null;
  if (device == "TT" || device == "TTA0") return Device::Terminal;
  return Device::None;
}

}  // namespace

bool nullDevice(const spec::Spec& s) {
  // Only the device is carried over, so the check looks at s's device alone, whatever name, type
  // or directory s has.
  spec::Spec device;
  device.device = s.device;
  return deviceOf(device) == Device::Null;
}

std::optional<std::string> deviceFile(const spec::Spec& s, bool reading) {
  switch (deviceOf(s)) {
    case Device::Null: return hollin::NullDevicePath();
    case Device::Terminal: return hollin::TerminalPath(reading);
    case Device::None: break;
  }
  return std::nullopt;
}

namespace {

// A file opened for a command's output, and the staged file under it (none for a device).
struct OpenedOutput {
  std::unique_ptr<hollin::FileWriter> file;
  // Points into the StagedFile owned by file. It stays valid only while that writer lives and is
  // null for a device.
  StagedFile* staged = nullptr;
};

// Opens the output file a specification names; the null device and the terminal are
// written in place, a disk file beside its target. Reports OPENOUT (nothing for Ctrl-C).
duzevavad::Result<OpenedOutput> openFile(Shell& sh, std::string_view text, std::string_view defaultType,
                                         std::span<const std::string> inputs = {}) {
  auto parsed = spec::Parse(text);
  if (!parsed) {
    sh.report(status::kSyntax, {"%DCL-E-OPENOUT, error opening " + std::string(text) + " as output",
                                "-RMS-F-SYN, file specification syntax error"});
    return parsed.error();
  }
  // Every failure after a good parse goes through here. The message shows the full specification
  // and its version, and a missing path is told as a missing directory.
  auto failed = [&](const duzevavad::Error& err) -> duzevavad::Error {
    // Ctrl-C ended the wait for a reader: the user knows.
    if (err.Is(hollin::ErrInterrupted)) {
      sh.status = status::kAbort;
      return err;
    }
    const std::string what = "%DCL-E-OPENOUT, error opening " + sh.fullSpec(*parsed) + parsed->version + " as output";
    if (err.Is(hollin::ErrNotExist)) {
      // Nothing can be made in a directory that is not there.
      sh.report(status::kDirNotFound, {what, "-RMS-E-DNF, directory not found"});
    } else {
      sh.report(status::kPrivilege, {what, "-RMS-E-PRV, " + err.Text()});
    }
    return err;
  };
  // Devices are checked before any host path is mapped, so NL: and TT: get no staging and no input
  // check.
  if (auto device = deviceFile(*parsed, false)) {
    auto file = sh.fs.OpenFile(*device, hollin::OpenFlag::WriteOnly, 0);
    if (!file) return failed(file.error());
    return OpenedOutput{std::make_unique<hollin::FileWriter>(std::move(*file)), nullptr};
  }
  // The command's default type fills in a missing type, for example .LIS for CHECKSUM.
  auto path = sh.mapper.File(parsed->WithDefaults("", defaultType));
  if (!path) return failed(path.error());
  // Each input is compared by identity, not by name, so another spelling or a link to an input is
  // still refused before anything is staged.
  for (const std::string& input : inputs) {
    if (!sh.fs.SameFile(input, *path)) continue;
    sh.report(status::kLocked, {"%DCL-E-OPENOUT, error opening " + sh.fullSpec(*parsed) + parsed->version +
                                    " as output",
                                "-RMS-E-FLK, file is both input and output of this command"});
    return duzevavad::Error(hollin::ErrLocked);
  }
  auto staged = Staged::Open(sh, *path, 0666);
  if (!staged) return failed(staged.error());
  auto file = std::make_unique<StagedFile>(sh, std::move(*staged));
  // The raw pointer is taken before ownership moves into the FileWriter.
  StagedFile* kept = file.get();
  return OpenedOutput{std::make_unique<hollin::FileWriter>(std::move(file)), kept};
}

// True for the names of the terminal's device as korvane's own logical names translate
// to it (_TTA0:, TTA0:, TT:).
bool terminalDevice(std::string_view text) {
  auto parsed = spec::Parse(text);
  return parsed && deviceOf(*parsed) == Device::Terminal;
}

}  // namespace

duzevavad::Result<std::unique_ptr<OutputFile>> openOutput(Shell& sh, std::string_view text,
                                                          std::string_view defaultType,
                                                          std::span<const std::string> inputs) {
  text = trim(text);
  if (auto channel = channelWriter(sh, text)) return std::make_unique<OutputFile>(std::move(channel));
  // An empty pointer with success means no file: the caller leaves output on the current stream.
  if (terminal(text) || terminalDevice(text)) return std::unique_ptr<OutputFile>();
  auto opened = openFile(sh, text, defaultType, inputs);
  if (!opened) return opened.error();
  return std::make_unique<OutputFile>(std::move(opened->file), opened->staged);
}

bool CommandOutput::open(const cli::Line& line, std::string_view defaultType, std::span<const std::string> inputs,
                         std::string_view name) {
  if (name.empty()) {
    const cli::Qual* q = line.Find("OUTPUT");
    // With no /OUTPUT, with /NOOUTPUT or with an empty value, output is left alone and the command
    // goes on.
    if (q == nullptr || q->neg || trim(q->value).empty()) return true;
    name = q->value;
  }
  auto file = openOutput(sh_, name, defaultType, inputs);
  if (!file) return false;
  if (!*file) return true;
  file_ = std::move(*file);
  name_ = std::string(name);
  // The stream is saved so that the destructor can put it back.
  saved_ = sh_.Out;
  sh_.Out = file_.get();
  return true;
}

CommandOutput::~CommandOutput() {
  if (!file_) return;
  sh_.Out = saved_;
  // Finish is told whether the status has its low bit clear and whether Ctrl-C was seen.
  auto done = file_->Finish((sh_.status & 1) == 0, sh_.interrupted.load());
  file_.reset();
  // The facility from the constructor prefixes the message, for example %CKSM-E-WRITEERR.
  if (!done) {
    sh_.report(status::kPrivilege, {"%" + std::string(facility_) + "-E-WRITEERR, error writing " + name_,
                                    "-RMS-E-PRV, " + done.error().Text()});
  }
}

// Goes straight to openFile, with no channel or terminal check and no inputs. Only the writer is
// returned; the staged pointer is dropped.
duzevavad::Result<std::unique_ptr<duzevavad::hollin::FileWriter>> Shell::createOutput(std::string_view text,
                                                                                        std::string_view defaultType) {
  auto opened = openFile(*this, text, defaultType);
  if (!opened) return opened.error();
  return std::move(opened->file);
}

}  // namespace korvane::shell

// CHECKSUM: the MD5 digest of a file, left in the global symbol CHECKSUM$CHECKSUM and,
// with /OUTPUT, written to a file as a line.
#include <memory>
#include <string>

#include "duzevavad/base/format.h"
#include "duzevavad/hollin/md5.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/files/staged.h"

namespace korvane::shell {
namespace {

namespace hollin = duzevavad::hollin;

// The file is read in pieces of this size through one buffer: large enough that the
// reads cost little beside the digest (pieces of 4 KiB made the command a tenth slower
// than md5sum on a 1 GiB file), small enough to stay in the processor's cache.
constexpr size_t kChunk = 64 * 1024;

// The first file (not directory) that the parameter finds, opened. Reports NOFILES when
// the parameter does not parse or finds none, and OPENIN with the cause when that file
// cannot be opened; nothing then.
std::unique_ptr<hollin::File> openFirstFile(Shell& sh, std::string_view param) {
  auto parsed = spec::Parse(param);
  auto found = parsed ? sh.mapper.Find(*parsed) : duzevavad::Result<std::vector<spec::Found>>(parsed.error());
  if (found) {
    for (const spec::Found& f : *found) {
      if (f.entry.isDir) continue;
      auto file = sh.fs.Open(f.path);
      if (file) return std::move(*file);
      if (file.error().Is(hollin::ErrInterrupted)) {
        sh.status = status::kAbort;
        return nullptr;
      }
      sh.report(file.error().Is(hollin::ErrLocked) ? status::kLocked : status::kPrivilege,
                {"%CKSM-E-OPENIN, error opening " + sh.mapper.FullName(f.dir, f.entry) + " as input",
                 openCause(file.error())});
      return nullptr;
    }
  }
  sh.report(status::kNoFiles, {"%CKSM-E-NOFILES, no files found", "-RMS-E-FNF, file not found"});
  return nullptr;
}

}  // namespace

void cmdChecksum(Shell& sh, const cli::Line* line, std::string_view) {
  const cli::Qual* algorithm = line->Find("ALGORITHM");
  const std::string name = algorithm != nullptr && !algorithm->neg ? cli::Upper(algorithm->value) : "XOR";
  if (!cli::Match(name, {"MD5"}).found) {
    sh.report(status::kIvqual, {"%CKSM-E-ALGNOTSUP, algorithm " + name +
                                " is not supported by korvane: use /ALGORITHM=MD5"});
    return;
  }
  if (line->params.empty() || line->params[0].empty()) {
    sh.report(status::kInsfprm, {"%DCL-W-INSFPRM, missing command parameters - supply all required parameters"});
    return;
  }
  const std::string& param = line->params[0];
  CommandOutput output(sh, "CKSM");
  if (!output.open(*line, ".LIS")) return;
  std::unique_ptr<hollin::File> file = openFirstFile(sh, param);
  if (file == nullptr) return;
  auto md5 = hollin::NewMd5();
  if (!md5) {
    sh.report(status::kIvqual, {"%CKSM-E-ALGNOTSUP, algorithm MD5 is not available here: " + md5.error().Text()});
    return;
  }
  auto readError = [&](const duzevavad::Error& err) {
    // Ctrl-C (also one that ended the read of a device): no digest, nothing said.
    if (err.Is(hollin::ErrInterrupted)) {
      sh.status = status::kAbort;
      return;
    }
    sh.report(status::kPrivilege, {"%CKSM-E-READERR, error reading " + param, "-RMS-E-PRV, " + err.Text()});
  };
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  for (;;) {
    if (sh.interrupted.load()) return readError(duzevavad::Error(hollin::ErrInterrupted));
    auto n = file->Read(buffer.get(), kChunk);
    if (!n) return readError(n.error());
    if (*n == 0) break;
    if (auto added = (*md5)->Update(std::string_view(buffer.get(), *n)); !added) return readError(added.error());
  }
  auto digest = (*md5)->Finish();
  if (!digest) return readError(digest.error());
  std::string hex;
  for (uint8_t b : *digest) hex += duzevavad::Format("%02X", b);
  if (line->Has("OUTPUT")) sh.write(hex + "\n");
  sh.SetSymbol("CHECKSUM$CHECKSUM", expr::Value::Str(std::move(hex)), true);
  sh.status = status::kNormal;
}

}  // namespace korvane::shell

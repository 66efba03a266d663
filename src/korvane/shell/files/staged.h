// Writing a file so that it is replaced only when the new content is complete: the bytes
// go to a hidden file beside the target, which is renamed over the target at the end.
// COPY, APPEND, SORT, the vi editor's writes and every command's output file (/OUTPUT,
// PIPE redirections, CALL/OUTPUT, a user-mode SYS$OUTPUT) share it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "duzevavad/base/io.h"
#include "duzevavad/base/result.h"
#include "duzevavad/hollin/file_io.h"
#include "duzevavad/hollin/files.h"
#include "korvane/cli/cli.h"
#include "korvane/spec/spec.h"

namespace korvane::shell {

class Shell;

// The file a symbolic link leads to, through any chain of links; a relative target is
// taken from the link's directory. Nothing when the chain does not end (a loop).
std::optional<std::string> linkedFile(Shell& sh, std::string path);

// A file written under a temporary name beside its target and put in its place by
// Commit. A target that is a symbolic link is written beside the file the link leads to,
// which is replaced, so the link stays a link. Targets that exist as something other than
// a plain file (a device, a pipe) are written in place instead: renaming over them would
// replace the device rather than write to it. A new file gets perm; an existing one keeps
// its permission bits.
class Staged final : public duzevavad::Writer {
 public:
  // Opens the target for writing; perm is used for a new file. An existing target must
  // be writable: it is opened for writing (not emptied) first, so a read-only target is
  // refused as it would be when written in place. The error of opening.
  static duzevavad::Result<std::unique_ptr<Staged>> Open(Shell& sh, const std::string& target,
                                                         duzevavad::hollin::FileMode perm);

  Staged(const Staged&) = delete;
  Staged& operator=(const Staged&) = delete;
  ~Staged() override { Abandon(); }

  duzevavad::Result<void> Write(std::string_view data) override;

  // Copies the rest of in inside the host as far as the host can (see File::CopyFrom),
  // stopping at Ctrl-C; what is left, if anything, the caller reads and writes. The
  // error is the writing side's.
  duzevavad::Result<void> CopyFrom(duzevavad::hollin::File& in);

  // Closes the file and renames it over the target. On failure the temporary file is
  // removed and the target left as it was.
  duzevavad::Result<void> Commit();

  // Closes the file and removes the temporary one; a target written in place stays as
  // far as it was written.
  void Abandon();

  // The temporary file written; empty while the target is written in place.
  const std::string& temp() const { return temp_; }
  // The file that Commit replaces (a link's own file); empty while the target is
  // written in place.
  const std::string& replaced() const { return temp_.empty() ? temp_ : target_; }
  // The target existed before the write began.
  bool existed() const { return existed_; }

 private:
  Staged(Shell& sh, std::string target) : sh_(sh), target_(std::move(target)) {}

  // Makes a new file beside the target: ".NAME.korvane-part" (then -2, -3, ... when
  // taken), or a short name when the long one cannot be made.
  duzevavad::Result<void> makeTemp(duzevavad::hollin::FileMode perm);

  // An error of the temporary file told of the target: the host's text names the
  // temporary file, which the user never asked for.
  duzevavad::Error tempError(const duzevavad::Error& err) const;
  static duzevavad::Error withName(const duzevavad::Error& err, const std::string& tempName,
                                   const std::string& targetName);

  Shell& sh_;
  std::string target_;
  std::string temp_;  // empty when the target is written in place
  int mark_ = -1;     // the temporary file's partial mark
  bool existed_ = false;
  std::unique_ptr<duzevavad::hollin::File> file_;
};

// A command's output file as an open File: the bytes go to a Staged writer, and Close
// puts the file in place, unless a write failed or Discard came first (the old file then
// stays). While it is open, the file it replaces is held (Fsys::Hold): the command
// cannot open it as an input, and its listings do not show the file written beside it.
class StagedFile final : public duzevavad::hollin::File {
 public:
  StagedFile(Shell& sh, std::unique_ptr<Staged> staged);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile() override { Discard(); }

  duzevavad::Result<void> Close() override;
  duzevavad::Result<size_t> Read(char*, size_t) override;
  duzevavad::Result<size_t> Write(std::string_view data) override;

  // Drops what was written; the old file stays.
  void Discard();
  // Bytes written so far.
  int64_t written() const { return written_; }
  bool existed() const { return existed_; }

 private:
  void release();

  Shell& sh_;
  std::unique_ptr<Staged> staged_;
  int hold_ = -1;
  int64_t written_ = 0;
  bool existed_ = false;
  std::optional<duzevavad::Error> failed_;
};

// Where a command's output goes while the command runs: a buffered writer over a file
// (a StagedFile for a disk file, the device itself for the null device or a pipe), or
// an open channel's writer.
class OutputFile final : public duzevavad::Writer {
 public:
  OutputFile(std::unique_ptr<duzevavad::hollin::FileWriter> file, StagedFile* staged)
      : file_(std::move(file)), to_(file_.get()), staged_(staged) {}
  explicit OutputFile(std::unique_ptr<duzevavad::Writer> channel)
      : channel_(std::move(channel)), to_(channel_.get()) {}

  duzevavad::Result<void> Write(std::string_view text) override { return to_->Write(text); }
  duzevavad::Result<void> Flush() override { return to_->Flush(); }

  // Ends the output of a command that has ended. The file replaces its target unless
  // the command was interrupted, or failed (failed set) before it wrote anything to a
  // target that existed: then the old file stays whole. The error of finishing the
  // write (the old file then stays too).
  duzevavad::Result<void> Finish(bool failed, bool interrupted);

 private:
  std::unique_ptr<duzevavad::hollin::FileWriter> file_;
  std::unique_ptr<duzevavad::Writer> channel_;
  duzevavad::Writer* to_;
  StagedFile* staged_ = nullptr;  // owned by file_; null for a device
};

// Opens the output file named by text (a /OUTPUT value or a redirection), with
// defaultType when it has none. The name of a channel open for writing (OPEN/WRITE)
// writes to that channel; NL:, NLA0: (with or without "_") is the null device; a pipe or
// a device is written in place, after a reader came (Ctrl-C ends the wait). A terminal
// name (SYS$OUTPUT, TT:, _TTA0:) gives none: the output stays where it is. Reports
// OPENOUT with the syntax or privilege line itself (nothing for Ctrl-C) and returns the
// error.
// The host paths in inputs are files the command has read already: an output that is one
// of them is refused (OPENOUT with the locked line).
duzevavad::Result<std::unique_ptr<OutputFile>> openOutput(Shell& sh, std::string_view text,
                                                          std::string_view defaultType,
                                                          std::span<const std::string> inputs = {});

// A verb's /OUTPUT=file for the rest of a scope: while it lives, the shell's standard
// output is the file; when it ends, the output is put back and the file finished with
// the status the command left (OutputFile::Finish; a failed write is reported as
// WRITEERR of the facility). /NOOUTPUT, a missing value or a terminal name change nothing.
class CommandOutput {
 public:
  CommandOutput(Shell& sh, std::string_view facility) : sh_(sh), facility_(facility) {}
  CommandOutput(const CommandOutput&) = delete;
  CommandOutput& operator=(const CommandOutput&) = delete;
  ~CommandOutput();

  // Opens the file of the /OUTPUT qualifier of line (or of name, when not empty); false
  // when it cannot be opened (reported).
  bool open(const cli::Line& line, std::string_view defaultType, std::span<const std::string> inputs = {},
            std::string_view name = {});

 private:
  Shell& sh_;
  std::string_view facility_;
  std::unique_ptr<OutputFile> file_;
  std::string name_;
  duzevavad::Writer* saved_ = nullptr;
};

// The host path of a device that a specification names alone (no file name): NL:,
// NLA0:, _NL: and _NLA0: are the host's null device; TT:, TTA0: and _TTA0: its
// terminal (reading tells which side on hosts that open them apart). Nothing for any
// other specification.
std::optional<std::string> deviceFile(const spec::Spec& s, bool reading);
// True for the null device's names as deviceFile knows them (a name or type after the
// device is ignored, as copying to NL:X.Y still writes nowhere).
bool nullDevice(const spec::Spec& s);

// The second line of a message about a file that could not be opened or read: the
// locked line for a file that is this command's own output (ErrLocked), else
// "-RMS-E-PRV, " and the host's words.
std::string openCause(const duzevavad::Error& err);

// A writer into the channel of that name (files/open_read_write_close.cpp) when one is
// open for writing: what is written is added to the channel's file at its end, with the
// channel's own lines, in order. None otherwise.
std::unique_ptr<duzevavad::Writer> channelWriter(Shell& sh, std::string_view name);

}  // namespace korvane::shell

// Loading and saving: Open before the run, New, Open, Save, Save As and Exit with their
// questions, the check for a file changed on disk, printing, and the copies of unsaved
// changes kept in a recovery store when the host has one.
#include <chrono>
#include <string>

#include "quendrix/editor.h"

namespace quendrix {

namespace {

// Error kinds returned through Result; ErrNothingToRecover is given a message that names the file.
inline constexpr duzevavad::ErrorKind ErrNoFiles{"this editor has no files to load from"};
inline constexpr duzevavad::ErrorKind ErrNoRecovery{"This editor keeps no copies of changes that were not saved"};
inline constexpr duzevavad::ErrorKind ErrNothingToRecover{"no changes to recover"};

// A steady clock, used only to space unforced recovery copies at least 1000 ms apart; it is not
// the time of day.
int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Keeps the separator when it is the root or follows a drive colon: "C:\A.TXT" gives "C:\", "/a"
// gives "/", "docs/a" gives "docs", and a name with no separator gives "".
std::string Editor::dirOf(std::string_view name) {
  size_t at = name.find_last_of("/\\");
  if (at == std::string_view::npos) return "";
  if (at == 0 || name[at - 1] == ':') return std::string(name.substr(0, at + 1));
  return std::string(name.substr(0, at));
}

std::string Editor::describe(const duzevavad::Error& err) const {
  if (err.Is(ErrFileNotFound)) return "Path not found";
  if (err.Is(ErrAccessDenied)) return "Permission denied";
  return err.Text();
}

// The buffer and format are replaced only after every piece is read and decoded, so a failed read
// leaves the current text as it was.
duzevavad::Result<void> Editor::load(std::string_view name) {
  FileDecoder decoder;
  auto read = files_->ReadPieces(name, [&](std::string_view piece) -> duzevavad::Result<void> {
    decoder.Feed(piece);
    return {};
  });
  if (!read) return read;
  Decoded d = decoder.Finish();
  setBuffer(std::make_shared<Buffer>(std::move(d.lines)));
  file_.fmt = d.fmt;
  return {};
}

void Editor::setName(std::string_view name) {
  file_.name = name;
  file_.dir = dirOf(name);
}

// Open before the run: a missing file is not an error and starts an empty text with the new-file
// format under that name; any other error is returned.
duzevavad::Result<void> Editor::Open(std::string_view name) {
  if (!files_) return duzevavad::Error(ErrNoFiles);
  auto abs = files_->Abs(name);
  if (!abs) return abs.error();
  auto loaded = load(*abs);
  if (!loaded && !loaded.error().Is(ErrFileNotFound)) return loaded.error();
  if (!loaded) {
    SetText("");
    file_.fmt = NewFileFormat(opts_.crlf);
  }
  setName(*abs);
  noteStat(*abs);
  // This only notes whether a copy exists; unlike cmdOpen, nothing is offered to the user here.
  checkRecovery();
  return {};
}

// Clearing known and rec_ turns off the changed-on-disk check and any pending recovery offer for
// the unnamed text.
void Editor::newFile() {
  SetText("");
  file_.name.clear();
  file_.known = false;
  rec_ = {};
  file_.fmt = NewFileFormat(opts_.crlf);
}

void Editor::cmdNew() {
  if (askSave()) newFile();
}

void Editor::cmdOpen() {
  if (!askSave()) return;
  if (!files_) {
    msgBox("", {"Nowhere to load the file from"}, {"OK", "&Help"});
    return;
  }
  std::string path = fileDialog(true);
  if (path.empty()) return;
  // On failure the old text and its name stay loaded.
  if (auto loaded = load(path); !loaded) {
    msgBox("", {loaded.error().Is(ErrFileNotFound) ? "File not found" : describe(loaded.error())}, {"OK", "&Help"});
    return;
  }
  setName(path);
  noteStat(path);
  checkRecovery();
  offerRecovery();
}

// True means the caller may throw the text away: it was not changed, the user said No, or the save
// succeeded. Cancel, Help or closing the box gives false.
bool Editor::askSave() {
  if (!dirty_) return true;
  std::string id = msgBox("", {"Loaded file is not saved. Save it now?"}, {"&Yes", "&No", "Cancel", "&Help"});
  if (id == "no") return true;
  if (id != "yes") return false;
  if (file_.name.empty()) return saveAs();
  if (opts_.readOnly) {
    cmdSave();  // says why it cannot
    return false;
  }
  return saveTo(file_.name);
}

void Editor::cmdSave() {
  if (file_.name.empty()) {
    saveAs();
    return;
  }
  if (opts_.readOnly) {
    msgBox("", {"File is read-only. Use Save As to write it under another name."}, {"OK", "&Help"});
    return;
  }
  saveTo(file_.name);
}

void Editor::cmdSaveAs() { saveAs(); }

bool Editor::saveAs() {
  if (!files_) {
    msgBox("", {"Nowhere to save the file"}, {"OK", "&Help"});
    return false;
  }
  std::string path = fileDialog(false);
  if (path.empty()) return false;
  // No overwrite question when saving again under the current name.
  if (path != file_.name && exists(path)) {
    if (msgBox("", {"File already exists. Overwrite?"}, {"&Yes", "&No"}) != "yes") return false;
  }
  return saveTo(path);
}

bool Editor::saveTo(std::string_view name) {
  if (!files_) {
    msgBox("", {"Nowhere to save the file"}, {"OK", "&Help"});
    return false;
  }
  // An unnamed text whose format was never set, the all-zero Format, gets the new-file format with
  // the line ends from the options.
  if (file_.name.empty() && file_.fmt == Format{}) file_.fmt = NewFileFormat(opts_.crlf);
  if (changedOnDisk(name) &&
      msgBox("", {"The file was changed since it was loaded. Save it now?"}, {"&Yes", "&No", "Cancel"}) != "yes") {
    return false;
  }
  size_t lost = 0;
  // The callback's count of characters code page 437 could not hold is kept in lost for the
  // message below.
  auto written = files_->WritePieces(name, [&](duzevavad::Writer& out) -> duzevavad::Result<void> {
    auto n = WriteEncoded(buf_->Table(), file_.fmt, out);
    if (!n) return n.error();
    lost = *n;
    return {};
  });
  if (!written) {
    msgBox("", {"The file was not saved:", describe(written.error())}, {"OK", "&Help"});
    return false;
  }
  // The text is now on disk, so the copies under both the old and the new name are dropped.
  if (name != file_.name) removeRecovery(file_.name);
  removeRecovery(name);
  rec_.offered = false;
  setName(name);
  noteStat(name);
  // The current undo state becomes the saved one, which is what marks the text clean.
  undo_.clean = undo_.state;
  undo_.kind = StepKind::None;
  dirty_ = false;
  if (lost > 0) {
    std::string n = std::to_string(lost);
    msgBox("", {n + (lost == 1 ? " character" : " characters") + " could not be written in code page 437", "and",
                lost == 1 ? "was saved as \"?\"." : "were saved as \"?\"."},
           {"OK"});
  }
  return true;
}

// Uses Stat when the host supports it; otherwise reads the whole file just to see whether that
// succeeds.
bool Editor::exists(std::string_view name) {
  if (auto* st = dynamic_cast<Stater*>(files_)) return bool(st->Stat(name));
  return bool(files_->ReadFile(name));
}

// known stays false when the host has no Stat or the stat fails, which turns off changedOnDisk for
// this name.
void Editor::noteStat(std::string_view name) {
  file_.known = false;
  auto* st = dynamic_cast<Stater*>(files_);
  if (!st) return;
  if (auto info = st->Stat(name)) {
    file_.info = *info;
    file_.known = true;
  }
}

// Only size and modification time are compared, and only for the loaded name; a stat that now
// fails counts as unchanged.
bool Editor::changedOnDisk(std::string_view name) {
  auto* st = dynamic_cast<Stater*>(files_);
  if (!st || !file_.known || name != file_.name) return false;
  auto info = st->Stat(name);
  return info && (info->size != file_.info.size || info->modTime != file_.info.modTime);
}

void Editor::cmdPrint() {
  Dialog d;
  d.title = "Print";
  d.help = d.title;
  d.w = 42;
  d.h = 9;
  Item what;
  what.kind = ItemKind::Options;
  what.id = "what";
  what.x = 3;
  what.y = 1;
  what.options = {"&Selected Text Only", "&Complete Document"};
  // Selected text is the default only when something is selected.
  what.choice = selNonEmpty() ? 0 : 1;
  d.items.push_back(std::move(what));
  d.Buttons({"OK", "Cancel", "&Help"});
  std::string id;
  for (;;) {
    id = runDialog(d);
    if (id != "help") break;
    helpFor("Print");
  }
  if (id != "ok") return;
  std::string text = d.Get("what").choice == 0 ? Selection() : Text();
  if (!opts_.printer) {
    msgBox("", {"no printer is set up"}, {"OK", "&Help"});
    return;
  }
  if (auto p = opts_.printer->Print(text); !p) msgBox("", {"Printing failed: " + p.error().Text()}, {"OK", "&Help"});
}

// Sets offered when a copy for this name loads; while it stays set, saveRecovery does not write
// over that copy.
void Editor::checkRecovery() {
  rec_ = {};
  RecoveryStore* store = recoveryStore();
  if (store && !file_.name.empty() && store->LoadRecovery(file_.name)) rec_.offered = true;
}

void Editor::offerRecovery() {
  if (!rec_.offered) return;
  std::string id = msgBox("", {"Changes from an earlier session were not saved.", "Recover them?"},
                          {"&Yes", "&No", "Cancel"});
  if (id == "no") {
    removeRecovery(file_.name);
    rec_.offered = false;
  } else if (id == "yes") {
    if (auto r = loadRecovery(); !r) msgBox("", {describe(r.error())}, {"OK", "&Help"});
  }
}

// Decodes the copy like a file but keeps file_ (name, directory, disk info), taking only the new
// format. The undo state gets a fresh number so it differs from the clean state and from
// rec_.state, and the text counts as unsaved.
duzevavad::Result<void> Editor::loadRecovery() {
  RecoveryStore* store = recoveryStore();
  if (!store || file_.name.empty()) return duzevavad::Error(ErrNoRecovery);
  auto bytes = store->LoadRecovery(file_.name);
  if (!bytes) {
    if (bytes.error().Is(ErrFileNotFound))
      return duzevavad::Error(ErrNothingToRecover, "No changes to recover for " + file_.name);
    return bytes.error();
  }
  FileState keep = file_;
  Decoded d = DecodeFile(*bytes);
  setBuffer(std::make_shared<Buffer>(std::move(d.lines)));
  keep.fmt = d.fmt;
  file_ = std::move(keep);
  undo_.state = ++undo_.next;
  dirty_ = true;
  rec_ = {};
  return {};
}

// Skips when there is nothing new since the last copy or an older copy is still on offer. Unforced
// calls write at most once a second: with a copy at 5000 ms, a call at 5600 is skipped and one at
// 6000 writes.
void Editor::saveRecovery(bool force) {
  RecoveryStore* store = recoveryStore();
  if (!store || file_.name.empty() || !dirty_ || undo_.state == rec_.state || rec_.offered) return;
  int64_t now = nowMs();
  if (!force && rec_.saved != 0 && now - rec_.saved < 1000) return;
  Encoded e = EncodeFile(buf_->Table(), file_.fmt);
  // On failure rec_ is left alone, so the next call tries again.
  if (auto s = store->SaveRecovery(file_.name, e.bytes); !s) {
    ui_.message = "Can't keep a copy of the changes: " + s.error().Text();
    return;
  }
  rec_.state = undo_.state;
  rec_.saved = now;
}

void Editor::removeRecovery(std::string_view name) {
  if (RecoveryStore* store = recoveryStore(); store && !name.empty()) (void)store->RemoveRecovery(name);
  // Zeroing the state makes the next change be copied again.
  rec_.state = 0;
}

}  // namespace quendrix

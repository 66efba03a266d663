// The Open and Save As dialog: a name field, the files of the shown directory that match
// the wildcard filter, its sub-directories and the drives, browsed by typing names or
// picking entries.
#include <algorithm>

#include "quendrix/editor.h"
#include "quendrix/path.h"

namespace quendrix {

namespace {

// The directory label shows at most this many code points of a long directory name.
constexpr size_t kDirShown = 60;
// With the "..." in front, a shortened name comes to exactly kDirShown code points: an
// 80-code-point directory shows as "..." plus its last 57.
constexpr size_t kDirTail = 57;

// Decodes the UTF-8 name and lowers each code point to get a sort key that ignores case; the key
// is rebuilt on every comparison.
std::u32string loweredName(const std::string& s) {
  std::u32string t = DecodeAll(s);
  for (char32_t& c : t) c = Lower(c);
  return t;
}

// The stable sort keeps names that differ only in case in the order ReadDir gave them.
void sortByLowered(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return loweredName(a) < loweredName(b); });
}

// Only '*' and '?' make a name a filter rather than a file or directory name.
bool hasWild(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

}  // namespace

// Returns the chosen path, or "" when the dialog is cancelled or there is no file system. Open
// shows a file list. Save As does not, and its name field starts with the current file's name. The
// shown directory and filter are kept in file_ for the next call.
std::string Editor::fileDialog(bool open) {
  if (!files_) return "";
  // All joining, cleaning and parent-finding below goes through these rules, so slash and
  // backslash hosts behave alike.
  const PathRules paths(files_->SlashNames());
  std::string dir = file_.dir;
  // With no remembered directory, the dialog starts in the absolute form of "."; if that cannot be
  // found, it uses "." itself.
  if (dir.empty()) {
    auto abs = files_->Abs(".");
    dir = abs ? *abs : ".";
  }
  std::string spec = file_.spec.empty() ? "*.*" : file_.spec;

  Dialog d;
  d.title = open ? "Open" : "Save As";
  d.w = 64;
  d.h = open ? 19 : 17;
  d.help = d.title;
  d.AddLabel(1, 1, "File &Name:");
  std::string start = spec;
  // Save As offers only the last part after '/', '\' or ':', so "C:\DOCS\A.TXT" gives "A.TXT".
  if (!open) {
    start = file_.name;
    size_t cut = start.find_last_of("/\\:");
    if (cut != std::string::npos) start = start.substr(cut + 1);
  }
  d.AddField("name", 14, 1, 46, 255, DecodeAll(start));
  d.AddLabel(1, 3, "");
  // The directory label is reached by its index, because it is given no id; fillLists rewrites its
  // text.
  const size_t dirLabel = d.items.size() - 1;
  if (open) {
    d.AddLabel(9, 4, "&Files");
    d.AddList("files", 2, 6, 34, 8, {});
  }
  d.AddLabel(open ? 42 : 22, 4, "&Dirs/Drives");
  d.AddList("dirs", open ? 40 : 20, 6, 18, open ? 8 : 6, {});
  d.Buttons({"OK", "Cancel", "&Help"});

  // Rebuilds the directory label and both lists from dir and spec, and resets each list's pick and
  // top, since old positions mean nothing in another directory.
  auto fillLists = [&] {
    std::u32string shown = DecodeAll(dir);
    if (shown.size() > kDirShown) shown = U"..." + shown.substr(shown.size() - kDirTail);
    std::string label;
    // Each '&' is doubled so that a directory name is not read as a hot-key marker like the one in
    // "&Files".
    for (char c : EncodeAll(shown)) {
      label += c;
      if (c == '&') label += '&';
    }
    d.items[dirLabel].label = label;
    std::vector<std::string> files, dirs;
    duzevavad::Result<void> err;
    for (const FileEntry& e : files_->ReadDir(dir, err)) {
      if (e.dir) {
        dirs.push_back(e.name);
      } else if (WildMatch(spec, e.name)) {
        files.push_back(e.name);
      }
    }
    sortByLowered(files);
    sortByLowered(dirs);
    // ".." is offered only when dir has a parent; at a root, Dir(dir) equals dir.
    if (paths.Dir(dir) != dir) dirs.insert(dirs.begin(), "..");
    // A drive "C:" is listed as "[-C-]", which accept turns back into "C:\".
    for (std::string drive : files_->Drives()) {
      if (!drive.empty() && drive.back() == ':') drive.pop_back();
      dirs.push_back("[-" + drive + "-]");
    }
    for (const char* id : {"files", "dirs"}) {
      if (!open && std::string_view(id) == "files") continue;
      Item& l = d.Get(id);
      l.list = id == std::string_view("files") ? files : dirs;
      l.pick = l.ltop = 0;
    }
  };

  // Takes a typed or picked name: a file ends the dialog with its path; a directory or a
  // wildcard filter is shown instead and the dialog stays.
  std::string accepted;
  // Returns true only for a file. A name without wildcards counts as a file when reading it as a
  // directory gives no error and no entries; otherwise it becomes the shown directory.
  auto accept = [&](std::string_view typed) -> bool {
    std::string name = TrimSpaces(typed);
    if (name.empty()) return false;
    if (name.size() >= 4 && name.compare(0, 2, "[-") == 0 && name.compare(name.size() - 2, 2, "-]") == 0)
      name = name.substr(2, name.size() - 4) + ":\\";
    // A relative name is taken inside the shown directory.
    if (!paths.IsAbs(name)) name = paths.Join(dir, name);
    std::string base = paths.Base(name);
    Item& field = d.Get("name");
    if (!hasWild(base)) {
      duzevavad::Result<void> err;
      std::vector<FileEntry> entries = files_->ReadDir(name, err);
      if (!err && entries.empty()) {
        accepted = name;
        return true;
      }
      dir = paths.Clean(name);
      // Only Open puts the filter back in the field after changing directory.
      if (open) field.SetText(DecodeAll(spec), true);
    } else {
      // A wildcard name splits into its directory and a new filter: "..\*.TXT" shows the parent
      // with the filter "*.TXT".
      dir = paths.Dir(name);
      spec = base;
      field.SetText(DecodeAll(spec), true);
    }
    fillLists();
    return false;
  };

  if (open) {
    d.Get("files").onPick = [&] {
      Item& l = d.Get("files");
      d.Get("name").SetText(DecodeAll(l.list[static_cast<size_t>(l.pick)]), false);
    };
    d.Get("files").onEnter = [&] {
      Item& l = d.Get("files");
      if (l.list.empty()) return false;
      // Returning false lets the dialog end, so only an accepted file closes it.
      return !accept(l.list[static_cast<size_t>(l.pick)]);
    };
  }
  d.Get("dirs").onEnter = [&] {
    Item& l = d.Get("dirs");
    if (!l.list.empty()) {
      accept(l.list[static_cast<size_t>(l.pick)]);
      accepted.clear();  // the directories list never ends the dialog
    }
    return true;
  };
  d.Get("name").onEnter = [&] { return !accept(d.Get("name").Text()); };

  fillLists();
  for (;;) {
    std::string id = runDialog(d);
    if (id == "help") {
      helpFor(d.title);
      continue;
    }
    if (id != "ok") return "";
    // OK with nothing picked yet tries the field's text; a directory or filter there keeps the
    // dialog open.
    if (accepted.empty() && !accept(d.Get("name").Text())) continue;
    file_.dir = dir;
    file_.spec = spec;
    return accepted;
  }
}

}  // namespace quendrix

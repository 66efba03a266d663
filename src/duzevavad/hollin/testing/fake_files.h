// An in-memory file system for tests: a tree of directories, files and symbolic links
// behind Files, Chmoder and Linker, that can be told to fail any operation.
//
// Paths are slash paths; a relative path is taken from "/". Links are followed at the
// last element only (Stat, OpenFile); a link in the middle of a path is not followed.
// Errors have the kinds and the "op path: cause" texts of the host file system.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "duzevavad/hollin/files.h"
#include "duzevavad/hollin/paths.h"

namespace duzevavad::hollin::testing {

// Nodes live in a map keyed by cleaned absolute path and held by shared_ptr, so an open FakeFile
// keeps reading and writing its node after the path is renamed or removed. Each node takes the
// next value of nextIndex_, so indexes are never reused.
class FakeFiles final : public Files, public Chmoder, public Linker {
 public:
  // The time given to everything made or written; tests may move it.
  Time now = Time(std::chrono::seconds(1700000000));
  // When true, details carry an id (one per node), so SameFile compares identities.
  bool ids = false;
  // When false, opened files cannot seek, like pipes.
  bool seekable = true;

  // The root must exist before anything else, because AddDir's recursion and makeable's parent
  // lookup both end at "/"; it takes index 1.
  FakeFiles() { nodes_["/"] = std::make_shared<Node>(Node{Kind::Dir, {}, 0755, now, now, nextIndex_++}); }

  // Every later call of op ("chtimes", "lstat", "mkdir", "open", "readdir", "remove",
  // "rename", "stat", "truncate", "chmod", "readlink", "symlink") on path fails with err; an empty
  // path means every path. For rename the path is the old one.
  void Fail(std::string op, std::string path, Error err) {
    // A non-empty path is stored in key form, so "a/b" and "/a/b" match the same entry; an empty
    // one stays empty as the wildcard.
    failures_.push_back({std::move(op), path.empty() ? std::string() : key(path), std::move(err)});
  }

  // Test set-up: a file with its content (the parents made as needed).
  void AddFile(std::string_view path, std::string_view content, FileMode perm = 0644) {
    // Whatever node already sits at the path, of any kind, is replaced by a new file with a fresh
    // index.
    AddDir(SlashDir(key(path)));
    nodes_[key(path)] = std::make_shared<Node>(Node{Kind::File, std::string(content), perm, now, now, nextIndex_++});
  }
  // Test set-up: a directory and its missing parents.
  void AddDir(std::string_view path) {
    std::string k = key(path);
    // Any existing node stops it, even a file, so AddDir on a file's path leaves the file in
    // place; the recursion ends at the root made by the constructor.
    if (nodes_.count(k) != 0) return;
    AddDir(SlashDir(k));
    nodes_[k] = std::make_shared<Node>(Node{Kind::Dir, {}, 0755, now, now, nextIndex_++});
  }
  // The content of a file; empty when there is none.
  std::string Content(std::string_view path) const {
    // Links are not followed, so for a link this gives its target text, and for a directory it
    // gives "".
    auto it = nodes_.find(key(path));
    return it == nodes_.end() ? std::string() : it->second->data;
  }

  Result<void> Chtimes(std::string_view path, std::optional<Time> access, std::optional<Time> modified) override {
    if (auto e = failure("chtimes", path)) return *e;
    // Links are followed, so the times land on the link's target.
    auto n = follow("chtimes", path);
    if (!n) return n.error();
    if (access) (*n)->atime = *access;
    if (modified) (*n)->mtime = *modified;
    return {};
  }

  Result<FileInfo> Lstat(std::string_view path) override {
    if (auto e = failure("lstat", path)) return *e;
    // find does not follow a final link, so a link reports itself: kModeSymlink, with its size
    // being the length of its target text.
    auto n = find("lstat", path);
    if (!n) return n.error();
    return info(SlashBase(key(path)), **n);
  }

  Result<void> Mkdir(std::string_view path, FileMode perm) override {
    if (auto e = failure("mkdir", path)) return *e;
    // An existing directory fails here with ErrExist; only the permission bits of perm are kept.
    if (auto r = makeable("mkdir", path); !r) return r;
    nodes_[key(path)] = std::make_shared<Node>(Node{Kind::Dir, {}, perm & kModePerm, now, now, nextIndex_++});
    return {};
  }

  Result<std::unique_ptr<File>> OpenFile(std::string_view path, OpenFlag flags, FileMode perm) override {
    if (auto e = failure("open", path)) return *e;
    // With Create, a dangling link fails at makeable with ErrExist, because the link itself
    // occupies the path.
    auto n = follow("open", path);
    if (!n) {
      if (!n.error().Is(ErrNotExist) || !Has(flags, OpenFlag::Create)) return n.error();
      if (auto r = makeable("open", path); !r) return r.error();
      auto made = std::make_shared<Node>(Node{Kind::File, {}, perm & kModePerm, now, now, nextIndex_++});
      nodes_[key(path)] = made;
      return std::unique_ptr<File>(std::make_unique<FakeFile>(made, flags, std::string(path), now, seekable));
    }
    // Exclusive is checked only against an existing node and before the directory check, so
    // Create|Exclusive on a directory gives ErrExist.
    if (Has(flags, OpenFlag::Create) && Has(flags, OpenFlag::Exclusive)) {
      return PathError(ErrExist, "open", path, "file exists");
    }
    bool writing = AccessOf(flags) != OpenFlag::ReadOnly;
    if ((*n)->kind == Kind::Dir) return PathError(ErrFile, "open", path, "is a directory");
    // Truncate has effect only on a handle opened for writing; a read-only open leaves the data
    // alone.
    if (Has(flags, OpenFlag::Truncate) && writing) {
      (*n)->data.clear();
      (*n)->mtime = now;
    }
    return std::unique_ptr<File>(std::make_unique<FakeFile>(*n, flags, std::string(path), now, seekable));
  }

  Result<std::vector<DirEntry>> ReadDir(std::string_view path) override {
    if (auto e = failure("readdir", path)) return *e;
    // The failure hook answers to "readdir", but a missing path reports op "open" and a
    // non-directory reports "readdirent".
    auto n = follow("open", path);
    if (!n) return n.error();
    if ((*n)->kind != Kind::Dir) return PathError(ErrNotDir, "readdirent", path, "not a directory");
    std::string dir = key(path);
    std::vector<DirEntry> out;
    for (const auto& [k, node] : nodes_) {
      // Only direct children pass: keys whose parent is this directory, with the directory's own
      // key left out.
      if (k == dir || SlashDir(k) != dir) continue;
      std::string name = SlashBase(k);
      out.emplace_back(name, info(name, *node));
    }
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.Name() < b.Name(); });
    return out;
  }

  Result<void> Remove(std::string_view path) override {
    if (auto e = failure("remove", path)) return *e;
    auto n = find("remove", path);
    if (!n) return n.error();
    std::string k = key(path);
    // The root is never removed, and a directory with entries fails with ErrFile rather than
    // ErrExist. A link is removed itself, not its target.
    if (k == "/" || hasChildren(k)) return PathError(ErrFile, "remove", path, "directory not empty");
    nodes_.erase(k);
    return {};
  }

  // Only the old path is checked against Fail; error texts carry both paths, "from to".
  Result<void> Rename(std::string_view from, std::string_view to) override {
    if (auto e = failure("rename", from)) return *e;
    std::string what = std::string(from) + " " + std::string(to);
    auto n = find("rename", from);
    // Any lookup failure of the source, ErrNotDir included, is reported as ErrNotExist.
    if (!n) return PathError(ErrNotExist, "rename", what, "no such file or directory");
    std::string f = key(from), t = key(to);
    if (f == t) return {};
    // Moving a directory into its own subtree is refused, e.g. "/a" to "/a/b".
    if (t.starts_with(f + "/")) return PathError(ErrFile, "rename", what, "invalid argument");
    auto parent = nodes_.find(SlashDir(t));
    if (parent == nodes_.end()) return PathError(ErrNotExist, "rename", what, "no such file or directory");
    // An existing destination without entries is dropped first, whatever its kind, so a file can
    // replace a directory and the reverse.
    if (auto old = nodes_.find(t); old != nodes_.end()) {
      if (hasChildren(t)) return PathError(ErrExist, "rename", what, "directory not empty");
      nodes_.erase(old);
    }
    std::map<std::string, std::shared_ptr<Node>> moved;
    for (auto it = nodes_.begin(); it != nodes_.end();) {
      // The prefix is swapped for the node and everything under it: with f "/a" and t "/b",
      // "/a/x/y" becomes "/b/x/y". The test on f + "/" keeps "/ab" out.
      if (it->first == f || it->first.starts_with(f + "/")) {
        moved[t + it->first.substr(f.size())] = it->second;
        it = nodes_.erase(it);
      } else {
        ++it;
      }
    }
    nodes_.merge(moved);
    return {};
  }

  Result<void> Truncate(std::string_view path, int64_t size) override {
    if (auto e = failure("truncate", path)) return *e;
    // Links are followed. Growth pads with zero bytes, as std::string::resize does.
    auto n = follow("truncate", path);
    if (!n) return n.error();
    if ((*n)->kind == Kind::Dir) return PathError(ErrFile, "truncate", path, "is a directory");
    (*n)->data.resize(static_cast<size_t>(size));
    (*n)->mtime = now;
    return {};
  }

  Result<FileInfo> Stat(std::string_view path) override {
    if (auto e = failure("stat", path)) return *e;
    auto n = follow("stat", path);
    if (!n) return n.error();
    // The name comes from the path given, so a followed link keeps the link's base name.
    return info(SlashBase(key(path)), **n);
  }

  Result<void> Chmod(std::string_view path, FileMode perm) override {
    if (auto e = failure("chmod", path)) return *e;
    auto n = follow("chmod", path);
    if (!n) return n.error();
    (*n)->perm = perm & kModePerm;
    return {};
  }

  Result<std::string> Readlink(std::string_view path) override {
    if (auto e = failure("readlink", path)) return *e;
    auto n = find("readlink", path);
    if (!n) return n.error();
    if ((*n)->kind != Kind::Link) return PathError(ErrFile, "readlink", path, "invalid argument");
    // The stored target text is returned as written, neither cleaned nor resolved.
    return (*n)->data;
  }

  Result<void> Symlink(std::string_view target, std::string_view link) override {
    if (auto e = failure("symlink", link)) return *e;
    if (auto r = makeable("symlink", link); !r) return r;
    // The target is not checked, so it may dangle. A relative target is resolved later against the
    // link's directory in follow.
    nodes_[key(link)] = std::make_shared<Node>(Node{Kind::Link, std::string(target), 0777, now, now, nextIndex_++});
    return {};
  }

 private:
  enum class Kind { File, Dir, Link };
  // atime is set only by Chtimes and never shown by info; index becomes the FileId when ids is on.
  struct Node {
    Kind kind;
    std::string data;  // a file's bytes or a link's target
    FileMode perm;
    Time mtime;
    Time atime;
    uint64_t index;
  };
  struct Failure {
    std::string op;
    std::string path;
    Error err;
  };

  // Each handle keeps its own position at_ over a shared node. now_ is captured at open, so writes
  // stamp the open time even if the test moves now later.
  class FakeFile final : public File {
   public:
    FakeFile(std::shared_ptr<Node> node, OpenFlag flags, std::string path, Time now, bool seekable)
        : node_(std::move(node)), flags_(flags), path_(std::move(path)), now_(now), seekable_(seekable) {}
    Result<void> Close() override {
      // A second Close fails, as closing a closed descriptor does.
      if (closed_) return PathError(ErrFile, "close", path_, "file already closed");
      closed_ = true;
      return {};
    }
    Result<size_t> Read(char* buf, size_t size) override {
      if (closed_ || AccessOf(flags_) == OpenFlag::WriteOnly) return PathError(ErrFile, "read", path_, "bad file descriptor");
      // A read at or past the end gives 0 bytes, not an error. With 10 bytes and at_ 12 after a
      // seek, n = min(size, 10 - 10) = 0.
      size_t n = std::min(size, node_->data.size() - std::min(at_, node_->data.size()));
      std::memcpy(buf, node_->data.data() + at_, n);
      at_ += n;
      return n;
    }
    Result<size_t> Write(std::string_view data) override {
      if (closed_ || AccessOf(flags_) == OpenFlag::ReadOnly) return PathError(ErrFile, "write", path_, "bad file descriptor");
      // Append moves to the current end before each write, so two appending handles never
      // overwrite each other.
      if (Has(flags_, OpenFlag::Append)) at_ = node_->data.size();
      // Writing past the end after a seek pads the gap with zeros: 3 bytes, at_ 5 and "ab" written
      // gives 7 bytes, with bytes 3 and 4 zero.
      if (node_->data.size() < at_ + data.size()) node_->data.resize(at_ + data.size());
      node_->data.replace(at_, data.size(), data);
      at_ += data.size();
      node_->mtime = now_;
      return data.size();
    }
    Result<int64_t> Seek(int64_t offset, bool fromEnd) override {
      if (closed_) return PathError(ErrFile, "seek", path_, "bad file descriptor");
      if (!seekable_) return PathError(ErrNotSupported, "seek", path_, "illegal seek");
      // From the end, the offset is added to the current size: size 10 with offset -4 gives 6.
      // Seeking past the end is allowed.
      const int64_t to = (fromEnd ? static_cast<int64_t>(node_->data.size()) : 0) + offset;
      if (to < 0) return PathError(ErrFile, "seek", path_, "invalid argument");
      at_ = static_cast<size_t>(to);
      return to;
    }

   private:
    std::shared_ptr<Node> node_;
    OpenFlag flags_;
    std::string path_;
    Time now_;
    bool seekable_;
    size_t at_ = 0;
    bool closed_ = false;
  };

  static std::string key(std::string_view path) {
    // A relative path is anchored at "/" before cleaning, so "a/b" keys as "/a/b".
    return CleanSlashPath(path.starts_with('/') ? std::string(path) : "/" + std::string(path));
  }

  // The first matching entry, in the order of the Fail calls, decides; later ones for the same op
  // and path are shadowed.
  std::optional<Error> failure(std::string_view op, std::string_view path) const {
    for (const Failure& f : failures_) {
      if (f.op == op && (f.path.empty() || f.path == key(path))) return f.err;
    }
    return std::nullopt;
  }

  bool hasChildren(const std::string& k) const {
    auto it = nodes_.upper_bound(k);
    return it != nodes_.end() && it->first.starts_with(k == "/" ? k : k + "/");
  }

  // The kind is compared by address, so only ErrNotDir itself gives "not a directory"; every other
  // kind reads "no such file or directory".
  static std::string_view causeOf(const ErrorKind& kind) {
    return &kind == &ErrNotDir ? "not a directory" : "no such file or directory";
  }

  // The node at path itself; ErrNotDir when a parent is not a directory.
  Result<std::shared_ptr<Node>> find(std::string_view op, std::string_view path) const {
    std::string k = key(path);
    auto it = nodes_.find(k);
    if (it != nodes_.end()) return it->second;
    for (std::string p = SlashDir(k); p != "/"; p = SlashDir(p)) {
      auto up = nodes_.find(p);
      if (up != nodes_.end() && up->second->kind != Kind::Dir) return PathError(ErrNotDir, op, path, "not a directory");
    }
    return PathError(ErrNotExist, op, path, "no such file or directory");
  }

  // The node at path with links at the end followed.
  Result<std::shared_ptr<Node>> follow(std::string_view op, std::string_view path) const {
    std::string k = key(path);
    // Resolution stops after 40 hops, so a link loop ends in "too many levels of symbolic links".
    // A relative target joins the link's directory: "/d/l" pointing to "x" goes to "/d/x".
    for (int hops = 0; hops < 40; ++hops) {
      auto n = find(op, k);
      // The error is rebuilt with the caller's op and original path, not the resolved one.
      if (!n) return PathError(n.error().Kind(), op, path, causeOf(n.error().Kind()));
      if ((*n)->kind != Kind::Link) return n;
      const std::string& target = (*n)->data;
      k = key(target.starts_with('/') ? target : SlashDir(k) + "/" + target);
    }
    return PathError(ErrFile, op, path, "too many levels of symbolic links");
  }

  // Whether something new may be made at path: nothing there, the parent a directory.
  Result<void> makeable(std::string_view op, std::string_view path) const {
    std::string k = key(path);
    if (nodes_.count(k) != 0) return PathError(ErrExist, op, path, "file exists");
    auto parent = find(op, SlashDir(k));
    if (!parent) return PathError(parent.error().Kind(), op, path, causeOf(parent.error().Kind()));
    // The parent is looked up without following, so a link to a directory still counts as no
    // directory here.
    if ((*parent)->kind != Kind::Dir) return PathError(ErrNotDir, op, path, "not a directory");
    return {};
  }

  FileInfo info(std::string name, const Node& n) const {
    FileInfo fi;
    fi.name = std::move(name);
    // A directory's size is reported as 0, and a link's is the length of its target text.
    fi.size = n.kind == Kind::Dir ? 0 : static_cast<int64_t>(n.data.size());
    fi.mode = n.perm | (n.kind == Kind::Dir ? kModeDir : n.kind == Kind::Link ? kModeSymlink : 0);
    fi.modTime = n.mtime;
    fi.isDir = n.kind == Kind::Dir;
    // Every node shares 1 as the first part, so only the index tells nodes apart.
    if (ids) fi.id = FileId{1, n.index};
    return fi;
  }

  std::map<std::string, std::shared_ptr<Node>> nodes_;
  std::vector<Failure> failures_;
  // Starts at 1; the constructor's root takes it.
  uint64_t nextIndex_ = 1;
};

}  // namespace duzevavad::hollin::testing

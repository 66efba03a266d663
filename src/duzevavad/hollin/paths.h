// The two path forms of the program and the conversions between them.
//
// Shell paths are the interpreter's internal form: "/" separators, a drive written as
// "/" and its lower-case letter (/c/Users/bob, the drive root is /c), a share as
// //server/share/..., and "/" alone the virtual root that lists the drives. Host paths
// are what the host's own calls take: on Windows C:\Users\bob, elsewhere the same text
// as the shell path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duzevavad::hollin {

// True on a Windows host (drive letters, backslashes, PATHEXT); false elsewhere.
bool IsWindowsHost();

// Windows host path to shell path: backslashes become "/"; a text of at most one
// character is kept; a leading drive "X:" becomes "/x", followed by "/" and the rest
// when there is a rest (one leading "/" of the rest dropped), and one trailing "/" is
// removed (C:\ and C: give /c, c:\A\B\ gives /c/A/B, D:work gives /d/work); anything
// else is only slash-converted (\\srv\share gives //srv/share).
std::string WindowsShellPath(std::string_view hostPath);

// Shell path to Windows host path: //srv/share/a gives \\srv\share\a; "/" stays "/";
// "/x" or "/x/..." with a single letter x gives X:\ and the rest with backslashes
// (/c gives C:\, /c/a/b gives C:\a\b); anything else has every "/" made a backslash
// (/cd/x gives \cd\x).
std::string WindowsHostPath(std::string_view shellPath);

// An environment list ("name=value" entries) for a Windows child: every entry is kept,
// but one whose name is PATH in any case has its value cut at ":", the non-empty pieces
// converted with WindowsHostPath and joined with ";" (the name keeps its spelling).
std::vector<std::string> WindowsHostEnv(const std::vector<std::string>& env);

// Host path to shell path: WindowsShellPath on Windows, the text unchanged elsewhere.
std::string ShellPath(std::string_view hostPath);

// Shell path to host path, the inverse used by the host file system and the process
// starter: WindowsHostPath on Windows, the text unchanged elsewhere.
std::string HostPath(std::string_view shellPath);

// The host path of the null device, which swallows what is written and reads as empty:
// NUL on Windows, /dev/null elsewhere.
std::string NullDevicePath();

// The host path of the process's controlling terminal: the console's input (CONIN$) or
// output (CONOUT$) on Windows, which opens each side alone; /dev/tty elsewhere.
std::string TerminalPath(bool reading);

// The shortest slash path naming the same file by lexical processing alone: runs of
// "/" become one, "." elements go, ".." removes the element before it (and is dropped
// right after the root), a trailing "/" goes; an empty result is "." and a rooted one
// keeps its leading "/" (so "//" and "/./" give "/"). Links are not looked at.
std::string CleanSlashPath(std::string_view path);

// The directory part of a slash path, cleaned: everything before the last "/" ("." when
// there is no "/", "/" for a path directly under the root). The parent of "/" is "/".
std::string SlashDir(std::string_view path);

// The last element of a slash path after trailing slashes are removed ("/" for the
// root, "." for an empty path).
std::string SlashBase(std::string_view path);

}  // namespace duzevavad::hollin

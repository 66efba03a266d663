// Lexical operations on host paths in both host styles, whatever host the program runs on:
// Windows paths (backslashes, drive letters C:, shares \\server\share) and slash paths.
// The Mapper works on host paths only through these, so a Mapper for Windows paths can run
// and be tested anywhere. Nothing here touches the file system.
#pragma once

#include <string>
#include <string_view>

namespace korvane::spec {

enum class PathStyle {
  Slash,    // "/" separates; no volumes; a path beginning with "/" is absolute
  Windows,  // "\" and "/" separate; a path may begin with a drive "C:" or a share "\\host\share"
};

// The separator written into paths of the style: "\" or "/".
char Separator(PathStyle style);

// Whether c separates components in the style ("/" always; "\" only for Windows).
bool IsSeparator(char c, PathStyle style);

// The volume at the start of a path, as a view into it: a drive letter and colon ("C:"), or
// two separators, a host name and, when present, a separator and a share name
// ("\\srv\share", "//srv/share"). Empty for slash paths and for Windows paths without one.
std::string_view VolumeName(std::string_view path, PathStyle style);

// The path cleaned lexically: Windows separators become "\"; runs of separators become one;
// "." components go; ".." removes the component before it, or goes at a root, or stays at
// the start of a relative path; a trailing separator goes except at a root. The volume is
// kept as written. An empty result is "." unless there is a volume ("C:" stays "C:").
std::string CleanPath(std::string_view path, PathStyle style);

// The cleaned path of name under dir. An empty dir gives the cleaned name, an empty name the
// cleaned dir. A name holding separators or ".." adds or removes levels as written. A bare
// drive takes the name without a separator (C: and a give C:a, relative to that drive).
std::string JoinPath(std::string_view dir, std::string_view name, PathStyle style);

// Whether the path is a drive letter and colon and nothing more (Windows only).
bool IsBareDrive(std::string_view path, PathStyle style);

// The cleaned path without its last component. A root is its own parent (C:\, \\srv\share,
// /), and so is a bare volume (C:); a relative single component has the parent ".".
std::string ParentPath(std::string_view path, PathStyle style);

// The last component of the cleaned path; empty for a root or a bare volume.
std::string BaseName(std::string_view path, PathStyle style);

}  // namespace korvane::spec

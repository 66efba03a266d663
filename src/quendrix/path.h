// Taking file names apart for the file dialog: either by slashes alone, or by the host's
// own rules (backslashes and drive letters too on Windows), under which a name whose
// second character is a colon counts as absolute as well.
#pragma once

#include <string>
#include <string_view>

namespace quendrix {

class PathRules {
 public:
  explicit PathRules(bool slashOnly);
  // The lexically shortest equivalent name: no repeated separators, no "." elements,
  // ".." only at the start of a relative name; "" becomes ".".
  std::string Clean(std::string_view p) const;
  // All but the last element, cleaned; "." when there is no separator.
  std::string Dir(std::string_view p) const;
  // The last element; trailing separators are ignored; "" gives "." and a root the root.
  std::string Base(std::string_view p) const;
  // The names joined by the separator and cleaned; empty names are skipped.
  std::string Join(std::string_view a, std::string_view b) const;
  bool IsAbs(std::string_view p) const;

 private:
  bool isSep(char c) const { return c == '/' || (backslash_ && c == '\\'); }
  bool slashOnly() const { return slash_; }
  // The drive prefix ("C:") of a name, under rules that know drives.
  size_t volumeLen(std::string_view p) const;
  bool slash_;      // slashes alone
  bool backslash_;  // backslashes separate too, and drive prefixes are volumes
  char sep_;
};

// Shell-style match of a file name against a wildcard filter, ignoring case: "*" and "*.*"
// match everything; otherwise "*" matches any run, "?" one character, "[...]" a set
// ("!" or "^" first negates it, "a-z" is a range).
bool WildMatch(std::string_view pattern, std::string_view name);

}  // namespace quendrix

#!/usr/bin/env bash
# Sets up what the Windows cross build needs on a Debian 12 machine: the mingw-w64 posix
# compilers, Wine, and the third-party libraries cross-built into a prefix of their own.
# Safe to run again: it installs only what is missing and rebuilds a library only when its
# version changes.
#
#   tools/windows-deps.sh
#
# The prefix is $KORVANE_WINDOWS_DEPS, by default ${XDG_CACHE_HOME:-~/.cache}/korvane/mingw-w64
# (cmake/mingw-w64-x86_64.cmake looks there too). It holds include/, lib/ and, under
# share/korvane/, one file per library naming the version built.
set -euo pipefail

say() { echo "windows-deps: $*"; }
die() { echo "windows-deps: $*" >&2; exit 1; }

triple=x86_64-w64-mingw32
cache=${XDG_CACHE_HOME:-$HOME/.cache}/korvane
prefix=${KORVANE_WINDOWS_DEPS:-$cache/mingw-w64}

# Package installs and the apt sources need root; sudo serves when this is not root.
sudo=()
[[ $(id -u) == 0 ]] || sudo=(sudo)
as_root() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "$@"; }
apt_updated=0
apt_update() {
  if [[ $apt_updated == 0 ]]; then
    as_root apt-get -qq update >/dev/null
    apt_updated=1
  fi
}

# Debian packages: the cross compilers, Wine, the googletest sources the cross build
# compiles, dpkg-dev for unpacking source packages, and what re2's source needs to generate
# its Unicode and Perl class tables (perl, python3 with six, unicode-data).
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 googletest dpkg-dev cmake
          perl python3 python3-six unicode-data)
missing=()
for p in "${packages[@]}"; do
  if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]]; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  say "installing ${missing[*]}"
  apt_update
  as_root apt-get -qq install -y --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$cache" "$prefix/include" "$prefix/lib" "$prefix/share/korvane"
# One setup at a time per cache: two builds starting together wait for each other.
exec 9>"$cache/.lock"
flock 9

# Source packages come from the same archive as the binary ones; a deb-src entry is added
# beside the machine's deb entries when none exists.
ensure_deb_src() {
  if apt-cache showsrc "$1" 2>/dev/null | grep -q '^Package:'; then
    return
  fi
  if ! grep -rqs --include='*.sources' --include='*.list' -e 'deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    local deb=/etc/apt/sources.list.d/debian.sources
    [[ -f $deb ]] || die "no $deb to derive a deb-src entry from"
    say "adding deb-src entries (from $deb)"
    sed -e 's/^Types:.*/Types: deb-src/' "$deb" | as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  fi
  apt_updated=0
  apt_update
  apt-cache showsrc "$1" 2>/dev/null | grep -q '^Package:' || die "no source package $1 in the archive"
}

# The Windows build uses the same version of a library as the Linux build: the source
# version of the installed -dev package, else of the one apt would install (a binary-only
# rebuild's +bN suffix is no source version).
source_version() {
  local v
  v=$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true)
  if [[ -z $v ]]; then
    v=$(apt-cache policy "$1" | awk '/Candidate:/ {print $2}' | sed 's/+b[0-9]*$//')
  fi
  [[ -n $v && $v != "(none)" ]] || die "cannot tell which $2 version to build"
  echo "$v"
}

# utf8proc is one C file (it includes its data tables) and one header.
build_utf8proc() {
  local version stamp work src
  version=$(source_version libutf8proc-dev utf8proc)
  stamp=$prefix/share/korvane/utf8proc.version
  if [[ -f $stamp && "$(cat "$stamp")" == "$version" && -f $prefix/lib/libutf8proc.a ]]; then
    return
  fi
  say "cross-building utf8proc $version"
  ensure_deb_src utf8proc
  work=$cache/build/utf8proc
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$work" && apt-get -qq source "utf8proc=$version" >/dev/null 2>&1) ||
    die "apt-get source utf8proc=$version failed"
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'utf8proc-*' | head -n 1)
  [[ -n $src && -f $src/utf8proc.c ]] || die "no utf8proc.c in the unpacked source"
  "$triple-gcc-posix" -O2 -std=c99 -DUTF8PROC_STATIC -c "$src/utf8proc.c" -o "$work/utf8proc.o"
  "$triple-gcc-ar-posix" rcs "$work/libutf8proc.a" "$work/utf8proc.o"
  rm -f "$stamp"
  install -m 644 "$src/utf8proc.h" "$prefix/include/utf8proc.h"
  install -m 644 "$work/libutf8proc.a" "$prefix/lib/libutf8proc.a"
  install -m 644 "$src/LICENSE.md" "$prefix/share/korvane/utf8proc.LICENSE.md"
  echo "$version" >"$stamp"
  rm -rf "$work"
}

# re2: its library sources (the list its CMakeLists.txt gives), after generating the tables
# that Debian's source leaves out, compiled as its Makefile compiles them (-DNDEBUG) with the
# posix mingw compiler into one archive.
build_re2() {
  local version stamp work src sources f
  version=$(source_version libre2-dev re2)
  stamp=$prefix/share/korvane/re2.version
  if [[ -f $stamp && "$(cat "$stamp")" == "$version" && -f $prefix/lib/libre2.a ]]; then
    return
  fi
  say "cross-building re2 $version"
  ensure_deb_src re2
  work=$cache/build/re2
  rm -rf "$work"
  mkdir -p "$work/obj"
  (cd "$work" && apt-get -qq source "re2=$version" >/dev/null 2>&1) ||
    die "apt-get source re2=$version failed"
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 're2-*' | head -n 1)
  [[ -n $src && -f $src/re2/re2.cc ]] || die "no re2/re2.cc in the unpacked source"
  perl "$src/re2/make_perl_groups.pl" >"$src/re2/perl_groups.cc"
  (cd "$src/re2" && python3 make_unicode_casefold.py >unicode_casefold.cc &&
    python3 make_unicode_groups.py >unicode_groups.cc) || die "generating re2's tables failed"
  mapfile -t sources < <(sed -n '/^set(RE2_SOURCES/,/)/p' "$src/CMakeLists.txt" | grep -o '[a-z_/0-9]*\.cc')
  ((${#sources[@]})) || die "no RE2_SOURCES in re2's CMakeLists.txt"
  for f in "${sources[@]}"; do
    "$triple-g++-posix" -O2 -DNDEBUG -std=c++17 -I"$src" -c "$src/$f" -o "$work/obj/$(basename "$f" .cc).o" ||
      die "compiling re2's $f failed"
  done
  "$triple-gcc-ar-posix" rcs "$work/libre2.a" "$work"/obj/*.o
  rm -f "$stamp"
  mkdir -p "$prefix/include/re2"
  install -m 644 "$src"/re2/{re2,set,stringpiece,filtered_re2}.h "$prefix/include/re2/"
  install -m 644 "$work/libre2.a" "$prefix/lib/libre2.a"
  install -m 644 "$src/LICENSE" "$prefix/share/korvane/re2.LICENSE"
  echo "$version" >"$stamp"
  rm -rf "$work"
}

build_utf8proc
build_re2

#!/usr/bin/env bash
# Builds the packages (tools/package.sh) and checks each from a fresh place: the .deb
# unpacked into an empty root, the zip unpacked into an empty folder and run under Wine.
# Each installed program must answer --version and run a short procedure, and the
# manual page must show with man.
#
#   tools/test-packages.sh [linux|windows|all]   (default all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
bash "$root/tools/package.sh" "$what"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "test-packages: $*" >&2; exit 1; }

# A procedure that reads a file it writes, with the answer on the last line.
procedure=$(cat <<'END'
$ OPEN/WRITE F T.TXT
$ WRITE F "alpha"
$ WRITE F "beta"
$ CLOSE F
$ N = 0
$ OPEN/READ F T.TXT
$ LOOP:
$ READ/END_OF_FILE=DONE F LINE
$ N = N + F$LENGTH(LINE)
$ GOTO LOOP
$ DONE:
$ CLOSE F
$ WRITE SYS$OUTPUT "read ''N' characters"
END
)

if [[ $what == linux || $what == all ]]; then
  deb=$(ls "$root"/packages/korvane_*_amd64.deb)
  dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "the package declares no library dependencies"
  dpkg-deb -x "$deb" "$scratch/root"
  korvane="$scratch/root/usr/bin/korvane"
  "$korvane" --version | grep -q '^korvane ' || fail "the installed program does not answer --version"
  mkdir "$scratch/work"
  printf '%s\n' "$procedure" >"$scratch/work/p.com"
  got=$(cd "$scratch/work" && "$korvane" p.com)
  [[ $got == "read 9 characters" ]] || fail "the installed program ran the procedure as: $got"
  page=$(MANPATH="$scratch/root/usr/share/man" MANWIDTH=80 man -P cat korvane 2>&1) ||
    fail "man korvane: $page"
  grep -q 'interactive interpreter for the DCL command language' <<<"$page" ||
    fail "man korvane does not show the page"
  [[ -s $scratch/root/usr/share/doc/korvane/copyright ]] || fail "the package has no copyright file"
  [[ -s $scratch/root/usr/share/doc/korvane/THIRD-PARTY-NOTICES ]] || fail "the package lacks the third-party notices"
  echo "test-packages: the .deb installs and runs"
fi

if [[ $what == windows || $what == all ]]; then
  build=${KORVANE_WINDOWS_BUILD:-$root/build-windows}
  zip=$(ls "$root"/packages/korvane-*-windows-x86_64.zip)
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$scratch/win"
  [[ -f $scratch/win/korvane.exe && -f $scratch/win/LICENSE.txt ]] || fail "the zip lacks korvane.exe or LICENSE.txt"
  [[ -s $scratch/win/THIRD-PARTY-NOTICES.txt ]] || fail "the zip lacks the third-party notices"
  run() { (cd "$scratch/win" && "$build/wine64-run" ./korvane.exe "$@" </dev/null 2>&1 | tr -d '\r'); }
  run --version | grep -q '^korvane ' || fail "the unpacked program does not answer --version under Wine"
  printf '%s\n' "$procedure" >"$scratch/win/p.com"
  got=$(run p.com)
  [[ $got == "read 9 characters" ]] || fail "the unpacked program ran the procedure as: $got"
  echo "test-packages: the zip unpacks and runs under Wine"
fi

#!/usr/bin/env bash
# Both editors on the Windows console backend, under Wine in a tmux pane: VI and QUENDRIX
# open a file, take keys, write it back and return to the prompt. Wine's console does not
# draw every frame the way Windows does, so the files and the prompt are what is checked.
#
#   KORVANE_WINE_RUN=path/to/wine64-run editors_wine_pty.sh path/to/korvane.exe
set -euo pipefail

test=editorswine
session=ew
# shellcheck source=tests/pty/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$@"
printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"
runner=${KORVANE_WINE_RUN:?KORVANE_WINE_RUN names the Wine runner}

fail_details() {
  echo "--- NOTES.TXT:"
  cat "$work/NOTES.TXT" || true
}

holds() { [[ $(cat "$work/NOTES.TXT") == "$1" ]]; }
expect_file() { poll "NOTES.TXT holds $(printf %q "$1")" holds "$1"; }
full_screen() { [[ $(tm display-message -p -t "$session" '#{alternate_on}') == "$1" ]]; }

printf 'alpha\nbeta\n' >"$work/NOTES.TXT"
cmd=$(printf 'cd %q && %q %q; echo "exit=$?"; exec sleep 600' "$work" "$runner" "$korvane")
tm new-session -d -s "$session" -x 80 -y 24 "$cmd"
expect '$'

text 'VI NOTES.TXT'
keys Enter
poll "VI takes the screen" full_screen 1
text 'Ofirst'
keys Escape
text ':wq'
keys Enter
expect_file $'first\nalpha\nbeta'
poll "VI gives the screen back" full_screen 0

text 'QUENDRIX NOTES.TXT'
keys Enter
poll "QUENDRIX takes the screen" full_screen 1
text 'zz'
keys C-s
expect_file $'zzfirst\nalpha\nbeta'
keys C-q
poll "QUENDRIX gives the screen back" full_screen 0
text 'WRITE SYS$OUTPUT "back at the prompt"'
keys Enter
expect 'back at the prompt'
echo "editors_wine_pty: ok"

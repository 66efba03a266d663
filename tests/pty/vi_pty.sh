#!/usr/bin/env bash
# VI in a real terminal with ex commands: edits a file with keys, writes it with :w and
# leaves with :q, checks the file and the prompt that follows; runs DIRECTORY with :! in
# the editor's console window; and, with a file size limit that makes every larger write
# fail, checks that :w fails with E212, keeps the text modified and leaves the file whole.
#
#   vi_pty.sh path/to/korvane
set -euo pipefail

test=vi
session=vi
# shellcheck source=tests/pty/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$@"
printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"
printf 'alpha\nbeta\ngamma\n' >"$work/NOTES.TXT"
for i in $(seq 1 200); do echo "line $i of a file larger than the limit"; done >"$work/BIG.TXT"
cp "$work/BIG.TXT" "$work/big.orig"
printf '$ AGAIN:\n$ GOTO AGAIN\n' >"$work/LOOP.COM"

command() {
  text "$1"
  keys Enter
}
status_has() { [[ $(row 23) == *"$1"* ]]; }
expect_status() { poll "the status line shows '$1'" status_has "$1"; }
last_is() { [[ $(pane | sed '/^$/d' | tail -n 1) == "$1" ]]; }
expect_last() { poll "the last line is '$1'" last_is "$1"; }

# The interpreter runs with a file size limit of 1024 bytes; SIGXFSZ ignored, so that a
# larger write fails with an error instead of ending the process.
tm new-session -d -s "$session" -x 80 -y 24 \
  "cd $(printf %q "$work") && ulimit -f 1 && trap '' XFSZ && HOME=$(printf %q "$work") $(printf %q "$korvane")"
expect_last '$'

command 'VI NOTES.TXT'
expect_row 0 "alpha"
text 'ddp'
expect_row 0 "beta"
expect_row 1 "alpha"
text 'Go'
text 'delta'
keys Escape
expect_row 3 "delta"
text ':w'
keys Enter
expect_status 'NOTES.TXT;1" 4L, 23B written'
text ':q'
keys Enter
expect_last '$'
[[ $(cat "$work/NOTES.TXT") == $'beta\nalpha\ngamma\ndelta' ]] || fail "the written file: $(cat "$work/NOTES.TXT")"
command 'WRITE SYS$OUTPUT $STATUS'
expect '%X00000001'

# An interpreter command in the console window, then back to the text.
command 'VI NOTES.TXT'
expect_row 0 "beta"
text ':!DIRECTORY'
keys Enter
expect ":!DIRECTORY"
expect "Directory "
expect "NOTES.TXT;1"
expect "Press ENTER or type command to continue"
keys Enter
expect_row 0 "beta"
text ':q'
keys Enter
expect_last '$'

# Ctrl-C stops an interpreter command that would run for ever; the text is kept.
command 'VI NOTES.TXT'
expect_row 0 "beta"
text 'x'
expect_row 0 "eta"
text ':!@LOOP'
keys Enter
expect ":!@LOOP"
keys C-c
expect_row 0 "eta"
text ':!WRITE SYS$OUTPUT "after"'
keys Enter
expect "Press ENTER or type command to continue"
keys Enter
text ':q!'
keys Enter
expect_last '$'

# A full disk: the write fails, the text stays modified, the file stays whole.
command 'VI BIG.TXT'
expect_row 0 "line 1 of a file larger than the limit"
text 'x'
expect_row 0 "ine 1 of a file larger than the limit"
text ':w'
keys Enter
expect_status "E212: Can't open file for writing: "
text ':q'
keys Enter
expect_status "E37: No write since last change (add ! to override)"
text ':q!'
keys Enter
expect_last '$'
cmp -s "$work/BIG.TXT" "$work/big.orig" || fail "BIG.TXT changed after a failed write"
leftover=$(cd "$work" && ls -A | grep -v -e '^NOTES.TXT$' -e '^BIG.TXT$' -e '^big.orig$' -e '^LOOP.COM$' -e '^tmux.conf$' || true)
[[ -z $leftover ]] || fail "files left beside the target: $leftover"
echo "vi_pty: ok"

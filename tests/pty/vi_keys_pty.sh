#!/usr/bin/env bash
# VI in a real terminal, with normal-mode keys only: runs korvane in a detached tmux pane,
# opens a file, edits it with keys, checks the screen and the message line, undoes the
# change and leaves with ZZ (an unmodified text needs no write), then a new file left with
# ZQ, versions in the name, a directory and a wildcard name refused, and the status and prompt after each.
#
#   vi_keys_pty.sh path/to/korvane
set -euo pipefail

test=vi_keys
session=vk
# shellcheck source=tests/pty/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$@"
printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"
printf 'alpha\nbeta\ngamma\n' >"$work/NOTES.TXT"

command() {
  text "$1"
  keys Enter
}
# The last non-empty line of the pane.
last_line() { pane | sed '/^$/d' | tail -n 1; }
last_is() { [[ $(last_line) == "$1" ]]; }
expect_last() { poll "the last line is '$1'" last_is "$1"; }

tm new-session -d -s "$session" -x 80 -y 24 "cd $(printf %q "$work") && HOME=$(printf %q "$work") $(printf %q "$korvane")"
expect_last '$'

command 'VI NOTES.TXT'
expect_row 0 "alpha"
expect_row 2 "gamma"
expect_row 3 "~"
status_ends() { [[ $(row 23) == *"$1" ]]; }
poll "the file message" status_ends 'NOTES.TXT" 3L, 17B'
[[ $(cursor) == "0,0" ]] || fail "the cursor starts at the top left"

# x deletes under the cursor, A appends, Esc ends inserting.
text 'jx'
expect_row 1 "eta"
text 'A!'
keys Escape
expect_row 1 "eta!"
cursor_is() { [[ $(cursor) == "$1" ]]; }
poll "the cursor on the appended character" cursor_is "3,1"
# Undo both changes: the text is as read, so ZZ leaves without writing.
text 'uu'
expect_row 1 "beta"
text 'ZZ'
expect_last '$'
[[ $(cat "$work/NOTES.TXT") == $'alpha\nbeta\ngamma' ]] || fail "the file is unchanged"
command 'WRITE SYS$OUTPUT $STATUS'
expect_last '$'
pane | grep -qx '%X00000001' || fail "the status after VI is 1"

# A new file: nothing is written when it is left with ZQ.
command 'VI NEW.TXT'
expect "NEW.TXT\" [New file]"
text 'ihello'
keys Escape
expect_row 0 "hello"
text 'ZQ'
expect_last '$'
[[ ! -e "$work/NEW.TXT" ]] || fail "ZQ wrote nothing"

# A version is shown as given; a lone ";" is dropped.
command 'VI NOTES.TXT;3'
poll "the file message with its version" status_ends 'NOTES.TXT;3" 3L, 17B'
text 'ZZ'
expect_last '$'
command 'VI NOTES.TXT;'
poll "the file message without a version" status_ends 'NOTES.TXT" 3L, 17B'
text 'ZZ'
expect_last '$'

# A file that cannot be read (a directory) is not edited.
mkdir "$work/DIR.TXT"
command 'VI DIR.TXT'
expect "%VI-E-OPENIN, error opening "
expect "-RMS-E-PRV, "
command 'WRITE SYS$OUTPUT $STATUS'
expect "%X1001C04A"

# A wildcard is not a file to edit.
command 'VI *.TXT'
expect "%VI-E-OPENIN, error opening *.TXT"
expect "-RMS-F-SYN, file specification syntax error"
command 'WRITE SYS$OUTPUT $STATUS'
expect "%X00038260"
echo "vi_keys_pty: ok"

#!/usr/bin/env bash
# The line editor in a real terminal: runs korvane in a detached tmux pane of 80 by 24 on
# a private tmux server, types at it, and compares what the pane shows, and where its
# cursor is, with what the editor must draw. Exits non-zero at the first mismatch, after
# printing the pane.
#
#   lineedit_pty.sh path/to/korvane
#
# Every check polls the pane until it matches or 10 seconds pass, so a slow machine only
# makes the test slower. KORVANE_TMUX names the tmux program (default: tmux on PATH).
set -euo pipefail

test=lineedit
session=le
# shellcheck source=tests/pty/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$@"
# The pane stays after the program ends, so that its end can be seen and checked.
printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"

# The pane without its trailing empty lines ends with want, and the cursor stands on the
# last of those lines at column x.
tail_is() {
  local want=$1 x=$2 got
  got=$(pane) || return 1
  [[ $got == *"$want" ]] || return 1
  local lines
  lines=$(printf '%s\n' "$got" | wc -l)
  [[ $(cursor) == "$x,$((lines - 1))" ]]
}
expect_tail() { poll "$1" tail_is "$2" "$3"; }

# The whole pane (trailing empty lines aside) is want, with the cursor at x,y.
screen_is() {
  local got
  got=$(pane) || return 1
  [[ $got == "$1" && $(cursor) == "$2" ]]
}
expect_screen() { poll "$1" screen_is "$2" "$3"; }

cmd=$(printf 'cd %q && stty -a >stty.before && HOME=%q %q; stty -a >stty.after' "$work" "$work" "$korvane")
tm new-session -d -s le -x 80 -y 24 "$cmd"

expect_screen "the first prompt" '$' 2,0

# Cursor movement and insertion in the middle of the line.
text abc
keys Left Left
expect_screen "abc and two Lefts put the cursor before b" '$ abc' 3,0
text X
expect_screen "X is inserted before b" '$ aXbc' 4,0
keys Enter
poll "Enter runs the line and a fresh prompt follows" tail_is $'\n$' 2
[[ $(pane | head -1) == '$ aXbc' ]] || fail "the entered line stays on the screen as aXbc"

# History: Up recalls the entered line, cursor at its end; Home and a character edit it.
keys Up
expect_tail "Up recalls aXbc" '$ aXbc' 6
keys Home
text Z
expect_tail "Home and Z insert at the start" '$ ZaXbc' 3
keys C-e C-u
expect_tail "Ctrl-E and Ctrl-U empty the line" '$' 2

# Overstrike.
text abc
keys Left Left C-a
text X
expect_tail "Ctrl-A overstrikes b" '$ aXc' 4
keys C-a C-e C-u
expect_tail "the line is emptied again" '$' 2

# UTF-8: a two-byte character is one position, and Backspace removes it whole.
text 'aé'
keys Left
text X
expect_tail "X goes before the two-byte character" '$ aXé' 4
keys C-e BSpace
expect_tail "Backspace removes é whole" '$ aX' 4
keys C-u
expect_tail "the line is emptied once more" '$' 2

# Ctrl-C abandons the line with the Interrupt mark in reverse video, then a fresh prompt.
text xyz
keys C-c
expect_tail "Ctrl-C shows the Interrupt mark and a fresh prompt" $'$ xyz\n Interrupt\n\n$' 2
tm capture-pane -p -e -t le | grep -q $'\e\\[7m Interrupt' || fail "the Interrupt mark is in reverse video"

# Ctrl-Z shows the Exit mark after the prompt, then a fresh prompt.
keys C-z
expect_tail "Ctrl-Z shows the Exit mark and a fresh prompt" $'$  Exit\n$' 2

# An IF block typed at the prompt shows the continuation prompt while it is open; its
# lines do not run; Ctrl-C abandons it.
text 'IF 1 .EQ. 2 THEN'
keys Enter
expect_tail "an open IF block shows the continuation prompt" $'THEN\n_$' 3
text 'WRITE SYS$OUTPUT "no"'
keys Enter
expect_tail "a line of the skipped branch does not run" $'_$ WRITE SYS$OUTPUT "no"\n_$' 3
keys C-c
expect_tail "Ctrl-C abandons the block" $' Interrupt\n\n$' 2
text 'IF 0 THEN'
keys Enter
expect_tail "a second block is open" $'_$' 3

# LOGOUT ends the program, also inside an IF block that does not run; the terminal is
# back in its earlier mode.
text LOGOUT
keys Enter
pane_dead() { [[ $(tm display-message -p -t le '#{pane_dead}') == 1 ]]; }
poll "LOGOUT ends the program" pane_dead
[[ -s $work/stty.after ]] || fail "stty ran after the program"
cmp -s "$work/stty.before" "$work/stty.after" ||
  fail "the terminal modes differ after the program: $(diff "$work/stty.before" "$work/stty.after")"
echo "lineedit_pty: ok"

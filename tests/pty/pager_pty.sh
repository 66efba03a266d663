#!/usr/bin/env bash
# The pager of TYPE/PAGE in a real terminal: runs korvane in a detached tmux pane of 80 by
# 25 on a private tmux server, pages through files, and compares what the pane shows, and
# where its cursor is, with what the pager must draw: a screen of 24 lines, the RETURN
# prompt centred in reverse video on the last line, the next lines scrolling in after
# RETURN, each file on a cleared screen, the display ended by Ctrl-Z, and the scrolling
# region given back so that later output scrolls the whole screen. Exits non-zero at the
# first mismatch, after printing the pane.
#
#   pager_pty.sh path/to/korvane
#
# Every check polls the pane until it matches or 10 seconds pass. KORVANE_TMUX names the
# tmux program (default: tmux on PATH).
set -euo pipefail

test=pager
session=pg
# shellcheck source=tests/pty/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$@"
printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"
for i in $(seq 1 60); do echo "line $i"; done >"$work/LINES.TXT"
for i in $(seq 1 5); do echo "small $i"; done >"$work/SMALL.TXT"

command() {
  text "$1"
  keys Enter
}

# The pane's lines from first to last (0-based, inclusive), one per line.
rows() { pane | sed -n "$(($1 + 1)),$(($2 + 1))p"; }
# The lines "line FROM" to "line TO".
numbered() { for i in $(seq "$1" "$2"); do echo "line $i"; done; }

# Lines 0 to n-1 of the pane are "line from" onwards, line n is the prompt centred for
# a terminal width of width, and the cursor stands at its end.
page_is() {
  local from=$1 n=$2 width=$3
  local col=$(((width - 24) / 2))
  [[ $(rows 0 $((n - 1))) == "$(numbered "$from" $((from + n - 1)))" ]] || return 1
  [[ $(rows "$n" "$n") == "$(printf '%*s' "$col" '')Press RETURN to continue" ]] || return 1
  [[ $(cursor) == "$((col + 24)),$n" ]]
}
expect_page() { poll "$1" page_is "$2" "$3" "$4"; }

# The last lines of the pane (trailing empty lines aside) are want, and the cursor
# stands on the last of them at column x.
tail_is() {
  local want=$1 x=$2 got lines
  got=$(pane) || return 1
  [[ $got == *"$want" ]] || return 1
  lines=$(printf '%s\n' "$got" | wc -l)
  [[ $(cursor) == "$x,$((lines - 1))" ]]
}
expect_tail() { poll "$1" tail_is "$2" "$3"; }

tm new-session -d -s pg -x 80 -y 25 "cd $(printf %q "$work") && HOME=$(printf %q "$work") $(printf %q "$korvane")"
expect_tail "the first prompt" '$' 2

# A 25-line terminal: 24 lines, then the prompt centred on line 25 in reverse video.
command 'TYPE/PAGE LINES.TXT'
expect_page "the first screen holds lines 1 to 24 and the prompt" 1 24 80
tm capture-pane -p -e -t pg | grep -q $'\e\\[7mPress RETURN to continue' ||
  fail "the prompt is in reverse video"
keys Enter
expect_page "RETURN scrolls in lines 25 to 48" 25 24 80
keys Enter
# The last 12 lines scroll in; the display ends and the prompt follows on the last line.
poll "the rest scrolls in and the command ends" \
  eval '[[ $(rows 0 24) == "$(numbered 37 60; echo "\$")" && $(cursor) == 2,24 ]]'

# The scrolling region was reset: more output scrolls the whole screen.
command 'TYPE SMALL.TXT'
expect_tail "later output scrolls the whole screen" $'$ TYPE SMALL.TXT\nsmall 1\nsmall 2\nsmall 3\nsmall 4\nsmall 5\n$' 2
[[ $(rows 24 24) == '$' ]] || fail "the prompt is on the last line after output that scrolled"

# Two files: the first without a header, then RETURN clears the screen for the second,
# which has one; Ctrl-Z at the prompt ends the display quietly.
command 'TYPE/PAGE SMALL.TXT,LINES.TXT'
poll "the first file is shown alone on a cleared screen" \
  eval '[[ $(rows 0 5) == "$(printf "small %s\n" 1 2 3 4 5; echo)" && $(cursor) == 52,24 ]]'
[[ $(rows 24 24) == "$(printf '%28s' '')Press RETURN to continue" ]] || fail "the prompt follows the first file"
keys Enter
poll "the second file starts on a cleared screen with its header" \
  eval '[[ $(rows 0 0) == *"LINES.TXT;1" && -z $(rows 1 1) && $(rows 2 23) == "$(numbered 1 22)" && $(cursor) == 52,24 ]]'
keys C-z
expect_tail "Ctrl-Z at the prompt ends the display" $'line 22\n                            Press RETURN to continue Exit\n$' 2
command 'SHOW SYMBOL $STATUS'
expect_tail "the status is that of the last file shown" $'  $STATUS == "%X00000001"\n$' 2

# The page length and the width setting move the prompt: 9 lines on a page of 10, and
# the prompt centred in 40 columns.
command 'SET TERMINAL/PAGE=10/WIDTH=40'
command 'TYPE/PAGE LINES.TXT'
expect_page "a page of 10 lines shows 9 and the prompt at column 9" 1 9 40
keys Enter
expect_page "RETURN scrolls in the next 9 lines" 10 9 40
keys C-c
expect_tail "Ctrl-C at the prompt ends the display too" $'line 18\n        Press RETURN to continue\n Interrupt\n\n\n$' 2

command 'LOGOUT'
pane_dead() { [[ $(tm display-message -p -t pg '#{pane_dead}') == 1 ]]; }
poll "LOGOUT ends the program" pane_dead
echo "pager_pty: ok"

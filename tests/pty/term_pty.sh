#!/usr/bin/env bash
# The full-screen terminal screen in a real terminal: runs the term_echo test program in a
# detached tmux pane, sends it keys (arrows and function keys with modifiers, Alt, a lone
# Escape, UTF-8 text, mouse-free), resizes the window, and checks what it draws and the
# events it reports. Then it checks that the terminal is given back whole after a normal
# end, after Ctrl-C, after an uncaught exception and after SIGTERM: the same stty settings
# as before, the main screen, the cursor shown, keypad and mouse modes off.
#
#   term_pty.sh path/to/term_echo
set -euo pipefail

test=term
session=te
# shellcheck source=tests/pty/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$@"
printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"
program=$korvane

flags() { tm display-message -p -t "$session" '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{mouse_any_flag} #{mouse_sgr_flag}'; }

# start: runs the program in a fresh pane, its process id in $work/pid, with the terminal
# settings before and after it in $work/stty.before and $work/stty.after.
start() {
  tm kill-session -t "$session" >/dev/null 2>&1 || true
  rm -f "$work/stty.after" "$work/pid"
  local cmd
  cmd=$(printf 'cd %q && stty -a >stty.before && printf "before\\n" && sh -c %q; echo "exit=$?"; stty -a >stty.after; exec sleep 600' \
    "$work" "echo \$\$ >pid; exec $(printf %q "$program")")
  tm new-session -d -s "$session" -x 80 -y 24 "$cmd"
  expect "term echo 80x24"
}

# restored: the program has ended and the terminal is as it was.
restored() {
  poll "the terminal settings after the run" test -s "$work/stty.after"
  # The window size (on the first line) may have been changed by the test itself.
  diff <(sed 1d "$work/stty.before") <(sed 1d "$work/stty.after") >/dev/null ||
    fail "stty settings differ: $(diff "$work/stty.before" "$work/stty.after")"
  local f
  f=$(flags)
  [[ $f == "0 1 0 0 0 0" ]] || fail "terminal modes after the run: $f (alternate cursor keypad-cursor keypad mouse sgr-mouse)"
  shows "before" || fail "the main screen is not back"
}

# A normal session.
start
[[ $(flags) == "1 1 1 1 1 1" ]] || fail "modes while running: $(flags)"
expect "wide 中文 café"
keys C-Up;       expect "Up ctrl"
keys S-F5;       expect "F5 shift"
keys M-Left;     expect "Left alt"
keys F1 F12;     expect "F12"
shows "F1" || fail "F1"
keys Home End PageUp PageDown IC DC; expect "Delete"
for k in Home End PgUp PgDn Insert; do shows "$k" || fail "$k"; done
keys BTab;       expect "Tab shift"
keys M-x;        expect "Rune 'x' alt"
keys Escape;     expect "Escape"
text "é中";      expect "Rune '中'"
shows "Rune 'é'" || fail "é"
keys C-a;        expect "Rune 'a' ctrl"
keys BSpace Tab Enter; expect "Enter"
tm resize-window -t "$session" -x 100 -y 30
expect "term echo 100x30"
expect "resize"
text q
expect "term_echo: closed"
expect "exit=0"
restored

# Ctrl-C ends it through its own key handling.
start
keys C-c
expect "exit=0"
restored

# An exception nobody catches ends the process by abort.
start
text x
expect "exit=134"
restored

# SIGTERM from outside.
start
kill -TERM "$(cat "$work/pid")"
expect "exit=143"
restored

echo "term_pty: ok"

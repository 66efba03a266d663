#!/usr/bin/env bash
# The terminal screen on the Windows console backend, under Wine in a tmux pane: the keys
# that Wine's console passes on decode into events, and the console is given back (the
# terminal's settings and modes as before). Wine's console does not draw every frame the
# way Windows does, so what the program draws is not checked here.
#
#   KORVANE_WINE_RUN=path/to/wine64-run term_wine_pty.sh path/to/term_echo.exe
set -euo pipefail

test=termwine
session=tw
# shellcheck source=tests/pty/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$@"
printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"
program=$korvane
runner=${KORVANE_WINE_RUN:?KORVANE_WINE_RUN names the Wine runner}

flags() { tm display-message -p -t "$session" '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{mouse_any_flag}'; }

# Wine's console sets the terminal's modes from another process, so they may come back a
# moment after the program has ended: the settings are read again, for up to five
# seconds, until they equal those from before.
settle='sed 1d stty.before >stty.want; for _ in $(seq 50); do stty -a >stty.now; sed 1d stty.now | cmp -s - stty.want && break; sleep 0.1; done; mv stty.now stty.after'
cmd=$(printf 'cd %q && stty -a >stty.before && %q %q; echo "exit=$?"; %s; exec sleep 600' "$work" "$runner" "$program" "$settle")
tm new-session -d -s "$session" -x 80 -y 24 "$cmd"
# Wine starts slowly the first time; the first key waits for the program to listen.
poll "the program listens" sh -c "[ \"\$(\"$tmux_bin\" -L \"$server\" display-message -p -t $session '#{alternate_on}')\" = 1 ]"
keys C-Up;   expect "Up ctrl"
text "aé";   expect "Rune 'é'"
keys F5;     expect "F5"
keys Escape; expect "Escape"
text q
expect "exit=0"
poll "the terminal settings after the run" test -s "$work/stty.after"
diff <(sed 1d "$work/stty.before") <(sed 1d "$work/stty.after") >/dev/null ||
  fail "stty settings differ: $(diff "$work/stty.before" "$work/stty.after")"
[[ $(flags) == "0 1 0 0 0" ]] || fail "terminal modes after the run: $(flags)"
echo "term_wine_pty: ok"

#!/usr/bin/env bash
# Ctrl-C while a host program runs, with real signals:
# 1. No console (commands from a pipe), SIGINT sent to korvane alone: korvane asks the
#    program to stop; a program that ignores that is ended at the second SIGINT. Each
#    time the session reads the next command, and $STATUS holds the program's end.
# 2. At a console (a tmux pane), Ctrl-C reaches the program through the terminal: the
#    prompt comes back, and a procedure that ran the program ends there too.
#
#   ctrlc_program.sh path/to/korvane
#
# The console part runs when tmux is at hand (KORVANE_TMUX names it, default tmux on
# PATH). Every wait polls for at most 10 seconds; each program would run 30.
set -euo pipefail

test=ctrlc
session=ct
# shellcheck source=tests/pty/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$@"

cleanup() {
  if [[ -f $work/tmux.conf ]]; then
    tm kill-server >/dev/null 2>&1 || true
  fi
  # Nothing this test started is left behind after a failing run.
  for pid in ${children[@]+"${children[@]}"} ${kpid:-}; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() {
  echo "ctrlc_program: FAIL: $1" >&2
  [[ -f output ]] && { echo "--- output:" >&2; cat output >&2; }
  [[ -f tmux.conf ]] && { echo "--- pane:" >&2; tm capture-pane -p -t ct >&2 || true; }
  exit 1
}


# child_running PATTERN: korvane has a child whose command line matches; its process id
# is kept for the clean-up.
children=()
child_running() {
  local pid
  pid=$(pgrep -P "$kpid" -f "$1") || return 1
  children+=("$pid")
}

# --- 1. No console ---
mkfifo input
"$korvane" <input >output 2>&1 &
kpid=$!
exec 3>input
printf 'sleep 30\n' >&3
poll "sleep starts" child_running "sleep 30$"
started=$SECONDS
kill -INT "$kpid"
printf 'WRITE SYS$OUTPUT "after sleep: ", $STATUS\n' >&3
# A program that ignores SIGINT lives on after the first one and is ended by the second.
printf 'SPAWN trap "" INT; exec sleep 31\n' >&3
poll "the interrupted program ends and the session goes on" grep -q '^after sleep: ' output
poll "the stubborn program starts" child_running "sleep 31$"
kill -INT "$kpid"
sleep 0.5
child_running "sleep 31$" || fail "a program that ignores SIGINT was ended by the first one"
kill -INT "$kpid"
printf 'WRITE SYS$OUTPUT "after stubborn: ", $STATUS\n' >&3
exec 3>&-
status=0
wait "$kpid" || status=$?
((SECONDS - started < 20)) || fail "the programs were not stopped"
# 130 and 137: ended by SIGINT and by SIGKILL; the status is the code times 8 plus %X10000002.
[[ $(cat output) == $'after sleep: %X10000412\nafter stubborn: %X1000044A' ]] || fail "unexpected output"
[[ $status -eq 0 ]] || fail "exit code $status"

# --- 2. At a console ---
if ! command -v "$tmux_bin" >/dev/null; then
  echo "ctrlc_program: ok (no tmux: the console part was skipped)"
  exit 0
fi
printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"
cat >"$work/P.COM" <<'DCL'
$ WRITE SYS$OUTPUT "before"
$ sleep 30
$ WRITE SYS$OUTPUT "not reached"
DCL
pane() { tm capture-pane -p -t ct; }
pane_ends() { [[ $(pane) == *"$1" ]]; }
# The pane ends with the text and a prompt at the start of a line; the terminal may have
# echoed the Ctrl-C as ^C where the cursor stood, on the line before the prompt.
prompt_after() { [[ $(pane) == *"$1\$" || $(pane) == *"$1^C"$'\n$' ]]; }
tm new-session -d -s ct -x 80 -y 24 "$(printf 'cd %q && HOME=%q exec %q' "$work" "$work" "$korvane")"
poll "the first prompt" pane_ends '$'
kpid=$(tm display-message -p -t ct '#{pane_pid}')

tm send-keys -t ct -l 'sleep 30'
tm send-keys -t ct Enter
poll "sleep starts at the console" child_running "sleep 30$"
tm send-keys -t ct C-c
poll "Ctrl-C ends the program and the prompt comes back" prompt_after $'$ sleep 30\n'
tm send-keys -t ct -l 'WRITE SYS$OUTPUT $STATUS'
tm send-keys -t ct Enter
poll "the status is that of a program ended by SIGINT" pane_ends $'%X10000412\n$'

tm send-keys -t ct -l '@P'
tm send-keys -t ct Enter
poll "the procedure's program starts" child_running "sleep 30$"
tm send-keys -t ct C-c
poll "Ctrl-C ends the program and the procedure" prompt_after $'$ @P\nbefore\n'
tm send-keys -t ct -l 'LOGOUT'
tm send-keys -t ct Enter
pane_dead() { [[ $(tm display-message -p -t ct '#{pane_dead}') == 1 ]]; }
poll "LOGOUT ends the program" pane_dead
pane | grep -q 'not reached' && fail "the procedure went on after Ctrl-C"
echo "ctrlc_program: ok"
